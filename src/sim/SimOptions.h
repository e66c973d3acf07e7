#pragma once
// Command line of quorin-panel-sim.

#include <QString>
#include <QStringList>

#include "sim/FaultInjector.h"
#include "sim/PanelEngine.h"

namespace quorin::sim {

struct SimOptions {
    QString ptyPath;      // --pty
    QString connectText;  // --connect as given, "HOST:PORT"
    QString host;
    quint16 port = 0;
    bool reconnect = false;
    QString memoryPath;
    QString transcriptPath;
    QString flashOutPath;  // --flash-out: the bootloader's flash, saved after every leave command
    int baud = 0;          // 0 = no wire timing
    int latencyMs = 0;
    int latencyStepAt = 0;  // from this frame on the delay before each answer is latencyStepMs
    int latencyStepMs = 0;
    PanelOptions panel;
    FaultOptions faults;
};

struct SimCommandLine {
    enum class Outcome { Run, Help, Error };
    Outcome outcome = Outcome::Error;
    SimOptions options;
    QString message;  // the help text, or what is wrong with the command line
};

// arguments[0] is the program name.
SimCommandLine ParseSimCommandLine(const QStringList& arguments);

}  // namespace quorin::sim
