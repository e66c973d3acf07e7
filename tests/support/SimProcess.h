#pragma once
// Runs quorin-panel-sim as a separate process and waits for its readiness line: "PTY <path>
// <device>" for a pseudo-terminal, "CONNECTED <host:port>" for a panel calling in over TCP.

#include <chrono>

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace quorin::test {

class SimProcess {
public:
    static constexpr std::chrono::milliseconds kReadyTimeout{10000};

    // Starts the simulator with args; readyPrefix is "PTY" or "CONNECTED".
    bool start(const QString& program, const QStringList& args, const QString& readyPrefix) {
        process_.setProgram(program);
        process_.setArguments(args);
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        process_.start();
        if (!process_.waitForStarted(static_cast<int>(kReadyTimeout.count())))
            return false;
        const auto deadline = std::chrono::steady_clock::now() + kReadyTimeout;
        QByteArray out;
        while (std::chrono::steady_clock::now() < deadline) {
            if (process_.canReadLine() || process_.waitForReadyRead(100)) {
                while (process_.canReadLine()) {
                    const QString line = QString::fromUtf8(process_.readLine()).trimmed();
                    if (line.startsWith(readyPrefix)) {
                        readyLine_ = line;
                        return true;
                    }
                }
            }
            if (process_.state() == QProcess::NotRunning)
                return false;
        }
        return false;
    }
    // Starts it on a pseudo-terminal linked at dir/name; path() is then that link.
    bool startPty(const QString& program, const QString& link, QStringList extra = {}) {
        link_ = link;
        return start(program, QStringList{QStringLiteral("--pty"), link} + extra,
                     QStringLiteral("PTY"));
    }
    const QString& path() const { return link_; }
    const QString& readyLine() const { return readyLine_; }
    QByteArray errors() { return process_.readAllStandardError(); }

    void stop() {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.terminate();
        if (!process_.waitForFinished(3000)) {
            process_.kill();
            process_.waitForFinished(3000);
        }
    }
    ~SimProcess() { stop(); }

private:
    QProcess process_;
    QString link_;
    QString readyLine_;
};

}  // namespace quorin::test
