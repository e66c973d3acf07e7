#pragma once
// The operation host of the command-line tool: progress on stderr (a bar on a terminal, plain
// lines otherwise), messages on stderr, confirmations answered by --yes or asked on the terminal,
// Ctrl+C as the stop request.

#include <atomic>

#include "link/OperationHost.h"

namespace quorin::cli {

class TerminalHost final : public OperationHost {
public:
    explicit TerminalHost(bool assumeYes);

    // Routes SIGINT to the stop request (a second Ctrl+C ends the program at once).
    static void InstallInterruptHandler();
    // While forbidden, Ctrl+C does not ask for a stop: the first one prints notice and the
    // operation carries on (a second still ends the program at once). For a step that must not
    // be left half done, such as a firmware update once its first erase was sent.
    static void ForbidInterruption(const char* notice);
    static void AllowInterruption();

    void progress(int value, int maximum) override;
    void lamps(LinkLamps) override {}
    void inform(MessageKind kind, const QString& text) override;
    bool ask(const QString& question) override;
    bool stopRequested() const override;
    void clearStopRequest() override;

    // Whether a question was declined (or could not be asked) during the run.
    bool declined() const { return declined_; }
    void finishProgress();

private:
    bool assumeYes_;
    bool declined_ = false;
    bool terminal_;
    int lastShown_ = -1;
    bool barVisible_ = false;
};

}  // namespace quorin::cli
