#pragma once
// A report as one HTML text laid out on A4 pages: the pieces every report is built of (title,
// header lines, headed tables) and its output to a printer or a PDF file. The layout is Qt's
// text document, which breaks tables across pages and numbers the pages.

#include <QString>
#include <QStringList>

class QPagedPaintDevice;
class QTextDocument;

namespace quorin::report {

// One "name: value" line of a report's header.
struct HeaderLine {
    QString name;
    QString value;
};

// Builds a report's HTML; texts are escaped here, callers pass plain text.
class ReportHtml {
public:
    explicit ReportHtml(const QString& title);

    void header(const QList<HeaderLine>& lines);
    // A notice that stands out (a sheet that holds codes).
    void warning(const QString& text);
    void section(const QString& title);
    // A table with a heading row; rows with fewer cells are completed with empty ones.
    void table(const QStringList& headings, const QList<QStringList>& rows);
    void note(const QString& text);

    QString html() const { return html_ + QStringLiteral("</body></html>"); }

private:
    QString html_;
};

// The report laid out for A4 portrait: the document a print preview or a printer is given.
void SetUpForA4(QTextDocument& document, const QString& html);
// Prints onto the device (a printer or a PDF writer), page numbers at the foot of each page.
void PrintReport(const QString& html, QPagedPaintDevice& device);
// A4 PDF at path (written whole or not at all); false with the reason in *error.
bool WritePdf(const QString& html, const QString& title, const QString& path, QString* error);

}  // namespace quorin::report
