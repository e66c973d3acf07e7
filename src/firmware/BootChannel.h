#pragma once
// How the bootloader's commands reach the device. The serial form is a plain write followed by a
// read of what arrives (`SendBootCommand`, `ReadBootReply`); the TCP form is the remote server's
// request (`TcpSendWait`): send, wait for text ending with ";", repeat up to a number of tries.
// The protocol picks the form by Remote(); a test may put any device behind this interface.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "link/LinkState.h"
#include "link/Timing.h"
#include "link/Transport.h"

namespace quorin::firmware {

using namespace std::chrono_literals;

// The waits of the protocol and the bounds of its reads; tests shorten them.
struct BootTiming {
    std::chrono::milliseconds wakeUpGap = 50ms;       ///< after each wake-up text
    std::chrono::milliseconds identifyWait = 100ms;   ///< between identify and its reply
    std::chrono::milliseconds describeWait = 1000ms;  ///< between describe and its reply
    std::chrono::milliseconds leaveWait = 100ms;      ///< between the first leave and its reply
    /// Fast timing: how much longer than the protocol's wait a reply may take to end with ";".
    /// An erase or a program that a device needs more time for costs one failed attempt and one
    /// millisecond more of wait, as in the classic timing.
    std::chrono::milliseconds fastReplyTimeout = 250ms;
    /// Classic timing: the port's read time-outs, per character requested (plus one in all)
    /// and between characters.
    std::chrono::milliseconds classicCharTimeout = kClassicCharTimeout;
    /// TCP form: one try waits this long for text ending with ";" (600 polls of 10 ms).
    std::chrono::milliseconds tcpAnswerTimeout = kTcpAnswerTimeout;
};

class BootChannel {
public:
    // Sees every text sent ('>') and every reply read ('<'), for -v.
    using Trace = std::function<void(char direction, std::string_view text)>;

    virtual ~BootChannel() = default;

    // The TCP form: commands go through Request() only.
    virtual bool Remote() const = 0;
    // Serial: writes text as it stands; false when the port failed.
    virtual bool Send(std::string_view text) = 0;
    // Serial: the reply after the protocol's wait, at most maxCharacters long; empty when
    // nothing came.
    virtual std::string Read(std::chrono::milliseconds wait, int maxCharacters) = 0;
    // Serial: reads and drops up to maxCharacters of whatever waits in the input; fast timing
    // drops all of it without waiting.
    virtual void Drain(int maxCharacters) = 0;
    // TCP: up to tries sends of text, stopping at the first whose reply ends with ";". Returns
    // the text the last try received, empty when nothing came at all.
    virtual std::string Request(std::string_view text, int tries) = 0;

    std::uint64_t charactersSent() const { return sent_; }
    std::uint64_t charactersReceived() const { return received_; }
    void setTrace(Trace trace) { trace_ = std::move(trace); }

protected:
    void Sent(std::string_view text);
    void Received(std::string_view text);

private:
    std::uint64_t sent_ = 0;
    std::uint64_t received_ = 0;
    Trace trace_;
};

// Both forms over a link transport: the serial one when the transport is a port (or anything
// of kind Serial), the TCP one when it is the connected panel. RequestText of the
// link state, when given, follows the TCP requests as the remote server's do.
class TransportBootChannel final : public BootChannel {
public:
    TransportBootChannel(Transport& transport, TimingProfile profile, BootTiming timing = {},
                         LinkState* state = nullptr);

    bool Remote() const override { return transport_.kind() == LinkKind::Tcp; }
    bool Send(std::string_view text) override;
    std::string Read(std::chrono::milliseconds wait, int maxCharacters) override;
    void Drain(int maxCharacters) override;
    std::string Request(std::string_view text, int tries) override;

private:
    std::string ReadFast(std::chrono::milliseconds wait, std::size_t limit);
    std::string ReadClassic(std::chrono::milliseconds wait, std::size_t limit);

    Transport& transport_;
    TimingProfile profile_;
    BootTiming timing_;
    LinkState* state_;
    // Classic reads take at most the characters asked for; the rest waits in the port for the
    // next read, as it would in the driver's buffer.
    std::string carry_;
};

}  // namespace quorin::firmware
