// Configuration commands: clear-memory (read, write, new, show and diff join it).

#include <QRegularExpression>

#include "cli/Commands.h"
#include "cli/ExitCode.h"
#include "config/ClearMemory.h"

namespace quorin::cli {

int RunClearMemory(CliContext& ctx) {
    const auto given = OptionValue(ctx.options.arguments, QStringLiteral("--installer-password"));
    if (given && (given->isEmpty() || given->size() > 8 ||
                  given->contains(QRegularExpression(QStringLiteral("[^0-9]"))))) {
        ctx.Say(QStringLiteral("--installer-password: up to 8 digits"));
        return kExitBadInput;
    }
    if (const int connected = ConnectLink(ctx); connected != kExitDone)
        return connected;
    const OperationStatus status = ctx.link->call([&](LinkSession& s) {
        std::string password = given ? given->toStdString() : std::string();
        if (!given) {
            // Without an editor to take it from, the panel's own password is kept.
            if (s.exchange().BeginOperation(1) != OperationStatus::Done) {
                return OperationStatus::PortNotOpen;
            }
            const auto current = config::ReadInstallerPassword(s);
            if (s.state().LinkFailed)
                return s.exchange().FailureStatus();
            s.exchange().EndOperation();
            if (!current) {
                s.host().inform(MessageKind::Error,
                                QStringLiteral("The panel holds no installer password to keep: "
                                               "give one with --installer-password"));
                return OperationStatus::BadInput;
            }
            password = *current;
        }
        return config::ClearAllMemory(s, password);
    });
    return FinishOperation(ctx, status);
}

}  // namespace quorin::cli
