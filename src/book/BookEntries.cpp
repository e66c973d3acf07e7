/*
 * Builds the book's values from what a read, a write or a file yields: panel identities from
 * header labels, events from journal grids or decoded records, and the snapshot of a write. IMEI
 * and MAC texts pass one filter that strips the caption and drops placeholder values, then the
 * well-formedness checks that Key() applies again. Panel dates in "dd.mm.yy" form become sortable
 * ISO-style text, with the century always taken as 20.
 */
#include "BookEntries.h"

#ifdef __unix__
#include <pwd.h>
#include <unistd.h>
#endif

#include <QDate>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTime>

#include "common/Cp1251.h"

namespace quorin::book {

namespace {

// Reads a header text, decodes it from CP1251 and trims it; a missing text gives an empty string.
QString Setting(const config::ConfigDocument& doc, const char* name) {
    return QString::fromStdString(Cp1251ToUtf8(doc.Text(name).value_or(std::string()))).trimmed();
}

// The label's caption ("IMEI: ") is not part of the value; a value of nothing but zeros, F or
// separators is a module that is not fitted.
QString Value(QString text, const QString& caption) {
    // The caption match is case-sensitive. The rest is trimmed, so "IMEI: 123" and "IMEI:123" give
    // the same value.
    if (text.startsWith(caption))
        text = text.mid(caption.size());
    text = text.trimmed();
    static const QRegularExpression nothing(QStringLiteral("^[0F:\\-\\s]*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    // An empty text also matches, so it stays empty; "000000000000000" becomes empty the same way.
    return nothing.match(text).hasMatch() ? QString() : text;
}

QString Imei(const QString& text) {
    const QString value = Value(text, QStringLiteral("IMEI:"));
    // Anything but exactly 15 digits becomes empty.
    return WellFormedImei(value) ? value : QString();
}

QString Mac(const QString& text) {
    return WellFormedMac(Value(text, QStringLiteral("MAC:")));
}

}  // namespace

bool WellFormedImei(const QString& imei) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]{15}$"));
    return digits.match(imei).hasMatch();
}

QString WellFormedMac(const QString& mac) {
    QString hex = mac;
    hex.remove(QLatin1Char(':')).remove(QLatin1Char('-')).remove(QLatin1Char(' '));
    static const QRegularExpression twelve(QStringLiteral("^[0-9A-Fa-f]{12}$"));
    // Separators are removed first, so "a1-b2-c3-d4-e5-f6" passes. Twelve zeros or twelve Fs are
    // refused.
    if (!twelve.match(hex).hasMatch() || hex.count(QLatin1Char('0')) == 12 ||
        hex.count(QLatin1Char('F'), Qt::CaseInsensitive) == 12)
        return {};
    hex = hex.toUpper();
    QStringList pairs;
    for (int i = 0; i < 12; i += 2)
        pairs << hex.mid(i, 2);
    // Upper-cased and re-paired: "a1b2c3d4e5f6" gives "A1:B2:C3:D4:E5:F6".
    return pairs.join(QLatin1Char(':'));
}

QString PanelIdentity::Key() const {
    // IMEI first, then MAC, then source. Each value is checked here again, so a PanelIdentity
    // filled by hand still cannot key on a malformed IMEI or MAC.
    if (WellFormedImei(imei))
        return QStringLiteral("imei:") + imei;
    if (const QString m = WellFormedMac(mac); !m.isEmpty())
        return QStringLiteral("mac:") + m;
    if (!source.isEmpty())
        return QStringLiteral("unidentified:") + source;
    return {};
}

PanelIdentity IdentityOf(const config::ConfigDocument& doc, const QString& deviceCode) {
    PanelIdentity id;
    id.imei = Imei(Setting(doc, "sLabel_IMEI"));
    id.mac = Mac(Setting(doc, "EeAdr_WiFi_MAC"));
    id.objectNumber = Setting(doc, "EeAdr_NomerObject");
    id.deviceCode = deviceCode;
    const config::VersionStamp& v = doc.Version();
    // A studio of "-" leaves versions empty; otherwise versions is the studio, a blank and
    // day.month.year.
    if (v.studio != "-") {
        id.versions = QString::fromStdString(v.studio + " " + v.day + "." + v.month + "." + v.year);
    }
    return id;
}

PanelIdentity IdentityOfLabels(const QString& imeiLabel, const QString& macLabel,
                               const QString& objectNumber, const QString& deviceCode) {
    PanelIdentity id;
    // The labels are trimmed before the caption is stripped, so leading blanks do not hide "IMEI:"
    // or "MAC:".
    id.imei = Imei(imeiLabel.trimmed());
    id.mac = Mac(macLabel.trimmed());
    id.objectNumber = objectNumber.trimmed();
    id.deviceCode = deviceCode;
    return id;
}

QString OperationName(Operation operation) {
    switch (operation) {
        case Operation::Read:
            return QStringLiteral("read");
        case Operation::Write:
            return QStringLiteral("write");
        case Operation::Journal:
            return QStringLiteral("journal");
        case Operation::Import:
            return QStringLiteral("import");
        case Operation::Firmware:
            return QStringLiteral("firmware");
        case Operation::ClearMemory:
            return QStringLiteral("clear-memory");
        case Operation::Service:
            return QStringLiteral("service");
    }
    // Reached only for a value outside the enumerators, which gets an empty name.
    return {};
}

QString OutcomeName(Outcome outcome) {
    switch (outcome) {
        case Outcome::Done:
            return QStringLiteral("done");
        case Outcome::Failed:
            return QStringLiteral("failed");
        case Outcome::Stopped:
            return QStringLiteral("stopped");
        case Outcome::Declined:
            return QStringLiteral("declined");
        case Outcome::BadInput:
            return QStringLiteral("bad-input");
    }
    // As in OperationName, a value outside the enumerators gets an empty name.
    return {};
}

Actor CurrentActor() {
    QString user;
    // The first non-empty of USER, LOGNAME and USERNAME wins; once a name is found, later
    // variables are skipped.
    for (const char* name : {"USER", "LOGNAME", "USERNAME"}) {
        if (user.isEmpty())
            user = qEnvironmentVariable(name);
    }
#ifdef Q_OS_UNIX
    if (user.isEmpty()) {
        // When the environment names nobody, the account name of the effective user id is used.
        if (const passwd* account = ::getpwuid(::geteuid()))
            user = QString::fromLocal8Bit(account->pw_name);
    }
#endif
    return {QSysInfo::machineHostName(), user};
}

QString SectionsText(const config::Selection& selection) {
    // Every group ticked gives "all"; none ticked gives an empty string.
    if (selection.AllTicked())
        return QStringLiteral("all");
    // Indexed by DataGroup value, so the names must keep the enum's order.
    static const char* const kNames[config::kDataGroupCount] = {"grzn", "outs",  "users", "commun",
                                                                "gprs", "radio", "ano"};
    QStringList ticked;
    for (std::size_t g = 0; g < config::kDataGroupCount; ++g) {
        if (selection.Ticked(static_cast<config::DataGroup>(g)))
            ticked << QLatin1String(kNames[g]);
    }
    return ticked.join(QLatin1Char(','));
}

QString JournalEvent::OccurredAt() const {
    // "dd.mm.yy  hh:mm:ss", every digit as the panel logged it.
    static const QRegularExpression shown(
        QStringLiteral(R"(^(\d\d)\.(\d\d)\.(\d\d)\s+(\d\d):(\d\d):(\d\d)$)"));
    const auto m = shown.match(dateTime.trimmed());
    if (!m.hasMatch())
        return {};
    // Reorders the fields to year, month, day: "05.03.25  14:07:31" gives "2025-03-05 14:07:31".
    // Any run of blanks may separate date and time, but every field must be exactly two digits.
    return QStringLiteral("20%1-%2-%3 %4:%5:%6")
        .arg(m.captured(3), m.captured(2), m.captured(1), m.captured(4), m.captured(5),
             m.captured(6));
}

std::optional<QString> SinceBound(const QString& text) {
    static const QRegularExpression journal(
        QStringLiteral(R"(^(\d\d)\.(\d\d)\.(\d\d)(?:\s+(\d\d):(\d\d)(?::(\d\d))?)?$)"));
    static const QRegularExpression iso(
        QStringLiteral(R"(^(\d{4})-(\d\d)-(\d\d)(?:[T\s](\d\d):(\d\d)(?::(\d\d))?)?$)"));
    const QString t = text.trimmed();
    QString year, month, day;
    QRegularExpressionMatch m = journal.match(t);
    if (m.hasMatch()) {
        // The journal form is tried first: for "17.03.25 14:07", day is "17", month "03" and year
        // "2025".
        day = m.captured(1);
        month = m.captured(2);
        year = QStringLiteral("20") + m.captured(3);
    } else if (m = iso.match(t); m.hasMatch()) {
        year = m.captured(1);
        month = m.captured(2);
        day = m.captured(3);
    } else {
        return std::nullopt;
    }
    const QDate date(year.toInt(), month.toInt(), day.toInt());
    // Rejects an impossible day such as "31.02.25".
    if (!date.isValid())
        return std::nullopt;
    // Built from the captured text, not from the QDate, so the two-digit fields keep their leading
    // zeros.
    QString bound = QStringLiteral("%1-%2-%3").arg(year, month, day);
    if (m.hasCaptured(4)) {
        const QTime time(m.captured(4).toInt(), m.captured(5).toInt(),
                         m.hasCaptured(6) ? m.captured(6).toInt() : 0);
        // Also refuses a time such as "25:00" or a minute of 60.
        if (!time.isValid())
            return std::nullopt;
        // Seconds are added only when given: "2025-03-17T14:07" gives "2025-03-17 14:07".
        bound += QLatin1Char(' ') + m.captured(4) + QLatin1Char(':') + m.captured(5);
        if (m.hasCaptured(6))
            bound += QLatin1Char(':') + m.captured(6);
    }
    return bound;
}

std::string JournalEvent::Identity() const {
    // When the date does not parse, the trimmed text as logged is used instead, so such events
    // still compare by what the panel wrote.
    const QString when = OccurredAt().isEmpty() ? dateTime.trimmed() : OccurredAt();
    // The moment, object, code, group and zone joined with '|'.
    return QStringList{when, object, code, group, zone}.join(QLatin1Char('|')).toStdString();
}

std::vector<JournalEvent> EventsOfGrid(const JournalGrid& grid) {
    std::vector<JournalEvent> events;
    for (const JournalRow& row : grid.Rows()) {
        // Rows whose first two cells are both empty are skipped.
        if (row[0].empty() && row[1].empty())
            continue;
        JournalEvent e;
        e.dateTime = QString::fromStdString(row[1]);
        e.object = QString::fromStdString(row[2]);
        // The event cell is the code followed by " - " and the description of its language.
        e.code = QString::fromStdString(row[3]).left(4);
        e.group = QString::fromStdString(row[4]);
        e.zone = QString::fromStdString(row[5]);
        events.push_back(std::move(e));
    }
    return events;
}

std::vector<JournalEvent> EventsOfRead(const JournalGrid& grid,
                                       const std::vector<RawJournalRecord>& records) {
    std::vector<JournalEvent> events = EventsOfGrid(grid);
    // Events and records are paired by index up to the shorter list; events beyond the records
    // keep address -1 and no raw text.
    for (std::size_t i = 0; i < events.size() && i < records.size(); ++i) {
        events[i].ringAddress = records[i].address;
        events[i].raw = records[i].hex;
    }
    return events;
}

JournalEvent EventOf(const JournalRecord& record) {
    JournalEvent e;
    e.dateTime = QString::fromStdString(record.dateTime);
    e.object = QString::fromStdString(record.object);
    e.code = QString::fromStdString(record.code);
    e.group = QString::fromStdString(record.group);
    e.zone = QString::fromStdString(record.zone);
    return e;
}

SnapshotInput WriteSnapshot(const PanelIdentity& panel, const QString& sections,
                            const config::ConfigDocument& written, const config::WriteHead& head,
                            const std::vector<config::WriteFrame>& frames) {
    SnapshotInput in;
    in.panel = panel;
    in.operation = Operation::Write;
    in.sections = sections;
    in.document = written;
    const DateTime& t = head.stamp;
    // Stamps the header with this write's time, each field padded to two digits and the year taken
    // mod 100: 5 March 2025 14:07:31 gives "Дата/Час: 05.03.25 14:07:31". The text is converted to
    // CP1251 with the lossy converter before it is stored.
    in.document.SetText("sLabel1_C_DT",
                        Utf8ToCp1251Lossy(QStringLiteral("Дата/Час: %1.%2.%3 %4:%5:%6")
                                              .arg(t.day, 2, 10, QLatin1Char('0'))
                                              .arg(t.month, 2, 10, QLatin1Char('0'))
                                              .arg(t.year % 100, 2, 10, QLatin1Char('0'))
                                              .arg(t.hour, 2, 10, QLatin1Char('0'))
                                              .arg(t.minute, 2, 10, QLatin1Char('0'))
                                              .arg(t.second, 2, 10, QLatin1Char('0'))
                                              .toStdString()));
    in.document.SetText("sLabel_C_NAME", head.author);
    for (const config::WriteFrame& frame : frames)
        in.raw += QByteArray::fromStdString(frame.frame) + '\n';
    return in;
}

}  // namespace quorin::book
