/*
 * Runs the built-in firmware update and the bootloader version query on the link thread, and shows
 * their progress on the firmware page. WindowBootloaderEvents receives the updater's callbacks on
 * the link thread and posts each one to the page through later(), which drops it if the page has
 * gone; only erasingBegins acts at once. updateFirmware sets flashing_, so that the window's
 * shared progress bar is copied into the overall bar; its completion handler clears the flag and
 * zeroes all three bars. retranslate sets the captions and the bars' accessible names, both at
 * construction and on each language change.
 */
#include "FirmwarePage.h"

#include "app/shell/QtText.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <tuple>

#include "app/editor/EditorHost.h"
#include "app/editor/OpenConfiguration.h"
#include "app/shell/LinkControls.h"
#include "app/shell/OperationRunner.h"
#include "app/shell/ProgressReport.h"
#include "app/shell/Prompter.h"
#include "app/shell/SiteBookRecorder.h"
#include "app/shell/StatusBar.h"
#include "app/shell/WindowHost.h"
#include "firmware/BuiltInFirmware.h"
#include "firmware/FirmwareUpdate.h"
#include "monitor/StudioVersion.h"

namespace quorin::app {

namespace {

// Any kind not named here falls to Information; sound() handles Tone before it reaches this
// mapping.
Beep BeepOf(firmware::BootSound::Kind kind) {
    switch (kind) {
        case firmware::BootSound::Kind::WarningBeep:
            return Beep::Warning;
        case firmware::BootSound::Kind::ErrorBeep:
            return Beep::Error;
        default:
            return Beep::Information;
    }
}

}  // namespace

// The update's events, called on the link thread, shown on the window's thread.
class WindowBootloaderEvents final : public firmware::BootloaderEvents {
public:
    // The host is held by reference, so it must outlive any update that is still calling these
    // events.
    WindowBootloaderEvents(FirmwarePage* page, WindowHost& host) : page_(page), host_(host) {}

    // Called on the link thread and acted on at once: a stop request queued behind it would
    // otherwise reach the flashing loop after the first erase.
    void erasingBegins() override { host_.forbidStop(); }

    void sound(const firmware::BootSound& sound) override {
        // Only the kind is captured, so the BootSound need not outlive the call.
        later([kind = sound.kind](FirmwarePage&) {
            if (kind == firmware::BootSound::Kind::Tone)
                QApplication::beep();
            else
                SystemBeep(BeepOf(kind));
        });
    }
    void bringToFront() override {
        later([](FirmwarePage& p) {
            p.context_.window.raise();
            p.context_.window.activateWindow();
        });
    }
    void descriptionCleared() override {
        later([](FirmwarePage& p) { p.about_->clear(); });
    }
    void descriptionAppended(const QString& text) override {
        later([text](FirmwarePage& p) { p.about_->appendPlainText(text); });
    }
    void calibration(const QString& text) override {
        later([text](FirmwarePage& p) { p.calibration_->setText(text); });
    }
    void gauge(int value, int maximum) override {
        later([value, maximum](FirmwarePage& p) {
            // A maximum of 0 or less becomes 1, and the value is clamped to the range: gauge(7, 5)
            // shows 5 of 5, and gauge(-2, 0) shows 0 of 1.
            p.gauge_->setMaximum(std::max(maximum, 1));
            p.gauge_->setValue(std::clamp(value, 0, p.gauge_->maximum()));
        });
    }
    void blockProgress(int value, int maximum) override {
        later([value, maximum](FirmwarePage& p) {
            // Same guard as gauge, applied to the bar for the current page's blocks.
            p.blocks_->setMaximum(std::max(maximum, 1));
            p.blocks_->setValue(std::clamp(value, 0, p.blocks_->maximum()));
        });
    }
    void portListsEnabled() override {
        later([](FirmwarePage& p) { p.context_.linkControls.setEnabled(true); });
    }
    void remoteServerStopped(const QString&, const QString&) override {
        later([](FirmwarePage& p) {
            p.context_.linkControls.showServerRunning(false);
            p.context_.linkControls.setServerState(LinkControls::ServerState::EnterAddress);
        });
    }
    void statusText(const QString& text) override {
        later([text](FirmwarePage& p) { p.context_.statusBar.bootloaderPanel()->setText(text); });
    }

private:
    template <class F>
    void later(F f) {
        // A guarded copy: a call still queued when the page is destroyed sees a null pointer and
        // does nothing.
        QPointer<FirmwarePage> page = page_;
        // With the page as the context object, the queued call runs on the page's thread,
        // whichever thread calls later().
        QMetaObject::invokeMethod(
            page_,
            [page, f]() mutable {
                if (page)
                    f(*page);
            },
            Qt::QueuedConnection);
    }

    FirmwarePage* page_;
    WindowHost& host_;
};

FirmwarePage::FirmwarePage(const PageContext& context, QWidget* page)
    : QWidget(page), context_(context) {
    setObjectName(QStringLiteral("FirmwarePage"));
    warning_ = new QLabel(this);
    warning_->setObjectName(QStringLiteral("sLabel_AbBoot"));
    warning_->setStyleSheet(QStringLiteral("color: #C00000; font-weight: bold;"));
    history_ = new QPlainTextEdit(this);
    history_->setObjectName(QStringLiteral("sMemo1"));
    history_->setReadOnly(true);
    flash_ = new QPushButton(this);
    flash_->setObjectName(QStringLiteral("PNGButton_BootWrite"));
    flash_->setMinimumHeight(36);
    gauge_ = new QProgressBar(this);
    gauge_->setObjectName(QStringLiteral("sGauge_Boot"));
    gauge_->setRange(0, 100);
    gauge_->setValue(0);
    blocks_ = new QProgressBar(this);
    blocks_->setObjectName(QStringLiteral("ProgressBar_BootBlocks"));
    // Range 0..1 until the first blockProgress call supplies the real maximum.
    blocks_->setRange(0, 1);
    blocks_->setValue(0);
    blocks_->setTextVisible(false);
    overall_ = new QProgressBar(this);
    overall_->setObjectName(QStringLiteral("ProgressBar_BootOverall"));
    overall_->setRange(0, 1);
    overall_->setValue(0);
    calibration_ = new QLabel(this);
    calibration_->setObjectName(QStringLiteral("sLabel_BootDelays"));
    about_ = new QPlainTextEdit(this);
    about_->setObjectName(QStringLiteral("MemoAbout"));
    about_->setReadOnly(true);
    // Stays hidden; only the description events fill it.
    about_->hide();

    // Three bars move at different speeds during an update (pages, the blocks of the page being
    // written, all blocks); without a caption an installer cannot tell which is which.
    auto* bars = new QGridLayout;
    int barRow = 0;
    // Each tuple holds a bar, the member that receives its caption label, and the caption's object
    // name. The loop creates the caption, makes the bar its buddy, and puts caption and bar in one
    // grid row.
    for (auto [bar, caption, name] :
         {std::tuple{gauge_, &pageCaption_, "Label_BootPage"},
          std::tuple{blocks_, &blockCaption_, "Label_BootBlock"},
          std::tuple{overall_, &overallCaption_, "Label_BootOverall"}}) {
        *caption = new QLabel(this);
        (*caption)->setObjectName(QLatin1String(name));
        (*caption)->setBuddy(bar);
        bars->addWidget(*caption, barRow, 0);
        bars->addWidget(bar, barRow, 1);
        ++barRow;
    }
    // The bar column takes all spare width.
    bars->setColumnStretch(1, 1);

    auto* row = new QHBoxLayout;
    row->addWidget(flash_);
    row->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(warning_);
    layout->addLayout(row);
    layout->addLayout(bars);
    layout->addWidget(calibration_);
    layout->addWidget(history_, 1);
    layout->addWidget(about_);
    // Without the history (English) the spare height goes below the controls, not between them.
    layout->addStretch();
    // When the parent page's vertical layout holds more than one item, its last item is deleted,
    // and this widget is added with stretch 1 to take the remaining height.
    if (auto* pageLayout = qobject_cast<QVBoxLayout*>(parentWidget()->layout())) {
        if (pageLayout->count() > 1)
            delete pageLayout->takeAt(pageLayout->count() - 1);
        pageLayout->addWidget(this, 1);
    }

    // The window's own bar counts every block written over the whole image; other operations
    // use it too, so it is followed only while an update runs. Operations set its maximum before
    // they move it, so each value brings its range along.
    QProgressBar* total = &context_.progressBar;
    // overall_ is the receiver, so the connection ends when that bar is destroyed.
    connect(total, &QProgressBar::valueChanged, overall_, [this, total](int value) {
        if (!flashing_)
            return;
        // The range is copied with each value, because operations set the window bar's maximum
        // before moving it.
        overall_->setRange(total->minimum(), total->maximum());
        overall_->setValue(value);
    });

    // Shared, so each worker lambda holds its own reference for as long as the link thread uses
    // the events.
    events_ = std::make_shared<WindowBootloaderEvents>(this, context_.linkHost);
    connect(flash_, &QPushButton::clicked, this, &FirmwarePage::updateFirmware);
    retranslate();
}

FirmwarePage::~FirmwarePage() = default;

void FirmwarePage::updateFirmware() {
    // A press while any operation is running is ignored.
    if (context_.host.operations().busy())
        return;
    firmware::FirmwareUpdateRequest request;
    // The image always comes from the configurator's built-in firmware, never from a file.
    request.hexText = std::string(firmware::BuiltInConfiguratorFirmware());
    // Set before run(), so the first values the update puts on the window bar are already
    // mirrored.
    flashing_ = true;
    context_.progressReport.expect(ProgressOperation::UpdateFirmware);
    context_.configuration.forgetPanelBaseline();  // the panel's memory may change from here on
    context_.host.operations().run(
        [request, events = events_, host = &context_.linkHost](LinkSession& session) {
            const OperationStatus status =
                firmware::UpdateFirmware(session, request, events.get()).status;
            // Called after the update returns, whatever its status, to lift the stop ban that
            // erasingBegins may have set.
            host->allowStop();
            return status;
        },
        [this](OperationStatus status) {
            // Only PortNotOpen prompts the installer; every status is recorded in the site book.
            if (status == OperationStatus::PortNotOpen)
                context_.host.promptOpenPort();
            context_.siteBook.recordActivity(book::Operation::Firmware, status);
            // Mirroring stops before the bars are zeroed; all three return to 0 whatever the
            // outcome.
            flashing_ = false;
            gauge_->setValue(0);
            blocks_->setValue(0);
            overall_->setValue(0);
        });
}

void FirmwarePage::showBootloaderVersion() {
    if (context_.host.operations().busy())
        return;
    // Unlike updateFirmware, this beeps and readies the link first; if the link cannot be made
    // ready, nothing is sent.
    SystemBeep(Beep::Information);
    if (!context_.host.ensureLinkReady())
        return;
    context_.host.operations().run(
        [events = events_](LinkSession& session) {
            return firmware::ShowBootloaderVersion(session, events.get()).status;
        },
        [this](OperationStatus status) {
            if (status == OperationStatus::PortNotOpen)
                context_.host.promptOpenPort();
        });
}

void FirmwarePage::showStudioVersion() {
    // The document names "-" for a value its file did not have, as the text shows a missing one.
    const config::VersionStamp& v = context_.configuration.document().Version();
    // Copies the document's studio version and date fields into the stamp that StudioVersionText
    // formats.
    const StudioVersionStamp stamp{v.studio, v.day, v.month, v.year};
    context_.host.showMessage(MessageKind::Information, Utf8(StudioVersionText(stamp)));
}

void FirmwarePage::changeEvent(QEvent* event) {
    // Captions are retranslated before the base class handles the event.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void FirmwarePage::retranslate() {
    warning_->setText(
        tr("Тільки для QUORIN-64! Після натискання кнопки відбудеться оновлення "
           "вбудованої\nпрограми контролера ППК. Не переривайте запис!"));
    flash_->setText(tr("Прошити"));
    pageCaption_->setText(tr("Сторінка"));
    blockCaption_->setText(tr("Блок"));
    overallCaption_->setText(tr("Загалом"));
    // Each bar is announced by the same translated words that its caption shows beside it.
    for (QLabel* caption : {pageCaption_, blockCaption_, overallCaption_})
        caption->buddy()->setAccessibleName(caption->text());
    // The version shown is the one that ConfiguratorParameters reports for the built-in image.
    const QString version = Utf8(firmware::ConfiguratorParameters().imageVersion);
    history_->setPlainText(tr("Вбудована прошивка QUORIN-64: версія %1").arg(version));
    // The change history is not offered in the English interface.
    history_->setVisible(context_.host.language() != Language::English);
}

}  // namespace quorin::app
