/*
 * Produces the Contact ID reference PDF and finds or creates it on disk. ContactIdTableHtml builds
 * two HTML tables: the event codes the journal describes, and the panel event rows from the
 * configuration tables. WriteContactIdTable renders that HTML onto A4 pages. ContactIdTablePath
 * returns the first existing candidate, or else writes a new table into the user data folder.
 * OpenContactIdTable hands the resulting path to the desktop's viewer.
 */
#include "app/dialogs/ContactIdTable.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QStandardPaths>
#include <QTextDocument>
#include <QUrl>

#include "config/EventCodes.h"
#include "journal/EventDescriptions.h"

namespace quorin::app {

namespace {

// The size is passed explicitly because a string_view need not end in a null. Escaping makes
// characters such as < and & show as text in the table.
QString Html(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toHtmlEscaped();
}

// A missing description gives an empty cell rather than placeholder text.
QString Html(const std::optional<std::string>& utf8) {
    return utf8 ? Html(std::string_view(*utf8)) : QString();
}

QString Cell(const QString& text) {
    return QStringLiteral("<td>%1</td>").arg(text);
}

QString HeadingRow(const QStringList& headings) {
    QString row = QStringLiteral("<tr>");
    for (const QString& h : headings)
        row += QStringLiteral("<th>%1</th>").arg(h.toHtmlEscaped());
    return row + QStringLiteral("</tr>");
}

QString UserDataFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

}  // namespace

QString ContactIdTableHtml() {
    QString html = QStringLiteral(
        "<html><head><meta charset=\"utf-8\"><style>"
        "table { border-collapse: collapse; } th, td { border: 1px solid #808080; padding: 2px; }"
        "th { background-color: #e0e0e0; }"
        "</style></head><body>");
    html += QStringLiteral("<h2>%1</h2>")
                .arg(QString::fromUtf8("Коди подій Contact ID / Contact ID event codes")
                         .toHtmlEscaped());
    html += QStringLiteral("<table width=\"100%\" cellspacing=\"0\">");
    html += HeadingRow(
        {QStringLiteral("Code"), QString::fromUtf8("Українською"), QStringLiteral("English")});
    for (const std::string& code : DescribedEventCodes()) {
        html += QStringLiteral("<tr>") + Cell(Html(std::string_view(code))) +
                Cell(Html(DescribeEvent(code, Language::Ukrainian))) +
                Cell(Html(DescribeEvent(code, Language::English))) + QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");

    html +=
        QStringLiteral("<h2>%1</h2>")
            .arg(QString::fromUtf8("Системні події панелі / Panel system events").toHtmlEscaped());
    html += QStringLiteral("<table width=\"100%\" cellspacing=\"0\">");
    html += HeadingRow({QString::fromUtf8("№"), QStringLiteral("Event"),
                        QStringLiteral("Contact ID"), QString::fromUtf8("Лунь-9Т / Lun-9T")});
    for (const config::EventRow& row : config::EventRows()) {
        html += QStringLiteral("<tr>") + Cell(QString::number(row.row)) + Cell(Html(row.name)) +
                Cell(Html(row.contactId)) + Cell(Html(row.lun9t)) + QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table></body></html>");
    return html;
}

bool WriteContactIdTable(const QString& pdfPath) {
    // The target folder is created first, so a first write into a fresh user data folder has a
    // place to go.
    QDir().mkpath(QFileInfo(pdfPath).absolutePath());
    QPdfWriter writer(pdfPath);
    writer.setTitle(QStringLiteral("Contact ID"));
    writer.setCreator(QStringLiteral("QUORIN Studio"));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
    QTextDocument doc;
    doc.setHtml(ContactIdTableHtml());
    doc.print(&writer);
    // print reports nothing, so success is judged by a non-empty file at the path.
    return QFileInfo(pdfPath).size() > 0;
}

QStringList ContactIdTableCandidates() {
    const QString name = QLatin1String(kContactIdTableFile);
    QStringList paths{QDir::current().filePath(name),
                      QDir(QCoreApplication::applicationDirPath()).filePath(name)};
#ifdef QUORIN_INSTALL_DATADIR
    paths << QDir(QStringLiteral(QUORIN_INSTALL_DATADIR)).filePath(name);
#endif
    const QString data = UserDataFolder();
    if (!data.isEmpty())
        paths << QDir(data).filePath(name);
    // A path that appears twice is checked once, for example when the current folder is the
    // program's folder.
    paths.removeDuplicates();
    return paths;
}

QString ContactIdTablePath() {
    for (const QString& path : ContactIdTableCandidates()) {
        if (QFileInfo(path).isFile())
            return path;
    }
    // The generated file goes to the same path as the last candidate, so the next call finds it
    // instead of writing again.
    const QString data = UserDataFolder();
    if (data.isEmpty())
        return QString();
    const QString path = QDir(data).filePath(QLatin1String(kContactIdTableFile));
    return WriteContactIdTable(path) ? path : QString();
}

void OpenContactIdTable() {
    const QString path = ContactIdTablePath();
    // When nothing was found or written, nothing is opened. openUrl's result is not checked.
    if (!path.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace quorin::app
