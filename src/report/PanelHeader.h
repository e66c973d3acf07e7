#pragma once
// The header lines every report of a panel starts with: the object and the panel's identity as
// the configuration holds them, and who printed the report and when.

#include <QDateTime>
#include <QList>

#include "common/Language.h"
#include "report/ReportDocument.h"

namespace quorin::config {
class ConfigDocument;
}

namespace quorin::report {

// Object number, location, comment, IMEI, the panel's date stamp and who wrote the
// configuration; lines without a value are left out.
QList<HeaderLine> PanelHeader(const config::ConfigDocument& doc, Language lang);

// "Надруковано: <when>, <who>".
HeaderLine PrintedLine(Language lang, const QDateTime& at, const QString& by);

// The user and the computer printing, "user@computer".
QString PrintingUser();

}  // namespace quorin::report
