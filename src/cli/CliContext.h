#pragma once
// What a command works with: the parsed options, the terminal host and, for commands that talk
// to a panel, the link thread already connected to it.

#include <memory>

#include "cli/CliOptions.h"
#include "cli/TerminalHost.h"
#include "link/LinkThread.h"

namespace quorin::book {
class SiteBook;
}

namespace quorin::cli {

struct BookRun;  // the site book of this run (cli/BookRecording.h)

struct CliContext {
    CliOptions options;
    TerminalHost host;
    std::unique_ptr<LinkThread> link;
    std::shared_ptr<BookRun> book;

    explicit CliContext(CliOptions o) : options(std::move(o)), host(options.yes) {}

    // Prints a result line on stdout.
    static void Print(const QString& line);
    // Prints a message on stderr.
    void Say(const QString& line);
};

// Opens the serial port or waits for a panel on the server, as the options say. Returns an exit
// code (kExitDone when connected).
int ConnectLink(CliContext& ctx);
// Ends the link: tells a remote panel that programming ends and stops the server.
void DisconnectLink(CliContext& ctx);

}  // namespace quorin::cli
