#pragma once
// The journal report: the journal page's rows, as sorted and filtered there, under the panel's
// header, on A4.

#include <span>

#include <QList>
#include <QString>

#include "common/Language.h"
#include "journal/JournalGrid.h"
#include "report/ReportDocument.h"

namespace quorin::config {
class ConfigDocument;
}

namespace quorin::report {

QString JournalReportTitle(Language lang);

// The header of the journal's panel: the object number its events carry (several, comma-joined,
// when the journal holds more than one), never the open configuration's, which may be another
// panel's. The configuration's other lines (location, IMEI, ...) join only when it is of that
// same object.
QList<HeaderLine> JournalHeader(std::span<const JournalRow> rows,
                                const config::ConfigDocument& open, Language lang);

// Whether the rows hold an event at all (the grid's empty last row holds none).
bool JournalHasEvents(std::span<const JournalRow> rows);

// Rows without a number (the grid's empty last row) are left out; the comment column is shown
// when a row has a comment.
QString JournalReportHtml(std::span<const JournalRow> rows, Language lang,
                          const QList<HeaderLine>& header);

}  // namespace quorin::report
