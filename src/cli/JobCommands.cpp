// job and server: the fleet's queue in the site book. Jobs are queued here for a panel's next
// call-in and carried out by quorin-server; nothing here talks to a panel.

#include <cstdio>
#include <iostream>
#include <string>

#if __has_include(<termios.h>)
#include <termios.h>
#include <unistd.h>
#endif

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "book/JobQueue.h"
#include "book/SiteBook.h"
#include "cli/BookRecording.h"
#include "cli/Commands.h"
#include "cli/ExitCode.h"
#include "config/MemoryBlocks.h"
#include "firmware/HexImage.h"
#include "server/SealedBox.h"
#include "server/WriteJobPayload.h"

namespace quorin::cli {

namespace {

using book::JobQueue;
using book::JobRow;

// The state shared by one job or server sub-command. Its queue is built over the same book, and it
// carries whether --json was given anywhere on the line.
struct JobCall {
    CliContext& ctx;
    book::SiteBook& book;
    JobQueue queue;
    // The sub-command's own name is already dropped, so args[0] is its first operand.
    QStringList args;  // the positional arguments after the sub-command
    bool json;

    // Reports the reason as an error and returns kExitBadInput. Callers that return an optional
    // call it inside a comma expression and then return std::nullopt.
    int Refuse(const QString& why) {
        ctx.host.inform(MessageKind::Error, why);
        return kExitBadInput;
    }
    // Looks in the whole argument list, not only in args, so an option can stand before or after
    // the operands.
    std::optional<QString> Option(const char* name) const {
        return OptionValue(ctx.options.arguments, QLatin1String(name));
    }
};

// A zero or negative time prints "-", which marks a job step that has not happened yet. Any other
// value is the local time since the epoch.
QString Time(qint64 ms) {
    return ms <= 0
               ? QStringLiteral("-")
               : QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// The same object serves --json output and Show's plain "key: value" lines.
QJsonObject JobJson(const JobRow& j) {
    return {{"id", j.id},
            {"panel", j.panelId},
            {"panelKey", j.panelKey},
            {"kind", book::JobKindName(j.kind)},
            {"state", book::JobStateName(j.state)},
            {"attempts", j.attempts},
            {"maxAttempts", j.maxAttempts},
            {"notBefore", Time(j.notBeforeMs)},
            {"window", j.window},
            {"queuedBy", j.queuedBy},
            {"queuedAt", Time(j.queuedAtMs)},
            {"startedAt", Time(j.startedAtMs)},
            {"finishedAt", Time(j.finishedAtMs)},
            {"outcome", j.outcome},
            {"detail", j.detail},
            {"payloadBytes", j.payloadSize}};
}

// Multi-argument arg() calls fill the lowest remaining placeholders in turn: the three strings
// fill %2-%4, the two ints fill %5 and %6, and the last five strings fill %7-%11. Without a
// not-before time or a window, %9 and %10 become empty, giving e.g.
// "#7\tP1\tread\tqueued\tattempts 0/3\tqueued - by u@pc\t".
QString JobLine(const JobRow& j) {
    return QStringLiteral("#%1\t%2\t%3\t%4\tattempts %5/%6\tqueued %7 by %8%9%10\t%11")
        .arg(j.id)
        .arg(j.panelKey, book::JobKindName(j.kind), book::JobStateName(j.state))
        .arg(j.attempts)
        .arg(j.maxAttempts)
        .arg(Time(j.queuedAtMs), j.queuedBy,
             j.notBeforeMs > 0 ? QStringLiteral(", not before ") + Time(j.notBeforeMs) : QString(),
             j.window.isEmpty() ? QString() : QStringLiteral(", window ") + j.window, j.detail);
}

// The indented JSON goes straight to stdout, not through CliContext::Print.
void PrintJson(const QJsonDocument& doc) {
    std::fputs(doc.toJson(QJsonDocument::Indented).constData(), stdout);
}

// Refusal is already reported here, so callers only return kExitBadInput. The book's own error is
// shown when it set one; otherwise a plain "No such panel" message is used.
std::optional<book::PanelRow> Panel(JobCall& c, const QString& reference) {
    auto panel = c.book.FindPanel(reference);
    if (!panel) {
        c.Refuse(c.book.lastError().isEmpty()
                     ? QStringLiteral("No such panel in the site book: ") + reference
                     : c.book.lastError());
    }
    return panel;
}

std::optional<qint64> JobId(JobCall& c) {
    bool ok = false;
    // Strips '#' from a copy, so "#12" and "12" both give 12. "0", "-3" and "abc" are refused.
    const qint64 id = QString(c.args.value(0)).remove(QLatin1Char('#')).toLongLong(&ok);
    if (!ok || id <= 0) {
        c.Refuse(QStringLiteral("a job number expected: ") + c.args.value(0));
        return std::nullopt;
    }
    return id;
}

// A configuration to write, checked and sealed as every queued write is.
std::optional<QByteArray> WritePayload(JobCall& c, const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return c.Refuse(file + QStringLiteral(": ") + f.errorString()), std::nullopt;
    // The sealing step gets the raw file bytes and the queue, and it returns either a payload or
    // the reason it failed.
    server::SealedWrite sealed = server::SealWriteJob(c.queue, f.readAll());
    switch (sealed.failure) {
        case server::SealFailure::None:
            return std::move(sealed.payload);
        // Every fault is reported in the chosen language. Refuse is not called, but the function
        // still returns nullopt.
        case server::SealFailure::Faults:
            for (const config::WriteFault& fault : sealed.faults) {
                c.ctx.host.inform(MessageKind::Error, QString::fromStdString(config::FaultMessage(
                                                          fault, c.ctx.options.language)));
            }
            break;
        case server::SealFailure::NoServerKey:
            c.Refuse(
                QStringLiteral("no quorin-server has opened this site book yet, so there "
                               "is no key to seal the configuration to: start the server "
                               "once"));
            break;
        case server::SealFailure::BookFailed:
            c.Refuse(sealed.detail);
            break;
        case server::SealFailure::NotSealed:
            c.Refuse(QStringLiteral("the configuration could not be sealed"));
            break;
    }
    return std::nullopt;
}

// The HEX text is parsed only to check it. The payload is the file's original text, not the loaded
// image.
std::optional<QByteArray> FlashPayload(JobCall& c, const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return c.Refuse(file + QStringLiteral(": ") + f.errorString()), std::nullopt;
    QByteArray text = f.readAll();
    const firmware::HexLoadResult loaded = firmware::LoadHexText(text.toStdString());
    if (!loaded)
        return c.Refuse(file + QStringLiteral(": ") +
                        QString::fromStdString(loaded.Failure().message)),
               std::nullopt;
    return text;
}

// Arguments are PANEL KIND [FILE]. RunSub has already ensured there are at least two.
int Add(JobCall& c) {
    const auto panel = Panel(c, c.args.value(0));
    if (!panel)
        return kExitBadInput;
    const auto kind = book::JobKindOf(c.args.value(1));
    if (!kind)
        return c.Refuse(QStringLiteral("a job is read, journal, clock, write FILE or flash HEX: ") +
                        c.args.value(1));
    const bool takesFile = *kind == book::JobKind::Write || *kind == book::JobKind::Flash;
    // Write and flash need exactly three operands and the other kinds exactly two. For example,
    // "add P1 read x.hex" is refused with "read takes no file".
    if (takesFile != (c.args.size() == 3))
        return c.Refuse(takesFile ? QStringLiteral("%1 needs its file").arg(c.args.value(1))
                                  : QStringLiteral("%1 takes no file").arg(c.args.value(1)));
    book::JobRequest request;
    request.panelId = panel->id;
    request.kind = *kind;
    const book::Actor actor = book::CurrentActor();
    // Recorded as "user@computer".
    request.queuedBy = actor.user + QLatin1Char('@') + actor.computer;
    if (const auto t = c.Option("--not-before")) {
        // The formats "yyyy-MM-dd hh:mm:ss", "yyyy-MM-dd hh:mm" and ISO 8601 are tried in that
        // order. Strings without a zone are read as local time.
        QDateTime when = QDateTime::fromString(*t, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        if (!when.isValid())
            when = QDateTime::fromString(*t, QStringLiteral("yyyy-MM-dd hh:mm"));
        if (!when.isValid())
            when = QDateTime::fromString(*t, Qt::ISODate);
        if (!when.isValid())
            return c.Refuse(QStringLiteral("--not-before: \"YYYY-MM-DD hh:mm[:ss]\" expected: ") +
                            *t);
        request.notBeforeMs = when.toMSecsSinceEpoch();
    }
    if (const auto w = c.Option("--window")) {
        // The window is kept only when WindowHolds accepts it at time 0. It is stored as the text
        // given.
        if (!book::WindowHolds(*w, 0))
            return c.Refuse(QStringLiteral("--window: HH:MM-HH:MM expected: ") + *w);
        request.window = *w;
    }
    // Without --attempts, maxAttempts keeps the JobRequest default.
    if (const auto n = c.Option("--attempts")) {
        bool ok = false;
        request.maxAttempts = n->toInt(&ok);
        if (!ok || request.maxAttempts < 1 || request.maxAttempts > 100)
            return c.Refuse(QStringLiteral("--attempts: 1-100 expected: ") + *n);
    }
    // The file is read and sealed only after every option has passed. A bad option is therefore
    // refused before any payload work is done.
    if (*kind == book::JobKind::Write) {
        auto payload = WritePayload(c, c.args.value(2));
        if (!payload)
            return kExitBadInput;
        request.payload = std::move(*payload);
    } else if (*kind == book::JobKind::Flash) {
        auto payload = FlashPayload(c, c.args.value(2));
        if (!payload)
            return kExitBadInput;
        request.payload = std::move(*payload);
    }
    const auto id = c.queue.Add(request);
    if (!id)
        return c.Refuse(c.queue.lastError());
    // The new job's number is printed as {"id": N} with --json, otherwise as "#N".
    if (c.json)
        PrintJson(QJsonDocument(QJsonObject{{"id", *id}}));
    else
        CliContext::Print(QStringLiteral("#%1").arg(*id));
    return kExitDone;
}

int List(JobCall& c) {
    // A panel id of 0 is passed when --panel is absent. The queue's List then decides what 0
    // selects.
    qint64 panelId = 0;
    if (const auto p = c.Option("--panel")) {
        const auto panel = Panel(c, *p);
        if (!panel)
            return kExitBadInput;
        panelId = panel->id;
    }
    std::optional<book::JobState> state;
    if (const auto s = c.Option("--state")) {
        state = book::JobStateOf(*s);
        if (!state)
            return c.Refuse(
                QStringLiteral("--state: queued, running, done, failed or cancelled: ") + *s);
    }
    // Both filters are optional, and an absent state is passed as nullopt.
    const auto rows = c.queue.List(panelId, state);
    if (!rows)
        return c.Refuse(c.queue.lastError());
    if (c.json) {
        QJsonArray array;
        for (const JobRow& j : *rows)
            array.append(JobJson(j));
        PrintJson(QJsonDocument(array));
        return kExitDone;
    }
    for (const JobRow& j : *rows)
        CliContext::Print(JobLine(j));
    return kExitDone;
}

int Show(JobCall& c) {
    const auto id = JobId(c);
    if (!id)
        return kExitBadInput;
    const auto job = c.queue.Find(*id);
    if (!job)
        return c.Refuse(c.queue.lastError().isEmpty() ? QStringLiteral("No job #%1").arg(*id)
                                                      : c.queue.lastError());
    if (c.json) {
        PrintJson(QJsonDocument(JobJson(*job)));
        return kExitDone;
    }
    // QJsonObject keeps its keys sorted, so the plain lines come out alphabetically ("attempts"
    // first), not in JobJson's order. Numbers are turned into text through QVariant.
    const QJsonObject o = JobJson(*job);
    for (auto it = o.begin(); it != o.end(); ++it)
        CliContext::Print(it.key() + QStringLiteral(": ") + it.value().toVariant().toString());
    return kExitDone;
}

int Cancel(JobCall& c) {
    const auto id = JobId(c);
    if (!id)
        return kExitBadInput;
    // The queue decides which jobs can be cancelled; a refusal shows its last error.
    if (!c.queue.Cancel(*id))
        return c.Refuse(c.queue.lastError());
    CliContext::Print(QStringLiteral("#%1 cancelled").arg(*id));
    return kExitDone;
}

struct SubCommand {
    const char* name;
    // RunSub refuses fewer operands than this. Extra operands pass RunSub, and Add checks its own
    // exact count.
    int arguments;  // positional arguments after the sub-command, at least
    int (*run)(JobCall&);
};

// RunSub looks sub-commands up by exact name in this table.
constexpr SubCommand kJobCommands[] = {
    {"add", 2, Add}, {"list", 0, List}, {"show", 1, Show}, {"cancel", 1, Cancel}};

// ---- server ----

int Status(JobCall& c) {
    // All four queries must succeed. If any one fails, the queue's last error is reported and
    // nothing is printed.
    const auto processes = c.queue.Processes();
    const auto depth = c.queue.Depth();
    const auto overdue = c.queue.Overdue();
    const auto now = c.queue.NowMs();
    if (!processes || !depth || !overdue || !now)
        return c.Refuse(c.queue.lastError());
    // A process is live while its heartbeat is recent; one that stopped said so, one that
    // crashed just falls silent.
    const auto live = [&](const book::ProcessRow& p) {
        // The queue's NowMs is the reference, with 60000 ms of slack. With now at 1,000,000, a
        // heartbeat at 950,000 is live, while one at 930,000 is silent.
        return !p.stopped && p.heartbeatMs > *now - 60000;
    };
    // The JSON form lists every process, stopped ones included, each with its live flag.
    if (c.json) {
        QJsonArray ps;
        for (const auto& p : *processes) {
            ps.append(QJsonObject{{"id", p.id},
                                  {"host", p.host},
                                  {"pid", p.pid},
                                  {"started", Time(p.startedMs)},
                                  {"heartbeat", Time(p.heartbeatMs)},
                                  {"sessions", p.sessions},
                                  {"live", live(p)}});
        }
        QJsonArray od;
        for (const auto& o : *overdue) {
            od.append(QJsonObject{{"panel", o.panelId},
                                  {"key", o.panelKey},
                                  {"object", o.objectNumber},
                                  {"lastCallIn", Time(o.lastCallInMs)},
                                  {"intervalSeconds", o.intervalSeconds}});
        }
        PrintJson(
            QJsonDocument(QJsonObject{{"processes", ps}, {"queueDepth", *depth}, {"overdue", od}}));
        return kExitDone;
    }
    // The text form skips stopped processes and tags live-check failures with "silent".
    for (const auto& p : *processes) {
        if (p.stopped)
            continue;
        CliContext::Print(QStringLiteral("process %1\t%2 pid %3\tstarted %4\theartbeat %5\t%6 "
                                         "sessions%7")
                              .arg(p.id)
                              .arg(p.host)
                              .arg(p.pid)
                              .arg(Time(p.startedMs), Time(p.heartbeatMs))
                              .arg(p.sessions)
                              .arg(live(p) ? QString() : QStringLiteral("\tsilent")));
    }
    CliContext::Print(QStringLiteral("queue: %1 jobs due or running").arg(*depth));
    for (const auto& o : *overdue) {
        CliContext::Print(QStringLiteral("overdue: #%1\t%2\tobject %3\tlast call-in %4\t"
                                         "expected every %5 s")
                              .arg(o.panelId)
                              .arg(o.panelKey, o.objectNumber, Time(o.lastCallInMs))
                              .arg(o.intervalSeconds));
    }
    return kExitDone;
}

// The panel's installer password, read from standard input and sealed to the server's key.
int Password(JobCall& c) {
    // The panel is looked up and the server key checked before any prompt, so a wrong panel or a
    // missing key never asks for the password.
    const auto panel = Panel(c, c.args.value(0));
    if (!panel)
        return kExitBadInput;
    const auto key = c.queue.ServerKey();
    if (!key)
        return c.Refuse(
            QStringLiteral("no quorin-server has opened this site book yet: start it "
                           "once, so that its key is known"));
    std::string password;
    // Only 1 to 8 ASCII digits are accepted. End of input or a failed read is refused with the
    // same message.
    if (!ReadSecretLine(password, "Panel password: ") || password.empty() || password.size() > 8 ||
        password.find_first_not_of("0123456789") != std::string::npos)
        return c.Refuse(
            QStringLiteral("the password (up to 8 digits) is read from standard input"));
    const QByteArray sealed = server::SealSecret(*key, password);
    // The plain password is overwritten as soon as the sealed copy exists.
    std::fill(password.begin(), password.end(), '\0');
    // An empty seal and a failed store are both refused with the queue's last error.
    if (sealed.isEmpty() || !c.queue.SetSealedPassword(panel->id, sealed))
        return c.Refuse(c.queue.lastError());
    CliContext::Print(QStringLiteral("#%1: password kept sealed for the server").arg(panel->id));
    return kExitDone;
}

int Interval(JobCall& c) {
    const auto panel = Panel(c, c.args.value(0));
    if (!panel)
        return kExitBadInput;
    bool ok = false;
    // Whole seconds of 0 or more. Success prints nothing.
    const int seconds = c.args.value(1).toInt(&ok);
    if (!ok || seconds < 0)
        return c.Refuse(QStringLiteral("seconds expected (0: no expected call-in): ") +
                        c.args.value(1));
    if (!c.queue.SetCallInInterval(panel->id, seconds))
        return c.Refuse(c.queue.lastError());
    return kExitDone;
}

constexpr SubCommand kServerCommands[] = {
    {"status", 0, Status}, {"password", 1, Password}, {"interval", 2, Interval}};

template <std::size_t N>
int RunSub(CliContext& ctx, const SubCommand (&table)[N]) {
    // The command looked up is the one being run, so FindCommand finds it here.
    const Command* command = FindCommand(ctx.options.command);
    const QStringList positional = PositionalArguments(*command, ctx.options.arguments);
    const QString name = positional.value(0);
    const auto it = std::find_if(std::begin(table), std::end(table), [&](const SubCommand& s) {
        return name == QLatin1String(s.name);
    });
    // Refused here: an unknown or missing sub-command name, or fewer operands than the table asks
    // for. Either prints the command's usage line before the site book is opened.
    if (it == std::end(table) || positional.size() - 1 < it->arguments) {
        ctx.Say(UsageLine(*command));
        return kExitBadInput;
    }
    book::SiteBook* book = QueriedBook(ctx);
    if (book == nullptr)
        return kExitBadInput;
    // The queue is built over the opened book. args drops the sub-command name.
    JobCall call{ctx, *book, JobQueue(*book), positional.mid(1),
                 HasFlag(ctx.options.arguments, QStringLiteral("--json"))};
    return it->run(call);
}

}  // namespace

// One line of standard input. Typed at a terminal it is not echoed, so the password stays off
// the screen and its scroll-back, and the terminal is put back as it was; a script's pipe is
// read as it is.
bool ReadSecretLine(std::string& line, const char* prompt) {
#if __has_include(<termios.h>)
    termios before{};
    // Treated as a terminal only if stdin is a tty and its settings can be read. Otherwise the
    // line is read as is, with no prompt.
    const bool terminal = ::isatty(STDIN_FILENO) != 0 && ::tcgetattr(STDIN_FILENO, &before) == 0;
    if (terminal) {
        termios quiet = before;
        // Turning off ECHO hides the typed characters. TCSAFLUSH also discards any input typed
        // before the prompt.
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        quiet.c_lflag |= ECHONL;  // the Enter still ends the line on the screen
        if (::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) != 0)
            return false;  // never read a password that would be echoed
        // The prompt goes to stderr, so stdout keeps only the command's output.
        std::fputs(prompt, stderr);
        std::fflush(stderr);
    }
    const bool read = static_cast<bool>(std::getline(std::cin, line));
    if (terminal)
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &before);
    return read;
#else
    // Without termios, nothing turns echo off, and no prompt is shown.
    return static_cast<bool>(std::getline(std::cin, line));
#endif
}

// Dispatches to add, list, show or cancel.
int RunJobCommand(CliContext& ctx) {
    return RunSub(ctx, kJobCommands);
}

// Dispatches to status, password or interval.
int RunServerCommand(CliContext& ctx) {
    return RunSub(ctx, kServerCommands);
}

}  // namespace quorin::cli
