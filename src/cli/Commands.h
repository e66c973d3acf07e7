#pragma once
// The table of commands of the command-line tool.

#include <span>

#include <QString>

#include "cli/CliContext.h"

namespace quorin::cli {

struct Command {
    const char* name;
    const char* usage;  // arguments after the name
    const char* summary;
    // Checks its arguments, then connects (ConnectLink) if it talks to a panel, and runs.
    int (*run)(CliContext& ctx);
};

std::span<const Command> AllCommands();

// Commands, one family a file.
int RunLogin(CliContext& ctx);
int RunMem(CliContext& ctx);
int RunSms(CliContext& ctx);
int RunAddresses(CliContext& ctx);
int RunFlash(CliContext& ctx);
int RunBootloaderVersion(CliContext& ctx);
int RunHexInfo(CliContext& ctx);
int RunClearMemory(CliContext& ctx);
int RunRead(CliContext& ctx);
int RunWrite(CliContext& ctx);
int RunShow(CliContext& ctx);
int RunDiff(CliContext& ctx);
int RunNew(CliContext& ctx);
int RunJournal(CliContext& ctx);
int RunMonitor(CliContext& ctx);
int RunKey(CliContext& ctx);
int RunClock(CliContext& ctx);
int RunZoneResistance(CliContext& ctx);
int RunDetector(CliContext& ctx);
int RunModule(CliContext& ctx);

// Ends an operation that reached its end: Done, or the failure as the link saw it.
int FinishOperation(CliContext& ctx, OperationStatus status);

}  // namespace quorin::cli
