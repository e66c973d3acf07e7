/*
 * Carries the command line's talk with the user: messages, questions and progress all go to
 * stderr, and answers come from stdin. A SIGINT handler sets a stop flag that stopRequested
 * reports, unless ForbidInterruption has set a notice, in which case the notice is written and the
 * flag is left alone. Progress is a bar redrawn in place when stderr is a terminal, and otherwise
 * a plain line at each new tenth. inform and ask first end any bar, so their text starts on a line
 * of its own.
 */
#include "TerminalHost.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include <unistd.h>

namespace quorin::cli {

namespace {

std::atomic<bool> g_stop{false};
// The notice printed instead of stopping; null while Ctrl+C may stop the operation.
std::atomic<const char*> g_uninterruptible{nullptr};

extern "C" void OnInterrupt(int) {
    if (const char* notice = g_uninterruptible.load(); notice != nullptr) {
        // write() is what a signal handler may use; a failed write changes nothing.
        [[maybe_unused]] const ssize_t written =
            ::write(STDERR_FILENO, notice, std::strlen(notice));
    } else {
        g_stop = true;
    }
    // Default handling comes back after the first Ctrl+C, so a second one ends the process, even
    // while interruption is forbidden.
    std::signal(SIGINT, SIG_DFL);
}

constexpr int kBarWidth = 40;

}  // namespace

TerminalHost::TerminalHost(bool assumeYes)
    : assumeYes_(assumeYes), terminal_(isatty(STDERR_FILENO) != 0) {}

void TerminalHost::InstallInterruptHandler() {
    std::signal(SIGINT, OnInterrupt);
}

void TerminalHost::ForbidInterruption(const char* notice) {
    g_uninterruptible = notice;
}

void TerminalHost::AllowInterruption() {
    g_uninterruptible = nullptr;
}

// The bar is filled to value × 40 / maximum and capped at 40. For example, 15 of 60 fills 10
// cells. "\r" redraws the same line.
void TerminalHost::progress(int value, int maximum) {
    if (maximum <= 0 || value <= 0)
        return;
    if (terminal_) {
        const int filled = std::min(kBarWidth, value * kBarWidth / maximum);
        std::fprintf(
            stderr, "\r[%s%s] %d/%d", std::string(static_cast<std::size_t>(filled), '#').c_str(),
            std::string(static_cast<std::size_t>(kBarWidth - filled), ' ').c_str(), value, maximum);
        std::fflush(stderr);
        barVisible_ = true;
        return;
    }
    // Plain lines: one per tenth, so logs stay short.
    const int tenth = std::min(10, value * 10 / maximum);
    if (tenth == lastShown_)
        return;
    lastShown_ = tenth;
    std::fprintf(stderr, "progress %d/%d\n", value, maximum);
}

void TerminalHost::finishProgress() {
    if (barVisible_) {
        std::fputc('\n', stderr);
        barVisible_ = false;
    }
    // Resetting to -1 lets the next progress run print its first line.
    lastShown_ = -1;
}

void TerminalHost::inform(MessageKind, const QString& text) {
    finishProgress();
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    std::fflush(stderr);
}

// Only an answer starting with y or Y counts as yes. An empty line or end of input counts as no. A
// refusal, or having no terminal to ask on, sets declined_.
bool TerminalHost::ask(const QString& question) {
    finishProgress();
    if (assumeYes_)
        return true;
    if (isatty(STDIN_FILENO) == 0) {
        std::fprintf(stderr, "%s\n(no terminal to answer on: use --yes)\n",
                     question.toUtf8().constData());
        declined_ = true;
        return false;
    }
    std::fprintf(stderr, "%s [y/N] ", question.toUtf8().constData());
    std::fflush(stderr);
    std::string line;
    std::getline(std::cin, line);
    const bool yes = !line.empty() && (line[0] == 'y' || line[0] == 'Y');
    if (!yes)
        declined_ = true;
    return yes;
}

bool TerminalHost::stopRequested() const {
    return g_stop.load();
}

void TerminalHost::clearStopRequest() {
    // A Ctrl+C pressed before the operation started still counts: the user wants out.
}

}  // namespace quorin::cli
