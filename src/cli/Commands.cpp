#include "Commands.h"

#include "cli/ExitCode.h"
#include "link/LinkMessages.h"

namespace quorin::cli {

namespace {

const Command kCommands[] = {
    {"login", "", "log in and print the device code and the identity", RunLogin},
    {"mem", "read ADDR COUNT | write ADDR HEXDATA",
     "raw memory read (ADDR 4 hex digits, COUNT 2 hex digits) or write", RunMem},
    {"sms", "--password PASS --apn APN --address HOST --port N",
     "print the SMS that sends a panel to the remote programming server", RunSms},
    {"addresses", "", "print this computer's addresses", RunAddresses},
    {"clear-memory", "[--installer-password DIGITS]",
     "zero the panel's memory, keeping its installer password (or the one given)", RunClearMemory},
};

}  // namespace

std::span<const Command> AllCommands() {
    return kCommands;
}

int FinishOperation(CliContext& ctx, OperationStatus status) {
    ctx.host.finishProgress();
    if (status == OperationStatus::PortNotOpen) {
        ctx.host.inform(MessageKind::Error, LinkMessage(LinkText::OpenPort, ctx.options.language));
    } else if (status == OperationStatus::Stopped) {
        ctx.host.inform(MessageKind::Warning,
                        LinkMessage(LinkText::StoppedByUser, ctx.options.language));
    }
    if (ctx.host.declined() && status != OperationStatus::Done)
        return kExitDeclined;
    return ExitCodeFor(status);
}

}  // namespace quorin::cli
