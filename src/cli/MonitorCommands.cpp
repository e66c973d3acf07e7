// monitor, key: the live monitor and the remote keypad. Both run the monitor the window runs
// (LiveMonitor on the link thread) and wait for what it publishes.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "cli/Commands.h"
#include "cli/ExitCode.h"
#include "common/HexText.h"
#include "link/FrameCodec.h"
#include "link/LinkMessages.h"
#include "link/Opcodes.h"
#include "monitor/LiveMonitor.h"
#include "monitor/MonitorTexts.h"
#include "monitor/RemoteKeys.h"

namespace quorin::cli {

namespace {

using namespace std::chrono_literals;

/// --once: how long to wait for the first status block.
constexpr auto kFirstSnapshotTimeout = 10s;
/// key: how long one key may take; two failed write exchanges end it sooner.
constexpr auto kKeyTimeout = 120s;
/// --interval bounds, in milliseconds.
constexpr int kMinInterval = 10;
// Both bounds are inclusive: RunMonitor rejects 9 or 60001 with the usage line.
constexpr int kMaxInterval = 60000;

// Zone records: 16 bytes each from 0x0400, read four to a block so the zones show their
// reference measurements as the window shows them from the configuration.
constexpr std::uint16_t kZoneRecordsAddress = 0x0400;
// 32 hex digits are one 16-byte record.
constexpr int kZoneRecordHexLength = 32;
// Each read starts 4 × 16 = 64 bytes after the one before: 0x0400, 0x0440, 0x0480 and so on.
constexpr int kZoneRecordsPerRead = 4;

// The size is passed explicitly, so a view that does not end in a null is read only up to its
// length.
QString Text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// What the monitor publishes on the link thread, for the command's own thread.
class MonitorFeed {
public:
    // Each callback runs on the link thread and only queues or stores a value under the mutex,
    // then wakes the waiter. Printing and deciding happen on the command's thread in wait(). The
    // callbacks hold this, so the feed must outlive the monitor that holds them.
    MonitorEvents events() {
        MonitorEvents e;
        // The inner lambda takes s by reference, which holds because push runs it before the
        // callback returns.
        e.snapshot = [this](const MonitorSnapshot& s) { push([&] { snapshots_.push_back(s); }); };
        e.device = [this](const std::string& label) { push([&] { device_ = label; }); };
        e.keySent = [this](std::uint8_t) { push([&] { keys_.push_back(true); }); };
        e.keyFailed = [this](std::uint8_t) { push([&] { keys_.push_back(false); }); };
        e.stale = [this](bool stale) { push([&] { staleNews_.push_back(stale); }); };
        e.stopped = [this] { push([&] { stopped_ = true; }); };
        return e;
    }

    // Returns a copy taken under the lock. It is empty until the device callback has run.
    std::string device() {
        std::lock_guard lock(mutex_);
        return device_;
    }

    // TimedOut is also an Item's default, so a wait that reaches its deadline with nothing queued
    // returns it unchanged.
    enum class Next { Snapshot, Stale, Fresh, Key, Stopped, TimedOut };
    struct Item {
        Next what = Next::TimedOut;
        MonitorSnapshot snapshot;
        bool keySent = false;
    };

    // The next thing published, waiting at most until deadline.
    Item wait(std::chrono::steady_clock::time_point deadline) {
        // The predicate guards against spurious wakeups. With a deadline of time_point::max() the
        // wait has no time limit.
        std::unique_lock lock(mutex_);
        cv_.wait_until(lock, deadline, [this] {
            return stopped_ || !snapshots_.empty() || !keys_.empty() || !staleNews_.empty();
        });
        Item item;
        // The order is key reports, then snapshots, then stale news, then stop. Stopped is
        // returned only after every queue is empty, so nothing published before the stop is lost.
        // stopped_ is never cleared, so each later wait returns Stopped at once.
        if (!keys_.empty()) {
            item.what = Next::Key;
            item.keySent = keys_.front();
            keys_.pop_front();
        } else if (!snapshots_.empty()) {
            item.what = Next::Snapshot;
            item.snapshot = std::move(snapshots_.front());
            snapshots_.pop_front();
        } else if (!staleNews_.empty()) {
            item.what = staleNews_.front() ? Next::Stale : Next::Fresh;
            staleNews_.pop_front();
        } else if (stopped_) {
            item.what = Next::Stopped;
        }
        return item;
    }

private:
    // The change runs under the lock, but the notify comes after the lock is released, so the
    // woken thread does not block on the mutex straight away.
    template <class Change>
    void push(Change change) {
        {
            std::lock_guard lock(mutex_);
            change();
        }
        cv_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<MonitorSnapshot> snapshots_;
    std::deque<bool> keys_;
    std::deque<bool> staleNews_;
    std::string device_;
    bool stopped_ = false;
};

// Makes kMonitorZones / 4 reads and cuts each block into four 32-digit slices. The +1 puts the
// slices at 1, 33, 65 and 97. A failed link drops even the records already read.
std::vector<std::string> ReadZoneRecords(LinkSession& s) {
    std::vector<std::string> records;
    const int reads = kMonitorZones / kZoneRecordsPerRead;
    for (int r = 0; r < reads; ++r) {
        const auto address =
            static_cast<std::uint16_t>(kZoneRecordsAddress + r * kZoneRecordsPerRead * 16);
        const std::string hex = s.exchange().ReadHexBlock(
            MemoryReadPayload(address, opcode::kMaxMemoryRead), opcode::kMaxMemoryRead);
        if (s.state().LinkFailed)
            return {};  // the references show "?"
        for (int k = 0; k < kZoneRecordsPerRead; ++k)
            records.emplace_back(Mid(hex, k * kZoneRecordHexLength + 1, kZoneRecordHexLength));
    }
    return records;
}

// Keeps the strings' order. An empty span gives an empty array.
QJsonArray Strings(std::span<const std::string> texts) {
    QJsonArray array;
    for (const std::string& t : texts)
        array.append(QString::fromStdString(t));
    return array;
}

// With json each snapshot is one compact object on one line. Otherwise it is a block of lines:
// device, voltage and battery, the five status texts, one line per output, then groups, faults and
// zones. captions must have at least as many entries as s.outputs.
void PrintSnapshot(const MonitorSnapshot& s, const std::string& device, const QString& battery,
                   bool json) {
    if (json) {
        QJsonArray outputs;
        const auto captions = OutputCaptions();
        for (std::size_t k = 0; k < s.outputs.size(); ++k) {
            outputs.append(QJsonObject{{QStringLiteral("caption"), Text(captions[k])},
                                       {QStringLiteral("on"), s.outputs[k]}});
        }
        const QJsonObject object{
            {QStringLiteral("device"), QString::fromStdString(device)},
            {QStringLiteral("voltage"), QString::fromStdString(s.voltage)},
            {QStringLiteral("battery"), battery.isEmpty() ? QJsonValue() : QJsonValue(battery)},
            {QStringLiteral("sim"), QString::fromStdString(s.sim)},
            {QStringLiteral("gprs"), QString::fromStdString(s.gprs)},
            {QStringLiteral("signal"), QString::fromStdString(s.signal)},
            {QStringLiteral("registration"), QString::fromStdString(s.registration)},
            {QStringLiteral("eventsWaiting"), QString::fromStdString(s.eventsWaiting)},
            {QStringLiteral("outputs"), outputs},
            {QStringLiteral("groups"), Strings(s.groups)},
            {QStringLiteral("faults"), Strings(s.faults)},
            {QStringLiteral("zones"), Strings(s.zones)},
        };
        // Compact output keeps a snapshot on a single line, so a reader can take one line per
        // snapshot.
        CliContext::Print(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
        return;
    }
    CliContext::Print(QString::fromStdString(device));
    // With no battery text yet, the line ends in the two blanks.
    CliContext::Print(QString::fromStdString(s.voltage) + QStringLiteral("  ") + battery);
    for (const std::string* line : {&s.sim, &s.gprs, &s.signal, &s.registration, &s.eventsWaiting})
        CliContext::Print(QString::fromStdString(*line));
    const auto captions = OutputCaptions();
    for (std::size_t k = 0; k < s.outputs.size(); ++k) {
        CliContext::Print(Text(captions[k]) +
                          (s.outputs[k] ? QStringLiteral(": on") : QStringLiteral(": off")));
    }
    for (const auto texts :
         {std::span<const std::string>(s.groups), std::span<const std::string>(s.faults),
          std::span<const std::string>(s.zones)}) {
        for (const std::string& line : texts)
            CliContext::Print(QString::fromStdString(line));
    }
}

// The monitor works only over the serial port; the command says so before anything is
// connected, with the two messages the window shows.
bool RefusedOverTcp(CliContext& ctx) {
    // Callers return kExitBadInput when this is true, before ConnectLink, so nothing is opened.
    if (!ctx.options.tcp)
        return false;
    const Language lang = ctx.options.language;
    ctx.host.inform(MessageKind::Information,
                    Text(MonitorMessage(MonitorText::DelaysWarning, lang)));
    ctx.host.inform(MessageKind::Warning, Text(MonitorMessage(MonitorText::SerialOnly, lang)));
    return true;
}

// A monitor on the link thread for the length of one command.
class MonitorRun {
public:
    // Holds no monitor until start() has run.
    explicit MonitorRun(CliContext& ctx) : ctx_(ctx) {}
    // Stops and destroys the monitor inside a link call, on the link thread where it was made.
    // This keeps it from being torn down while that thread uses it.
    ~MonitorRun() {
        if (monitor_) {
            ctx_.link->call([this](LinkSession&) {
                monitor_->stop();
                monitor_.reset();
            });
        }
    }
    MonitorRun(const MonitorRun&) = delete;
    MonitorRun& operator=(const MonitorRun&) = delete;

    // Creation, interval setting and start all happen in one link call, so the interval is in
    // place before the first poll. The device label is read here, after start(), because the login
    // inside start() is what publishes it.
    MonitorStart start(std::chrono::milliseconds interval, bool zoneReferences) {
        return ctx_.link->call([&](LinkSession& s) {
            monitor_ = std::make_unique<LiveMonitor>(s, feed_.events());
            monitor_->setPollInterval(interval);
            const MonitorStart started = monitor_->start();
            // Only a panel that answered the login is asked for its zone records.
            if (started == MonitorStart::Running && zoneReferences && !feed_.device().empty())
                monitor_->setZoneRecords(ReadZoneRecords(s));
            return started;
        });
    }
    // Any thread may press a key.
    void press(std::uint8_t code) { monitor_->pressKey(code); }
    MonitorFeed& feed() { return feed_; }

private:
    CliContext& ctx_;
    // Declared before monitor_, so the monitor is destroyed before the feed its callbacks point
    // into. The destructor also resets monitor_ first.
    MonitorFeed feed_;
    std::unique_ptr<LiveMonitor> monitor_;
};

// PortNotOpen keeps its own status. Every other result that is not Running is reported as
// BadInput.
int StartFailed(CliContext& ctx, MonitorStart started) {
    return FinishOperation(ctx, started == MonitorStart::PortNotOpen ? OperationStatus::PortNotOpen
                                                                     : OperationStatus::BadInput);
}

}  // namespace

// Parsing stops at the first bad argument. A trailing --interval with no value falls to the else
// branch. Examples: "--interval 5" fails the range check, and "--interval x" fails toInt; both
// print the usage line.
int RunMonitor(CliContext& ctx) {
    const QStringList& a = ctx.options.arguments;
    bool once = false;
    bool json = false;
    int interval = static_cast<int>(kMonitorPollInterval.count());
    bool ok = true;
    for (qsizetype i = 0; i < a.size() && ok; ++i) {
        if (a[i] == QLatin1String("--once")) {
            once = true;
        } else if (a[i] == QLatin1String("--json")) {
            json = true;
        } else if (a[i] == QLatin1String("--interval") && i + 1 < a.size()) {
            interval = a[++i].toInt(&ok);
            ok = ok && interval >= kMinInterval && interval <= kMaxInterval;
        } else {
            ok = false;
        }
    }
    if (!ok) {
        ctx.Say(QStringLiteral("usage: monitor [--once] [--json] [--interval MS] (MS %1-%2)")
                    .arg(kMinInterval)
                    .arg(kMaxInterval));
        return kExitBadInput;
    }
    if (RefusedOverTcp(ctx))
        return kExitBadInput;
    if (const int connected = ConnectLink(ctx); connected != kExitDone)
        return connected;

    MonitorRun run(ctx);
    const MonitorStart started = run.start(std::chrono::milliseconds(interval), true);
    if (started != MonitorStart::Running)
        return StartFailed(ctx, started);
    const std::string device = run.feed().device();
    QString battery;
    // The ten seconds count from after start() and ConnectLink, not from the command's start.
    const auto firstDeadline = std::chrono::steady_clock::now() + kFirstSnapshotTimeout;
    bool shown = false;
    while (true) {
        // Only the first snapshot has a deadline. Afterwards the wait is unbounded, so TimedOut
        // can only end the command before anything is shown.
        const auto deadline = shown ? std::chrono::steady_clock::time_point::max() : firstDeadline;
        const MonitorFeed::Item item = run.feed().wait(deadline);
        switch (item.what) {
            case MonitorFeed::Next::Snapshot:
                // The battery text is kept from the last snapshot that carried one. Snapshots
                // without it reuse that text.
                if (item.snapshot.battery)
                    battery = QString::fromStdString(*item.snapshot.battery);
                PrintSnapshot(item.snapshot, device, battery, json);
                if (once)
                    return kExitDone;
                shown = true;
                break;
            // Stale news is reported but the loop goes on. The matching Fresh news is ignored.
            // This command presses no keys, so Key items are ignored too.
            case MonitorFeed::Next::Stale:
                ctx.host.inform(MessageKind::Error,
                                LinkMessage(LinkText::ReadFailure, ctx.options.language));
                break;
            case MonitorFeed::Next::Fresh:
            case MonitorFeed::Next::Key:
                break;
            case MonitorFeed::Next::Stopped:
                ctx.host.inform(MessageKind::Warning,
                                LinkMessage(LinkText::StoppedByUser, ctx.options.language));
                return kExitStopped;
            case MonitorFeed::Next::TimedOut:
                ctx.host.inform(MessageKind::Error,
                                LinkMessage(LinkText::ReadFailure, ctx.options.language));
                return kExitDeviceFailed;
        }
    }
}

// One unknown key name clears the whole list, so nothing is pressed and the usage line is shown.
// No arguments give the usage line as well. The keys are pressed in order, each only after the
// report for the one before.
int RunKey(CliContext& ctx) {
    const QStringList& a = ctx.options.arguments;
    std::vector<std::uint8_t> codes;
    for (const QString& key : a) {
        const auto code = RemoteKeyCode(key.toStdString());
        if (!code) {
            codes.clear();
            break;
        }
        codes.push_back(*code);
    }
    if (codes.empty()) {
        ctx.Say(QStringLiteral("usage: key KEY... (0-9, *, #, A-D)"));
        return kExitBadInput;
    }
    if (RefusedOverTcp(ctx))
        return kExitBadInput;
    if (const int connected = ConnectLink(ctx); connected != kExitDone)
        return connected;

    MonitorRun run(ctx);
    const MonitorStart started = run.start(kMonitorPollInterval, false);
    if (started != MonitorStart::Running)
        return StartFailed(ctx, started);
    for (const std::uint8_t code : codes) {
        run.press(code);
        // The 120 s restart for each key, so the limit applies to each key, not to the whole list.
        const auto deadline = std::chrono::steady_clock::now() + kKeyTimeout;
        while (true) {
            // Snapshots and stale news that arrive while waiting are skipped. Only the key report,
            // a stop or the deadline ends the wait.
            const MonitorFeed::Item item = run.feed().wait(deadline);
            if (item.what == MonitorFeed::Next::Key) {
                if (!item.keySent)
                    return kExitDeviceFailed;  // both write exchanges have reported
                break;
            }
            if (item.what == MonitorFeed::Next::Stopped) {
                ctx.host.inform(MessageKind::Warning,
                                LinkMessage(LinkText::StoppedByUser, ctx.options.language));
                return kExitStopped;
            }
            if (item.what == MonitorFeed::Next::TimedOut) {
                ctx.host.inform(MessageKind::Error,
                                LinkMessage(LinkText::WriteFailure, ctx.options.language));
                return kExitDeviceFailed;
            }
        }
    }
    return kExitDone;
}

}  // namespace quorin::cli
