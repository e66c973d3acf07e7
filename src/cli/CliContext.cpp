/*
 * Sets up and ends the panel link for a command, running every step on the link thread through
 * ctx.link->call, which takes a lambda on the LinkSession and hands back its result. ConnectLink
 * turns the parsed options into LinkSettings and creates the LinkThread. It then either opens the
 * serial port or starts the TCP server and polls until a panel connects, the user stops or the
 * timeout passes. DisconnectLink undoes either path, and the two print helpers carry result lines
 * and messages.
 */
#include "CliContext.h"

#include <chrono>
#include <cstdio>

#include "cli/ExitCode.h"
#include "link/LinkMessages.h"

namespace quorin::cli {

// Flushing after each line makes a result line appear at once even when stdout is a pipe and
// therefore fully buffered.
void CliContext::Print(const QString& line) {
    std::fprintf(stdout, "%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

void CliContext::Say(const QString& line) {
    host.inform(MessageKind::Information, line);
}

int ConnectLink(CliContext& ctx) {
    const CliOptions& o = ctx.options;
    // Exactly one link must be chosen: both sides are true when neither --port nor --tcp was
    // given, and both are false when both were given.
    if (o.port.isEmpty() == !o.tcp) {
        ctx.Say(QStringLiteral("Choose the link: --port NAME or --tcp [ADDR:]PORT"));
        return kExitBadInput;
    }
    LinkSettings settings;
    settings.timing.profile = o.timing;
    settings.language = o.language;
    // Precedence is --password, then QUORIN_PASSWORD, then the built-in default; an explicit empty
    // --password stays empty, while an empty environment value falls back to the default.
    QString password = o.password.value_or(qEnvironmentVariable("QUORIN_PASSWORD"));
    if (password.isEmpty() && !o.password)
        password = QString::fromLatin1(kDefaultInstallerPassword);
    settings.installerPassword = password.toStdString();
    // ctx.link is set before any connect step can fail, so DisconnectLink still finds the thread
    // and closes it after a failed connect.
    ctx.link = std::make_unique<LinkThread>(ctx.host, settings);

    if (o.verbose) {
        ctx.link->call([](LinkSession& s) {
            s.exchange().setTrace([](char direction, std::string_view text) {
                // The view is not null-terminated, so the length is passed through %.*s.
                std::fprintf(stderr, "%c %.*s\n", direction, static_cast<int>(text.size()),
                             text.data());
            });
        });
    }

    QString error;
    if (!o.tcp) {
        const bool opened =
            ctx.link->call([&](LinkSession& s) { return s.OpenPort(o.port, &error); });
        if (!opened) {
            ctx.host.inform(MessageKind::Error, error);
            // A port that will not open is a device failure, while a server that will not start is
            // reported as bad input (address or port).
            return kExitDeviceFailed;
        }
        return kExitDone;
    }

    const bool started = ctx.link->call([&](LinkSession& s) {
        s.SelectTcpLink();
        return s.StartServer(o.tcpAddress, o.tcpPort, &error);
    });
    if (!started) {
        ctx.host.inform(MessageKind::Error, error);
        return kExitBadInput;
    }
    ctx.Say(LinkMessage(LinkText::ServerWaiting, o.language));
    // Wait in short slices so Ctrl+C is honoured while nobody calls.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(o.connectTimeoutSec);
    while (true) {
        // Each call blocks at most 200 ms, so the stop request and the deadline are checked
        // between slices. With the default 300 s that is about 1500 slices; with --connect-timeout
        // 0 a single slice is tried before failing.
        const bool connected = ctx.link->call(
            [](LinkSession& s) { return s.server().waitForPanel(std::chrono::milliseconds(200)); });
        if (connected)
            break;
        if (ctx.host.stopRequested()) {
            ctx.Say(LinkMessage(LinkText::StoppedByUser, o.language));
            return kExitStopped;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            ctx.host.inform(
                MessageKind::Error,
                QStringLiteral("No panel connected within %1 s").arg(o.connectTimeoutSec));
            return kExitDeviceFailed;
        }
    }
    const QString address =
        ctx.link->call([](LinkSession& s) { return s.server().panelAddress(); });
    ctx.Say(LinkMessage(LinkText::ServerConnected, o.language) + address);
    return kExitDone;
}

void DisconnectLink(CliContext& ctx) {
    // Nothing to close when ConnectLink refused the options before creating the thread.
    if (!ctx.link)
        return;
    ctx.link->call([](LinkSession& s) {
        // The server is stopped only when it runs, but the port is closed on every call, both
        // inside one call on the link thread.
        if (s.server().isRunning())
            s.StopServer(true);
        s.ClosePort();
    });
}

}  // namespace quorin::cli
