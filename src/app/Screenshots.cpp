// quorin-screenshots: renders every page of the configurator's window in demo mode, in Ukrainian
// and in English, into PNG files, for the documentation:
//   QT_QPA_PLATFORM=offscreen quorin-screenshots DIR
// The window runs against its virtual panel, which is given a journal to read and is monitored
// for a moment, so that the pages show what an installer sees. Nothing is asked or shown: the
// questions are answered Yes and the messages are dropped.

#include <cstdio>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QThread>

#include <QTreeWidgetItem>

#include "app/dialogs/SelectionDialog.h"
#include "app/dialogs/SiteBookWindow.h"
#include "app/editor/ConfigTree.h"
#include "app/shell/DemoPanel.h"
#include "app/shell/LinkControls.h"
#include "app/shell/MainWindow.h"
#include "app/shell/OperationRunner.h"
#include "app/shell/ProgressReport.h"
#include "app/shell/Prompter.h"
#include "app/shell/SecretStore.h"
#include "config/ConfigFile.h"
#include "config/SampleConfiguration.h"
#include "config/Selection.h"
#include "sim/PanelJournal.h"
#include "sim/PanelSession.h"

namespace quorin::app {
// ScreenshotsPaper.cpp: the compare window.
bool ShootPaper(MainWindow& window, const QDir& dir, const QString& otherFile);
// ScreenshotsEditing.cpp: the Edit menu over named steps, a list value no item stands for.
bool ShootEditing(MainWindow& window, const QDir& dir);
}  // namespace quorin::app

namespace {

using namespace quorin;
using namespace quorin::app;

constexpr int kWaitBoundMs = 30000;
constexpr int kJournalEvents = 40;

class SilentPrompter final : public Prompter {
public:
    void message(QWidget*, MessageKind, const QString&) override {}
    bool question(QWidget*, const QString&) override { return true; }
    QString openFileName(QWidget*, const FileDialogRequest&) override { return openFile; }
    QString saveFileName(QWidget*, const FileDialogRequest&) override { return {}; }
    std::optional<config::Selection> selectData(SelectionDialog&, const QString&) override {
        return config::Selection::All();
    }
    QString openFile;
};

// Runs the window's events until the condition holds or the bound passes.
bool WaitFor(const std::function<bool()>& condition) {
    QDeadlineTimer deadline(kWaitBoundMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

// The step of a read at which its page is shown with the bar and the words beside it.
constexpr int kShownReadStep = 212;

// The configuration page while a read runs, taken as the bar passes kShownReadStep (every step
// reaches the window in order, so the picture is the same on every run).
bool ShootDuringRead(MainWindow& window, const QString& file) {
    bool saved = false;
    bool taken = false;
    QObject watch;
    QObject::connect(window.progressReport(), &ProgressReport::shown, &watch, [&] {
        if (taken || window.progressBar()->value() < kShownReadStep)
            return;
        taken = true;
        saved = window.grab().save(file);
    });
    window.findChild<QPushButton*>(QStringLiteral("PNGButton_Read"))->click();
    WaitFor([&] { return !window.operations().busy(); });
    return saved;
}

bool Shoot(MainWindow& window, const QDir& dir, const QString& language) {
    const char* const names[MainWindow::kPageCount] = {"main",    "configuration", "journal",
                                                       "monitor", "firmware",      "test"};
    QTabWidget* tabs = window.pageControl();
    bool ok = true;
    for (int i = 0; i < MainWindow::kPageCount; ++i) {
        tabs->setTabVisible(i, true);
        tabs->setCurrentIndex(i);
        QCoreApplication::processEvents();
        const QString file =
            dir.filePath(QStringLiteral("%1-%2.png").arg(QLatin1String(names[i]), language));
        if (i == static_cast<int>(MainWindow::Page::Configuration))
            ok = ShootDuringRead(window, file) && ok;
        else
            ok = window.grab().save(file) && ok;
    }
    tabs->setTabVisible(static_cast<int>(MainWindow::Page::Test), false);

    // The write's selection, as it shows once the panel has been read.
    SelectionDialog write(window.language());
    const std::string_view caption =
        Pick(window.language(), config::kWritingCaptionUk, config::kWritingCaptionEn);
    write.setWindowTitle(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
    write.offerWriteOptions(true, true);
    write.show();
    QCoreApplication::processEvents();
    ok = write.grab().save(dir.filePath(QStringLiteral("write-dialog-%1.png").arg(language))) && ok;
    write.hide();
    return ok;
}

// One node per editor page, as an installer would pick it: a record page shows an entity that
// holds something.
struct EditorShot {
    int node;
    const char* file;
};

constexpr EditorShot kEditorShots[] = {
    {0, "editor-configuration"},  {1, "editor-zones"},          {3, "editor-zone"},
    {66, "editor-groups"},        {68, "editor-group"},         {75, "editor-outputs"},
    {80, "editor-output"},        {84, "editor-access"},        {85, "editor-users"},
    {86, "editor-user"},          {150, "editor-communicator"}, {151, "editor-gprs"},
    {152, "editor-notification"}, {153, "editor-recipient"},    {161, "editor-additional"},
    {162, "editor-wireless"},     {163, "editor-detector"},     {227, "editor-expanders"},
    {228, "editor-expander"},     {235, "editor-schedules"},    {236, "editor-schedule"},
    {260, "editor-other"},        {261, "editor-guard-tour"},   {262, "editor-cid-in-channels"},
};

bool ShootEditor(MainWindow& window, const QDir& dir, const QString& language) {
    window.pageControl()->setCurrentIndex(static_cast<int>(MainWindow::Page::Configuration));
    bool ok = true;
    for (const EditorShot& shot : kEditorShots) {
        QTreeWidgetItem* node = window.tree()->node(shot.node);
        window.tree()->collapseAll();  // only the branch of the page shown is open
        window.tree()->scrollToItem(node);
        window.tree()->setCurrentItem(node);
        QCoreApplication::processEvents();
        const QString file =
            dir.filePath(QStringLiteral("%1-%2.png").arg(QLatin1String(shot.file), language));
        ok = window.grab().save(file) && ok;
    }
    window.tree()->resetView();
    return ok;
}

}  // namespace

// The site book after a read, a write of one renamed zone and the journal read: the panel, its
// two snapshots compared.
bool ShootSiteBook(MainWindow& window, const QDir& dir) {
    window.readConfiguration();
    WaitFor([&] { return !window.operations().busy(); });
    config::ConfigDocument doc = window.document();
    doc.SetEntry(config::ArrayId::RAM_ZONES_TEXT, 4, "Kitchen");
    doc.SetText("EeAdr_PassInstalator", "70962");
    window.document() = doc;
    window.writeConfiguration();
    WaitFor([&] { return !window.operations().busy(); });
    auto* book = window.findChild<SiteBookWindow*>();
    if (book == nullptr)
        return false;
    book->resize(1180, 720);
    book->show();
    bool ok = true;
    for (const auto& [lang, name] :
         {std::pair{Language::Ukrainian, "uk"}, std::pair{Language::English, "en"}}) {
        window.setLanguage(lang);
        book->refresh();
        // The write and the read before it.
        QTableWidget* history = book->history();
        history->clearSelection();
        for (int row : {0, 1}) {
            history->selectionModel()->select(
                history->model()->index(row, 0),
                QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        book->compareSelected();
        ok = book->grab().save(dir.filePath(QStringLiteral("site-book-%1.png").arg(name))) && ok;
    }
    window.setLanguage(Language::Ukrainian);
    book->hide();
    return ok;
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("QUORIN-screenshots"));
    QApplication::setApplicationName(QStringLiteral("quorin-screenshots"));
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        fprintf(stderr, "usage: quorin-screenshots DIR\n");
        return 2;
    }
    const QDir dir(args[1]);
    if (!QDir().mkpath(dir.absolutePath()))
        return 1;

    QTemporaryDir settingsDir;
    QSettings settings(settingsDir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    settings.setValue(QStringLiteral("SiteBookLocation"),
                      settingsDir.filePath(QStringLiteral("site-book.sqlite")));
    MemorySecretStore secrets;
    SilentPrompter prompter;
    WindowOptions options;
    options.demo = true;
    options.settings = &settings;
    options.secrets = &secrets;
    options.prompter = &prompter;
    options.portEntries = [] { return QStringList(); };
    MainWindow window(options);
    window.resize(1280, 820);
    window.show();

    // A panel that has been in service: a journal to read, then a moment of monitoring.
    DemoPanel* demo = window.demoPanel();
    window.operations().link().call(
        [demo](LinkSession&) { sim::PanelJournal::Fill(demo->panel().memory(), kJournalEvents); });
    window.linkControls()->openButton()->click();
    if (!WaitFor([&] { return window.linkControls()->portOpen(); }))
        return 1;
    window.findChild<QPushButton*>(QStringLiteral("Butt_Jurnal_Read"))->click();
    WaitFor([&] { return !window.operations().busy(); });
    window.findChild<QCheckBox*>(QStringLiteral("sCheckBox_Run"))->setChecked(true);
    WaitFor([&] {
        return window.findChild<QLabel*>(QStringLiteral("sLabel_Uin"))->text().endsWith('V');
    });
    emit window.liveMonitorStopRequested();

    bool ok = Shoot(window, dir, QStringLiteral("uk"));
    window.setLanguage(Language::English);
    ok = Shoot(window, dir, QStringLiteral("en")) && ok;
    window.setLanguage(Language::Ukrainian);

    // The editor's pages over a configuration in service, opened from a file as an installer
    // would open it.
    const QString sample = settingsDir.filePath(QStringLiteral("sample.zor"));
    const config::ConfigDocument doc = config::SampleConfiguration(window.document());
    if (!config::SaveConfigurationFile(doc, sample.toStdString(), "13.12.2026", "10:00:00"))
        return 1;
    prompter.openFile = sample;
    window.openConfiguration();
    ok = ShootEditor(window, dir, QStringLiteral("uk")) && ok;
    window.setLanguage(Language::English);
    ok = ShootEditor(window, dir, QStringLiteral("en")) && ok;
    window.setLanguage(Language::Ukrainian);
    ok = ShootPaper(window, dir, settingsDir.filePath(QStringLiteral("other.zor"))) && ok;
    ok = ShootSiteBook(window, dir) && ok;
    // Edits over the configuration in service again: the site book's write left it saved.
    window.openConfiguration();
    ok = ShootEditing(window, dir) && ok;
    return ok ? 0 : 1;
}
