#pragma once
// The marking of changed options: every 250 ms the housekeeping timer colours the single-setting
// controls of the overview pages, the highlight colour where an option differs from its usual
// value and the normal colour (white) elsewhere, so the installer sees at a glance what was
// changed. Controls that are not on the window (yet) are skipped.

#include <QColor>

class QWidget;

namespace quorin::app {

// Colours every listed control found under root, and gives the zone panels under root the two
// colours; returns how many listed controls were coloured.
int MarkChangedOptions(QWidget* root, const QColor& normal, const QColor& highlight);

}  // namespace quorin::app
