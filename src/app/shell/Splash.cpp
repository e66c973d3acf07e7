/*
 * Builds the start-up and About window. start() centres it and runs a 100 ms timer whose tick()
 * raises the bar and sets status lines from a fixed table. At 100 the timer stops, the link shows
 * and finished() is sent. showAbout() fills the version labels and shows the same window without
 * the timer. Closing clears the status line and hides the bar, and a click closes the window only
 * while the timer is not running.
 */
#include "Splash.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

#include "QuorinVersion.h"
#include "app/shell/ClickableLabel.h"
#include "app/shell/Prompter.h"
#include "config/ConfigFile.h"

namespace quorin::app {

// Defined outside the unnamed namespace so the extern declaration in the header links to it.
const char* const kMakerSite = "https://quorin.example";

namespace {

// The version stamp saved into configuration files is the program's own version: a release
// that changes one must change the other.
static_assert(config::kStudioVersion == QUORIN_VERSION,
              "project(VERSION) and the configuration file's version stamp differ");

// The window is a fixed size: the layout's stretch pushes the labels to the bottom, leaving the
// top for the title drawn in paintEvent.
constexpr int kWidth = 287;
constexpr int kHeight = 241;
constexpr int kTickMs = 100;
// Ten ticks of 10 take the bar from 0 to 100, about one second.
constexpr int kStep = 10;

struct StatusStep {
    int at;
    const char* text;
};

// Each text is shown when the progress equals its value exactly. From 0 in steps of 10 every entry
// is reached, with the last at 100.
constexpr StatusStep kStatus[] = {
    {10, "Chanels..."}, {30, "Zones..."},        {50, "Groupes..."},
    {70, "Users..."},   {90, "Communicator..."}, {100, "Forms..."},
};

}  // namespace

Splash::Splash(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("FormHelp"));
    setFixedSize(kWidth, kHeight);
    setWindowTitle(QStringLiteral("QUORIN Studio"));
    setStyleSheet(QStringLiteral("QLabel { color: white; }"));

    studioVersion_ = new QLabel(this);
    studioVersion_->setObjectName(QStringLiteral("FormHelp_StudioVersion"));
    bootloaderVersion_ = new QLabel(this);
    bootloaderVersion_->setObjectName(QStringLiteral("FormHelp_BootLoaderVersion"));
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("FormHelp_Status"));
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("FormHelp_Progress"));
    progress_->setRange(0, 100);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    // The link stays hidden until start-up finishes or About is shown.
    link_ = new ClickableLabel(QString::fromLatin1(kMakerSite), this);
    link_->setObjectName(QStringLiteral("sWebLabel_About"));
    link_->setCursor(Qt::PointingHandCursor);
    link_->setStyleSheet(QStringLiteral("color: #8cf; text-decoration: underline;"));
    link_->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(studioVersion_);
    layout->addWidget(bootloaderVersion_);
    layout->addWidget(link_, 0, Qt::AlignHCenter);
    layout->addWidget(status_);
    layout->addWidget(progress_);

    timer_.setInterval(kTickMs);
    connect(&timer_, &QTimer::timeout, this, &Splash::tick);
    connect(link_, &ClickableLabel::clicked, this, [] {
        SystemBeep(Beep::Information);
        QDesktopServices::openUrl(QUrl(QString::fromLatin1(kMakerSite)));
    });
}

// Setting the bar back to 0 and showing it again undoes what closeEvent did, so the window can be
// started a second time. With no primary screen the window stays where it is.
void Splash::start() {
    progress_->setValue(0);
    progress_->show();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    timer_.start();
}

int Splash::progress() const {
    return progress_->value();
}

QString Splash::statusText() const {
    return status_->text();
}

void Splash::tick() {
    // The value is capped at 100, so extra calls, as from the tests, keep it at 100 and send
    // finished() again.
    const int value = std::min(progress_->value() + kStep, 100);
    progress_->setValue(value);
    for (const StatusStep& step : kStatus) {
        if (step.at == value)
            status_->setText(QLatin1String(step.text));
    }
    // Stopping the timer here is also what lets a click close the window.
    if (value >= 100) {
        timer_.stop();
        link_->show();
        emit finished();
    }
}

// The timer is not started, so a click closes the About window straight away.
void Splash::showAbout() {
    studioVersion_->setText(QStringLiteral("QUORIN Studio Ver.: " QUORIN_VERSION));
    bootloaderVersion_->setText(QStringLiteral("BootLoader Ver.: 08.06.25"));
    link_->show();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
    activateWindow();
}

void Splash::setCaptions(const QString& windowCaption, const QString& linkCaption) {
    setWindowTitle(windowCaption);
    link_->setText(linkCaption);
}

void Splash::keyPressEvent(QKeyEvent* event) {
    // F1 closes the window, and any other key goes to QWidget.
    if (event->key() == Qt::Key_F1) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Splash::mouseReleaseEvent(QMouseEvent* event) {
    // A click on the window or its picture closes it once the start-up has finished.
    if (!timer_.isActive())
        close();
    QWidget::mouseReleaseEvent(event);
}

// The bar stays hidden until start() shows it again.
void Splash::closeEvent(QCloseEvent* event) {
    status_->clear();
    progress_->hide();
    QWidget::closeEvent(event);
}

void Splash::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    QPainter p(this);
    // This is a vertical gradient from dark blue at the top to near black at the bottom, behind
    // the white labels set by the style sheet.
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(20, 40, 90));
    g.setColorAt(1, QColor(5, 10, 30));
    p.fillRect(rect(), g);
    p.setPen(Qt::white);
    QFont f = font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 2.2);
    p.setFont(f);
    p.drawText(QRect(0, 20, width(), 50), Qt::AlignCenter, QStringLiteral("QUORIN"));
    // This is scaled from the widget's own font, not from the enlarged title size, and bold is
    // turned off again because f is reused.
    f.setPointSizeF(font().pointSizeF() * 1.1);
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRect(0, 65, width(), 24), Qt::AlignCenter, QStringLiteral("Studio"));
}

}  // namespace quorin::app
