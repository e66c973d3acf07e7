/*
 * Builds the status bar's six panels in a fixed order. A click on the date-and-time panel is
 * forwarded as clockClicked. showClock only rewrites that panel's text through ClockText.
 */
#include "StatusBar.h"

#include <QDateTime>
#include <QLabel>

#include "app/ClickableLabel.h"

namespace quorin::app {

namespace {

// A panel of its own width that gives way when the window is made narrower than the panels
// together (Ctrl+1 makes it 734 pixels wide), as status panels always have.
class Panel final : public ClickableLabel {
public:
    Panel(const QString& text, const char* name, int width, QWidget* parent)
        : ClickableLabel(text, parent), width_(width) {
        setObjectName(QLatin1String(name));
        setFrameShape(QFrame::StyledPanel);
        setFrameShadow(QFrame::Sunken);
        // Maximum horizontal policy, with sizeHint as the preferred width, lets the layout shrink
        // a panel below its own width when the bar is too narrow. It can shrink as far as the zero
        // width of minimumSizeHint.
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    }
    QSize sizeHint() const override { return {width_, QLabel::sizeHint().height()}; }
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

private:
    int width_;
};

}  // namespace

StatusBar::StatusBar(QWidget* parent) : QStatusBar(parent) {
    setObjectName(QStringLiteral("StatusBar1"));
    setSizeGripEnabled(false);
    port_ = new Panel(QStringLiteral("CLOSE COM"), "Label_OpenPort", 150, this);
    clock_ = new Panel(QStringLiteral("00.00.00 00:00:00"), "StatusBar1_DateTime", 180, this);
    bootloader_ =
        new Panel(QStringLiteral("Ver. BootLoader: --.--.--"), "StatusBar1_BootLoader", 180, this);
    id_ = new Panel(QStringLiteral("ID:"), "sLabel_ID", 200, this);
    keyboard_ = new Panel(QStringLiteral("UK"), "StatusBar1_Keyboard", 50, this);
    empty_ = new Panel(QString(), "StatusBar1_Empty", 50, this);
    // The static_cast gives the initializer list one element type, because clock_ is held as a
    // ClickableLabel pointer and the other panels as QLabel pointers.
    for (QLabel* panel : {port_, static_cast<QLabel*>(clock_), bootloader_, id_, keyboard_, empty_})
        addWidget(panel);
    connect(clock_, &ClickableLabel::clicked, this, &StatusBar::clockClicked);
}

QLabel* StatusBar::clockPanel() const {
    return clock_;
}

// With no AP marker in the format, Qt's "hh" gives the 24-hour hour with a leading zero, so a
// quarter past one in the afternoon shows as 13:15:00.
QString StatusBar::ClockText(const QDateTime& now) {
    return now.toString(QStringLiteral("dd.MM.yy")) + QStringLiteral("   ") +
           now.toString(QStringLiteral("hh:mm:ss"));
}

void StatusBar::showClock(const QDateTime& now) {
    clock_->setText(ClockText(now));
}

}  // namespace quorin::app
