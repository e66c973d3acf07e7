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
int RunClearMemory(CliContext& ctx);

// Ends an operation that reached its end: Done, or the failure as the link saw it.
int FinishOperation(CliContext& ctx, OperationStatus status);

}  // namespace quorin::cli
