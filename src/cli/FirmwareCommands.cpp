// flash, bootloader-version, hex-info: the firmware commands.

#include <algorithm>
#include <cstdio>

#include <QFile>

#include "cli/Commands.h"
#include "cli/ExitCode.h"
#include "common/Cp1251.h"
#include "firmware/BootloaderMessages.h"
#include "firmware/BuiltInFirmware.h"
#include "firmware/FirmwareUpdate.h"
#include "firmware/HexImage.h"
#include "firmware/HexSummary.h"

namespace quorin::cli {

namespace {

using namespace quorin::firmware;

// Rates of the bootloader program's list.
constexpr int kBaudRates[] = {110,   300,   600,   1200,  2400,   4800,   9600,  14400,
                              19200, 38400, 56000, 57600, 115200, 128000, 256000};

// The firmware commands take the link options after their own as well
// ("quorin flash --hex F.hex --port /dev/ttyUSB0"): they are moved into ctx.options, and what
// is left is returned. nullopt (with a message said) on a bad link option.
std::optional<QStringList> TakeLinkOptions(CliContext& ctx, const QStringList& args,
                                           const QStringList& ownWithValue) {
    // Own gets the command's options with their values, plus any positional argument; link gets
    // every other entry that starts with '-'. For example, "--hex F.hex --port /dev/ttyUSB0" gives
    // own "--hex F.hex" and link "--port /dev/ttyUSB0".
    QStringList own;
    QStringList link;
    for (qsizetype i = 0; i < args.size(); ++i) {
        // For "--baud=9600" the name is "--baud" and the value travels in the same entry, so the
        // next entry is not consumed.
        const QString name = args[i].section(QLatin1Char('='), 0, 0);
        const bool inlineValue = args[i].contains(QLatin1Char('='));
        const bool hasNext = i + 1 < args.size();
        if (ownWithValue.contains(name)) {
            own << args[i];
            // A value option that comes last has nothing after it and stays alone.
            if (!inlineValue && hasNext)
                own << args[++i];
        } else if (IsLinkValueOption(name)) {
            link << args[i];
            if (!inlineValue && hasNext)
                link << args[++i];
        } else if (IsTcpOption(name)) {
            link << args[i];
            // A TCP option's value is optional: the next entry is taken only if it looks like an
            // endpoint, so in "--tcp --hex F" the --hex goes to own.
            if (!inlineValue && hasNext && LooksLikeEndpoint(args[i + 1]))
                link << args[++i];
        } else if (args[i].startsWith(QLatin1Char('-'))) {
            link << args[i];  // a flag, or an option ParseCliOptions will refuse
        } else {
            own << args[i];
        }
    }
    if (link.isEmpty())
        return own;
    // The same parser as before the command, so the options mean the same in both places.
    QString error;
    // "flash" is appended as the command so the global parser accepts the list. Any leftover
    // argument, or a different command, means the link part held something that is not a link
    // option.
    const auto parsed = ParseCliOptions(link + QStringList{QStringLiteral("flash")}, &error);
    if (!parsed || !parsed->arguments.isEmpty() || parsed->command != QLatin1String("flash")) {
        ctx.Say(error.isEmpty() ? QStringLiteral("unexpected argument: ") + link.join(' ') : error);
        return std::nullopt;
    }
    // Only values that differ from the defaults override, so an option given before the command
    // keeps its effect unless it is given a different value after it.
    const CliOptions defaults;
    CliOptions& o = ctx.options;
    if (parsed->port != defaults.port)
        o.port = parsed->port;
    if (parsed->tcp) {
        o.tcp = true;
        o.tcpAddress = parsed->tcpAddress;
        o.tcpPort = parsed->tcpPort;
    }
    if (parsed->connectTimeoutSec != defaults.connectTimeoutSec)
        o.connectTimeoutSec = parsed->connectTimeoutSec;
    if (parsed->password)
        o.password = parsed->password;
    if (parsed->timing != defaults.timing)
        o.timing = parsed->timing;
    if (parsed->language != defaults.language)
        o.language = parsed->language;
    // verbose can only be turned on here, never off.
    o.verbose = o.verbose || parsed->verbose;
    // --yes given after the command rebuilds the terminal host with it, so questions asked later
    // see it.
    if (parsed->yes && !o.yes) {
        o.yes = true;
        ctx.host = TerminalHost(true);
    }
    return own;
}

// Reads the whole file as raw bytes with no text decoding. A file that cannot be opened is
// reported with Qt's error text.
bool ReadTextFile(CliContext& ctx, const QString& path, std::string& text) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ctx.Say(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
        return false;
    }
    const QByteArray bytes = file.readAll();
    text.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return true;
}

// The update's own displays on the terminal: with -v the description box and its log, the
// delays as they change; the result lines are printed at the end.
class TerminalEvents final : public BootloaderEvents {
public:
    // Descriptions and calibration texts go to stderr, and only with -v, so stdout keeps just the
    // result lines.
    explicit TerminalEvents(bool verbose) : verbose_(verbose) {}

    void descriptionAppended(const QString& text) override {
        if (verbose_)
            std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    }
    void calibration(const QString& text) override {
        // The latest calibration text is kept even when it is not printed.
        calibration_ = text;
        if (verbose_)
            std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    }
    const QString& lastCalibration() const { return calibration_; }
    // A device stopped between its first erase and its last block has no whole firmware: from
    // here on Ctrl+C only says so.
    void erasingBegins() override {
        // This stays in force until RunFlash calls AllowInterruption after UpdateFirmware returns.
        TerminalHost::ForbidInterruption(
            "\nThe firmware update cannot be interrupted once erasing has begun: it carries on to "
            "its end. (Ctrl+C again ends the program at once and leaves the device without a "
            "whole firmware.)\n");
    }

private:
    bool verbose_;
    QString calibration_;
};

QString SixHexDigits(std::uint64_t value) {
    // Pads to at least six uppercase hex digits: 0x1F00 gives "001F00". Larger values are not cut.
    return QStringLiteral("%1").arg(value, 6, 16, QLatin1Char('0')).toUpper();
}

}  // namespace

int RunFlash(CliContext& ctx) {
    // The command's own value options are named here so that their values are not taken as link
    // options.
    const auto own = TakeLinkOptions(
        ctx, ctx.options.arguments,
        {QStringLiteral("--hex"), QStringLiteral("--prefix"), QStringLiteral("--baud")});
    if (!own)
        return kExitBadInput;
    const QString usage = QStringLiteral("usage: flash [--hex FILE] [--prefix a|w] [--baud N]");
    const QString prefix = OptionValue(*own, QStringLiteral("--prefix")).value_or("a");
    const auto hexPath = OptionValue(*own, QStringLiteral("--hex"));
    const auto baudText = OptionValue(*own, QStringLiteral("--baud"));
    qsizetype known = 0;
    // Each option found counts as two entries, name and value. Any other entry left in own, such
    // as a stray positional, makes the sizes differ, and the usage line is said.
    for (const char* name : {"--prefix", "--hex", "--baud"}) {
        if (OptionValue(*own, QLatin1String(name)))
            known += 2;
    }
    if (own->size() != known || (prefix != QLatin1String("a") && prefix != QLatin1String("w"))) {
        ctx.Say(usage);
        return kExitBadInput;
    }
    // "w" uses the bootloader program's parameters and built-in firmware with no confirmation.
    // "a", the default, uses the configurator's parameters and asks first.
    const bool standAlone = prefix == QLatin1String("w");
    int baud = kPanelBaudRate;
    if (baudText) {
        bool ok = false;
        baud = baudText->toInt(&ok);
        // "9600" passes; "9601" or "fast" is refused before anything is sent.
        if (!ok ||
            std::find(std::begin(kBaudRates), std::end(kBaudRates), baud) == std::end(kBaudRates)) {
            ctx.Say(
                QStringLiteral("--baud: one of 110, 300, 600, 1200, 2400, 4800, 9600, 14400, "
                               "19200, 38400, 56000, 57600, 115200, 128000, 256000"));
            return kExitBadInput;
        }
    }
    // Over TCP only the configurator path at the panel's own rate is allowed.
    if (ctx.options.tcp && (standAlone || baudText)) {
        ctx.Say(QStringLiteral("--tcp reaches the panel (--prefix a) and has no --baud"));
        return kExitBadInput;
    }

    FirmwareUpdateRequest request;
    request.parameters = standAlone ? BootloaderProgramParameters() : ConfiguratorParameters();
    request.confirm = !standAlone;
    if (hexPath) {
        if (!ReadTextFile(ctx, *hexPath, request.hexText))
            return kExitBadInput;
    } else {
        const std::string_view builtIn =
            standAlone ? BuiltInBootloaderFirmware() : BuiltInConfiguratorFirmware();
        request.hexText.assign(builtIn);
    }
    // A HEX fault is bad input: found before anything is sent.
    if (const HexLoadResult loaded = LoadHexText(request.hexText); !loaded.Ok()) {
        // The HEX text, whether from a file or built in, is parsed before connecting, so a bad
        // file sends nothing.
        ctx.host.inform(MessageKind::Error, QString::fromStdString(loaded.Failure().message));
        return kExitBadInput;
    }
    if (ctx.options.verbose) {
        // With -v every exchanged text is printed to stderr, preceded by its direction character.
        request.trace = [](char direction, std::string_view text) {
            std::fprintf(stderr, "%c %.*s\n", direction, static_cast<int>(text.size()),
                         text.data());
        };
    }

    if (const int connected = ConnectLink(ctx); connected != kExitDone)
        return connected;
    // After ConnectLink, a serial port is closed and reopened at the chosen rate when it differs
    // from the panel's. Failing to reopen is a device failure.
    if (!ctx.options.tcp && baud != kPanelBaudRate) {
        QString error;
        const bool reopened = ctx.link->call([&](LinkSession& s) {
            s.ClosePort();
            if (s.serial().open(ctx.options.port, baud))
                return true;
            error = s.serial().errorText();
            return false;
        });
        if (!reopened) {
            ctx.host.inform(MessageKind::Error, error);
            return kExitDeviceFailed;
        }
    }
    TerminalEvents events(ctx.options.verbose);
    const FirmwareUpdateResult r =
        ctx.link->call([&](LinkSession& s) { return UpdateFirmware(s, request, &events); });
    // Interruption is allowed again once the update returns, whatever its result.
    TerminalHost::AllowInterruption();
    const int code = FinishOperation(ctx, r.status);
    if (code != kExitDone)
        return code;
    const FlashGeometry& g = r.geometry;
    // The result lines go to stdout only after a successful update.
    CliContext::Print(QStringLiteral("Description: ") +
                      QString::fromStdString(Cp1251ToUtf8(r.description)));
    CliContext::Print(QStringLiteral("Written: %1 pages x %2 blocks x %3 bytes = %4 bytes")
                          .arg(g.pageCount)
                          .arg(g.blocksPerPage)
                          .arg(g.blockSize)
                          .arg(g.TotalBytes()));
    CliContext::Print(QString::fromStdString(
        CalibrationText(r.state.EraseDelay, r.state.LoadDelay, r.state.ProgramDelay)));
    CliContext::Print(QStringLiteral("Failed attempts: %1").arg(r.state.FailedAttempts));
    return kExitDone;
}

int RunBootloaderVersion(CliContext& ctx) {
    // The command takes no options of its own, so anything besides link options gives the usage
    // line.
    const auto own = TakeLinkOptions(ctx, ctx.options.arguments, {});
    if (!own)
        return kExitBadInput;
    if (!own->isEmpty()) {
        ctx.Say(QStringLiteral("usage: bootloader-version"));
        return kExitBadInput;
    }
    if (const int connected = ConnectLink(ctx); connected != kExitDone)
        return connected;
    const BootloaderVersionResult r =
        ctx.link->call([](LinkSession& s) { return ShowBootloaderVersion(s); });
    const int code = FinishOperation(ctx, r.status);
    if (code == kExitDone)
        CliContext::Print(QString::fromStdString(BootloaderVersionStatus(r.version)));
    return code;
}

int RunHexInfo(CliContext& ctx) {
    const QStringList& a = ctx.options.arguments;
    // Exactly one argument is accepted, and it must not look like an option. Link options are not
    // taken here, since nothing connects.
    if (a.size() != 1 || a[0].startsWith(QLatin1Char('-'))) {
        ctx.Say(QStringLiteral("usage: hex-info FILE.hex"));
        return kExitBadInput;
    }
    std::string text;
    if (!ReadTextFile(ctx, a[0], text))
        return kExitBadInput;
    const HexLoadResult loaded = LoadHexText(text);
    if (!loaded.Ok()) {
        ctx.host.inform(MessageKind::Error, QString::fromStdString(loaded.Failure().message));
        return kExitBadInput;
    }
    const HexSummary s = SummarizeHex(text, loaded.Image());
    CliContext::Print(QStringLiteral("Lines: %1").arg(s.lines));
    CliContext::Print(QStringLiteral("Records: %1 (data %2, end of file %3, extended segment "
                                     "address %4, extended linear address %5, other %6)")
                          .arg(s.records)
                          .arg(s.dataRecords)
                          .arg(s.endRecords)
                          .arg(s.segmentRecords)
                          .arg(s.linearRecords)
                          .arg(s.otherRecords));
    CliContext::Print(QStringLiteral("Data bytes: %1").arg(s.dataBytes));
    // spanEnd is one past the last byte, so 0 means there is no data. With spanBegin 0x100 and
    // spanEnd 0x200 the line reads "000100-0001FF (256 bytes)".
    if (s.spanEnd == 0) {
        CliContext::Print(QStringLiteral("Span: none"));
    } else {
        CliContext::Print(QStringLiteral("Span: %1-%2 (%3 bytes)")
                              .arg(SixHexDigits(s.spanBegin), SixHexDigits(s.spanEnd - 1))
                              .arg(s.spanEnd - s.spanBegin));
    }
    // The CRC is shown as eight uppercase hex digits with leading zeros. The range printed with it
    // starts at zero, not at spanBegin.
    const QString crc = QStringLiteral("%1").arg(s.imageCrc32, 8, 16, QLatin1Char('0')).toUpper();
    CliContext::Print(
        QStringLiteral("Image CRC-32: %1 (000000-%2, gaps FF)")
            .arg(crc, s.spanEnd == 0 ? QStringLiteral("000000") : SixHexDigits(s.spanEnd - 1)));
    return kExitDone;
}

}  // namespace quorin::cli
