#pragma once
// What the editor's pages are built with: the open configuration they edit, the window's narrow
// interface, and the editor's own parts (the page stack they build into, the tree that chooses
// the page, the binding of single settings). The window assembles it once.

class QGroupBox;
class QSettings;

namespace quorin::app {

class ConfigTree;
class DocumentBinding;
class EditorHost;
class OpenConfiguration;
class PageStack;

struct EditorContext {
    OpenConfiguration& configuration;
    EditorHost& host;
    PageStack& pages;
    ConfigTree& tree;
    DocumentBinding& binding;
    // The program's settings store (the saved connection templates live there).
    QSettings& settings;
    // The screensaver pictures on the main page, which the overview shows; may be absent.
    QGroupBox* screensaver = nullptr;
};

}  // namespace quorin::app
