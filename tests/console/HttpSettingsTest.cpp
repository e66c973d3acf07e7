// quorin-server's console settings, from the command line and the settings file: off unless
// asked for, loopback unless a proxy stands in front, wherever the options stand.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "server/ServerConfig.h"

namespace {

using quorin::server::ParseServerCommandLine;
using quorin::server::ServerCommandLine;

// One row per command line: the console options that follow the fixed program name and book path,
// and what parsing must give for them.
struct Case {
    QStringList args;
    const char* address;  // nullptr: refused (or no console when off is true)
    // Checked only when address is set; a row whose text has no port, such as "localhost", expects
    // 8480.
    int port = 0;
    bool behindProxy = false;
    bool off = false;
};

// Loopback names are accepted on their own, while a wildcard or LAN address needs
// --http-behind-proxy, whether it comes before or after --http. Ports 0 and 99999, a path-like
// value and zero max connections are refused.
TEST(HttpSettings, LoopbackUnlessBehindAProxy) {
    const Case cases[] = {
        {{}, nullptr, 0, false, true},
        {{"--http", "127.0.0.1:8480"}, "127.0.0.1", 8480},
        {{"--http", "localhost"}, "localhost", 8480},
        {{"--http", "[::1]:9000"}, "::1", 9000},
        {{"--http", "0.0.0.0:8480"}, nullptr},
        {{"--http", "192.168.1.2:8480"}, nullptr},
        {{"--http", "0.0.0.0:8480", "--http-behind-proxy"}, "0.0.0.0", 8480, true},
        {{"--http-behind-proxy", "--http", "10.0.0.5:9000"}, "10.0.0.5", 9000, true},
        {{"--http", "127.0.0.1:99999"}, nullptr},
        {{"--http", "127.0.0.1:0"}, nullptr},
        {{"--http", "../../etc/passwd"}, nullptr},
        {{"--http", "127.0.0.1:8480", "--http-max-connections", "0"}, nullptr},
    };
    for (const Case& c : cases) {
        // Every row gets the same program name and --book, so the console options are the only
        // thing that differs and the only possible cause of a refusal.
        QStringList args{QStringLiteral("quorin-server"), QStringLiteral("--book"),
                         QStringLiteral("/tmp/book.sqlite")};
        args += c.args;
        const ServerCommandLine line = ParseServerCommandLine(args);
        // The joined options label each failed expectation, so a failure names its row.
        const QString text = c.args.join(QLatin1Char(' '));
        // With no --http at all the server must still run, only without a console.
        if (c.off) {
            ASSERT_EQ(line.outcome, ServerCommandLine::Outcome::Run) << text.toStdString();
            EXPECT_FALSE(line.config.http);
            continue;
        }
        if (c.address == nullptr) {
            EXPECT_EQ(line.outcome, ServerCommandLine::Outcome::Error) << text.toStdString();
            continue;
        }
        ASSERT_EQ(line.outcome, ServerCommandLine::Outcome::Run)
            << text.toStdString() << ": " << line.message.toStdString();
        ASSERT_TRUE(line.config.http);
        EXPECT_EQ(line.config.http->address, QLatin1String(c.address)) << text.toStdString();
        EXPECT_EQ(line.config.http->port, c.port) << text.toStdString();
        EXPECT_EQ(line.config.http->behindProxy, c.behindProxy) << text.toStdString();
    }
}

// The same rule read from a settings file: a non-loopback address is accepted only with
// http-behind-proxy = yes, and "no" refuses it whichever of the two keys comes first.
TEST(HttpSettings, TheSettingsFileKeepsTheSameRule) {
    QTemporaryDir dir;
    const struct {
        const char* file;
        bool accepted;
    } cases[] = {
        {"book = /tmp/b.sqlite\nhttp = 127.0.0.1:8480\n", true},
        {"book = /tmp/b.sqlite\nhttp = 192.168.1.2:8480\n", false},
        {"book = /tmp/b.sqlite\nhttp = 192.168.1.2:8480\nhttp-behind-proxy = yes\n", true},
        {"book = /tmp/b.sqlite\nhttp-behind-proxy = no\nhttp = 192.168.1.2:8480\n", false},
    };
    for (const auto& c : cases) {
        // Each case rewrites the same file; Truncate drops any longer text left by the previous
        // case.
        const QString path = dir.filePath(QStringLiteral("server.conf"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.file);
        file.close();
        // Only --config is given, so both the book and the console settings come from the file.
        const ServerCommandLine line = ParseServerCommandLine(
            {QStringLiteral("quorin-server"), QStringLiteral("--config"), path});
        EXPECT_EQ(line.outcome == ServerCommandLine::Outcome::Run, c.accepted) << c.file;
    }
}

}  // namespace
