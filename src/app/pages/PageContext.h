#pragma once
// What the journal, monitoring, firmware and service pages are built with: the open
// configuration, the window's narrow interface, and the particular parts of the window they show
// their work in. The window assembles it once and connects its own requests (a menu item, a key,
// a click on the status bar) to the pages' commands; no page sees the window itself.

class QProgressBar;
class QWidget;

namespace quorin::app {

class EditorHost;
class LinkControls;
class OpenConfiguration;
class ProgressReport;
class Prompter;
class SiteBookRecorder;
class StatusBar;
class WindowHost;

struct PageContext {
    OpenConfiguration& configuration;
    // Messages, the language, the operations, the link's readiness, the login password.
    EditorHost& host;
    // The link thread's host: a stop request, and whether a stop is allowed while flashing.
    WindowHost& linkHost;
    // The top-level window: the parent of a page's own windows and dialogs, raised on request.
    QWidget& window;
    Prompter& prompter;
    SiteBookRecorder& siteBook;
    // The status bar (its bootloader panel, room for a page's permanent control).
    StatusBar& statusBar;
    // The port and server controls on the main page.
    LinkControls& linkControls;
    // The window's own bar under the pages, and the words beside it (name an operation there
    // with expect() before running it).
    QProgressBar& progressBar;
    ProgressReport& progressReport;
};

}  // namespace quorin::app
