/*
 * Turns the journal grid's rows into a titled HTML report. JournalHasEvents tells whether there is
 * anything to print. JournalHeader picks the header lines from the object numbers the events carry
 * and from the open configuration. JournalReportHtml adds an event count and a table of the event
 * rows. A row counts as an event only when its first cell is non-empty, and each function applies
 * that same test.
 */
#include "JournalReport.h"

#include <algorithm>

#include "config/ConfigDocument.h"
#include "report/PanelHeader.h"

namespace quorin::report {

namespace {

QString Utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// These are column indexes into a JournalRow. The comment column is the grid's last, so dropping
// it means showing columns 0 to kCommentColumn - 1.
constexpr int kObjectColumn = 2;
constexpr int kCommentColumn = kJournalColumnCount - 1;
constexpr std::string_view kObjectSetting = "EeAdr_NomerObject";

bool IsEvent(const JournalRow& row) {
    return !row[0].empty();
}

}  // namespace

QString JournalReportTitle(Language lang) {
    return Utf8(Pick(lang, "Журнал подій приладу QUORIN-64", "QUORIN-64 event journal"));
}

bool JournalHasEvents(std::span<const JournalRow> rows) {
    return std::any_of(rows.begin(), rows.end(), IsEvent);
}

QList<HeaderLine> JournalHeader(std::span<const JournalRow> rows,
                                const config::ConfigDocument& open, Language lang) {
    QStringList objects;
    for (const JournalRow& row : rows) {
        // Numbers are compared trimmed and upper-cased, so " a12" and "A12" count as one object.
        // Each distinct number is kept once, in the order it is first met.
        const QString object = Utf8(row[kObjectColumn]).trimmed().toUpper();
        if (IsEvent(row) && !object.isEmpty() && !objects.contains(object))
            objects << object;
    }
    const QString openObject =
        QString::fromStdString(open.Text(kObjectSetting).value_or(std::string()))
            .trimmed()
            .toUpper();
    // The full panel header is used only when the journal holds exactly one object and it equals
    // the open configuration's. With two objects, or a different one, only the number line is
    // given, and with none the header is empty.
    if (objects.size() == 1 && objects.front() == openObject)
        return PanelHeader(open, lang);
    QList<HeaderLine> lines;
    if (!objects.isEmpty())
        lines.append({Utf8(Pick(lang, "Номер об`єкта", "Object number")),
                      objects.join(QStringLiteral(", "))});
    return lines;
}

QString JournalReportHtml(std::span<const JournalRow> rows, Language lang,
                          const QList<HeaderLine>& header) {
    ReportHtml html(JournalReportTitle(lang));
    QList<HeaderLine> lines = header;
    const auto events = std::count_if(rows.begin(), rows.end(), IsEvent);
    lines.append({Utf8(Pick(lang, "Подій", "Events")), QString::number(events)});
    html.header(lines);

    const bool comments = std::any_of(rows.begin(), rows.end(), [](const JournalRow& r) {
        return !r[static_cast<std::size_t>(kCommentColumn)].empty();
    });
    // Without a single comment, the table stops one column short and leaves out the comment
    // column.
    const int columns = comments ? kJournalColumnCount : kCommentColumn;
    QStringList headings;
    for (int c = 0; c < columns; ++c)
        headings << Utf8(JournalHeading(c, lang));
    QList<QStringList> cells;
    for (const JournalRow& row : rows) {
        // This is the same test as IsEvent, so the table's row count matches the "Events" line.
        if (row[0].empty())
            continue;
        QStringList line;
        for (int c = 0; c < columns; ++c)
            line << Utf8(row[static_cast<std::size_t>(c)]);
        cells << line;
    }
    html.table(headings, cells);
    return html.html();
}

}  // namespace quorin::report
