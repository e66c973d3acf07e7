#include "StatusBar.h"

#include <algorithm>

#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QLabel>
#include <QRegularExpression>

#include <optional>

#include "app/shell/ClickableLabel.h"

namespace quorin::app {

namespace {

// The least lightness of a state colour drawn on a dark background, and the background
// lightness below which a skin counts as dark.
constexpr int kReadableOnDark = 185;
constexpr int kDarkBackground = 110;

// A panel of its own width (or its text's, when that is wider) that gives way when the window is
// made narrower than the panels together (Ctrl+1 makes it 734 pixels wide), as status panels always
// have.
//
// The port's state is shown by a text colour set on the panel ("color: blue;"). A panel's own
// style sheet wins over the skin's, so on a dark skin that blue would sit unreadable on the
// dark bar: the panel lifts such a colour to a light shade of the same hue, and back again
// when the skin or the state changes.
class Panel final : public ClickableLabel {
public:
    Panel(const QString& text, const char* name, int width, QWidget* parent)
        : ClickableLabel(text, parent), width_(width) {
        setObjectName(QLatin1String(name));
        setFrameShape(QFrame::StyledPanel);
        setFrameShadow(QFrame::Sunken);
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    }
    // At least its own width, wider when its text needs it ("OPEN" and a long port path).
    QSize sizeHint() const override {
        const QSize text = QLabel::sizeHint();
        return {std::max(width_, text.width()), text.height()};
    }
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

protected:
    void changeEvent(QEvent* event) override {
        ClickableLabel::changeEvent(event);
        if (event->type() != QEvent::StyleChange && event->type() != QEvent::PaletteChange &&
            event->type() != QEvent::ApplicationPaletteChange)
            return;
        // Never from inside the change: a style sheet set while Qt is still installing the
        // previous one leaves the widget holding a style that Qt then deletes, and the next
        // setStyleSheet() on the panel crashes. Once the change is over, the sheet is checked.
        if (!checkQueued_) {
            checkQueued_ = true;
            QMetaObject::invokeMethod(this, &Panel::keepStateReadable, Qt::QueuedConnection);
        }
    }

private:
    void keepStateReadable() {
        checkQueued_ = false;
        // A sheet other than the lifted one written here is the state's own.
        if (!written_ || styleSheet() != *written_)
            own_ = styleSheet();
        // The skin's palette: this panel's own is the one its sheet gave it last.
        const QString sheet = ReadableSheet(own_, QApplication::palette().color(QPalette::Window));
        if (sheet == styleSheet())
            return;
        if (sheet == own_)
            written_.reset();
        else
            written_ = sheet;
        setStyleSheet(sheet);
    }

    static QString ReadableSheet(const QString& sheet, const QColor& background) {
        static const QRegularExpression kColour(
            QStringLiteral("(^|[;\\s{])color\\s*:\\s*([^;}]+)"));
        const QRegularExpressionMatch m = kColour.match(sheet);
        if (!m.hasMatch() || background.lightness() >= kDarkBackground)
            return sheet;
        QColor colour(m.captured(2).trimmed());
        if (!colour.isValid() || colour.lightness() >= kReadableOnDark)
            return sheet;
        colour.setHsl(colour.hslHue(), colour.hslSaturation(), kReadableOnDark);
        QString readable = sheet;
        readable.replace(m.capturedStart(2), m.capturedLength(2), colour.name());
        return readable;
    }

    int width_;
    QString own_;
    std::optional<QString> written_;
    bool checkQueued_ = false;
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
    for (QLabel* panel : {port_, static_cast<QLabel*>(clock_), bootloader_, id_, keyboard_, empty_})
        addWidget(panel);
    connect(clock_, &ClickableLabel::clicked, this, &StatusBar::clockClicked);

    notice_ = new QLabel(this);
    notice_->setObjectName(QStringLiteral("StatusBar1_Notice"));
    notice_->setTextFormat(Qt::PlainText);
    // Whole while it stands: the panels give way for it, as they do for a narrow window.
    notice_->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    // Clear of the frame the bar draws around it.
    notice_->setContentsMargins(4, 0, 4, 0);
    addPermanentWidget(notice_, 1);
    // Hidden while there is nothing to say, so that no empty panel stands there.
    notice_->hide();
    noticeTimer_.setSingleShot(true);
    connect(&noticeTimer_, &QTimer::timeout, this, [this] { showNotice(QString()); });
}

void StatusBar::showNotice(const QString& text) {
    notice_->setText(text);
    notice_->setToolTip(text);
    notice_->setAccessibleName(text);
    notice_->setVisible(!text.isEmpty());
    if (text.isEmpty())
        noticeTimer_.stop();
    else
        noticeTimer_.start(kNoticeShownMs);
}

QString StatusBar::notice() const {
    return notice_->text();
}

QLabel* StatusBar::clockPanel() const {
    return clock_;
}

QString StatusBar::ClockText(const QDateTime& now) {
    return now.toString(QStringLiteral("dd.MM.yy")) + QStringLiteral("   ") +
           now.toString(QStringLiteral("hh:mm:ss"));
}

void StatusBar::showClock(const QDateTime& now) {
    clock_->setText(ClockText(now));
}

}  // namespace quorin::app
