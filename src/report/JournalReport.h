#pragma once
// The journal report: the journal page's rows, as sorted and filtered there, under the panel's
// header, on A4.

#include <span>

#include <QList>
#include <QString>

#include "common/Language.h"
#include "journal/JournalGrid.h"
#include "report/ReportDocument.h"

namespace quorin::report {

QString JournalReportTitle(Language lang);

// Rows without a number (the grid's empty last row) are left out; the comment column is shown
// when a row has a comment.
QString JournalReportHtml(std::span<const JournalRow> rows, Language lang,
                          const QList<HeaderLine>& header);

}  // namespace quorin::report
