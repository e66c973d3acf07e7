#include "SimRunner.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTcpSocket>
#include <cstdio>
#include <thread>

#include "sim/PtyLink.h"

namespace quorin::sim {

namespace {

void Report(const std::string& message) {
    std::fprintf(stderr, "quorin-panel-sim: %s\n", message.c_str());
    std::fflush(stderr);
}

// The readiness lines tests and scripts wait for: one line, flushed at once.
void Announce(const std::string& line) {
    std::fprintf(stdout, "%s\n", line.c_str());
    std::fflush(stdout);
}

}  // namespace

SimRunner::SimRunner(SimOptions options, PanelSession& session)
    : options_(std::move(options)),
      session_(session),
      pacer_(options_.baud),
      inboundPacer_(options_.baud) {
    savedWrites_ = session_.writeCount();
    savedLeaves_ = session_.bootloader().leaveCount();
    connectTimer_.setSingleShot(true);
    connectTimer_.setInterval(kConnectTimeout);
    QObject::connect(&connectTimer_, &QTimer::timeout, [this] {
        if (!connecting_)
            return;
        socket_->abort();
        onConnectFailed(QStringLiteral("no answer from the server"));
    });
}

SimRunner::~SimRunner() = default;

bool SimRunner::start(std::string& error) {
    if (!options_.ptyPath.isEmpty())
        return startPty(error);
    socket_ = std::make_unique<QTcpSocket>();
    QObject::connect(socket_.get(), &QTcpSocket::connected, [this] {
        // A GPRS modem runs Nagle's algorithm: a later piece of an answer waits until the
        // server has acknowledged the earlier one. The configurator has to cope with that stall,
        // so the virtual panel must not hide it behind TCP_NODELAY.
        socket_->setSocketOption(QAbstractSocket::LowDelayOption, 0);
        onConnected();
    });
    QObject::connect(socket_.get(), &QTcpSocket::readyRead, [this] {
        const QByteArray bytes = socket_->readAll();
        onBytes(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    });
    QObject::connect(socket_.get(), &QTcpSocket::disconnected, [this] { onConnectionEnded(); });
    QObject::connect(socket_.get(), &QTcpSocket::errorOccurred, [this] {
        if (connecting_)
            onConnectFailed(socket_->errorString());
    });
    connectToServer();
    return true;
}

void SimRunner::onBytes(std::string_view bytes) {
    // The wire time of what was received: the pseudo-terminal and the socket hand over a whole
    // request at once, a line at the emulated rate would not.
    inboundPacer_.send(bytes, [](std::string_view) { return true; });
    const auto answers = session_.receiveTimed(bytes);
    // Saved before the acknowledgement leaves, so whoever has seen the answer of a write
    // finds it in the file.
    persistMemory();
    persistFlash();
    deliver(answers);
    if (session_.disconnectRequested()) {
        if (pty_) {
            hangUpPty("link dropped at frame " + std::to_string(session_.framesReceived()));
        } else {
            dropConnection(false);
        }
        return;
    }
    if (socket_ && session_.restartRequested())
        dropConnection(true);
}

bool SimRunner::deliver(const std::vector<PanelSession::TimedAnswer>& answers) {
    const auto sink = [this](std::string_view text) { return writeToLink(text); };
    for (const auto& [pieces, late, frame] : answers) {
        // The round trip steps (a fall back to 2G) from the frame --latency-step-at names on.
        const bool stepped = options_.latencyStepAt > 0 && frame >= options_.latencyStepAt;
        const auto wait =
            std::chrono::milliseconds(stepped ? options_.latencyStepMs : options_.latencyMs) + late;
        if (wait.count() > 0)
            std::this_thread::sleep_for(wait);
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            if (i > 0 && options_.baud == 0)
                std::this_thread::sleep_for(kSplitPieceGap);
            if (!pacer_.send(pieces[i], sink))
                return false;
        }
    }
    return true;
}

bool SimRunner::writeToLink(std::string_view text) {
    if (pty_) {
        std::string error;
        if (!pty_->writeAll(text, error)) {
            Report("answer lost: " + error);
            return false;
        }
        return true;
    }
    if (!socket_ || !connected_)
        return false;
    // Each piece goes to the system on its own, so the pieces of a split answer leave as
    // separate segments rather than merged in Qt's buffer.
    if (socket_->write(text.data(), static_cast<qint64>(text.size())) < 0) {
        Report("answer lost: " + socket_->errorString().toStdString());
        return false;
    }
    socket_->flush();
    if (socket_->bytesToWrite() > 0 &&
        !socket_->waitForBytesWritten(static_cast<int>(kTcpFlushTimeout.count()))) {
        Report("answer lost: " + socket_->errorString().toStdString());
        return false;
    }
    return true;
}

void SimRunner::persistMemory() {
    if (options_.memoryPath.isEmpty() || session_.writeCount() == savedWrites_)
        return;
    std::string error;
    if (session_.memory().save(options_.memoryPath.toStdString(), error)) {
        savedWrites_ = session_.writeCount();
    } else {
        Report("memory not saved: " + error);
    }
}

// The flash as the last update left it, replaced whole (written aside, then renamed) so that a
// reader never sees half of it.
void SimRunner::persistFlash() {
    if (options_.flashOutPath.isEmpty() || session_.bootloader().leaveCount() == savedLeaves_)
        return;
    savedLeaves_ = session_.bootloader().leaveCount();
    const std::string path = options_.flashOutPath.toStdString();
    const std::string temporary = path + ".part";
    const auto& flash = session_.bootloader().flash();
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    const bool written =
        file != nullptr && std::fwrite(flash.data(), 1, flash.size(), file) == flash.size();
    const bool closed = file != nullptr && std::fclose(file) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0)
        Report("flash not saved to " + path);
}

bool SimRunner::startPty(std::string& error) {
    pty_ = PtyLink::Open(options_.ptyPath.toStdString(), error);
    if (!pty_)
        return false;
    ptyNotifier_ = std::make_unique<QSocketNotifier>(pty_->masterFd(), QSocketNotifier::Read);
    QObject::connect(ptyNotifier_.get(), &QSocketNotifier::activated, [this] { onPtyReadable(); });
    Announce("PTY " + pty_->linkPath() + " " + pty_->deviceName());
    return true;
}

void SimRunner::onPtyReadable() {
    std::string bytes;
    const bool alive = pty_->readAvailable(bytes);
    if (!bytes.empty())
        onBytes(bytes);
    if (!alive && pty_)
        hangUpPty("the pseudo-terminal failed");
}

void SimRunner::hangUpPty(const std::string& why) {
    Report(why + "; hanging up");
    ptyNotifier_.reset();
    pty_.reset();
    finished_(0);
}

void SimRunner::connectToServer() {
    connecting_ = true;
    connectTimer_.start();
    socket_->connectToHost(options_.host, options_.port);
}

void SimRunner::onConnected() {
    connecting_ = false;
    connected_ = true;
    connectTimer_.stop();
    session_.resetLink();
    Announce("CONNECTED " + options_.connectText.toStdString());
}

void SimRunner::onConnectFailed(const QString& why) {
    connecting_ = false;
    connectTimer_.stop();
    Report("cannot connect to " + options_.connectText.toStdString() + ": " + why.toStdString());
    if (options_.reconnect) {
        QTimer::singleShot(reconnectDelay_, [this] { connectToServer(); });
    } else {
        finished_(1);
    }
}

void SimRunner::dropConnection(bool graceful) {
    if (!connected_)
        return;
    if (graceful) {
        // The answer to the apply command must reach the server before the panel restarts.
        socket_->waitForBytesWritten(static_cast<int>(kTcpFlushTimeout.count()));
        socket_->disconnectFromHost();
    } else {
        socket_->abort();
    }
    // abort() and a disconnect without pending data do not always signal; end it here.
    if (socket_->state() == QAbstractSocket::UnconnectedState)
        onConnectionEnded();
}

void SimRunner::onConnectionEnded() {
    if (!connected_)
        return;
    connected_ = false;
    if (options_.reconnect) {
        QTimer::singleShot(reconnectDelay_, [this] { connectToServer(); });
    } else {
        finished_(0);
    }
}

}  // namespace quorin::sim
