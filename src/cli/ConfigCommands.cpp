// Configuration commands: read, write, clear-memory.

#include <QDateTime>
#include <QRegularExpression>
#include <QSysInfo>

#include "cli/BookRecording.h"
#include "cli/Commands.h"
#include "cli/DescribeSupport.h"
#include "cli/ExitCode.h"
#include "common/Cp1251.h"
#include "config/ClearMemory.h"
#include "config/ConfigFile.h"
#include "config/ReadConfiguration.h"
#include "config/SecretSettings.h"
#include "config/StandardConfiguration.h"
#include "config/WriteConfiguration.h"

namespace quorin::cli {

namespace {

using config::DataGroup;

// Pairs each --sections word with the configuration group it ticks. ParseSections searches this
// table in order, so a word missing from it is refused as unknown.
struct SectionName {
    const char* name;
    DataGroup group;
};

constexpr SectionName kSections[] = {
    {"grzn", DataGroup::GroupsZones}, {"outs", DataGroup::Outputs},
    {"users", DataGroup::Users},      {"commun", DataGroup::Communicator},
    {"gprs", DataGroup::Gprs},        {"radio", DataGroup::Wireless},
    {"ano", DataGroup::Other},
};

// "all" or a comma-separated choice of the section names.
std::optional<config::Selection> ParseSections(CliContext& ctx) {
    // Without --sections the whole configuration is taken, the same as "all".
    const QString list =
        OptionValue(ctx.options.arguments, QStringLiteral("--sections")).value_or("all");
    if (list == QLatin1String("all"))
        return config::Selection::All();
    config::Selection selection = config::Selection::None();
    // Each comma-separated word ticks one group, so "grzn,users" ticks GroupsZones and Users and
    // leaves the rest unticked. A repeated word ticks the same group again with no effect. An
    // empty word, as in "grzn,", matches no name and is refused.
    for (const QString& item : list.split(QLatin1Char(','))) {
        const auto it =
            std::find_if(std::begin(kSections), std::end(kSections),
                         [&](const SectionName& s) { return item == QLatin1String(s.name); });
        if (it == std::end(kSections)) {
            ctx.Say(QStringLiteral("--sections: all, or a choice of grzn,outs,users,commun,gprs,"
                                   "radio,ano: ") +
                    item);
            // One unknown word refuses the whole list, so a partial selection is never returned.
            return std::nullopt;
        }
        selection.SetTicked(it->group, true);
    }
    return selection;
}

// The positional argument at position (after the command), as the command's row reads them.
QString Positional(const CliContext& ctx, int position) {
    // Positional arguments are counted by the command's own ArgumentRules, so option values such
    // as the one after --sections are skipped. An unknown command, or a position past the end
    // (through value()), gives an empty string.
    const Command* command = FindCommand(ctx.options.command);
    if (command == nullptr)
        return {};
    return PositionalArguments(*command, ctx.options.arguments).value(position);
}

// Gives the time stamped into a write's header. This is --at in the exact "yyyy-MM-dd hh:mm:ss"
// form, or else the local time now.
std::optional<DateTime> ParseAt(CliContext& ctx) {
    const auto at = OptionValue(ctx.options.arguments, QStringLiteral("--at"));
    const QDateTime when = at ? QDateTime::fromString(*at, QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                              : QDateTime::currentDateTime();
    // A text that does not match the format, or names no real date or time, gives an invalid
    // QDateTime and is refused here.
    if (!when.isValid()) {
        ctx.Say(QStringLiteral("--at: \"YYYY-MM-DD hh:mm:ss\" expected: ") + at.value_or(""));
        return std::nullopt;
    }
    const QDate d = when.date();
    const QTime t = when.time();
    // Month and day are 1-based, as QDate gives them. Seconds are whole; milliseconds are dropped.
    return DateTime{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()};
}

// The computer's name, "/" and the user's name, as the write's author block carries them.
std::string Author() {
    // USER is tried first, then USERNAME. With neither set, the block is the host name followed by
    // "/" alone.
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("USERNAME");
    // The UTF-8 text is converted to CP1251 lossily, so characters it cannot hold are lost rather
    // than failing the write.
    return Utf8ToCp1251Lossy((QSysInfo::machineHostName() + QLatin1Char('/') + user).toStdString());
}

// The base of a write of the changes only: a file that says which panel it was read from and
// what that panel held. Anything else is refused before the port is opened.
std::optional<config::PanelBaseline> BaseOf(CliContext& ctx, const QString& file,
                                            const config::LoadedConfiguration& base) {
    const QString refused = file + QStringLiteral(": ");
    const QString remedy = QStringLiteral(
        " Nothing was sent: write the whole file, or read the panel with \"quorin read -o\" and "
        "use that file as the base.");
    // A provenance record the loader could not use is refused first, quoting the loader's own
    // explanation.
    if (!base.provenanceProblem.empty()) {
        ctx.host.inform(MessageKind::Error,
                        refused + QStringLiteral("its record of the panel cannot be used (") +
                            QString::fromStdString(base.provenanceProblem) + QStringLiteral(").") +
                            remedy);
        return std::nullopt;
    }
    // A file with no provenance, or whose provenance leaves the panel's identity unknown, cannot
    // show what the panel holds, so it is refused as a base.
    if (!base.provenance || !config::IdentityUnknown(*base.provenance).empty()) {
        ctx.host.inform(MessageKind::Error,
                        refused +
                            QStringLiteral("not saved from a read of a panel, so it does not "
                                           "say what the panel holds.") +
                            remedy);
        return std::nullopt;
    }
    return base.provenance;
}

}  // namespace

// Reads the ticked groups from the panel into a document and saves it, with the panel's received
// bytes kept as provenance.
int RunRead(CliContext& ctx) {
    const auto out = OptionValue(ctx.options.arguments, QStringLiteral("-o"));
    const auto selection = ParseSections(ctx);
    // The usage line is said only when -o is missing. An empty -o, or a bad --sections list that
    // ParseSections has already reported, returns bad input without another message.
    if (!out || out->isEmpty() || !selection) {
        if (!out)
            ctx.Say(QStringLiteral("usage: read -o FILE.zor [--sections LIST] [--base FILE.zor]"));
        return kExitBadInput;
    }
    config::ConfigDocument base;
    // The document handed to the read starts from the --base file if one is given, else from the
    // standard configuration.
    if (const auto baseFile = OptionValue(ctx.options.arguments, QStringLiteral("--base"))) {
        const auto loaded = LoadConfigurationArgument(ctx, *baseFile);
        if (!loaded)
            return kExitBadInput;
        base = loaded->document;
    } else {
        base = config::LoadStandardConfiguration().loaded.document;
    }
    // All argument checks come before this point, so bad input never opens the port.
    if (const int connected = ConnectLink(ctx); connected != kExitDone)
        return connected;
    const config::ReadResult result = ctx.link->call(
        [&](LinkSession& s) { return config::ReadConfiguration(s, base, *selection); });
    // The read is booked before its status is checked, so failed and stopped reads are recorded as
    // well.
    BookRead(ctx, result, *selection);
    const int code = FinishOperation(ctx, result.status);
    if (code != kExitDone)
        return code;
    const config::FileStamp stamp = config::FileStampOf(config::LocalDateTimeNow());
    // The file keeps the panel's own bytes: a later write of the changes only compares with them.
    const config::PanelBaseline provenance = config::BaselineOf(result.received, *selection);
    std::string error;
    // If saving fails after a successful read, the result is bad input and the data read are not
    // kept.
    if (!config::SaveConfigurationFile(result.document, out->toStdString(), stamp.date, stamp.time,
                                       &provenance, &error)) {
        ctx.host.inform(MessageKind::Error,
                        *out + QStringLiteral(": ") + QString::fromStdString(error));
        return kExitBadInput;
    }
    // On success only the output path goes to stdout, so a script can use it.
    CliContext::Print(*out);
    return kExitDone;
}

int RunWrite(CliContext& ctx) {
    // ParseSections and ParseAt both run before the file check, so a bad --sections or --at is
    // reported even when FILE is missing.
    const QString file = Positional(ctx, 0);
    const auto selection = ParseSections(ctx);
    const auto at = ParseAt(ctx);
    if (file.isEmpty()) {
        ctx.Say(QStringLiteral(
            "usage: write FILE.zor [--sections LIST] [--changes-from BASE.zor] [--save-base] "
            "[--verify] [--dry-run [--at TIME]]"));
        return kExitBadInput;
    }
    if (!selection || !at)
        return kExitBadInput;
    const auto loaded = LoadConfigurationArgument(ctx, file);
    if (!loaded)
        return kExitBadInput;
    // The base is the panel's bytes as a read received them (or a write with --save-base sent
    // them), kept in its provenance; only the groups it read are compared.
    std::optional<config::PanelBaseline> baseline;
    if (const auto baseFile =
            OptionValue(ctx.options.arguments, QStringLiteral("--changes-from"))) {
        // The base file is loaded just like FILE, with its warnings reported, and must then pass
        // BaseOf.
        const auto base = LoadConfigurationArgument(ctx, *baseFile);
        if (!base)
            return kExitBadInput;
        baseline = BaseOf(ctx, *baseFile, *base);
        if (!baseline)
            return kExitBadInput;
    }
    // A null pointer means the whole file is written; otherwise the baseline is compared against
    // to count unchanged blocks.
    const config::PanelBaseline* changesFrom = baseline ? &*baseline : nullptr;
    const config::WriteHead head{*at, Author()};

    // A dry run never connects: it builds the frames, prints them and stops.
    if (HasFlag(ctx.options.arguments, QStringLiteral("--dry-run"))) {
        // The frames the write would send over this timing: merged in the fast one.
        const config::WriteBuild build =
            config::BuildWriteFrames(loaded->document, *selection, head, changesFrom,
                                     config::WriteMergingFor(ctx.options.timing));
        for (const config::WriteFault& fault : build.faults) {
            ctx.host.inform(MessageKind::Error, QString::fromStdString(config::FaultMessage(
                                                    fault, ctx.options.language)));
        }
        // All faults are reported first, and any one of them makes the dry run bad input.
        if (!build.ok())
            return kExitBadInput;
        // Secrets stay out of terminals and scroll-back: their bytes are masked.
        for (const config::WriteFrame& frame : build.frames) {
            CliContext::Print(QString::fromStdString(config::BlankSecretsInFrame(frame.frame)));
        }
        // The unchanged count is shown only when a baseline was compared.
        if (changesFrom != nullptr)
            ctx.Say(QStringLiteral("%1 blocks unchanged, not sent").arg(build.unchanged));
        return kExitDone;
    }

    // Values the loader had to repair are not sent without the installer knowing.
    if (!loaded->warnings.empty() &&
        !ctx.host.ask(
            QStringLiteral("The file holds damaged values (listed above). Write anyway?"))) {
        // Declining gives kExitDeclined before any connection is made.
        return kExitDeclined;
    }
    if (const int connected = ConnectLink(ctx); connected != kExitDone)
        return connected;
    // A copy, so that --keep-panel-secrets can change it without touching the loaded file.
    config::ConfigDocument document = loaded->document;
    // KeepPanelSecrets is given the connected context, which is why it comes after ConnectLink.
    // Its failure counts as a device failure.
    if (HasFlag(ctx.options.arguments, QStringLiteral("--keep-panel-secrets")) &&
        !KeepPanelSecrets(ctx, document, *selection))
        return kExitDeviceFailed;
    // The site book files the write under the panel its header names; a write that will refuse
    // its input sends nothing at all, not even that read.
    if (config::BuildWriteFrames(document, *selection, head, changesFrom).ok())
        ReadPanelIdentity(ctx);
    // Verification is turned on only by --verify, and readIdentity only by --save-base.
    config::WriteOptions options;
    options.changesFrom = changesFrom;
    options.verify = HasFlag(ctx.options.arguments, QStringLiteral("--verify"));
    const bool saveBase = HasFlag(ctx.options.arguments, QStringLiteral("--save-base"));
    options.readIdentity = saveBase;
    const config::WriteResult result = ctx.link->call([&](LinkSession& s) {
        return config::WriteConfiguration(s, document, *selection, head, options);
    });
    // The write is booked before its status is checked, in the same way as the read.
    BookWrite(ctx, document, *selection, head, result);
    const int code = FinishOperation(ctx, result.status);
    // Counts are said only after a successful write. The frames-and-unchanged line appears only
    // for a write of changes.
    if (code == kExitDone && changesFrom != nullptr) {
        ctx.Say(QStringLiteral("%1 frames written, %2 blocks unchanged")
                    .arg(result.framesAcknowledged)
                    .arg(result.blocksUnchanged));
    }
    if (code == kExitDone && options.verify)
        ctx.Say(QStringLiteral("%1 blocks read back and identical").arg(result.blocksVerified));
    if (code == kExitDone && saveBase) {
        // FILE now says what the panel holds: it is the base of the next write of changes.
        config::PanelBaseline after =
            changesFrom != nullptr ? *changesFrom : config::PanelBaseline{};
        // The bytes probed during the write are laid over the baseline, then RecordWrite adds what
        // was written for the ticked groups.
        for (const config::PanelImage::Run& run : result.probed.Runs())
            after.memory.Put(run.address, run.bytes);
        config::RecordWrite(after, result.written, *selection);
        std::string error;
        // Only FILE's provenance is saved. A failure here returns bad input even though the panel
        // has already been written.
        if (!config::SaveProvenance(file.toStdString(), after, &error)) {
            ctx.host.inform(MessageKind::Error,
                            file + QStringLiteral(": ") + QString::fromStdString(error));
            return kExitBadInput;
        }
        ctx.Say(file + QStringLiteral(": the panel's state recorded; the base of the next write"));
    }
    return code;
}

int RunClearMemory(CliContext& ctx) {
    const auto given = OptionValue(ctx.options.arguments, QStringLiteral("--installer-password"));
    // The password must be 1 to 8 digits: "1234" passes, while "", "123456789" and "12a4" are
    // refused before the port is opened.
    if (given && (given->isEmpty() || given->size() > 8 ||
                  given->contains(QRegularExpression(QStringLiteral("[^0-9]"))))) {
        ctx.Say(QStringLiteral("--installer-password: up to 8 digits"));
        return kExitBadInput;
    }
    if (const int connected = ConnectLink(ctx); connected != kExitDone)
        return connected;
    const OperationStatus status = ctx.link->call([&](LinkSession& s) {
        // With no --installer-password given, the panel's current password is read in an operation
        // of its own and then reused for the clear.
        std::string password = given ? given->toStdString() : std::string();
        if (!given) {
            // Without an editor to take it from, the panel's own password is kept.
            if (s.exchange().BeginOperation(1) != OperationStatus::Done) {
                // An operation that cannot begin is reported as the port not being open.
                return OperationStatus::PortNotOpen;
            }
            const auto current = config::ReadInstallerPassword(s);
            // A link failure during the read ends the call with the exchange's own failure status.
            if (s.state().LinkFailed)
                return s.exchange().FailureStatus();
            s.exchange().EndOperation();
            // A panel that holds no password gives bad input, with a message asking for one on the
            // command line.
            if (!current) {
                s.host().inform(MessageKind::Error,
                                QStringLiteral("The panel holds no installer password to keep: "
                                               "give one with --installer-password"));
                return OperationStatus::BadInput;
            }
            password = *current;
        }
        // The given or read password is passed to ClearAllMemory.
        return config::ClearAllMemory(s, password);
    });
    return FinishOperation(ctx, status);
}

}  // namespace quorin::cli
