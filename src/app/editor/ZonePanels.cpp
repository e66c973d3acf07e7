/*
 * Builds a grid of clickable numbered panels that show one of two states by background colour and
 * report presses by the panel's index. Each panel is a label that draws a dotted frame while it
 * has the focus. An event filter on the owning widget turns a left-button release or a Space press
 * on a panel into the clicked signal. paint() sets a panel's colour and, when its state changes,
 * notifies accessibility clients. A factory, installed once per process, gives each panel a
 * check-box accessible interface that reads the dynamic property paint() writes, so the colour,
 * state_ and that property stay in step only through paint().
 */
#include "ZonePanels.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace quorin::app::editor {

namespace {
// Panels per grid row: panel k sits at row k / 8, column k % 8, so panel 19 (zone 20) is at row 2,
// column 3.
constexpr int kColumns = 8;
// Dynamic property holding the panel's 0-based index; the event filter uses its presence to tell
// panels from any other watched object.
constexpr const char* kNumber = "quorinPanelNumber";
// Dynamic property mirroring state_ for the accessible interface; it starts unset, so the first
// paint() of each panel always writes it and sends a notice.
constexpr const char* kChecked = "quorinPanelChecked";

// A zone's panel: a label that shows where the keyboard is, with a frame inside its edge while
// it has the focus.
class ZonePanel final : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override {
        QLabel::paintEvent(event);
        if (!hasFocus())
            return;
        // Drawn after the label's own painting, so the dotted outline lies over the background
        // colour.
        QPainter painter(this);
        QPen pen(palette().color(QPalette::WindowText), 2, Qt::DotLine);
        painter.setPen(pen);
        // For a panel of the minimum 28 × 22 size, the outline runs from (3,3) to (23,17).
        painter.drawRect(rect().adjusted(3, 3, -4, -4));
    }
};

// What a screen reader hears of a panel: a check box with the zone's number, checked or not,
// that Space or its press action toggles.
class ZonePanelAccessible final : public QAccessibleWidget {
public:
    // The CheckBox role is also what ForgetEarlyInterface tests to recognise an interface that is
    // already of this kind.
    explicit ZonePanelAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::CheckBox) {}
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        // Read from the widget's property, because the interface knows only the widget, not the
        // ZonePanels state.
        s.checked = widget()->property(kChecked).toBool();
        return s;
    }
    QStringList actionNames() const override {
        return {QAccessibleActionInterface::toggleAction()};
    }
    // Both actions become a synthetic Space press sent to the panel, which passes through the
    // installed event filter and emits clicked. The page then decides the new state, just as for a
    // keyboard press.
    void doAction(const QString& action) override {
        if (action == QAccessibleActionInterface::toggleAction() ||
            action == QAccessibleActionInterface::pressAction()) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
            QCoreApplication::sendEvent(widget(), &press);
        }
    }
};

// Qt asks each installed factory about every object; returning null for anything that is not a
// ZonePanel leaves other widgets to their default interfaces.
QAccessibleInterface* PanelAccessible(const QString&, QObject* object) {
    if (auto* panel = dynamic_cast<ZonePanel*>(object))
        return new ZonePanelAccessible(panel);
    return nullptr;
}

// While the label was being built it was no panel yet: an interface a screen reader asked for
// then (a label's) is dropped, so that the next question gets the check box.
void ForgetEarlyInterface(QWidget* panel) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(panel);
    if (iface != nullptr && iface->role() != QAccessible::CheckBox)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}
}  // namespace

ZonePanels::ZonePanels(const char* prefix, QWidget* parent) : QWidget(parent) {
    // The static initialiser runs the lambda once per process, so building several grids installs
    // the factory only once.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(PanelAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    auto* grid = new QGridLayout(this);
    grid->setSpacing(2);
    for (int k = 0; k < kPanels; ++k) {
        auto* p = new ZonePanel(this);
        p->setText(QString::number(k + 1));
        // Object names use the 0-based index, while the text and the accessible name show index +
        // 1.
        p->setObjectName(QLatin1String(prefix) + QString::number(k));
        p->setProperty(kNumber, k);
        p->setAlignment(Qt::AlignCenter);
        p->setFrameShape(QFrame::Panel);
        p->setFrameShadow(QFrame::Raised);
        p->setMinimumSize(28, 22);
        p->setAutoFillBackground(true);
        // Reachable and pressable from the keyboard too (Space), and announced by its zone.
        p->setFocusPolicy(Qt::StrongFocus);
        p->setAccessibleName(QStringLiteral("%1").arg(k + 1));
        // ZonePanels sees the panel's events before the label does, which lets eventFilter consume
        // a press.
        p->installEventFilter(this);
        grid->addWidget(p, k / kColumns, k % kColumns);
        panels_[static_cast<std::size_t>(k)] = p;
        // Sets the first palette and, because the property is still unset, the accessible checked
        // state.
        paint(k);
        ForgetEarlyInterface(p);
    }
}

void ZonePanels::setHighlighted(int k, bool highlighted) {
    // Indexes outside 0..63 are ignored here and read as not highlighted; panel() does no such
    // check.
    if (k < 0 || k >= kPanels)
        return;
    state_[static_cast<std::size_t>(k)] = highlighted;
    paint(k);
}

bool ZonePanels::highlighted(int k) const {
    return k >= 0 && k < kPanels && state_[static_cast<std::size_t>(k)];
}

void ZonePanels::setColours(const QColor& normal, const QColor& highlight) {
    // Unchanged colours skip repainting all 64 panels.
    if (normal == normal_ && highlight == highlight_)
        return;
    normal_ = normal;
    highlight_ = highlight;
    for (int k = 0; k < kPanels; ++k)
        paint(k);
}

void ZonePanels::paint(int k) {
    QLabel* p = panels_[static_cast<std::size_t>(k)];
    QPalette palette = p->palette();
    // The palette is reapplied on every call, so a colour change alone takes effect; the
    // accessibility notice below goes out only when the state changed.
    palette.setColor(QPalette::Window, state_[static_cast<std::size_t>(k)] ? highlight_ : normal_);
    palette.setColor(QPalette::WindowText, Qt::black);
    p->setPalette(palette);
    const bool checked = state_[static_cast<std::size_t>(k)];
    // An unset property reads as false and would match an unhighlighted panel; isValid makes that
    // first call still store the value and notify.
    if (p->property(kChecked).toBool() == checked && p->property(kChecked).isValid())
        return;
    p->setProperty(kChecked, checked);
    // Only the checked flag is marked as changed; listeners read the new value through state().
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(p, changed);
    QAccessible::updateAccessibility(&event);
}

bool ZonePanels::eventFilter(QObject* watched, QEvent* event) {
    const QVariant number = watched->property(kNumber);
    if (number.isValid()) {
        // A left-button release or a Space key press counts as a click; it is consumed, so the
        // label never receives it.
        const bool press = (event->type() == QEvent::MouseButtonRelease &&
                            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) ||
                           (event->type() == QEvent::KeyPress &&
                            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space);
        if (press) {
            emit clicked(number.toInt());
            return true;
        }
    }
    // Events of objects without the index property, and all other events of panels, continue as
    // usual.
    return QWidget::eventFilter(watched, event);
}

}  // namespace quorin::app::editor
