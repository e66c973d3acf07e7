/*
 * Builds the header lines of a panel's reports from a fixed list of settings, each read from the
 * configuration, decoded from CP1251 and trimmed. It also builds a "printed" line from the time
 * and the printing account. Settings the catalogue does not know and values left empty give no
 * line, so the header's length varies.
 */
#include "PanelHeader.h"

#include <QSysInfo>

#include "common/AccountName.h"
#include "common/Cp1251.h"
#include "config/ConfigDocument.h"
#include "config/SettingsCatalogue.h"

namespace quorin::report {

namespace {

struct HeaderSetting {
    std::string_view setting;
    config::TextPair name;
};

// The order here is the order of the header lines. Each entry pairs a setting name with its
// Ukrainian and English caption.
constexpr HeaderSetting kHeaderSettings[] = {
    {"EeAdr_NomerObject", {"Номер об`єкта", "Object number"}},
    {"EeAdr_Location", {"Розташування", "Location"}},
    {"EeAdr_ConfComent", {"Коментар", "Comment"}},
    {"sLabel_IMEI", {"IMEI", "IMEI"}},
    {"sLabel1_C_DT", {"Записано в прилад", "Written to the panel"}},
    {"sLabel_C_NAME", {"Хто записав", "Written by"}},
};

QString Utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QList<HeaderLine> PanelHeader(const config::ConfigDocument& doc, Language lang) {
    QList<HeaderLine> lines;
    for (const HeaderSetting& h : kHeaderSettings) {
        const auto id = config::FindSetting(h.setting);
        // A name the catalogue does not hold is skipped rather than failing the whole header.
        if (!id)
            continue;
        QString value = Utf8(Cp1251ToUtf8(doc.Text(*id))).trimmed();
        // Identity captions carry their own prefix ("IMEI: ", "LOC: "): the line names it.
        const QString prefix = Utf8(config::Setting(*id).defaultValue).trimmed();
        // Only a default ending in a colon counts as a prefix. With the default "IMEI:", the value
        // "IMEI: 123" becomes "123". A default without the colon never strips anything.
        if (!prefix.isEmpty() && value.startsWith(prefix) && prefix.endsWith(QLatin1Char(':')))
            value = value.mid(prefix.size()).trimmed();
        if (!value.isEmpty())
            lines.append({Utf8(Pick(lang, h.name.uk, h.name.en)), value});
    }
    return lines;
}

HeaderLine PrintedLine(Language lang, const QDateTime& at, const QString& by) {
    return {Utf8(Pick(lang, "Надруковано", "Printed")),
            at.toString(QStringLiteral("dd.MM.yyyy hh:mm")) + QStringLiteral(", ") + by};
}

QString PrintingUser() {
    const QString user = QString::fromLocal8Bit(AccountName());
    const QString computer = QSysInfo::machineHostName();
    // With no account name, only the host name is given, without the "@".
    return user.isEmpty() ? computer : user + QLatin1Char('@') + computer;
}

}  // namespace quorin::report
