/*
 * Turns the difference between two configuration documents into lines an installer can read before
 * the station codes change. CodeChanges walks every zone record of both documents and asks
 * ZoneCodeChange for a line per zone. It then compares the entry code and counts the event-code
 * rows that differ. CodeChangeQuestion wraps the lines in a heading and a closing question, and
 * every text takes its Ukrainian or English wording through Pick.
 */
#include "CodeChanges.h"

#include "config/ConfigDocument.h"
#include "config/EventCodes.h"
#include "config/records/NameSlot.h"
#include "config/records/ZoneRecord.h"

namespace quorin::app::editor {

namespace {

// Any language other than English gets the Ukrainian text; both literals are read as UTF-8.
QString Pick(Language lang, const char* uk, const char* en) {
    return QString::fromUtf8(lang == Language::English ? en : uk);
}

// Codes are byte strings, so each byte maps to one character, and the length comes from the string
// rather than from a terminator.
QString Latin(const std::string& s) {
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

QString Arrow(const QString& from, const QString& to) {
    return from + QStringLiteral(" → ") + to;
}

}  // namespace

QString ZoneCodeChange(int zone, const QString& name, const QString& alarmBefore,
                       const QString& alarmAfter, const QString& restoreBefore,
                       const QString& restoreAfter, Language lang) {
    QStringList parts;
    if (alarmBefore != alarmAfter)
        parts << Pick(lang, "тривога ", "alarm ") + Arrow(alarmBefore, alarmAfter);
    if (restoreBefore != restoreAfter)
        parts << Pick(lang, "відновлення ", "restore ") + Arrow(restoreBefore, restoreAfter);
    // A zone whose two codes are both unchanged yields an empty string, which CodeChanges drops.
    if (parts.isEmpty())
        return {};
    // Example: zone 3 named Hall, with only the alarm code going from 1110 to 1130, in English
    // gives "Zone 3 (Hall): alarm 1110 → 1130".
    QString who = Pick(lang, "Зона %1", "Zone %1").arg(zone);
    if (!name.isEmpty())
        who += QStringLiteral(" (%1)").arg(name);
    return who + QStringLiteral(": ") + parts.join(QStringLiteral(", "));
}

QStringList CodeChanges(const config::ConfigDocument& before, const config::ConfigDocument& after,
                        Language lang) {
    QStringList lines;
    for (int z = 0; z < config::Info(config::ArrayId::RAM_ZONES).entries; ++z) {
        const config::ZoneRecord a =
            config::DecodeZone(before.Entry(config::ArrayId::RAM_ZONES, z)).fields;
        const config::ZoneRecord b =
            config::DecodeZone(after.Entry(config::ArrayId::RAM_ZONES, z)).fields;
        // Zones are numbered from 1 for the installer, and the name is always read from the before
        // document.
        const QString line = ZoneCodeChange(z + 1,
                                            QString::fromStdString(config::NameTextUtf8(
                                                before.Entry(config::ArrayId::RAM_ZONES_TEXT, z))),
                                            Latin(a.alarmCode), Latin(b.alarmCode),
                                            Latin(a.restoreCode), Latin(b.restoreCode), lang);
        if (!line.isEmpty())
            lines << line;
    }
    // A document without the entry-code text counts as having an empty code, so two documents that
    // both lack it compare equal.
    const std::string entryBefore = before.Text("EeAdr_COD_VHOD").value_or(std::string{});
    const std::string entryAfter = after.Text("EeAdr_COD_VHOD").value_or(std::string{});
    if (entryBefore != entryAfter) {
        lines << Pick(lang, "Код входу: ", "Entry code: ") +
                     Arrow(Latin(entryBefore), Latin(entryAfter));
    }
    // Event rows are numbered from 1 to kEventCodeRows inclusive, and only the count of differing
    // rows is reported, not which rows they are.
    int rows = 0;
    for (int r = 1; r <= config::kEventCodeRows; ++r)
        rows += before.EventCode(r) != after.EventCode(r) ? 1 : 0;
    if (rows > 0) {
        lines << Pick(lang, "Коди системних подій: змінюються %1 з %2 рядків",
                      "System event codes: %1 of %2 rows change")
                     .arg(rows)
                     .arg(config::kEventCodeRows);
    }
    return lines;
}

QString CodeChangeQuestion(const QString& heading, const QStringList& changes, Language lang) {
    return heading + QLatin1Char('\n') + changes.join(QLatin1Char('\n')) + QLatin1Char('\n') +
           Pick(lang, "Змінити коди, які отримує пульт?",
                "Change the codes the monitoring station receives?");
}

}  // namespace quorin::app::editor
