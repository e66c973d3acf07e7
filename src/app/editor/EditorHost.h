#pragma once
// What the configuration editor's pages need of the window around them, and nothing more:
// messages and questions, the language, the link for the few operations a page starts, and the
// colour the main page chose for highlighted zones. The window implements it; a page never sees
// the window itself.

#include <string>

#include <QColor>
#include <QString>

#include "common/Language.h"
#include "link/OperationHost.h"

namespace quorin {
enum class OperationStatus;
}

namespace quorin::app {

class OperationRunner;

class EditorHost {
public:
    virtual ~EditorHost() = default;

    // A message box; messages arriving while one is shown follow it one after another.
    virtual void showMessage(MessageKind kind, const QString& text) = 0;
    virtual bool askQuestion(const QString& question) = 0;
    virtual Language language() const = 0;

    // The one device operation at a time, run on the link thread.
    virtual OperationRunner& operations() = 0;
    // Prompts to open the port and returns false when the link is not ready.
    virtual bool ensureLinkReady() = 0;
    virtual void promptOpenPort() = 0;
    // The login password the installer typed, as the panel takes it (Windows-1251).
    virtual std::string loginPassword() const = 0;

    // Shows a node's page on the configuration page (a setting pointed at from elsewhere).
    virtual void showNodeByPosition(int position) = 0;

    // A command a page sent the panel (a detector's, an expander's), recorded in the site book
    // with its outcome as the command line names it ("detector add", "module read --expander 2").
    virtual void recordCommand(const QString& command, OperationStatus status) {
        static_cast<void>(command);
        static_cast<void>(status);
    }

    // The colour of highlighted zones on the zone panels (the main page's choice).
    virtual QColor zoneHighlightColour() const = 0;

protected:
    EditorHost() = default;
    EditorHost(const EditorHost&) = default;
    EditorHost& operator=(const EditorHost&) = default;
};

}  // namespace quorin::app
