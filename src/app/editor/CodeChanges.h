#pragma once
// What a preset or a zone's new algorithm would do to the codes the monitoring station receives,
// in words, so that the installer is asked before any code changes: a station that gets 1130
// where it expected 1110 treats a fire as a burglary.

#include <QString>
#include <QStringList>

#include "common/Language.h"

namespace quorin::config {
class ConfigDocument;
}

namespace quorin::app::editor {

// One line per zone whose alarm or restore code differs, then the entry code, then how many
// rows of the system event codes differ; empty when the codes are the same.
QStringList CodeChanges(const config::ConfigDocument& before, const config::ConfigDocument& after,
                        Language lang);

// "Зона 3: тривога 1110 → 1130, відновлення 3110 → 3130" for the parts that differ; empty when
// neither does.
QString ZoneCodeChange(int zone, const QString& name, const QString& alarmBefore,
                       const QString& alarmAfter, const QString& restoreBefore,
                       const QString& restoreAfter, Language lang);

// The question for changes: a heading, the lines, "Apply?".
QString CodeChangeQuestion(const QString& heading, const QStringList& changes, Language lang);

}  // namespace quorin::app::editor
