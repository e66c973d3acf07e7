#pragma once
// The table of commands of the command-line tool.

#include <optional>
#include <span>
#include <string>

#include <QString>
#include <QStringList>

#include "cli/CliContext.h"

namespace quorin::cli {

inline constexpr int kAnyCount = -1;

// What a command takes after its name. Anything else is refused before the command runs, so a
// mistyped option ("--dryrun") can never be taken as no option at all.
struct ArgumentRules {
    const char* flags = "";    // options without a value, separated by blanks
    const char* valued = "";   // options followed by their value (or written --name=value)
    int minPositional = 0;     // arguments that are not options, sub-commands included
    int maxPositional = 0;     // kAnyCount: no upper bound
    bool linkOptions = false;  // the link options may follow the command as well
};

struct Command {
    const char* name;
    const char* usage;  // arguments after the name
    const char* summary;
    // Checks the values of its arguments, then connects (ConnectLink) if it talks to a panel,
    // and runs.
    int (*run)(CliContext& ctx);
    ArgumentRules arguments;
};

std::span<const Command> AllCommands();
// The command of that name; nullptr for none.
const Command* FindCommand(const QString& name);

// nullopt when args keep to the command's rules; otherwise what is wrong with them.
std::optional<QString> CheckArguments(const Command& command, const QStringList& args);
// The arguments that are neither options nor their values, in order (sub-commands included).
QStringList PositionalArguments(const Command& command, const QStringList& args);
// "usage: quorin NAME USAGE".
QString UsageLine(const Command& command);
// Whether args ask for the command's help (-h or --help among them).
bool AsksForHelp(const QStringList& args);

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
int RunPrint(CliContext& ctx);
int RunNew(CliContext& ctx);
int RunJournal(CliContext& ctx);
int RunBook(CliContext& ctx);
int RunMonitor(CliContext& ctx);
int RunKey(CliContext& ctx);
int RunClock(CliContext& ctx);
int RunZoneResistance(CliContext& ctx);
int RunDetector(CliContext& ctx);
int RunModule(CliContext& ctx);
int RunJobCommand(CliContext& ctx);
int RunUserCommand(CliContext& ctx);
// One line of standard input, not echoed when typed at a terminal (prompt shown there).
bool ReadSecretLine(std::string& line, const char* prompt);
int RunServerCommand(CliContext& ctx);

// Ends an operation that reached its end: Done, or the failure as the link saw it.
int FinishOperation(CliContext& ctx, OperationStatus status);

}  // namespace quorin::cli
