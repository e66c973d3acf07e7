#pragma once
// The configuration sheet an installer hands the customer and the monitoring station: the
// header (object, panel, who wrote and who printed it), then the entities in use (zones, groups,
// outputs, users, notification recipients, schedules, detectors, expanders) as tables and the
// communicator and GPRS settings, labelled and valued as the editor shows them. Codes and
// passwords appear only when asked for, under a warning.

#include <QDateTime>
#include <QString>

#include "common/Language.h"

namespace quorin::config {
class ConfigDocument;
}

namespace quorin::report {

struct SheetOptions {
    Language language = Language::Ukrainian;
    // Only what differs from the standard configuration (every such setting, on any page).
    bool nonDefaultOnly = false;
    // Users' codes, keys and the passwords of the panel and its services, with a warning.
    bool includeCodes = false;
    QString source;  // the file the configuration came from; empty for none
    QDateTime printedAt;
    QString printedBy;
};

// The sheet's title in the options' language.
QString SheetTitle(Language lang);

// standard: the standard configuration the non-default choice compares with.
QString ConfigurationSheetHtml(const config::ConfigDocument& doc,
                               const config::ConfigDocument& standard, const SheetOptions& options);

}  // namespace quorin::report
