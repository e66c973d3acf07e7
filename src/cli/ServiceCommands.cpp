// clock, zone-resistance, detector, module: the one-shot service commands and the expander
// board's direct programming.

#include <QDateTime>
#include <QRegularExpression>

#include "cli/Commands.h"
#include "cli/ExitCode.h"
#include "common/HexText.h"
#include "monitor/ExpanderModule.h"
#include "monitor/ExpanderProgramming.h"
#include "monitor/ServiceCommands.h"

namespace quorin::cli {

namespace {

// The pattern alone also accepts the empty string, so minLength is what demands digits. With 2 and
// 2, "0A" passes, while "0G" and "0AB" fail.
bool IsHex(const QString& text, int minLength, int maxLength) {
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]*$"));
    return text.size() >= minLength && text.size() <= maxLength && hex.match(text).hasMatch();
}

// A whole number in [low, high], or nullopt.
std::optional<int> Number(const std::optional<QString>& text, int low, int high) {
    if (!text)
        return std::nullopt;
    bool ok = false;
    const int value = text->toInt(&ok);
    if (!ok || value < low || value > high)
        return std::nullopt;
    return value;
}

// The option's value among the known names: its position, or nullopt.
template <class List, class Name>
std::optional<int> Position(const List& list, const std::optional<QString>& text, Name name) {
    // The match is exact and case-sensitive, and the first matching entry wins. name() must return
    // something with data() and size(), which is read without a terminating null.
    if (!text)
        return std::nullopt;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (*text ==
            QLatin1String(name(list[i]).data(), static_cast<qsizetype>(name(list[i]).size()))) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

// Connects first, then runs the operation on the link thread and hands its OperationStatus to
// FinishOperation for the exit code.
template <class Operation>
int Run(CliContext& ctx, Operation operation) {
    if (const int connected = ConnectLink(ctx); connected != kExitDone)
        return connected;
    return FinishOperation(ctx, ctx.link->call(operation));
}

int DetectorUsage(CliContext& ctx) {
    ctx.Say(QStringLiteral(
        "usage: detector delete-all | delete ID (12 hex digits) | add | params --id ID "
        "(up to 6 hex digits) --type motion|door|glass|combi --sensitivity N --mode24 N"));
    return kExitBadInput;
}

}  // namespace

// The argument count must be exactly 2 with --at and 0 without, so a stray extra word gives the
// usage line. Without --at, the time is taken here, before ConnectLink, so the time spent
// connecting is not added.
int RunClock(CliContext& ctx) {
    const QStringList& a = ctx.options.arguments;
    const auto at = OptionValue(a, QStringLiteral("--at"));
    QDateTime when = QDateTime::currentDateTime();
    if (at)
        when = QDateTime::fromString(*at, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    if ((at && !when.isValid()) || a.size() != (at ? 2 : 0)) {
        ctx.Say(QStringLiteral("usage: clock [--at \"YYYY-MM-DD hh:mm:ss\"]"));
        return kExitBadInput;
    }
    const DateTime now{when.date().year(), when.date().month(),  when.date().day(),
                       when.time().hour(), when.time().minute(), when.time().second()};
    return Run(ctx, [&](LinkSession& s) { return SetClock(s, now); });
}

// Expects exactly four arguments, one pair each for --zone and --value. "all" is sent as zone 0. A
// number must lie from 1 to kZoneListSize - 1. The value sent is the name's position in
// ResistanceValues.
int RunZoneResistance(CliContext& ctx) {
    const QStringList& a = ctx.options.arguments;
    const auto zoneText = OptionValue(a, QStringLiteral("--zone"));
    // An absent --zone compares unequal to "all" and then fails in Number.
    const std::optional<int> zone = zoneText == QStringLiteral("all")
                                        ? std::optional<int>(0)
                                        : Number(zoneText, 1, kZoneListSize - 1);
    const auto value = Position(ResistanceValues(), OptionValue(a, QStringLiteral("--value")),
                                [](const ResistanceValue& v) { return v.name; });
    if (!zone || !value || a.size() != 4) {
        ctx.Say(
            QStringLiteral("usage: zone-resistance --zone all|N (1-64) --value "
                           "actual|1k|2k|2.2k|3k|3.2k|5.1k|5.6k"));
        return kExitBadInput;
    }
    return Run(ctx, [&](LinkSession& s) { return StoreZoneResistance(s, *zone, *value); });
}

// delete needs exactly kDetectorIdLength hex digits, upper-cased before sending. params needs nine
// arguments: the verb and four option pairs. Its id may have from 1 to kDetectorParametersIdLength
// digits.
int RunDetector(CliContext& ctx) {
    const QStringList& a = ctx.options.arguments;
    const QString verb = a.value(0);
    if (verb == QLatin1String("delete-all") && a.size() == 1)
        return Run(ctx, [](LinkSession& s) { return DeleteAllDetectors(s).status; });
    if (verb == QLatin1String("add") && a.size() == 1)
        return Run(ctx, [](LinkSession& s) { return AddDetector(s); });
    if (verb == QLatin1String("delete") && a.size() == 2 &&
        IsHex(a[1], static_cast<int>(kDetectorIdLength), static_cast<int>(kDetectorIdLength))) {
        const std::string id = a[1].toUpper().toStdString();
        return Run(ctx, [&](LinkSession& s) { return DeleteDetector(s, id); });
    }
    if (verb != QLatin1String("params") || a.size() != 9)
        return DetectorUsage(ctx);
    const QStringList rest = a.mid(1);
    const auto id = OptionValue(rest, QStringLiteral("--id"));
    const auto type = Position(DetectorTypes(), OptionValue(rest, QStringLiteral("--type")),
                               [](const DetectorTypeItem& t) { return t.name; });
    if (!id || !IsHex(*id, 1, static_cast<int>(kDetectorParametersIdLength)) || !type)
        return DetectorUsage(ctx);
    DetectorParameters parameters;
    parameters.id = id->toUpper().toStdString();
    // The index is valid because Position only returns positions within DetectorTypes().
    parameters.type = DetectorTypes()[static_cast<std::size_t>(*type)].type;
    const auto sensitivity = Number(OptionValue(rest, QStringLiteral("--sensitivity")), 0, 255);
    const auto mode24 = Number(OptionValue(rest, QStringLiteral("--mode24")), 0, 255);
    // The positions the type's lists have.
    if (!sensitivity || !mode24 || !DetectorSensitivityByte(parameters.type, *sensitivity) ||
        !DetectorMode24Byte(parameters.type, *mode24)) {
        return DetectorUsage(ctx);
    }
    parameters.sensitivity = *sensitivity;
    parameters.mode24 = *mode24;
    return Run(ctx, [&](LinkSession& s) { return WriteDetectorParameters(s, parameters); });
}

// read accepts only --expander N, and write accepts only --expander and --options, checked by
// rest.size(). The expander number passes range checks on both verbs. On read it appears only in
// the printed line, since ReadExpanderModule is called without it.
int RunModule(CliContext& ctx) {
    const QStringList& a = ctx.options.arguments;
    const QString verb = a.value(0);
    const QStringList rest = a.mid(1);
    const auto expander =
        Number(OptionValue(rest, QStringLiteral("--expander")), 1, kExpanderCount);
    const auto options = OptionValue(rest, QStringLiteral("--options"));
    if (verb == QLatin1String("read") && expander && rest.size() == 2) {
        if (const int connected = ConnectLink(ctx); connected != kExitDone)
            return connected;
        const ExpanderModuleRead r =
            ctx.link->call([](LinkSession& s) { return ReadExpanderModule(s); });
        // The option byte is kept once read, even when the address read after it failed.
        if (r.optionByte) {
            CliContext::Print(QStringLiteral("Expander %1 options: %2")
                                  .arg(*expander)
                                  .arg(QString::fromStdString(HexByte(*r.optionByte))));
        }
        if (r.status == OperationStatus::Done)
            CliContext::Print(QStringLiteral("Address: ") + QString::fromStdString(r.address));
        return FinishOperation(ctx, r.status);
    }
    if (verb == QLatin1String("write") && expander && options && IsHex(*options, 2, 2) &&
        rest.size() == 4) {
        // IsHex has already required exactly two digits, so the value fits a byte: "A5" gives
        // 0xA5, which is 165.
        const auto optionByte = static_cast<std::uint8_t>(options->toUInt(nullptr, 16));
        return Run(ctx,
                   [&](LinkSession& s) { return WriteExpanderModule(s, *expander, optionByte); });
    }
    ctx.Say(QStringLiteral(
        "usage: module read --expander N | module write --expander N --options HH (N 1-7)"));
    return kExitBadInput;
}

}  // namespace quorin::cli
