#pragma once
// The Contact ID code table for the installer ("ContactIDMultilanguage.pdf"): the event codes the
// journal describes, in Ukrainian and English, and the panel's system events with their Contact ID
// and Lun-9T codes. The document shipped with the program is opened when it exists; otherwise
// the program writes one from its own tables into the user's data folder.

#include <QString>
#include <QStringList>

namespace quorin::app {

inline constexpr const char* kContactIdTableFile = "ContactIDMultilanguage.pdf";

// The table as an HTML document (both tables, UTF-8 texts escaped).
QString ContactIdTableHtml();

// Writes the table as an A4 PDF; false when the file cannot be written.
bool WriteContactIdTable(const QString& pdfPath);

// Where an existing table is looked for, in order: the current folder, the program's folder, the
// installed data and the user's data folder.
QStringList ContactIdTableCandidates();

// The path of an existing table, or of one written now into the user's data folder; empty when
// none exists and writing failed.
QString ContactIdTablePath();

// Opens the table with the system's viewer; a failure is ignored, like any "open" of the menus.
void OpenContactIdTable();

}  // namespace quorin::app
