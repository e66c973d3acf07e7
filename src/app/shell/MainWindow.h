#pragma once
// The configurator's main window (`MainForm`). It owns the open configuration and the link
// thread, implements the operation host through WindowHost and the editor's narrow interface
// (EditorHost), and never waits for the link: an
// operation is posted to the link thread with a snapshot of the document (OperationRunner), and
// its result comes back with a queued call and is applied here.
//
// The window wires the pages, the editor and the dialogs; none of them includes this header. A
// page gets what it needs at construction: the open configuration, the EditorHost for messages,
// questions and operations, and the specific widgets it builds into.

#include <deque>
#include <memory>

#include <QMainWindow>
#include <QTimer>

#include "app/editor/EditorHost.h"
#include "app/shell/Localisation.h"
#include "app/shell/WindowOptions.h"
#include "config/ConfigDocument.h"
#include "config/ConfigFile.h"
#include "config/PanelBaseline.h"
#include "link/OperationHost.h"

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace quorin {
class LinkThread;
}

namespace quorin::config {
struct WriteResult;
}

namespace quorin::app {

class ConfigTree;
class DemoPanel;
class DocumentBinding;
class EditMenu;
class EditorLock;
class LinkControls;
class Magnifier;
class MainPage;
class OpenConfiguration;
class OperationRunner;
class PageStack;
class ProgressReport;
class SelectionDialog;
class StatusBar;
class WindowHost;

namespace editor {
class ConfigEditor;
}

class MainWindow final : public QMainWindow, public EditorHost {
    Q_OBJECT
public:
    // The pages of `MAIN_PageControl`, in order; the test page is hidden.
    enum class Page { Main, Configuration, Journal, Monitor, Firmware, Test };
    static constexpr int kPageCount = 6;

    explicit MainWindow(WindowOptions options, QWidget* parent = nullptr);
    ~MainWindow() override;

    // ---- what pages and operations use ----
    OpenConfiguration& configuration() { return *configuration_; }
    config::ConfigDocument& document();
    DocumentBinding& binding() { return *binding_; }
    OperationRunner& operations() override { return *runner_; }
    WindowHost& host() { return *host_; }
    Language language() const override { return language_; }
    // The program's settings (the store of the settings table).
    QSettings& settings() const { return *options_.settings; }
    // The content widget of a page of `MAIN_PageControl` (its scroll box's widget).
    QWidget* page(Page page) const;
    QTabWidget* pageControl() const { return tabs_; }
    ConfigTree* tree() const { return tree_; }
    PageStack* pages() const { return pages_; }
    editor::ConfigEditor* editor() const { return editor_; }
    StatusBar* statusPanels() const { return status_; }
    MainPage* mainPage() const { return mainPage_; }
    LinkControls* linkControls() const;
    SelectionDialog* selectionDialog() const { return selection_; }
    // What the connected panel holds, as last read or written (the open configuration's).
    const std::optional<config::PanelBaseline>& panelBaseline() const;
    void forgetPanelBaseline();
    // The login password on the main page, as the panel takes it (Windows-1251).
    std::string loginPassword() const override;
    QColor zoneHighlightColour() const override;
    QProgressBar* progressBar() const { return progress_; }
    // The words beside the bar; name an operation there (expect) before running it.
    ProgressReport* progressReport() const { return progressReport_; }
    // The virtual panel of demo mode (nullptr outside it); touch it on the link thread only.
    DemoPanel* demoPanel() const { return demo_.get(); }

    // "COM" selected and the port closed: the operation may not start.
    bool linkReady() const;
    // Runs PromptOpenPort and returns false when the link is not ready.
    bool ensureLinkReady() override;
    void promptOpenPort() override;
    // A message box; messages arriving while one is shown follow it one after another.
    void showMessage(MessageKind kind, const QString& text) override;
    bool askQuestion(const QString& question) override;
    void recordCommand(const QString& command, OperationStatus status) override;

    // ---- the window's commands (buttons, menu items, keys) ----
    void newConfiguration();
    void openConfiguration();
    // "Відкрити" without the dialog: a file named on the command line or chosen in the site
    // book. Unsaved edits are offered for saving first.
    void openConfigurationFile(const QString& file);
    // A snapshot chosen in the site book, opened as openConfigurationFile does. The book keeps
    // every secret blank, so a write of it gives the panel its own secrets back.
    void openBookSnapshot(const QString& file);
    // False when nothing was saved (the dialog cancelled, the file could not be written).
    bool saveConfiguration();
    void readConfiguration();
    void writeConfiguration();
    // Shows every fault that stops a write, each by its page and label; false when there is none.
    bool refuseWrite(const std::vector<config::WriteFault>& faults);
    void clearMemory();
    void requestStop();
    void togglePort();
    void refreshPorts();
    void selectSerialLink();
    void selectTcpLink();
    void toggleServer();
    void showLocalAddresses();
    void copyImei();
    void showAbout();
    void showMagnifier();
    void setLanguage(Language lang);
    void applyLanguageFile();

    // The document differs from what was last opened, saved, read or written.
    bool hasUnsavedChanges() const;
    // Before unsaved edits would be lost: Save / Discard / Cancel. True when the caller may go
    // on (saved, discarded, or nothing to lose).
    bool confirmUnsavedChanges();

    // The editor's neutral state: configuration page, node 0, tree collapsed and focused.
    void resetEditorView();
    // Selects a node to point at a setting (a write fault), on the configuration page.
    void showNodeByPosition(int position) override;

    // One tick of the 10 ms housekeeping timer `TimerProceses`.
    void housekeepingTick();
    // The settings of the table, as they stand in the window.
    void saveSettings();

signals:
    // Before a port closes and before a read or write: the live monitor stops polling.
    void liveMonitorStopRequested();
    // Ctrl+U: the journal-reading window, shown without a modal loop.
    void journalWindowRequested();
    // A click on the date and time panel: set the panel's clock.
    void panelClockRequested();
    // "1_Leng.ini": the caption of the device information window.
    void deviceInformationCaption(const QString& caption);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildWindow();
    void buildMenus();
    void connectControls();
    void startUp();
    void applySettings();
    void loadStandardAtStart();
    void retranslate();
    bool handleShortcut(QKeyEvent* key);
    void runShortcut(int action);
    // Undo or redo replaced the document: every page shows it, and node's page is shown.
    void showRestored(int node);
    // A setting stored from a page: a step of the history (typing into one field is one step).
    void recordSettingEdit(const QString& setting);

    void applyDocument(config::ConfigDocument document, bool refreshCaptions);
    // A read that stopped: the blocks it did not receive are shown as not read, the title and a
    // notice say so.
    void markPartialRead(std::vector<const config::MemoryBlock*> notRead);
    // A whole write after a partial read overwrites what was not read: only when the installer
    // says so.
    bool confirmOverwriteNotRead(const config::Selection& chosen);
    // Opens the file, the question about unsaved edits already answered. fromBook: a snapshot of
    // the site book, whose secrets are blank (see secretsWithheld_).
    void loadConfigurationFile(const QString& file, bool fromBook = false);
    // The caption: the open configuration's title, marked while it has unsaved changes.
    void refreshTitle();
    // The size that shows the main page whole, within the screen, when no size is remembered.
    void applyWindowGeometry();
    // After a refused password: the whole login password selected, ready to be typed again.
    void focusLoginPassword();
    // What a finished write tells about the panel's memory.
    void followWrite(const config::WriteResult& result, const config::Selection& selection);
    void showLoadWarnings(const std::vector<config::LoadWarning>& warnings);
    QList<config::StandardLocation> standardLocations() const;
    QString text(std::string_view uk, std::string_view en) const;

    void showProgress(int value, int maximum);
    void showLamps(LinkLamps lamps);
    // Once, when the installer changes the login password and the store keeps it for the run only.
    void noticePasswordForRunOnly();
    // What the link thread did to the serial port, whoever asked for it.
    void followSerialPort(bool open, const QString& name);
    // Esc, "CLOSE" or the window's close while an operation may not be stopped.
    void refuseStop();
    // Closes the window that was asked to close during such an operation, once it has ended.
    void closeWhenIdle();
    // Whether to stop the operation under way and exit: what a stop leaves in the panel.
    QString stopToExitQuestion() const;

    WindowOptions options_;
    std::unique_ptr<Prompter> ownPrompter_;
    Prompter* prompter_ = nullptr;
    std::unique_ptr<Splash> ownAbout_;
    Splash* about_ = nullptr;

    std::unique_ptr<OpenConfiguration> configuration_;
    // Input or a store since the title was last refreshed: only then is the document compared.
    bool titleStale_ = false;
    Language language_ = Language::Ukrainian;
    Localisation localisation_;

    std::unique_ptr<WindowHost> host_;
    std::unique_ptr<DemoPanel> demo_;
    std::unique_ptr<LinkThread> link_;
    std::unique_ptr<OperationRunner> runner_;
    DocumentBinding* binding_ = nullptr;

    QTabWidget* tabs_ = nullptr;
    QList<QWidget*> pageContents_;
    MainPage* mainPage_ = nullptr;
    ConfigTree* tree_ = nullptr;
    PageStack* pages_ = nullptr;
    EditorLock* editorLock_ = nullptr;
    editor::ConfigEditor* editor_ = nullptr;
    StatusBar* status_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* stopButton_ = nullptr;
    ProgressReport* progressReport_ = nullptr;
    QLabel* txLamp_ = nullptr;
    QLabel* rxLamp_ = nullptr;
    SelectionDialog* selection_ = nullptr;
    QList<QLabel*> pageHeadings_;

    struct Menus {
        QMenu* file = nullptr;
        QMenu* edit = nullptr;
        QMenu* tools = nullptr;
        QMenu* windows = nullptr;
        QMenu* help = nullptr;
        QAction* newFile = nullptr;
        QAction* open = nullptr;
        QAction* save = nullptr;
        QAction* read = nullptr;
        QAction* write = nullptr;
        QAction* exit = nullptr;
        QAction* portCheck = nullptr;
        QAction* localAddresses = nullptr;
        QAction* bootloaderVersion = nullptr;
        QAction* studioVersion = nullptr;
        QAction* setClock = nullptr;
        QAction* contactIdTable = nullptr;
        QAction* programFolder = nullptr;
        QAction* calculator = nullptr;
        QAction* notebook = nullptr;
        QAction* refreshPorts = nullptr;
        QAction* deviceManager = nullptr;
        QAction* taskManager = nullptr;
        QAction* downloads = nullptr;
        QAction* controlPanel = nullptr;
        QAction* keyboard = nullptr;
        QAction* about = nullptr;
        QAction* magnifier = nullptr;
    } menus_;
    Magnifier* magnifier_ = nullptr;
    EditMenu* editMenu_ = nullptr;

    QTimer housekeeping_;
    int ticks_ = 0;
    bool demoOpen_ = false;
    bool firstActivation_ = true;
    std::deque<std::pair<MessageKind, QString>> messages_;
    bool showingMessages_ = false;
    bool closePending_ = false;
    // The open document came from the site book: its blank secrets are withheld, not the panel's,
    // so a write reads the panel's own first and keeps them (config::KeepPanelSecrets).
    bool secretsWithheld_ = false;
    bool passwordEdited_ = false;
    bool passwordNoticeShown_ = false;
};

}  // namespace quorin::app
