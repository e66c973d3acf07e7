#pragma once
// A snapshot's configuration sheet as PDF bytes, for the console's download. Laid out by Qt's
// text engine, which needs the GUI application (the server runs it offscreen when the console
// is on); rendered one at a time, since a sheet takes tens of megabytes while it is laid out.

#include <optional>

#include <QByteArray>
#include <QString>

#include "common/Language.h"

namespace quorin::console {

// nullopt with why when there is no GUI application or the PDF could not be written. The sheet
// never includes codes or passwords.
std::optional<QByteArray> SheetPdf(const QByteArray& zor, Language lang, const QString& printedBy,
                                   QString* why);

}  // namespace quorin::console
