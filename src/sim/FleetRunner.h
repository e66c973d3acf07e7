#pragma once
// A fleet of virtual panels in one process (--fleet N with --connect HOST:PORT): N panels, each
// with its own memory, IMEI, MAC address and object number, its own journal, its own connection
// and its own thread, so one panel's latency (the runner sleeps before an answer, as a slow
// radio link would) never holds another's. Latency, faults and redial (--reconnect, after
// --redial-ms) are the command line's, for every panel alike. One process per panel stays
// possible: without --fleet the program is one panel as before.
//
// Panel i (from 0) is IMEI 356938030000000 + i, MAC A1B2C3 followed by i in 6 hex digits, and
// object number 1000 + i in hex. With --memory-dir DIR each panel's memory lives in
// DIR/panel-<i>.bin (made on first use), saved after every write.

#include <memory>
#include <mutex>
#include <vector>

#include <QString>
#include <QStringList>

#include "sim/SimOptions.h"

class QEventLoop;
class QThread;

namespace quorin::sim {

class PanelMemory;

struct FleetOptions {
    int panels = 0;      // 0: no fleet, one panel as before
    int firstPanel = 0;  // the identity of the first panel (several fleet processes side by side)
    int redialMs = 1000;
    QString memoryDir;
};

// Takes --fleet N, --first-panel K, --redial-ms MS and --memory-dir DIR out of arguments (the rest
// is the one panel's command line). An error text when their values are not usable.
std::optional<QString> TakeFleetOptions(QStringList& arguments, FleetOptions& fleet);
QString FleetHelp();

// Panel i's identity written into its memory.
void GiveIdentity(PanelMemory& memory, int index);

class FleetRunner {
public:
    FleetRunner(SimOptions options, FleetOptions fleet);
    ~FleetRunner();
    FleetRunner(const FleetRunner&) = delete;
    FleetRunner& operator=(const FleetRunner&) = delete;

    // Starts every panel; the program's event loop ends once every panel has finished.
    bool start(std::string& error);
    // Ends every panel's loop (a signal).
    void stop();

private:
    void runPanel(int index);
    void panelFinished();

    SimOptions options_;
    FleetOptions fleet_;
    std::vector<std::unique_ptr<QThread>> threads_;
    std::mutex mutex_;
    std::vector<QEventLoop*> loops_;
    bool stopping_ = false;
    int running_ = 0;
};

}  // namespace quorin::sim
