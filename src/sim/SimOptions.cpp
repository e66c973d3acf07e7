/*
 * Turns the simulator's arguments into a SimCommandLine: an outcome (run, help text, or error)
 * with a message, plus the SimOptions filled from the options. ParseSimCommandLine registers every
 * option with a QCommandLineParser and handles help and version first. It then requires exactly
 * one of --pty and --connect and fills link, file, timing, panel, bootloader and fault settings.
 * Each reader keeps the existing default when its option is absent and stops at the first bad
 * value with a message that names the option. The long description serves as the --help text.
 */
#include "SimOptions.h"

#include "QuorinVersion.h"

#include <QCommandLineParser>
#include <QRegularExpression>

#include "common/HexText.h"

namespace quorin::sim {

namespace {

// Matches the {0,8} repetition in the --password pattern built from it.
constexpr int kMaxPasswordLength = 8;
constexpr int kMaxJournalEvents = 65535;
constexpr int kMaxBaud = 4'000'000;
constexpr int kMaxLatencyMs = 60'000;
// With the default block of 64 bytes and 16 blocks per page, a page is 1024 bytes, so 128 pages
// give the 128 KB. Otherwise the default is 64 pages.
constexpr int kStandAlonePageCount = 128;  // 128 KB: the stand-alone device's memory

// Handed to setApplicationDescription, so --help prints it above the generated option list.
const char* const kDescription =
    R"(Virtual QUORIN-64 panel: answers the configurator's frames like a real panel.

  quorin-panel-sim (--pty PATH | --connect HOST:PORT) [options]

Links:
  --pty PATH creates a pseudo-terminal in raw mode and makes PATH a symbolic link to its
  device; once the link exists one line "PTY <PATH> <device>" is printed on stdout. The link
  is removed at exit (SIGINT, SIGTERM).
  --connect HOST:PORT connects like a panel sent to the remote programming server over GPRS
  and prints "CONNECTED <HOST:PORT>" for every connection. After answering 0x08 (apply) the
  panel restarts and drops the connection; --reconnect connects again one second after every
  disconnect, otherwise the program ends.

Panel:
  Memory reads (0x0A) and writes (0x0B) work without a login. The memory is 32 KB; without
  --memory it starts as a demo image (identity blocks filled) and is lost at exit. A missing
  --memory file is created from that image.
  Login (0x39) answers the panel mode 04 (03 with --module) for the right password and AA for
  a wrong one, unless --login-result forces the result.
  --journal N writes a history of N Contact ID events into the journal ring (0x3F00-0x7EFF)
  from its start and points 0x0001 behind the newest; above 1024 the ring has wrapped.
  The status request (0x0E 04) is answered with 154 characters: 10, then the 144-byte status
  block. Keys (0x0E 02): a code (1234 or the installer password) and "#" arm or disarm group 1,
  "*" clears the code, "A" raises a panic alarm, "B", "C", "D" switch outputs 5, 6 and 8.
  Clock (0x4F), zone reference (0x3E, stored in the zone record's last byte) and the radio
  detectors (0x4E 01-04) are acknowledged; 01 also clears the wireless records at 0x1C00, 03
  stores a detector (type 01 and its ID) in the first free one at once.
  --module answers register reads (0x01) and writes (0x02) of 0001-0003 and 0029 (address 1-7).
  --forget-writes-to ADDR acknowledges memory writes to ADDR without storing them, as a failing
  memory cell would (what a write's read-back is there to catch).

Bootloader:
  The panel starts its bootloader (letter "a") on the wake-up text "aaaaa" or the frame
  "p003BD5;" and returns to its firmware after the leave command; 0x3D answers the bootloader's
  date. With --bootloader-only LETTER the device speaks only the bootloader protocol. Identify
  reports --boot-blocks-per-page (default 16), --boot-block-size (64 bytes) and
  --boot-page-count (64, or 128 with --bootloader-only); describe reports --firmware-version
  (default 250605). --flash-out FILE saves the flash memory after every leave command (bytes
  never erased hold a pattern of the old firmware). Page commands (erase, load, program) are
  counted from 1:
  --boot-silent-every N   the reply to page commands N, 2N, ... is lost (the command is done)
  --boot-late-every N     the reply to page commands N, 2N, ... comes --boot-late-ms late
                          (default 300)
  --boot-bad-sum-every N  page commands N, 2N, ... arrive with a wrong sum and are refused
  --boot-status HH, --boot-version HH  identify answers this status (not 82) or version

Timing:
  --baud N sends each answer at the wire rate of N baud, 10 bits a character; the pieces of an
  answer are handed to the link as their characters become due.
  --latency-ms MS (or --latency MS) waits MS milliseconds before each answer, like a panel
  behind a slow radio link. --latency-step-at N --latency-step-ms MS waits MS instead from
  frame N on (a round trip that steps up, as when the link falls back to 2G).
  Over TCP the panel's modem runs Nagle's algorithm (TCP_NODELAY is not set): once part of an
  answer is on its way, the rest is held until the server acknowledges that part. A server
  that delays its acknowledgements stalls every answer that leaves in more than one piece
  (--split, --baud).

Faults (received frames are counted from 1):
  --noise             stray characters and CR LF before every answer
  --split             every answer in 2 or 3 pieces, 2 ms apart (with --baud: as their characters
                      cross the line), over the pseudo-terminal and TCP alike
  --drop-every N      no answer to frames N, 2N, ...
  --corrupt-every N   wrong checksum in the answers to frames N, 2N, ...
  --wrong-opcode-every N  another opcode echoed (checksum right) to frames N, 2N, ...
  --stop-acking-at N  no answer from frame N on
  --disconnect-at N   the link drops when frame N arrives (a pseudo-terminal hangs up and the
                      program ends; a TCP connection is cut)
  --unprompted-every N  a frame of the panel's own (0x47 touch-memory key, 0x48 wireless
                      report) goes out before the answers to frames N, 2N, ...
  --stall-at N --stall-ms MS  once: all input and answers are held for MS milliseconds before
                      frame N is answered, then everything received meanwhile is answered, in
                      order, copies included (a GPRS link that stalls). Frames are counted over
                      the whole run, so a stall may begin in one operation and last into the
                      next on the same connection.
  --duplicate-every N the answer to frames N, 2N, ... is sent twice, back to back
  --hang-at N         from frame N on nothing is answered (the programming task hangs); the
                      panel's own reports (--unprompted-every, --chatter-ms) still go out
  --chatter-ms MS     a wireless report (0x48) every MS milliseconds, while idle, while hung,
                      during a stall and before a delayed answer alike

Exit codes: 0 done (signal, or link ended without --reconnect); 1 the link could not be
created or the first connection failed; 2 bad command line or unusable file.)";

// Each option name is kept once here, so AddOptions and the readers look options up by the same
// string. Being static inline, each name is a single object shared by every use.
struct Names {
    static inline const QString pty = QStringLiteral("pty");
    static inline const QString connect = QStringLiteral("connect");
    static inline const QString reconnect = QStringLiteral("reconnect");
    static inline const QString memory = QStringLiteral("memory");
    static inline const QString password = QStringLiteral("password");
    static inline const QString deviceCode = QStringLiteral("device-code");
    static inline const QString forgetWritesTo = QStringLiteral("forget-writes-to");
    static inline const QString loginResult = QStringLiteral("login-result");
    static inline const QString journal = QStringLiteral("journal");
    static inline const QString firmwareVersion = QStringLiteral("firmware-version");
    static inline const QString bootloaderOnly = QStringLiteral("bootloader-only");
    static inline const QString module = QStringLiteral("module");
    static inline const QString baud = QStringLiteral("baud");
    static inline const QString latency = QStringLiteral("latency-ms");
    static inline const QString latencyShort = QStringLiteral("latency");
    static inline const QString latencyStepAt = QStringLiteral("latency-step-at");
    static inline const QString latencyStepMs = QStringLiteral("latency-step-ms");
    static inline const QString unpromptedEvery = QStringLiteral("unprompted-every");
    static inline const QString stallAt = QStringLiteral("stall-at");
    static inline const QString stallMs = QStringLiteral("stall-ms");
    static inline const QString duplicateEvery = QStringLiteral("duplicate-every");
    static inline const QString hangAt = QStringLiteral("hang-at");
    static inline const QString chatterMs = QStringLiteral("chatter-ms");
    static inline const QString noise = QStringLiteral("noise");
    static inline const QString split = QStringLiteral("split");
    static inline const QString dropEvery = QStringLiteral("drop-every");
    static inline const QString corruptEvery = QStringLiteral("corrupt-every");
    static inline const QString wrongOpcodeEvery = QStringLiteral("wrong-opcode-every");
    static inline const QString stopAckingAt = QStringLiteral("stop-acking-at");
    static inline const QString disconnectAt = QStringLiteral("disconnect-at");
    static inline const QString transcript = QStringLiteral("transcript");
    static inline const QString flashOut = QStringLiteral("flash-out");
    static inline const QString bootBlocksPerPage = QStringLiteral("boot-blocks-per-page");
    static inline const QString bootBlockSize = QStringLiteral("boot-block-size");
    static inline const QString bootPageCount = QStringLiteral("boot-page-count");
    static inline const QString bootStatus = QStringLiteral("boot-status");
    static inline const QString bootVersion = QStringLiteral("boot-version");
    static inline const QString bootSilentEvery = QStringLiteral("boot-silent-every");
    static inline const QString bootLateEvery = QStringLiteral("boot-late-every");
    static inline const QString bootLateMs = QStringLiteral("boot-late-ms");
    static inline const QString bootBadSumEvery = QStringLiteral("boot-bad-sum-every");
};

// Options given a value name ("PATH", "N", "HH", ...) take an argument. Those without one
// (reconnect, module, noise, split) are flags read only with isSet. The latency option has two
// names, and either one sets the same option.
void AddOptions(QCommandLineParser& parser) {
    using O = QCommandLineOption;
    parser.addOptions({
        O(Names::pty, "Create a pseudo-terminal and make PATH a link to it.", "PATH"),
        O(Names::connect, "Connect to the remote programming server at HOST:PORT.", "HOST:PORT"),
        O(Names::reconnect, "With --connect: connect again 1 s after every disconnect."),
        O(Names::memory,
          "32 KB memory image: loaded at start (created when missing), saved "
          "after every write.",
          "FILE"),
        O(Names::password, "Installer password, up to 8 digits (default 580417).", "DIGITS"),
        O(Names::deviceCode, "Device code in the login answer, two hex digits (default 00).", "HH"),
        O(Names::forgetWritesTo,
          "Fault: memory writes to ADDR (4 hex digits) are acknowledged and not stored.", "ADDR"),
        O(Names::loginResult, "Force the login result byte (04, 03, AA, FF, ...).", "HH"),
        O(Names::journal, "Fill N journal events before the pointer.", "N"),
        O(Names::firmwareVersion, "Firmware version its bootloader describes.", "YYMMDD"),
        O(Names::bootloaderOnly,
          "A stand-alone device speaking only the bootloader protocol "
          "with this letter.",
          "LETTER"),
        O(Names::module, "An expander module (login class 03, registers)."),
        O(Names::baud, "Emulate the wire time of 10 bits per character at N baud (0 = off).", "N"),
        O({Names::latency, Names::latencyShort},
          "Delay before each answer, in milliseconds (the link's round trip).", "MS"),
        O(Names::latencyStepAt, "From frame N on, wait --latency-step-ms before each answer.", "N"),
        O(Names::latencyStepMs, "The delay before each answer from --latency-step-at on.", "MS"),
        O(Names::noise, "Fault: stray characters and CR LF before every answer."),
        O(Names::split, "Fault: every answer in 2 or 3 pieces (pseudo-terminal or TCP)."),
        O(Names::dropEvery, "Fault: no answer to every Nth frame.", "N"),
        O(Names::corruptEvery, "Fault: wrong checksum in the answer to every Nth frame.", "N"),
        O(Names::wrongOpcodeEvery, "Fault: another opcode echoed to every Nth frame.", "N"),
        O(Names::stopAckingAt, "Fault: no answers from frame N on.", "N"),
        O(Names::disconnectAt, "Fault: the link drops when frame N arrives.", "N"),
        O(Names::unpromptedEvery, "Fault: a 0x47 or 0x48 frame before every Nth answer.", "N"),
        O(Names::stallAt, "Fault: once, hold everything for --stall-ms before answering frame N.",
          "N"),
        O(Names::stallMs, "Fault: how long the stall at --stall-at lasts, in milliseconds.", "MS"),
        O(Names::duplicateEvery, "Fault: the answer to every Nth frame is sent twice.", "N"),
        O(Names::hangAt, "Fault: nothing is answered from frame N on; reports still go out.", "N"),
        O(Names::chatterMs, "Fault: a 0x48 wireless report every MS milliseconds.", "MS"),
        O(Names::transcript, "Write one JSON line per frame received and sent.", "FILE"),
        O(Names::flashOut, "Save the bootloader's flash memory after every leave command.", "FILE"),
        O(Names::bootBlocksPerPage, "Bootloader: blocks in one erase page (default 16).", "N"),
        O(Names::bootBlockSize, "Bootloader: bytes in one block (default 64).", "N"),
        O(Names::bootPageCount, "Bootloader: pages of memory (default 64; 128 stand-alone).", "N"),
        O(Names::bootStatus, "Bootloader: identify status (default 82).", "HH"),
        O(Names::bootVersion, "Bootloader: version in the identify reply (default 02).", "HH"),
        O(Names::bootSilentEvery, "Bootloader fault: no reply to every Nth page command.", "N"),
        O(Names::bootLateEvery, "Bootloader fault: a late reply to every Nth page command.", "N"),
        O(Names::bootLateMs, "Bootloader fault: how late, in milliseconds (default 300).", "N"),
        O(Names::bootBadSumEvery, "Bootloader fault: every Nth page command arrives garbled.", "N"),
    });
}

// Reads an integer option in [low, high]; an absent option keeps target.
bool ReadInt(const QCommandLineParser& parser, const QString& name, int low, int high, int& target,
             QString& error) {
    // Returning true here without writing target is what lets the default already in the options
    // struct survive.
    if (!parser.isSet(name))
        return true;
    bool ok = false;
    // toInt fails on empty or trailing text such as "12x", and ok stays false. The range check is
    // inclusive, so with low 0 and high 4'000'000, 4000000 is accepted and 4000001 is refused.
    const int value = parser.value(name).toInt(&ok);
    if (!ok || value < low || value > high) {
        error = QStringLiteral("--%1 needs a whole number from %2 to %3, not \"%4\"")
                    .arg(name)
                    .arg(low)
                    .arg(high)
                    .arg(parser.value(name));
        return false;
    }
    target = value;
    return true;
}

// Reads an option of exactly two hex digits (a byte) or four (an address); an absent option
// keeps target.
template <typename Value>
bool ReadHex(const QCommandLineParser& parser, const QString& name, std::optional<Value>& target,
             QString& error) {
    // The size of Value picks the format: a one-byte type needs two digits, a two-byte type four.
    static_assert(sizeof(Value) == 1 || sizeof(Value) == 2);
    constexpr bool kByte = sizeof(Value) == 1;
    if (!parser.isSet(name))
        return true;
    // The static pattern is built once for each instantiation, and the anchors require the whole
    // text. For a byte, "0A" passes, while "A", "0x0A" and "00A" fail.
    static const QRegularExpression kDigits(kByte ? QStringLiteral("^[0-9A-Fa-f]{2}$")
                                                  : QStringLiteral("^[0-9A-Fa-f]{4}$"));
    const QString text = parser.value(name);
    if (!kDigits.match(text).hasMatch()) {
        error = QStringLiteral("--%1 needs %2 hex digits, not \"%3\"")
                    .arg(name, kByte ? QStringLiteral("two") : QStringLiteral("four"), text);
        return false;
    }
    // After the pattern matched, the base-16 conversion cannot fail, and the value fits Value. For
    // example, "1C00" gives 0x1C00, which fits in 16 bits.
    target = static_cast<Value>(text.toUInt(nullptr, 16));
    return true;
}

bool ReadConnect(const QString& text, SimOptions& options, QString& error) {
    // Splitting at the last colon keeps IPv6 hosts whole. For "[::1]:5000", the host "[::1]" loses
    // its brackets and becomes "::1", and the port is 5000.
    const auto colon = text.lastIndexOf(QLatin1Char(':'));
    QString host = colon > 0 ? text.left(colon) : QString();
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']'))) {
        host = host.mid(1, host.size() - 2);
    }
    bool ok = false;
    // With no colon (lastIndexOf gives -1) or a leading one (":5000"), ok stays false or the host
    // is empty, so the text is refused. Port 0 and ports above 65535 are refused too.
    const uint port = colon > 0 ? text.mid(colon + 1).toUInt(&ok) : 0;
    if (host.isEmpty() || !ok || port == 0 || port > 65535) {
        error = QStringLiteral("--connect needs HOST:PORT, not \"%1\"").arg(text);
        return false;
    }
    // The text as given is kept alongside the parsed host and port.
    options.connectText = text;
    options.host = host;
    options.port = static_cast<quint16>(port);
    return true;
}

bool ReadBootloader(const QCommandLineParser& parser, PanelOptions& panel, QString& error) {
    BootloaderOptions& boot = panel.bootloader;
    // The stand-alone count is set before the ReadInt calls below, so an explicit
    // --boot-page-count still overrides the 128.
    if (panel.bootloaderOnly)
        boot.pageCount = kStandAlonePageCount;
    BootloaderFaults& f = boot.faults;
    // The delay is read through an int that starts at the current default, then converted back
    // only once every reader has passed.
    int lateMs = static_cast<int>(f.lateBy.count());
    constexpr int kMaxCommand = 1'000'000'000;
    // Both options are one hex byte each. The loop pairs each name with its field and stores the
    // HexByte form of the byte read.
    for (const auto& [name, target] : {std::pair{&Names::bootStatus, &boot.status},
                                       std::pair{&Names::bootVersion, &boot.version}}) {
        std::optional<std::uint8_t> byte;
        if (!ReadHex(parser, *name, byte, error))
            return false;
        if (byte)
            *target = HexByte(*byte);
    }
    // Block counts and sizes must be 1..255, and the page count 0..0xFFFF. Evaluation stops at the
    // first reader that fails, and error holds that reader's message.
    if (!ReadInt(parser, Names::bootBlocksPerPage, 1, 255, boot.blocksPerPage, error) ||
        !ReadInt(parser, Names::bootBlockSize, 1, 255, boot.blockSize, error) ||
        !ReadInt(parser, Names::bootPageCount, 0, 0xFFFF, boot.pageCount, error) ||
        !ReadInt(parser, Names::bootSilentEvery, 0, kMaxCommand, f.silentEvery, error) ||
        !ReadInt(parser, Names::bootLateEvery, 0, kMaxCommand, f.lateEvery, error) ||
        !ReadInt(parser, Names::bootLateMs, 0, kMaxLatencyMs, lateMs, error) ||
        !ReadInt(parser, Names::bootBadSumEvery, 0, kMaxCommand, f.badSumEvery, error)) {
        return false;
    }
    f.lateBy = std::chrono::milliseconds(lateMs);
    return true;
}

bool ReadPanelOptions(const QCommandLineParser& parser, PanelOptions& panel, QString& error) {
    if (parser.isSet(Names::password)) {
        // The pattern allows zero to eight digits, so an empty --password is accepted as an empty
        // password.
        static const QRegularExpression kDigits(
            QStringLiteral("^[0-9]{0,%1}$").arg(kMaxPasswordLength));
        const QString text = parser.value(Names::password);
        if (!kDigits.match(text).hasMatch()) {
            error = QStringLiteral("--password needs up to %1 digits").arg(kMaxPasswordLength);
            return false;
        }
        panel.password = text.toStdString();
    }
    // loginResult and forgetWritesTo are read straight into their optional fields, which stay
    // empty when absent. The device code goes through a temporary and is copied only when given.
    std::optional<std::uint8_t> deviceCode;
    if (!ReadHex(parser, Names::deviceCode, deviceCode, error))
        return false;
    if (deviceCode)
        panel.deviceCode = *deviceCode;
    if (!ReadHex(parser, Names::loginResult, panel.loginResult, error))
        return false;
    if (!ReadHex(parser, Names::forgetWritesTo, panel.forgetWritesTo, error))
        return false;
    if (!ReadInt(parser, Names::journal, 0, kMaxJournalEvents, panel.journalEvents, error)) {
        return false;
    }
    if (parser.isSet(Names::firmwareVersion)) {
        // The pattern checks the month (01-12) and the day (01-31) separately. For example, 250605
        // passes, while 251305 and 250600 fail.
        static const QRegularExpression kYymmdd(
            QStringLiteral("^[0-9]{2}(0[1-9]|1[0-2])(0[1-9]|[12][0-9]|3[01])$"));
        const QString text = parser.value(Names::firmwareVersion);
        if (!kYymmdd.match(text).hasMatch()) {
            error = QStringLiteral("--firmware-version needs a date YYMMDD, not \"%1\"").arg(text);
            return false;
        }
        panel.firmwareVersion = text.toStdString();
    }
    if (parser.isSet(Names::bootloaderOnly)) {
        const QString text = parser.value(Names::bootloaderOnly);
        // isLetter accepts any Unicode letter, so the 0x7F test keeps the letter to ASCII, where
        // toLatin1 gives the same character. "a" is accepted; "é", "ab" and "" are refused.
        if (text.size() != 1 || !text.at(0).isLetter() || text.at(0).unicode() > 0x7F) {
            error = QStringLiteral("--bootloader-only needs one letter, not \"%1\"").arg(text);
            return false;
        }
        panel.bootloaderOnly = static_cast<char>(text.at(0).toLatin1());
    }
    panel.module = parser.isSet(Names::module);
    // The bootloader reader runs last because it depends on panel.bootloaderOnly, set just above.
    return ReadBootloader(parser, panel, error);
}

// Upper bound for every frame count and every-N value.
constexpr int kMaxFrame = 1'000'000'000;

// An option that names a frame and its partner that says how long: neither means anything alone.
bool ReadPair(const QCommandLineParser& parser, const QString& at, const QString& ms, int& frame,
              int& millis, QString& error) {
    // Exactly one of the two being set is an error. For example, --stall-at 5 without --stall-ms
    // fails here, before either value is read. The frame starts at 1 because frames are counted
    // from 1.
    if (parser.isSet(at) != parser.isSet(ms)) {
        error = QStringLiteral("--%1 and --%2 go together").arg(at, ms);
        return false;
    }
    return ReadInt(parser, at, 1, kMaxFrame, frame, error) &&
           ReadInt(parser, ms, 0, kMaxLatencyMs, millis, error);
}

bool ReadFaults(const QCommandLineParser& parser, FaultOptions& faults, QString& error) {
    // Flags are assigned whether set or not, so they are false when absent.
    faults.noise = parser.isSet(Names::noise);
    faults.split = parser.isSet(Names::split);
    // The chain stops at the first bad value, and the options after it are left at their defaults.
    return ReadInt(parser, Names::dropEvery, 0, kMaxFrame, faults.dropEvery, error) &&
           ReadInt(parser, Names::corruptEvery, 0, kMaxFrame, faults.corruptEvery, error) &&
           ReadInt(parser, Names::wrongOpcodeEvery, 0, kMaxFrame, faults.wrongOpcodeEvery, error) &&
           ReadInt(parser, Names::stopAckingAt, 0, kMaxFrame, faults.stopAckingAt, error) &&
           ReadInt(parser, Names::disconnectAt, 0, kMaxFrame, faults.disconnectAt, error) &&
           ReadInt(parser, Names::unpromptedEvery, 0, kMaxFrame, faults.unpromptedEvery, error) &&
           ReadInt(parser, Names::duplicateEvery, 0, kMaxFrame, faults.duplicateEvery, error) &&
           ReadInt(parser, Names::hangAt, 0, kMaxFrame, faults.hangAt, error) &&
           ReadInt(parser, Names::chatterMs, 0, kMaxLatencyMs, faults.chatterMs, error) &&
           ReadPair(parser, Names::stallAt, Names::stallMs, faults.stallAt, faults.stallMs, error);
}

}  // namespace

SimCommandLine ParseSimCommandLine(const QStringList& arguments) {
    SimCommandLine result;
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(kDescription));
    const auto help = parser.addHelpOption();
    const auto version = parser.addVersionOption();
    AddOptions(parser);

    // Each error path becomes one return: the lambda marks the outcome, stores the message and
    // returns a copy of result.
    auto fail = [&result](const QString& message) {
        result.outcome = SimCommandLine::Outcome::Error;
        result.message = message;
        return result;
    };

    // parse, unlike process, reports errors as text instead of ending the program, so the caller
    // decides what to print and which exit code to use.
    if (!parser.parse(arguments))
        return fail(parser.errorText());
    // Help and version are handled before any other check, so for example "--help" works without
    // --pty or --connect.
    if (parser.isSet(help)) {
        result.outcome = SimCommandLine::Outcome::Help;
        result.message = parser.helpText();
        return result;
    }
    if (parser.isSet(version)) {
        result.outcome = SimCommandLine::Outcome::Help;
        // QUORIN_VERSION is joined by literal concatenation, so it has to expand to a string
        // literal. The version text reuses the Help outcome, so it is printed the same way.
        result.message = QStringLiteral("quorin-panel-sim " QUORIN_VERSION "\n");
        return result;
    }
    if (!parser.positionalArguments().isEmpty()) {
        return fail(QStringLiteral("unexpected argument \"%1\"")
                        .arg(parser.positionalArguments().constFirst()));
    }

    SimOptions& options = result.options;
    const bool pty = parser.isSet(Names::pty);
    const bool tcp = parser.isSet(Names::connect);
    // Equality covers both cases: neither option given, or both given.
    if (pty == tcp)
        return fail(QStringLiteral("give either --pty PATH or --connect HOST:PORT"));
    QString error;
    if (pty) {
        options.ptyPath = parser.value(Names::pty);
        // The option was given, but with an empty text such as --pty "".
        if (options.ptyPath.isEmpty())
            return fail(QStringLiteral("--pty needs a path"));
    } else if (!ReadConnect(parser.value(Names::connect), options, error)) {
        return fail(error);
    }
    options.reconnect = parser.isSet(Names::reconnect);
    // Checked after the link choice, so --reconnect together with --pty fails here.
    if (options.reconnect && !tcp)
        return fail(QStringLiteral("--reconnect needs --connect"));
    // value returns an empty string for an option that is not set, so an empty path means the
    // option is absent. An option given with an empty value is refused just below.
    options.memoryPath = parser.value(Names::memory);
    options.transcriptPath = parser.value(Names::transcript);
    options.flashOutPath = parser.value(Names::flashOut);
    if (parser.isSet(Names::flashOut) && options.flashOutPath.isEmpty())
        return fail(QStringLiteral("--flash-out needs a file name"));
    if (parser.isSet(Names::memory) && options.memoryPath.isEmpty()) {
        return fail(QStringLiteral("--memory needs a file name"));
    }
    if (parser.isSet(Names::transcript) && options.transcriptPath.isEmpty()) {
        return fail(QStringLiteral("--transcript needs a file name"));
    }

    // baud ranges over 0..4'000'000 and latency over 0..60'000 ms. The readers run in order, and
    // the first failure's message is returned.
    if (!ReadInt(parser, Names::baud, 0, kMaxBaud, options.baud, error) ||
        !ReadInt(parser, Names::latency, 0, kMaxLatencyMs, options.latencyMs, error) ||
        !ReadPair(parser, Names::latencyStepAt, Names::latencyStepMs, options.latencyStepAt,
                  options.latencyStepMs, error) ||
        !ReadPanelOptions(parser, options.panel, error) ||
        !ReadFaults(parser, options.faults, error)) {
        return fail(error);
    }
    // Run is set only after every reader has passed. Any earlier return leaves Error or Help.
    result.outcome = SimCommandLine::Outcome::Run;
    return result;
}

}  // namespace quorin::sim
