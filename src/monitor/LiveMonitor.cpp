/*
 * Runs the panel status monitor on a single-shot Qt timer. start() logs in once; then each tick
 * either polls the status block or sends the first queued remote key, and reschedules itself with
 * the interval that step left in nextInterval_. The key queue is guarded by keysMutex_, and
 * running_ is atomic so that only one stop() fires the stopped event. A poll decodes the answer
 * into a snapshot or counts it as bad, raising the stale event once no block has decoded for
 * kMonitorStaleAfter. ticking_ keeps tick() from re-entering during one step.
 */
#include "monitor/LiveMonitor.h"

#include <algorithm>
#include <thread>

#include <QLocale>

#include "common/HexText.h"
#include "link/FrameCodec.h"
#include "link/Login.h"
#include "monitor/DeviceLabel.h"
#include "monitor/MonitorTexts.h"
#include "monitor/RemoteKeys.h"

namespace quorin {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Clamped at zero so an elapsed deadline reads as no wait instead of a negative one.
milliseconds Remaining(Clock::time_point deadline) {
    return std::max(milliseconds(0),
                    std::chrono::duration_cast<milliseconds>(deadline - Clock::now()));
}

// Only a single ASCII character is accepted; a longer or non-ASCII decimal point from the locale
// falls back to '.'.
char SystemDecimalSeparator() {
    const QString point = QLocale::system().decimalPoint();
    if (point.size() == 1 && point.at(0).unicode() < 0x80)
        return static_cast<char>(point.at(0).unicode());
    return '.';
}

QString Text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace

LiveMonitor::LiveMonitor(LinkSession& link, MonitorEvents events)
    : link_(link), events_(std::move(events)), decimalSeparator_(SystemDecimalSeparator()) {
    // Single-shot, so each tick is started explicitly by schedule() and the interval can change
    // from tick to tick.
    timer_.setSingleShot(true);
    // The timer is the connection's context object, so the connection ends with the timer member.
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { tick(); });
}

LiveMonitor::~LiveMonitor() {
    timer_.stop();
}

MonitorStart LiveMonitor::start() {
    CommandExchange& exchange = link_.exchange();
    OperationHost& host = link_.host();
    host.inform(MessageKind::Information,
                Text(MonitorMessage(MonitorText::DelaysWarning, link_.language())));
    if (exchange.transport() != nullptr && exchange.transport()->kind() == LinkKind::Tcp) {
        host.inform(MessageKind::Warning,
                    Text(MonitorMessage(MonitorText::SerialOnly, link_.language())));
        // stop() fires the stopped event here only if a monitor was already running.
        stop();
        return MonitorStart::SerialOnly;
    }
    if (!exchange.LinkReady())
        return MonitorStart::PortNotOpen;

    {
        // Keys left from an earlier run are dropped so they are never sent in this one.
        const std::lock_guard lock(keysMutex_);
        keys_.clear();
    }
    host.clearStopRequest();
    // Monitoring begins afresh, like any operation: an old link failure does not hold.
    exchange.ClearLinkFailure();
    // The monitor shows what the panel says about itself; it runs whatever the answer.
    const auto answer =
        exchange.ExchangeOrdinary(LoginPayload(LoginMode::Panel, link_.installerPassword()));
    exchange.SetProgress(0);
    // Answer characters 6-7 must be "39" before characters 8-9 are taken as the device code; any
    // other or missing answer still lets the monitor start.
    if (answer && Mid(*answer, 6, 2) == "39") {
        link_.setDeviceCode(std::string(Mid(*answer, 8, 2)));
        if (events_.device)
            events_.device(MonitorDeviceLabel(*answer));
    }
    running_.store(true);
    stale_ = false;
    // The stale clock counts from this start, not from an earlier run.
    lastBlock_ = Clock::now();
    // running_ is set first because schedule() starts the timer only while running.
    schedule(pollInterval_);
    return MonitorStart::Running;
}

void LiveMonitor::pressKey(std::uint8_t code) {
    const std::lock_guard lock(keysMutex_);
    // Beyond kMaxWaitingKeys the new key is dropped; the keys already queued keep their order.
    if (keys_.size() < kMaxWaitingKeys)
        keys_.push_back(code);
}

std::uint8_t LiveMonitor::pendingKey() const {
    const std::lock_guard lock(keysMutex_);
    return keys_.empty() ? kNoKey : keys_.front();
}

std::vector<std::uint8_t> LiveMonitor::pendingKeys() const {
    const std::lock_guard lock(keysMutex_);
    return {keys_.begin(), keys_.end()};
}

void LiveMonitor::stop() {
    timer_.stop();
    // exchange() makes stopping idempotent: only the call that sees true fires stopped.
    if (running_.exchange(false) && events_.stopped)
        events_.stopped();
}

void LiveMonitor::schedule(milliseconds interval) {
    nextInterval_ = interval;
    // nextInterval_ is recorded even when not running, so nextInterval() still reports the choice.
    if (running_.load())
        timer_.start(interval);
}

bool LiveMonitor::serialReady() {
    Transport* transport = link_.exchange().transport();
    // Only a serial transport counts; TCP or no transport makes tick() wait a poll interval.
    if (transport == nullptr || transport->kind() != LinkKind::Serial)
        return false;
    if (transport->isReady())
        return true;
    // The port went away under the monitor (a cable pulled and put back): open it again with
    // the settings it had.
    SerialTransport& serial = link_.serial();
    // Reopening is tried only when the active transport is the session's own serial port and a
    // port name is known.
    if (transport != &serial || serial.portName().isEmpty())
        return false;
    return link_.OpenPort(serial.portName(), nullptr);
}

void LiveMonitor::tick() {
    if (!running_.load() || ticking_)
        return;
    // The flag is set before any early return and cleared by the Done guard on every exit, so a
    // timeout that fires during a blocking step returns at once.
    ticking_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{ticking_};

    if (link_.host().stopRequested()) {
        stop();
        return;
    }
    if (!serialReady()) {
        schedule(pollInterval_);
        return;
    }
    // The default for this tick; poll() or sendKey() may change it before the schedule below.
    nextInterval_ = pollInterval_;
    link_.state().LinkBusy = true;
    link_.exchange().SetProgress(0);
    // The key is only peeked here; sendKey() removes it once the panel takes it.
    const std::uint8_t key = pendingKey();
    if (key == kNoKey) {
        poll();
    } else {
        sendKey(key);
    }
    schedule(nextInterval_);
}

void LiveMonitor::poll() {
    OperationHost& host = link_.host();
    // No null check is needed because tick() gets here only after serialReady() found a serial
    // transport.
    Transport& transport = *link_.exchange().transport();
    host.lamps({true, false, 0});
    // Leftover bytes are discarded first, so the read sees only this request's answer.
    transport.discardInput();
    std::string received;
    // A failed write leaves received empty, which decodes to nothing and counts as a bad answer.
    if (transport.write(kStatusRequest))
        received = readStatusAnswer(transport);
    host.lamps({});
    link_.state().LinkBusy = false;

    const auto block = StatusBlockFromAnswer(received);
    const auto snapshot =
        block ? DecodeStatusBlock(*block, zoneRecords_, decimalSeparator_) : std::nullopt;
    if (!snapshot) {
        noteBadAnswer();
        return;
    }
    lastBlock_ = Clock::now();
    if (stale_) {
        stale_ = false;
        if (events_.stale)
            events_.stale(false);
    }
    host.lamps({false, true, 0});
    if (events_.snapshot)
        events_.snapshot(*snapshot);
    host.lamps({});
}

void LiveMonitor::noteBadAnswer() {
    // Nothing, a partial block or noise: poll again at once.
    nextInterval_ = kMonitorAgainInterval;
    // The stale event fires only on the transition; later bad answers while stale do not repeat
    // it.
    if (!stale_ && Clock::now() - lastBlock_ >= kMonitorStaleAfter) {
        stale_ = true;
        if (events_.stale)
            events_.stale(true);
    }
}

std::string LiveMonitor::readStatusAnswer(Transport& transport) {
    std::string received;
    const ExchangeTiming& timing = link_.exchange().timing();
    // Classic profile: after three settle delays it reads until kStatusReadLength characters
    // arrive, within an overall deadline of one character timeout per character plus one (181
    // timeouts for 180 characters). Once the first character has come, each wait is capped at one
    // character timeout, so a pause ends the read.
    if (timing.profile == TimingProfile::Classic) {
        for (int i = 0; i < 3; ++i)
            std::this_thread::sleep_for(kClassicSettleDelay);
        const auto deadline = Clock::now() + kClassicCharTimeout * (kStatusReadLength + 1);
        while (received.size() < static_cast<std::size_t>(kStatusReadLength)) {
            auto wait = Remaining(deadline);
            if (wait.count() == 0)
                break;
            if (!received.empty())
                wait = std::min(wait, milliseconds(kClassicCharTimeout));
            if (!transport.readSome(received, wait))
                break;
        }
        // readSome may append more than asked for, so the answer is cut to exactly
        // kStatusReadLength.
        if (received.size() > static_cast<std::size_t>(kStatusReadLength))
            received.resize(static_cast<std::size_t>(kStatusReadLength));
        return received;
    }
    // The block is raw bytes, so nothing in it marks its end: the length does, or the silence
    // after the last character.
    const auto deadline = Clock::now() + timing.serialAnswerTimeout;
    while (received.size() < kStatusAnswerSize) {
        auto wait = Remaining(deadline);
        if (wait.count() == 0)
            break;
        if (!received.empty())
            wait = std::min(wait, milliseconds(kStatusSilence));
        if (!transport.readSome(received, wait))
            break;
    }
    return received;
}

void LiveMonitor::sendKey(std::uint8_t key) {
    CommandExchange& exchange = link_.exchange();
    nextInterval_ = kMonitorKeyInterval;
    const std::string payload = RemoteKeyPayload(key);
    // One retry: the same payload is sent a second time before the key counts as failed.
    bool sent = exchange.ExchangeStrict(payload).has_value();
    if (!sent)
        sent = exchange.ExchangeStrict(payload).has_value();
    // The whole queue is cleared, not just this key, and the next tick is due at once.
    if (!sent) {
        {
            const std::lock_guard lock(keysMutex_);
            keys_.clear();
        }
        nextInterval_ = kMonitorAgainInterval;
        if (events_.keyFailed)
            events_.keyFailed(key);
        return;
    }
    if (events_.tone)
        events_.tone(kKeyToneHz, kKeyToneDuration);
    // Keys pressed while this one was on its way wait behind it for the next ticks.
    {
        const std::lock_guard lock(keysMutex_);
        if (!keys_.empty())
            keys_.pop_front();
    }
    // After a taken key the next tick follows at once, overriding the kMonitorKeyInterval set at
    // the top.
    nextInterval_ = kMonitorAgainInterval;
    link_.state().LinkBusy = false;
    if (events_.keySent)
        events_.keySent(key);
}

}  // namespace quorin
