#pragma once
// The marking of changed options: the single-setting controls of the overview pages take the
// highlight colour where an option differs from its usual value and the normal colour (white)
// elsewhere, so the installer sees at a glance what was changed. Controls that are not on the
// window (yet) are skipped.
//
// The marking runs when something it shows may have changed, never on a timer: a change signal
// of a listed control (an edit, a fill from the document, undo and redo all set the controls),
// the chosen colour, the language or the skin. The changes of one pass of the event loop are
// marked once, and an idle window does no marking at all.

#include <functional>
#include <utility>

#include <QColor>
#include <QObject>
#include <QTimer>

class QWidget;

namespace quorin::app {

// Colours every listed control found under root, and gives the zone panels under root the two
// colours; returns how many listed controls were coloured.
int MarkChangedOptions(QWidget* root, const QColor& normal, const QColor& highlight);

class ChangedOptionMarker final : public QObject {
    Q_OBJECT
public:
    // The normal and the highlight colour, as chosen when the marking runs.
    using Colours = std::function<std::pair<QColor, QColor>()>;

    ChangedOptionMarker(QWidget* root, Colours colours);

    // Watches the listed controls built under root so far and marks at once.
    void watchControls();
    // Marks at the next pass of the event loop, once however many ask before it.
    void markSoon();
    // How many markings have run.
    int marks() const { return marks_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void mark();

    QWidget* root_;
    Colours colours_;
    QTimer pending_;
    int marks_ = 0;
};

}  // namespace quorin::app
