/*
 * Runs several simulated panels in one process, one QThread each. start() launches the threads.
 * Each thread builds its panel's memory (loaded from the memory folder, or fresh with
 * GiveIdentity), a PanelSession and a SimRunner, then runs a private QEventLoop until the runner
 * finishes. The threads share loops_ and stopping_ under mutex_, so stop() can quit every
 * registered loop. Each finished panel posts a decrement of running_ to the application thread,
 * which quits at zero.
 */
#include "FleetRunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QThread>
#include <cstdio>

#include "sim/PanelMemory.h"
#include "sim/PanelSession.h"
#include "sim/SimRunner.h"

namespace quorin::sim {

namespace {

constexpr int kMaxFleet = 5000;
constexpr std::size_t kImeiAt = 0x2070;
constexpr std::size_t kMacAt = 0x01F0;
constexpr std::size_t kObjectNumberAt = 0x0101;
constexpr long long kFirstImei = 356938030000000LL;

// When name is present, reads the next argument as an integer in least..most and removes both
// entries, so "--fleet 20" gives 20. An absent option gives nullopt and leaves error untouched. A
// missing or out-of-range value sets error and leaves the arguments in place.
std::optional<int> TakeNumber(QStringList& arguments, const QString& name, int least, int most,
                              QString* error) {
    const int at = arguments.indexOf(name);
    if (at < 0)
        return std::nullopt;
    bool ok = false;
    const int value = arguments.value(at + 1).toInt(&ok);
    if (!ok || value < least || value > most) {
        *error = QStringLiteral("%1: a number %2-%3 expected").arg(name).arg(least).arg(most);
        return std::nullopt;
    }
    arguments.remove(at, 2);
    return value;
}

}  // namespace

// Every option is tried even after one fails, so a later failing number overwrites the earlier
// error text. --memory-dir is taken out before any error is reported.
std::optional<QString> TakeFleetOptions(QStringList& arguments, FleetOptions& fleet) {
    QString error;
    if (const auto n = TakeNumber(arguments, QStringLiteral("--fleet"), 1, kMaxFleet, &error))
        fleet.panels = *n;
    if (const auto k = TakeNumber(arguments, QStringLiteral("--first-panel"), 0, 1000000, &error))
        fleet.firstPanel = *k;
    if (const auto ms = TakeNumber(arguments, QStringLiteral("--redial-ms"), 0, 3600000, &error))
        fleet.redialMs = *ms;
    const int dir = arguments.indexOf(QStringLiteral("--memory-dir"));
    if (dir >= 0) {
        if (dir + 1 >= arguments.size())
            return QStringLiteral("--memory-dir needs a folder");
        fleet.memoryDir = arguments[dir + 1];
        arguments.remove(dir, 2);
    }
    if (!error.isEmpty())
        return error;
    return std::nullopt;
}

QString FleetHelp() {
    return QStringLiteral(
        "\nFleet:\n"
        "  --fleet N --connect HOST:PORT runs N panels in one process, each with its own memory,\n"
        "  identity, journal, connection and thread: panel i (from 0) has IMEI\n"
        "  356938030000000 + i, MAC A1B2C3 and i in 6 hex digits, object number 1000 + i (hex).\n"
        "  --first-panel K numbers the panels from K instead (several fleets side by side).\n"
        "  Latency, faults, --journal and --reconnect apply to every panel; --redial-ms MS is the\n"
        "  pause before a panel calls again (default 1000); --memory-dir DIR keeps panel i's\n"
        "  memory in DIR/panel-<i>.bin. The program ends when every panel has.\n");
}

// For index 5 this writes the IMEI text "356938030000005" with a terminating zero byte, the MAC
// "A1B2C3000005" (twelve characters, without the snprintf terminator) and object 0x1005 as the
// bytes 00 10 05. The mask keeps the MAC suffix at six hex digits.
void GiveIdentity(PanelMemory& memory, int index) {
    memory.write(kImeiAt, std::to_string(kFirstImei + index) + '\0');
    char mac[13];
    std::snprintf(mac, sizeof mac, "A1B2C3%06X", static_cast<unsigned>(index) & 0xFFFFFFu);
    memory.write(kMacAt, std::string(mac, 12));
    const unsigned object = 0x1000u + static_cast<unsigned>(index);
    const char number[3] = {0, static_cast<char>((object >> 8) & 0xFF),
                            static_cast<char>(object & 0xFF)};
    memory.write(kObjectNumberAt, std::string(number, 3));
}

FleetRunner::FleetRunner(SimOptions options, FleetOptions fleet)
    : options_(std::move(options)), fleet_(std::move(fleet)) {}

// The threads are joined only after stop() has asked every registered loop to quit.
FleetRunner::~FleetRunner() {
    stop();
    for (auto& thread : threads_)
        thread->wait();
}

bool FleetRunner::start(std::string& error) {
    if (options_.connectText.isEmpty()) {
        error = "--fleet needs --connect HOST:PORT";
        return false;
    }
    if (!fleet_.memoryDir.isEmpty() && !QDir().mkpath(fleet_.memoryDir)) {
        error = "cannot create " + fleet_.memoryDir.toStdString();
        return false;
    }
    // Set before any thread starts, so each panel's queued decrement counts down from the full
    // total.
    running_ = fleet_.panels;
    for (int i = 0; i < fleet_.panels; ++i) {
        threads_.emplace_back(QThread::create([this, i] { runPanel(i); }));
        threads_.back()->start();
    }
    return true;
}

void FleetRunner::stop() {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    // Queued, so quit runs in the thread that owns the loop.
    for (QEventLoop* loop : loops_)
        QMetaObject::invokeMethod(loop, "quit", Qt::QueuedConnection);
}

void FleetRunner::runPanel(int index) {
    index += fleet_.firstPanel;
    SimOptions options = options_;
    PanelMemory memory = PanelMemory::DefaultImage();
    if (!fleet_.memoryDir.isEmpty()) {
        const QString path =
            QDir(fleet_.memoryDir).filePath(QStringLiteral("panel-%1.bin").arg(index));
        options.memoryPath = path;
        std::string error;
        // An existing file keeps whatever identity it holds. Only a new file gets GiveIdentity,
        // and it is saved once so the next run finds it.
        if (QFileInfo::exists(path)) {
            auto loaded = PanelMemory::Load(path.toStdString(), error);
            if (loaded)
                memory = std::move(*loaded);
        } else {
            GiveIdentity(memory, index);
            memory.save(path.toStdString(), error);
        }
    } else {
        GiveIdentity(memory, index);
    }
    PanelSession session(options.panel, options.faults, std::move(memory));
    // The journal was written when the session was made; the identity goes over the demo
    // image's, which the journal does not touch.
    QEventLoop loop;
    SimRunner runner(options, session);
    runner.setReconnectDelay(std::chrono::milliseconds(fleet_.redialMs));
    runner.setFinished([&loop](int) { loop.quit(); });
    {
        const std::lock_guard lock(mutex_);
        // Checked under the same lock that stop() takes: either stop() sees this loop in loops_,
        // or this panel sees stopping_ and never enters exec.
        if (stopping_) {
            panelFinished();
            return;
        }
        loops_.push_back(&loop);
    }
    std::string error;
    if (runner.start(error))
        loop.exec();
    else
        std::fprintf(stderr, "quorin-panel-sim: panel %d: %s\n", index, error.c_str());
    {
        const std::lock_guard lock(mutex_);
        // Removed before the loop goes out of scope, so stop() cannot post to a destroyed loop.
        std::erase(loops_, &loop);
    }
    panelFinished();
}

void FleetRunner::panelFinished() {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [this] {
            // Runs on the application thread, so running_ needs no lock.
            if (--running_ == 0)
                QCoreApplication::quit();
        },
        Qt::QueuedConnection);
}

}  // namespace quorin::sim
