// `write --changes-from BASE` against the virtual panel as a separate process, over a
// pseudo-terminal and over the remote programming server: every kind of base after every kind
// of change to the panel is refused with nothing written, or leaves the panel as a full write of
// the same file would (the write's own stamp and author aside).

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

#include "../support/CliProcess.h"
#include "../support/SimProcess.h"

namespace {

using quorin::test::CliRun;
using quorin::test::SimProcess;

enum class Link { Pty, Tcp };
enum class Base { FullRead, PartialRead, WithoutProvenance };
enum class Since { Nothing, OtherConfigurator, RawMemoryWrite, DetectorEnrolled };

struct Case {
    Base base;
    Since since;
    bool written;  // false: refused, nothing written
};

// The date stamp and the author of the last write: a full write and a write of the changes
// made at another second differ there.
constexpr std::pair<int, int> kWriteHead[] = {{0x2000, 6}, {0x2010, 32}};

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray WithoutHead(QByteArray memory) {
    for (const auto& [address, size] : kWriteHead) {
        if (memory.size() >= address + size)
            memory.replace(address, size, QByteArray(size, '\0'));
    }
    return memory;
}

CliRun Quorin(const QStringList& args) {
    return quorin::test::RunProgram(QStringLiteral(QUORIN_CLI_PATH), args);
}

quint16 FreePort() {
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

// One virtual panel with its memory in a file, reached over the chosen link.
class Panel {
public:
    Panel(Link link, QString memory, const QString& dir) : link_(link), memory_(std::move(memory)) {
        const QStringList common{QStringLiteral("--memory"), memory_};
        if (link == Link::Pty) {
            ok_ = sim_.startPty(QStringLiteral(QUORIN_SIM_PATH), dir + QStringLiteral("/pty"),
                                common);
            return;
        }
        endpoint_ = QStringLiteral("127.0.0.1:%1").arg(FreePort());
        // The panel keeps calling; every command of the tool is one call.
        caller_.start(
            QStringLiteral(QUORIN_SIM_PATH),
            QStringList{QStringLiteral("--connect"), endpoint_, QStringLiteral("--reconnect")} +
                common);
        ok_ = caller_.waitForStarted();
    }
    ~Panel() {
        if (caller_.state() == QProcess::NotRunning)
            return;
        caller_.terminate();
        if (!caller_.waitForFinished(3000)) {
            caller_.kill();
            caller_.waitForFinished(3000);
        }
    }
    bool ok() const { return ok_; }
    CliRun run(const QStringList& args) const {
        const QStringList link =
            link_ == Link::Pty
                ? QStringList{QStringLiteral("--port"), sim_.path()}
                : QStringList{QStringLiteral("--tcp"), endpoint_,
                              QStringLiteral("--connect-timeout"), QStringLiteral("30")};
        return Quorin(link + QStringList{QStringLiteral("-y")} + args);
    }
    QByteArray memory() const { return ReadAll(memory_); }

private:
    Link link_;
    QString memory_;
    QString endpoint_;
    mutable SimProcess sim_;  // on a pseudo-terminal
    QProcess caller_;         // calling the tool's server
    bool ok_ = false;
};

// The file to write: the base's document with zone 3 renamed.
bool Renamed(const QString& from, const QString& to) {
    QByteArray bytes = ReadAll(from);
    const QByteArray key = "RAM_ZONES_TEXT2=";
    const qsizetype at = bytes.indexOf(key);
    if (at < 0)
        return false;
    const qsizetype end = bytes.indexOf('\r', at);
    bytes.replace(at, end - at, key + "Front door");
    return WriteAll(to, bytes);
}

void RunCase(Link link, const Case& c) {
    QTemporaryDir dir;
    const QString installed = dir.filePath(QStringLiteral("installed.zor"));
    const QString base = dir.filePath(QStringLiteral("base.zor"));
    const QString changed = dir.filePath(QStringLiteral("changed.zor"));
    ASSERT_EQ(Quorin({"new", "-o", installed}).exitCode, 0);

    const Panel panel(link, dir.filePath(QStringLiteral("panel.mem")), dir.path());
    ASSERT_TRUE(panel.ok());
    ASSERT_EQ(panel.run({"write", installed}).exitCode, 0);
    switch (c.base) {
        case Base::FullRead:
            ASSERT_EQ(panel.run({"read", "-o", base}).exitCode, 0);
            break;
        case Base::PartialRead:
            ASSERT_EQ(panel.run({"read", "-o", base, "--sections", "users"}).exitCode, 0);
            break;
        case Base::WithoutProvenance:
            ASSERT_TRUE(QFile::copy(installed, base));
            break;
    }
    switch (c.since) {
        case Since::Nothing:
            break;
        case Since::OtherConfigurator: {
            const QString other = dir.filePath(QStringLiteral("other.zor"));
            ASSERT_TRUE(Renamed(installed, other));
            ASSERT_EQ(panel.run({"write", other, "--at", "2026-12-12 17:45:00"}).exitCode, 0);
            break;
        }
        case Since::RawMemoryWrite:  // zone 2's name, which the file to write leaves alone
            ASSERT_EQ(panel.run({"mem", "write", "1010", "52617721"}).exitCode, 0);
            break;
        case Since::DetectorEnrolled:
            ASSERT_EQ(panel.run({"detector", "add"}).exitCode, 0);
            break;
    }
    ASSERT_TRUE(Renamed(base, changed));
    const QByteArray before = panel.memory();
    ASSERT_EQ(before.size(), 0x8000);

    const CliRun w = panel.run({"write", changed, "--changes-from", base});
    if (!c.written) {
        EXPECT_NE(w.exitCode, 0);
        EXPECT_TRUE(w.err.contains(QStringLiteral("Nothing was sent")) ||
                    w.err.contains(QString::fromUtf8("Нічого не записано")))
            << w.err.toStdString();
        EXPECT_EQ(panel.memory(), before);
        return;
    }
    ASSERT_EQ(w.exitCode, 0) << w.err.toStdString();
    // Oracle: the whole file written to the panel as it stood.
    const QString twinMemory = dir.filePath(QStringLiteral("twin.mem"));
    ASSERT_TRUE(WriteAll(twinMemory, before));
    QTemporaryDir twinDir;
    const Panel twin(Link::Pty, twinMemory, twinDir.path());
    ASSERT_TRUE(twin.ok());
    ASSERT_EQ(twin.run({"write", changed}).exitCode, 0);
    EXPECT_EQ(WithoutHead(panel.memory()), WithoutHead(twin.memory()));
}

std::string Name(const Case& c) {
    static const char* const kBases[] = {"full read", "partial read", "no provenance"};
    static const char* const kSince[] = {"nothing", "other configurator", "raw memory write",
                                         "detector enrolled"};
    return std::string(kBases[static_cast<int>(c.base)]) + " / " +
           kSince[static_cast<int>(c.since)];
}

TEST(ChangesFromEndToEnd, EveryBaseAfterEveryChangeOverThePseudoTerminal) {
    using enum Base;
    using enum Since;
    const Case cases[] = {
        {FullRead, Nothing, true},
        {FullRead, OtherConfigurator, false},
        {FullRead, RawMemoryWrite, false},
        {FullRead, DetectorEnrolled, false},
        {PartialRead, Nothing, true},
        {PartialRead, OtherConfigurator, false},
        {PartialRead, RawMemoryWrite, false},
        {PartialRead, DetectorEnrolled, false},
        {WithoutProvenance, Nothing, false},
        {WithoutProvenance, OtherConfigurator, false},
        {WithoutProvenance, RawMemoryWrite, false},
        {WithoutProvenance, DetectorEnrolled, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c));
        RunCase(Link::Pty, c);
    }
}

// Over the remote link each command is a call of the panel: the rows that write and those that
// refuse for each reason.
TEST(ChangesFromEndToEnd, TheBasesOverTheRemoteLink) {
    using enum Base;
    using enum Since;
    const Case cases[] = {
        {FullRead, Nothing, true},
        {PartialRead, Nothing, true},
        {FullRead, OtherConfigurator, false},
        {FullRead, DetectorEnrolled, false},
        {WithoutProvenance, Nothing, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c));
        RunCase(Link::Tcp, c);
    }
}

}  // namespace
