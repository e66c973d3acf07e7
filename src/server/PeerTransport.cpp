/*
 * Wraps one panel's QTcpSocket as the link's transport. write pushes text and waits until the
 * socket has flushed it, readSome waits for data and hands it to Take, and discardInput drains
 * whatever is pending. Take is the single intake: until a frame with a good answer checksum
 * arrives, it scans the peer's text for one, and it counts the bytes since the last discard
 * against kPeerReceiveLimit. Usable runs before each operation; once Cut or a hang-up has set
 * error_, every later call fails.
 */
#include "PeerTransport.h"

#include <algorithm>

#include "link/FrameCodec.h"
#include "link/TcpAcknowledge.h"

namespace quorin::server {

PeerTransport::PeerTransport(QTcpSocket& socket, Clock::time_point firstFrameDeadline)
    : socket_(socket), firstFrameDeadline_(firstFrameDeadline) {}

bool PeerTransport::isReady() const {
    return error_.isEmpty() && socket_.state() == QAbstractSocket::ConnectedState;
}

void PeerTransport::Cut(const QString& why) {
    // The first reason wins. A later Cut still aborts the socket but keeps the earlier text, so
    // errorText names the original cause.
    if (error_.isEmpty())
        error_ = why;
    socket_.abort();
}

bool PeerTransport::Usable() {
    if (!error_.isEmpty())
        return false;
    if (socket_.state() != QAbstractSocket::ConnectedState) {
        error_ = QStringLiteral("the panel hung up");
        return false;
    }
    // The deadline matters only until the peer has spoken; after one good frame, a silent panel is
    // left to the read timeouts.
    if (!spoken_ && Clock::now() >= firstFrameDeadline_) {
        Cut(QStringLiteral("no whole frame by the first-frame deadline"));
        return false;
    }
    return true;
}

bool PeerTransport::Take(std::string& into) {
    const QByteArray data = socket_.readAll();
    if (data.isEmpty())
        return true;
    if (!spoken_) {
        scan_.append(data.constData(), static_cast<std::size_t>(data.size()));
        constexpr std::size_t kLongestFrame = 512;
        // Frames that fail the checksum are passed over and scanning goes on. The first good one
        // marks the peer as a panel and empties scan_.
        while (auto frame = TakeFrame(scan_, kLongestFrame)) {
            if (AnswerChecksumOk(*frame)) {
                spoken_ = true;
                scan_.clear();
                break;
            }
        }
        // Text that never forms a good frame is bounded too: once what remains in scan_ exceeds
        // kPeerReceiveLimit, the peer is cut.
        if (scan_.size() > kPeerReceiveLimit) {
            Cut(QStringLiteral("noise instead of frames"));
            return false;
        }
    }
    // sinceDiscard_ counts every byte since the last discardInput, not only what into still holds,
    // so a caller that empties its buffer still meets the bound. For example, 40 KiB and then 30
    // KiB without a discard gives 70 KiB, which is over 64 KiB, and the peer is cut.
    sinceDiscard_ += static_cast<std::size_t>(data.size());
    peakHeld_ = std::max(peakHeld_, into.size() + static_cast<std::size_t>(data.size()));
    if (sinceDiscard_ > kPeerReceiveLimit) {
        Cut(QStringLiteral("more than 64 KiB for one request"));
        return false;
    }
    into.append(data.constData(), static_cast<std::size_t>(data.size()));
    return true;
}

void PeerTransport::discardInput() {
    std::string dropped;
    // waitForReadyRead(0) only polls, so draining stops as soon as nothing more is pending. The
    // dropped bytes still pass through Take and its bounds.
    while (Usable() && (socket_.bytesAvailable() > 0 || socket_.waitForReadyRead(0))) {
        if (!Take(dropped))
            break;
        dropped.clear();
    }
    // Resetting after the drain gives the next request its full kPeerReceiveLimit from zero.
    sinceDiscard_ = 0;
}

bool PeerTransport::write(std::string_view text) {
    if (!Usable())
        return false;
    const auto size = static_cast<qint64>(text.size());
    if (socket_.write(text.data(), size) != size) {
        Cut(socket_.errorString());
        return false;
    }
    // Bounded: a peer that stops reading cannot hold the session.
    while (socket_.bytesToWrite() > 0) {
        if (!socket_.waitForBytesWritten(static_cast<int>(kPeerWriteTimeout.count()))) {
            Cut(QStringLiteral("the panel takes no data"));
            return false;
        }
    }
    return true;
}

bool PeerTransport::readSome(std::string& out, std::chrono::milliseconds timeout) {
    if (!Usable())
        return false;
    const std::size_t before = out.size();
    if (socket_.bytesAvailable() == 0) {
        RearmQuickAck(socket_.socketDescriptor());
        auto wait = timeout;
        if (!spoken_) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                firstFrameDeadline_ - Clock::now());
            // Before the first frame, the wait is cut to what is left of the deadline. With 3 s
            // left and a 10 s timeout it waits 3 s; past the deadline it waits 0 ms, and Usable
            // then cuts.
            wait = std::clamp(left, std::chrono::milliseconds(0), timeout);
        }
        if (!socket_.waitForReadyRead(static_cast<int>(wait.count()))) {
            Usable();  // notes a hang-up or the deadline
            return false;
        }
    }
    if (!Take(out))
        return false;
    // True only when Take appended something. An empty readAll after a ready signal gives false
    // without recording an error.
    return out.size() > before;
}

}  // namespace quorin::server
