/*
 * Accumulates a report's HTML in one string. The constructor opens it with the title and style
 * sheet, then header, warning, section, table and note each append an escaped fragment in call
 * order, and html() closes the body. The text is laid out by QTextDocument with a 9-point default
 * font. It is then either printed onto a paged device or written to a PDF through QSaveFile, so a
 * failed write leaves any earlier file at the path in place.
 */
#include "ReportDocument.h"

#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>

namespace quorin::report {

namespace {

// Small enough for seven columns of a journal on A4 portrait, large enough to read.
constexpr int kFontPoints = 9;

// These class names must match the ones the builders emit: "grid" for tables, and "warning" and
// "note" for paragraphs.
const QString kStyle = QStringLiteral(
    "<style>"
    "h1 { font-size: 15pt; margin-bottom: 4px; }"
    "h2 { font-size: 11pt; margin-top: 12px; margin-bottom: 4px; }"
    "table.grid { border-collapse: collapse; }"
    "table.grid th { background-color: #e4e4e4; text-align: left; }"
    "p.warning { color: #a00000; font-weight: bold; }"
    "p.note { color: #505050; }"
    "</style>");

}  // namespace

// The title is escaped twice: once for the document's title and once for the visible h1 heading.
ReportHtml::ReportHtml(const QString& title)
    : html_(QStringLiteral("<html><head><meta charset=\"utf-8\"><title>") + title.toHtmlEscaped() +
            QStringLiteral("</title>") + kStyle + QStringLiteral("</head><body><h1>") +
            title.toHtmlEscaped() + QStringLiteral("</h1>")) {}

void ReportHtml::header(const QList<HeaderLine>& lines) {
    // Header lines become a borderless two-column table with the name in bold.
    html_ += QStringLiteral("<table cellpadding=\"1\">");
    for (const HeaderLine& line : lines) {
        html_ += QStringLiteral("<tr><td><b>") + line.name.toHtmlEscaped() +
                 QStringLiteral("</b></td><td>") + line.value.toHtmlEscaped() +
                 QStringLiteral("</td></tr>");
    }
    html_ += QStringLiteral("</table>");
}

void ReportHtml::warning(const QString& text) {
    html_ +=
        QStringLiteral("<p class=\"warning\">") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

void ReportHtml::section(const QString& title) {
    html_ += QStringLiteral("<h2>") + title.toHtmlEscaped() + QStringLiteral("</h2>");
}

void ReportHtml::table(const QStringList& headings, const QList<QStringList>& rows) {
    html_ += QStringLiteral(
        "<table class=\"grid\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\">"
        "<thead><tr>");
    for (const QString& h : headings)
        html_ += QStringLiteral("<th>") + h.toHtmlEscaped() + QStringLiteral("</th>");
    html_ += QStringLiteral("</tr></thead>");
    for (const QStringList& row : rows) {
        html_ += QStringLiteral("<tr>");
        // Columns follow the headings. row.value(c) gives an empty string past a short row's end,
        // and cells beyond the headings' count are never written.
        for (qsizetype c = 0; c < headings.size(); ++c) {
            // A single word (a phone number, an ID, a code) is never broken across lines.
            const QString cell = row.value(c);
            // "0441234567" stays on one line, while "Front door" may wrap at its space.
            const bool word = !cell.contains(QLatin1Char(' '));
            html_ += (word ? QStringLiteral("<td style=\"white-space: nowrap\">")
                           : QStringLiteral("<td>")) +
                     cell.toHtmlEscaped() + QStringLiteral("</td>");
        }
        html_ += QStringLiteral("</tr>");
    }
    html_ += QStringLiteral("</table>");
}

void ReportHtml::note(const QString& text) {
    html_ += QStringLiteral("<p class=\"note\">") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

void SetUpForA4(QTextDocument& document, const QString& html) {
    QFont font = document.defaultFont();
    font.setPointSize(kFontPoints);
    // The font is set before setHtml so it is the size for all text. h1 and h2 override it with
    // their own sizes from the style sheet.
    document.setDefaultFont(font);
    document.setHtml(html);
}

void PrintReport(const QString& html, QPagedPaintDevice& device) {
    QTextDocument document;
    SetUpForA4(document, html);
    // Without a page size of its own the document is laid out on the device's pages, with
    // margins and the page number at the foot.
    document.print(&device);
}

bool WritePdf(const QString& html, const QString& title, const QString& path, QString* error) {
    // QSaveFile writes to a temporary file and replaces the file at path only on commit. Any
    // failure before commit leaves the earlier file untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    {
        // The inner scope ends the writer's life before commit, so everything it writes has
        // reached the file first.
        QPdfWriter writer(&file);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("QUORIN Studio"));
        // A4 portrait with 15 mm margins on every side; the text document lays out its pages
        // within them.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        PrintReport(html, writer);
    }
    if (!file.commit()) {
        *error = path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    return true;
}

}  // namespace quorin::report
