#pragma once
// A quorin-server process of the test's own: started with its options, ready once it logs
// "listening on ADDR:PORT" (its port is then known, also when the system chose it), its log
// kept, stopped with SIGTERM (or killed) at the end.

#include <signal.h>

#include <chrono>

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace quorin::test {

class ServerProcess {
public:
    static constexpr std::chrono::milliseconds kReadyTimeout{20000};
    static constexpr int kStopTimeoutMs = 30000;

    bool start(const QStringList& args) {
        process_.setProgram(QStringLiteral(QUORIN_SERVER_PATH));
        process_.setArguments(args);
        // Its log is its standard error: what the waits below wait for.
        process_.setReadChannel(QProcess::StandardError);
        process_.start();
        if (!process_.waitForStarted(static_cast<int>(kReadyTimeout.count())))
            return false;
        static const QRegularExpression listening(QStringLiteral("listening on [^ ]+:(\\d+) "));
        const auto deadline = std::chrono::steady_clock::now() + kReadyTimeout;
        while (std::chrono::steady_clock::now() < deadline) {
            process_.waitForReadyRead(100);
            log_ += QString::fromUtf8(process_.readAllStandardError());
            const auto m = listening.match(log_);
            if (m.hasMatch()) {
                port_ = static_cast<quint16>(m.captured(1).toUInt());
                return true;
            }
            if (process_.state() == QProcess::NotRunning)
                return false;
        }
        return false;
    }
    quint16 port() const { return port_; }
    QString endpoint() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }
    // Everything it logged so far.
    const QString& log() {
        process_.waitForReadyRead(10);
        log_ += QString::fromUtf8(process_.readAllStandardError());
        return log_;
    }
    // SIGTERM, and its exit code (-1 when it did not end in time).
    int stop() {
        if (process_.state() == QProcess::NotRunning)
            return process_.exitCode();
        process_.terminate();
        if (!process_.waitForFinished(kStopTimeoutMs)) {
            process_.kill();
            process_.waitForFinished(kStopTimeoutMs);
            log();
            return -1;
        }
        log();
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
    }
    void kill() {
        ::kill(static_cast<pid_t>(process_.processId()), SIGKILL);
        process_.waitForFinished(kStopTimeoutMs);
        log();
    }
    ~ServerProcess() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(kStopTimeoutMs);
        }
    }

private:
    QProcess process_;
    QString log_;
    quint16 port_ = 0;
};

}  // namespace quorin::test
