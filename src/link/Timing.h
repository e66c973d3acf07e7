#pragma once
// Retry counts, time-outs and the two timing profiles of the command exchange.
//  - fast (default): an attempt writes the request and reads until the cleaned text holds a whole
//    frame or the attempt's answer time-out passes; no fixed delays.
//  - classic: the fixed delays the panels were first programmed with, kept for adapters or
//    firmware that turn out to need them.

#include <chrono>
#include <cstddef>

namespace quorin {

using namespace std::chrono_literals;

enum class TimingProfile { Fast, Classic };

inline constexpr int kExchangeAttempts = 40;
inline constexpr int kReadExchangeReadLength = 140;   ///< characters; a 64-byte read answer has 138
inline constexpr int kWriteExchangeReadLength = 180;  ///< characters

inline constexpr auto kSerialAnswerTimeout = 250ms;  ///< fast profile: wait for a whole answer
/// Fast profile, least wait for an answer once the link is measured. Serial: the virtual panel's
/// slowest answer at 115200 baud, wire time included, takes under 20 ms (config_bench); 100 ms
/// leaves five times that for a real panel's memory writes and a USB adapter's latency timer.
inline constexpr auto kSerialAnswerFloor = 100ms;
/// TCP: a segment lost on the GPRS path is sent again by the modem no sooner than its smallest
/// retransmission time-out (200 ms on Linux, 300 ms on Windows); a copy of the request sent
/// before that only adds a duplicate answer to absorb.
inline constexpr auto kTcpAnswerFloor = 300ms;
/// Over TCP (both timings): a panel that has sent nothing that could answer the request for this
/// long is reported dead, whatever attempts are left; its reports and noise do not count. Longer
/// than a GPRS stall with TCP's own back-off on top of it (8-10 s of stall become 12-25 s of
/// silence), short enough to report a dead panel within a minute.
inline constexpr auto kTcpSilenceLimit = 35s;
/// The most one exchange, its fence included, may take whatever the panel sends meanwhile: a
/// dead or hung panel is reported within a minute over TCP and within 15 s over a serial line,
/// even while it keeps sending reports of its own. The serial bound is above the 40 attempts of
/// at most 250 ms each; the TCP bound above the silence limit.
inline constexpr auto kTcpExchangeCap = 55s;
inline constexpr auto kSerialExchangeCap = 14s;
/// How often a wait looks at the stop request: the installer's Esc is seen within this.
inline constexpr auto kStopPollInterval = 50ms;
inline constexpr int kTcpPollCount = 600;  ///< polls of 10 ms for a remote answer
inline constexpr auto kTcpPollInterval = 10ms;
inline constexpr auto kTcpAnswerTimeout = kTcpPollInterval * kTcpPollCount;  ///< 6 s
inline constexpr int kMaxGarbageBeforeFrame = 4096;  ///< characters read without a frame end
/// The most a reply read holds before it gives up on the reply: an answer frame is at most a few
/// hundred characters, a bootloader's description up to a thousand.
inline constexpr std::size_t kMaxReplyLength = 4096;

// Fixed delays of the classic profile.
inline constexpr auto kClassicPreExchangeDelay = 4ms;  ///< twice before the first attempt
inline constexpr auto kClassicSettleDelay = 10ms;      ///< three times between write and read
inline constexpr auto kClassicAfterTextDelay = 10ms;
inline constexpr auto kClassicBetweenAttempts = 7ms;
inline constexpr auto kClassicAfterAcceptDelay = 5ms;
inline constexpr auto kClassicCharTimeout = 1ms;  ///< serial read: between and per character

// Everything an exchange needs to know about time; tests shorten the bounds.
struct ExchangeTiming {
    TimingProfile profile = TimingProfile::Fast;
    int attempts = kExchangeAttempts;
    std::chrono::milliseconds serialAnswerTimeout = kSerialAnswerTimeout;
    std::chrono::milliseconds tcpAnswerTimeout = kTcpAnswerTimeout;
    std::chrono::milliseconds serialAnswerFloor = kSerialAnswerFloor;
    std::chrono::milliseconds tcpAnswerFloor = kTcpAnswerFloor;
    std::chrono::milliseconds tcpSilenceLimit = kTcpSilenceLimit;
    std::chrono::milliseconds tcpExchangeCap = kTcpExchangeCap;
    std::chrono::milliseconds serialExchangeCap = kSerialExchangeCap;
};

}  // namespace quorin
