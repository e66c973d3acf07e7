// sms, addresses: commands that need no panel.

#include "cli/Commands.h"
#include "cli/ExitCode.h"
#include "link/HostAddresses.h"

namespace quorin::cli {

// Needs --password, --apn and --address. --port defaults to 7755 and must read as a whole number
// from 1 to 65535, so "0", "70000" or "abc" are refused. Any refusal prints the usage line and
// returns kExitBadInput.
int RunSms(CliContext& ctx) {
    const QStringList& a = ctx.options.arguments;
    const auto password = OptionValue(a, QStringLiteral("--password"));
    const auto apn = OptionValue(a, QStringLiteral("--apn"));
    const auto address = OptionValue(a, QStringLiteral("--address"));
    const QString port = OptionValue(a, QStringLiteral("--port")).value_or(QStringLiteral("7755"));
    bool ok = false;
    const int portNumber = port.toInt(&ok);
    if (!password || !apn || !address || !ok || portNumber < 1 || portNumber > 65535) {
        ctx.Say(QStringLiteral("usage: sms --password PASS --apn APN --address HOST --port N"));
        return kExitBadInput;
    }
    // "&" ends every field, so a field holding one would shift the others on the panel.
    for (const QString* field : {&*password, &*apn, &*address}) {
        if (field->contains(QLatin1Char('&'))) {
            ctx.Say(QStringLiteral("a field of the SMS cannot contain '&': ") + *field);
            return kExitBadInput;
        }
    }
    // The port goes into the message as the text given, not as the parsed number, so "--port
    // 07755" passes the range check and is printed as "07755".
    CliContext::Print(RemoteProgrammingSms(*password, *apn, *address, port));
    return kExitDone;
}

// Prints each local address from LocalAddresses on its own line. It returns kExitDone even when
// the list is empty.
int RunAddresses(CliContext&) {
    for (const QString& address : LocalAddresses())
        CliContext::Print(address);
    return kExitDone;
}

}  // namespace quorin::cli
