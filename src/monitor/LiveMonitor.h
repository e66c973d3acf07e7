#pragma once
// The live monitor: while it runs, a timer on the link thread polls the panel about twice a
// second with "p000E0439;" and publishes the decoded status block; a key of the remote keypad
// waits in PendingKey until the next tick sends it with the write exchange.
//
// Threading: create, start, stop and destroy the monitor on the link thread (LinkThread::post);
// its timer fires there between the other operations, so monitoring and a journal read share
// the port one exchange at a time. pressKey() may be called from any thread. The events are
// called on the link thread.
//
// Monitoring works only over the serial port. Each tick is either a poll or the sending of the
// first waiting key; a tick that falls due while another runs is skipped. Keys wait in the order
// pressed: a code like "1234#" typed faster than the panel takes keys arrives whole. A key the
// panel does not take is dropped, with the keys typed behind it: sent later, when the panel is
// back, a stale "#" could arm or disarm a group nobody meant to touch. The loop ends with stop()
// or when it sees the host's stop request (Esc).

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <QTimer>

#include "link/LinkSession.h"
#include "monitor/StatusBlock.h"

namespace quorin {

using namespace std::chrono_literals;

inline constexpr std::string_view kStatusRequest = "p000E0439;";
inline constexpr auto kMonitorPollInterval = 500ms;  ///< between polls
inline constexpr auto kMonitorKeyInterval = 1000ms;  ///< while a key is being sent
inline constexpr auto kMonitorAgainInterval = 1ms;   ///< after a bad answer or a sent key
inline constexpr int kStatusReadLength = 180;        ///< characters the classic poll reads
/// Fast profile: once text has come, this much silence ends the status answer (a 144-character
/// block from older firmware never reaches the 154 characters the poll waits for).
inline constexpr auto kStatusSilence = 30ms;
/// With no valid status block for this long the page says its state is old.
inline constexpr auto kMonitorStaleAfter = 5s;
inline constexpr int kKeyToneHz = 600;
/// Keys waiting beyond this many (a panel that takes none) are dropped as they are pressed.
inline constexpr std::size_t kMaxWaitingKeys = 64;
inline constexpr auto kKeyToneDuration = 70ms;

enum class MonitorStart {
    Running,  // the login was sent (whatever its answer) and the timer runs
    SerialOnly,  // the TCP link is selected: refused with "Моніторинг працює тільки через
                 // COM-порт!"
    PortNotOpen,  // the serial port is closed: the window prompts; the timer stays off
};

struct MonitorEvents {
    // A status block was decoded.
    std::function<void(const MonitorSnapshot&)> snapshot;
    // `Label_MonitorInfoDev`, after a login answer that echoed 39.
    std::function<void(const std::string& label)> device;
    // A key was taken by the panel: the short tone, then the key itself.
    std::function<void(int hertz, std::chrono::milliseconds duration)> tone;
    std::function<void(std::uint8_t key)> keySent;
    // Both exchanges of a key failed (each has shown its message); the key and those waiting
    // behind it are dropped, never sent later.
    std::function<void(std::uint8_t key)> keyFailed;
    // true once polls have brought no valid block for kMonitorStaleAfter; false at the next one.
    std::function<void(bool stale)> stale;
    // The loop ended (stop() or the host's stop request).
    std::function<void()> stopped;
};

class LiveMonitor {
public:
    LiveMonitor(LinkSession& link, MonitorEvents events);
    ~LiveMonitor();
    LiveMonitor(const LiveMonitor&) = delete;
    LiveMonitor& operator=(const LiveMonitor&) = delete;

    // Switching on (`StartStopMonitor` with "START" ticked): the delays warning, the link checks,
    // the login by the read exchange, the device label, and the timer.
    MonitorStart start();
    // Switching off (`StopMonitor`): the timer stops; the last snapshot stays as it was.
    void stop();
    bool running() const { return running_.load(); }

    // `PressRemoteKey`: queues the code behind the keys still waiting; the ticks send them in
    // order. Any thread.
    void pressKey(std::uint8_t code);
    // The key the next tick sends (kNoKey when none waits), and all that wait, first first.
    std::uint8_t pendingKey() const;
    std::vector<std::uint8_t> pendingKeys() const;

    // The zone records (`RAM_ZONES` hex text, zone 1 first) whose last byte is each zone's
    // reference measurement; the window hands them over whenever the configuration changes.
    void setZoneRecords(std::vector<std::string> records) { zoneRecords_ = std::move(records); }
    // The poll interval (kMonitorPollInterval unless a caller asks for another).
    void setPollInterval(std::chrono::milliseconds interval) { pollInterval_ = interval; }
    void setDecimalSeparator(char separator) { decimalSeparator_ = separator; }

    // `MonitorTick`: one poll or one key. The timer calls it; tests may call it directly.
    void tick();
    // The interval the last tick chose before the next one.
    std::chrono::milliseconds nextInterval() const { return nextInterval_; }

private:
    void poll();
    void sendKey(std::uint8_t key);
    bool serialReady();
    std::string readStatusAnswer(Transport& transport);
    void schedule(std::chrono::milliseconds interval);
    void noteBadAnswer();

    LinkSession& link_;
    MonitorEvents events_;
    QTimer timer_;
    std::atomic<bool> running_{false};
    mutable std::mutex keysMutex_;
    std::deque<std::uint8_t> keys_;
    bool ticking_ = false;
    bool stale_ = false;
    std::chrono::steady_clock::time_point lastBlock_;
    std::vector<std::string> zoneRecords_;
    std::chrono::milliseconds pollInterval_ = kMonitorPollInterval;
    std::chrono::milliseconds nextInterval_ = kMonitorPollInterval;
    char decimalSeparator_ = '.';
};

}  // namespace quorin
