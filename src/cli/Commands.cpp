/*
 * Holds the fixed table of commands and the lookups over it, plus the mapping from an operation's
 * ending to an exit code. Each row gives a name, its usage text, a one-line description, the
 * function that runs it and its ArgumentRules. The rules list the flags and valued options the
 * command takes, the bounds on its positional arguments (kAnyCount for no upper bound) and whether
 * the link options may follow. UsageLine and CheckArguments read these rules, so a new option must
 * be added to its row or it is refused. FinishOperation is called once an operation on the link
 * has ended, to close its progress display, report how it stopped and pick the exit code.
 */
#include "Commands.h"

#include "cli/ExitCode.h"
#include "link/LinkMessages.h"

namespace quorin::cli {

namespace {

// Every command with its usage and the arguments it takes; main() refuses anything else.
const Command kCommands[] = {
    {"login", "", "log in and print the device code and the identity", RunLogin, {}},
    {"mem",
     "read ADDR COUNT | write ADDR HEXDATA",
     "raw memory read (ADDR 4 hex digits, COUNT 2 hex digits) or write",
     RunMem,
     {.minPositional = 3, .maxPositional = 3}},
    {"sms",
     "--password PASS --apn APN --address HOST --port N",
     "print the SMS that sends a panel to the remote programming server",
     RunSms,
     {.valued = "--password --apn --address --port"}},
    {"addresses", "", "print this computer's addresses", RunAddresses, {}},
    {"flash",
     "[--hex FILE] [--prefix a|w] [--baud N]",
     "update firmware through the bootloader: a = the panel (built-in image by default), w = a "
     "stand-alone device bootloader",
     RunFlash,
     {.valued = "--hex --prefix --baud", .linkOptions = true}},
    {"bootloader-version",
     "",
     "print the panel's bootloader version",
     RunBootloaderVersion,
     {.linkOptions = true}},
    {"hex-info",
     "FILE.hex",
     "validate a HEX file and print its records, span and image checksum",
     RunHexInfo,
     {.minPositional = 1, .maxPositional = 1}},
    {"read",
     "-o FILE.zor [--sections LIST] [--base FILE.zor]",
     "read the panel's configuration and save it with the panel's own bytes, the base of a "
     "later write --changes-from (LIST: all or grzn,outs,users,commun,gprs,radio,ano)",
     RunRead,
     {.valued = "-o --sections --base"}},
    {"write",
     "FILE.zor [--sections LIST] [--changes-from BASE.zor] [--save-base] [--verify] "
     "[--keep-panel-secrets] [--dry-run [--at \"YYYY-MM-DD hh:mm:ss\"]]",
     "validate and write a configuration file to the panel, or print its frames. "
     "--changes-from: only the blocks whose bytes differ from the panel's bytes that BASE "
     "recorded (a file from \"read -o\" or from a write with --save-base); refused, nothing "
     "sent, when BASE has no such record or the panel was written since or is another one; "
     "groups BASE did not read are sent whole. --save-base: after success FILE records the "
     "panel's state and is the base of the next write (write F2 --changes-from F1 --save-base, "
     "then write F3 --changes-from F2 --save-base). --verify: every byte written is read back "
     "and compared before the closing command. --keep-panel-secrets: every secret FILE holds "
     "blank (a snapshot exported from the site book) takes the panel's own value, read first",
     RunWrite,
     {.flags = "--dry-run --verify --save-base --keep-panel-secrets",
      .valued = "--sections --at --changes-from",
      .minPositional = 1,
      .maxPositional = 1}},
    {"show",
     "FILE.zor [--lang uk|en] [--names] [--json]",
     "print every setting and record of a file by page, group box and label as the editor shows "
     "them (--names: by component name; --json: both)",
     RunShow,
     {.flags = "--json --names", .valued = "--lang", .minPositional = 1, .maxPositional = 1}},
    {"diff",
     "A.zor B.zor [--lang uk|en] [--names] [--json]",
     "print the differences, matched by entity and setting, labelled as the editor shows them "
     "(--names: by component name; --json: both)",
     RunDiff,
     {.flags = "--json --names", .valued = "--lang", .minPositional = 2, .maxPositional = 2}},
    {"print",
     "FILE.zor -o SHEET.pdf [--lang uk|en] [--non-default] [--include-codes]",
     "write the configuration sheet of a file as a PDF on A4 (--non-default: only what differs "
     "from the standard configuration; --include-codes: users' codes and passwords too)",
     RunPrint,
     {.flags = "--non-default --include-codes",
      .valued = "-o --lang",
      .minPositional = 1,
      .maxPositional = 1}},
    {"clear-memory",
     "[--installer-password DIGITS]",
     "zero the panel's memory, keeping its installer password (or the one given)",
     RunClearMemory,
     {.valued = "--installer-password"}},
    {"new",
     "-o FILE.zor",
     "save the standard configuration (1_Start.zor) as a new file",
     RunNew,
     {.valued = "-o --output"}},
    {"journal",
     "[-o FILE.zlg] [--csv FILE [--csv-separator comma|semicolon]] [--json FILE] [--pdf FILE] "
     "[--categories 1,2,3,4,5,6] [--new-only] | convert FILE.zlg (--csv FILE [--csv-separator "
     "comma|semicolon] | --json FILE | --pdf FILE)",
     "read the event journal newest first, or only the events newer than those the site book "
     "holds (or convert a journal file); --pdf: the journal report on A4",
     RunJournal,
     {.flags = "--new-only",
      .valued = "-o --csv --csv-separator --json --pdf --categories",
      .maxPositional = 2}},
    {"book",
     "panels [SEARCH] | history PANEL | show SNAPSHOT | diff A B | journal PANEL [--since DATE] "
     "| activity [PANEL] | import FILE... [--panel PANEL] | export SNAPSHOT -o FILE.zor | export "
     "PANEL --journal -o FILE.zlg | migrate | check | outbox | grants ROLE [--office | --server] "
     "[--json]",
     "the site book: panels, their configuration history, snapshots, journal archive, activity; "
     "import .zor and .zlg files, export snapshots and journals; create or upgrade the schema "
     "(its owner), check it, show the records waiting to be written, print the GRANT statements "
     "that let a role record and query and nothing more (--office: also queue and cancel jobs; "
     "--server: also run quorin-server)",
     RunBook,
     {.flags = "--json --journal --office --server",
      .valued = "--since -o --panel",
      .minPositional = 1,
      .maxPositional = kAnyCount}},
    {"job",
     "add PANEL read|journal|clock|write FILE.zor|flash FILE.hex [--not-before \"YYYY-MM-DD "
     "hh:mm\"] [--window HH:MM-HH:MM] [--attempts N] | list [--panel PANEL] [--state STATE] | "
     "show ID | cancel ID [--json]",
     "the fleet's jobs in the site book, done by quorin-server when the panel next calls in; a "
     "queued job can be cancelled (STATE: queued, running, done, failed, cancelled)",
     RunJobCommand,
     {.flags = "--json",
      .valued = "--panel --state --not-before --window --attempts",
      .minPositional = 1,
      .maxPositional = 4}},
    {"user",
     "add NAME --role administrator|installer|viewer [--language uk|en] | list [--json] | "
     "passwd NAME | disable NAME",
     "the office console's users in the site book; the password is read from standard input "
     "(at least 10 characters); a new password or disabling ends the user's sessions",
     RunUserCommand,
     {.flags = "--json", .valued = "--role --language", .minPositional = 1, .maxPositional = 2}},
    {"server",
     "status [--json] | password PANEL | interval PANEL SECONDS",
     "the fleet servers: their processes and sessions, the queue's depth and the panels overdue "
     "for a call-in; password: the panel's installer password, read from standard input and kept "
     "sealed to the server's key; interval: how often the panel should call in (0: no check)",
     RunServerCommand,
     {.flags = "--json", .minPositional = 1, .maxPositional = 3}},
    {"monitor",
     "[--once] [--json] [--interval MS]",
     "poll the live state and print it (one snapshot with --once); serial port only",
     RunMonitor,
     {.flags = "--once --json", .valued = "--interval"}},
    {"key",
     "KEY...",
     "press remote keypad keys: 0-9, *, #, A-D",
     RunKey,
     {.minPositional = 1, .maxPositional = kAnyCount}},
    {"clock",
     "[--at \"YYYY-MM-DD hh:mm:ss\"]",
     "set the panel's clock (now, or the given time)",
     RunClock,
     {.valued = "--at"}},
    {"zone-resistance",
     "--zone all|N --value actual|1k|2k|2.2k|3k|3.2k|5.1k|5.6k",
     "store a zone loop's reference resistance",
     RunZoneResistance,
     {.valued = "--zone --value"}},
    {"detector",
     "delete-all | delete ID | add | params --id ID --type motion|door|glass|combi "
     "--sensitivity N --mode24 N",
     "radio detector commands of the uartBridge receiver",
     RunDetector,
     {.valued = "--id --type --sensitivity --mode24", .minPositional = 1, .maxPositional = 2}},
    {"module",
     "read --expander N | write --expander N --options HH",
     "expander board (XRF-6) direct programming",
     RunModule,
     {.valued = "--expander --options", .minPositional = 1, .maxPositional = 1}},
};

}  // namespace

std::span<const Command> AllCommands() {
    // The span covers the static table, so it and any pointer FindCommand returns stay valid for
    // the whole run.
    return kCommands;
}

const Command* FindCommand(const QString& name) {
    // This is a linear, exact and case-sensitive match, so "Login" finds nothing. With duplicate
    // names the earlier row would win.
    for (const Command& command : kCommands) {
        if (name == QLatin1String(command.name))
            return &command;
    }
    // Unknown names give nullptr, and the caller must check for it before using the row.
    return nullptr;
}

int FinishOperation(CliContext& ctx, OperationStatus status) {
    // The progress display is closed before any message below, and on every status, so a failed or
    // stopped operation leaves no open progress display.
    ctx.host.finishProgress();
    // Only a port that was not open and a stop by the user get a message here; other statuses are
    // expected to have been reported by the operation or to map to an exit code without one.
    if (status == OperationStatus::PortNotOpen) {
        ctx.host.inform(MessageKind::Error, LinkMessage(LinkText::OpenPort, ctx.options.language));
    } else if (status == OperationStatus::Stopped) {
        // A stop is a warning and not an error, because the user asked for it.
        ctx.host.inform(MessageKind::Warning,
                        LinkMessage(LinkText::StoppedByUser, ctx.options.language));
    }
    // A refusal at a prompt outranks any status other than Done: an operation stopped after the
    // user declined exits with kExitDeclined instead of the stopped code. An operation that
    // finished keeps its Done code even if something along the way was declined.
    if (ctx.host.declined() && status != OperationStatus::Done)
        return kExitDeclined;
    // Every other case, including Done, takes its code from the status alone.
    return ExitCodeFor(status);
}

}  // namespace quorin::cli
