// book: what the site book holds, for people (text) and scripts (--json); files into it and out.

#include <functional>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include "book/BookImport.h"
#include "book/BookJson.h"
#include "book/BookOutbox.h"
#include "book/JobQueue.h"
#include "cli/BookRecording.h"
#include "cli/Commands.h"
#include "cli/ExitCode.h"
#include "cli/ListingPrinter.h"
#include "config/ConfigDescription.h"
#include "config/ConfigFile.h"
#include "config/SecretSettings.h"
#include "journal/JournalFile.h"

namespace quorin::cli {

namespace {

using book::SiteBook;

// Gathers what every sub-command works with: the run's context, the book that QueriedBook opened,
// the positional arguments with the sub-command's own name already dropped, and whether --json was
// given. RunBook builds it only once the name is found and the least argument count is met.
struct BookCall {
    CliContext& ctx;
    SiteBook& book;
    QStringList args;  // the positional arguments after the sub-command
    bool json;
};

// QJsonDocument holds only an array or an object, so any value that is not an array goes through
// toObject(). A scalar or null would therefore print as an empty object. The output is indented,
// and the write to stdout is not checked.
void PrintJson(const QJsonValue& value) {
    const QJsonDocument doc =
        value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
    std::fputs(doc.toJson(QJsonDocument::Indented).constData(), stdout);
}

// The --json form of a panel. The panels listing and the "panel" field of history both use it, so
// renaming a key changes both outputs.
QJsonObject PanelJson(const book::PanelRow& p) {
    return {{"id", p.id},
            {"key", p.key},
            {"imei", p.identity.imei},
            {"mac", p.identity.mac},
            {"object", p.identity.objectNumber},
            {"deviceCode", p.identity.deviceCode},
            {"versions", p.identity.versions},
            {"name", p.name},
            {"address", p.address},
            {"note", p.note},
            {"firstSeen", p.firstSeen},
            {"lastSeen", p.lastSeen},
            {"snapshots", p.snapshots},
            {"events", p.events}};
}

// Looks the reference up with FindPanel. When nothing is found, it reports the book's own last
// error if there is one; otherwise it says the panel is missing. The optional is returned as is,
// so callers only return kExitBadInput.
std::optional<book::PanelRow> Panel(BookCall& c, const QString& reference) {
    auto panel = c.book.FindPanel(reference);
    if (!panel) {
        c.ctx.host.inform(MessageKind::Error,
                          c.book.lastError().isEmpty()
                              ? QStringLiteral("No such panel in the site book: ") + reference
                              : c.book.lastError());
    }
    return panel;
}

std::optional<book::SnapshotRow> Snapshot(BookCall& c, const QString& reference) {
    bool ok = false;
    // Every '#' is removed, so "#42" and "42" both name snapshot 42. Text that is not a number,
    // such as "abc", leaves ok false, and the book is never asked.
    const qint64 id = QString(reference).remove(QLatin1Char('#')).toLongLong(&ok);
    auto snapshot = ok ? c.book.Snapshot(id) : std::nullopt;
    if (!snapshot)
        c.ctx.host.inform(MessageKind::Error, QStringLiteral("No such snapshot: ") + reference);
    return snapshot;
}

// Parses the stored .zor bytes back into a document. Only the document part of the load result is
// used; anything else LoadConfigurationBytes reports is dropped here.
config::ConfigDocument DocumentOf(const book::SnapshotRow& s) {
    return config::LoadConfigurationBytes(s.zor.toStdString()).document;
}

// Prints a listing's rows as the book delivers them; run hands each row to the printer and
// stops when a write fails. A listing the book or the output broke off says why.
int PrintListing(BookCall& c, const std::function<bool(ListingPrinter&)>& run) {
    ListingPrinter printer(c.json ? ListingPrinter::Form::JsonArray : ListingPrinter::Form::Lines);
    const bool fetched = run(printer);
    // Finish is called even when fetching broke off, and it is told whether the fetch completed,
    // so the output is always closed.
    const bool printed = printer.Finish(fetched);
    // A failed write to stdout is reported ahead of any book error, since the listing could not be
    // shown either way. Both cases end with kExitBadInput.
    if (!printed) {
        c.ctx.host.inform(MessageKind::Error, QStringLiteral("stdout: ") + printer.error());
        return kExitBadInput;
    }
    if (!fetched) {
        c.ctx.host.inform(MessageKind::Error, c.book.lastError());
        return kExitBadInput;
    }
    return kExitDone;
}

int Panels(BookCall& c) {
    return PrintListing(c, [&](ListingPrinter& out) {
        // With no argument, value(0) is an empty string, and it goes to VisitPanels as is. The
        // visitor returns the printer's result, so a failed write stops the visit.
        return c.book.VisitPanels(c.args.value(0), [&](const book::PanelRow& p) {
            if (c.json)
                return out.AddObject(PanelJson(p));
            // After .arg(p.id) fills %1, the five strings fill %2 to %6 in one call (key, object
            // number, name, address, last seen). The counts then fill %7 and %8.
            return out.AddLine(
                QStringLiteral("#%1\t%2\tobject %3\t%4\t%5\tlast seen %6\t%7 "
                               "snapshots, %8 events")
                    .arg(p.id)
                    .arg(p.key, p.identity.objectNumber, p.name, p.address, p.lastSeen)
                    .arg(p.snapshots)
                    .arg(p.events));
        });
    });
}

int History(BookCall& c) {
    const auto panel = Panel(c, c.args.value(0));
    if (!panel)
        return kExitBadInput;
    // History hands back every snapshot of the panel at once rather than row by row through a
    // visitor.
    const auto history = c.book.History(panel->id);
    // The JSON form is one object that nests the panel beside its snapshots, not a bare array.
    if (c.json) {
        QJsonArray array;
        for (const auto& s : history)
            array.append(book::SnapshotJson(s));
        PrintJson(QJsonObject{{"panel", PanelJson(*panel)}, {"snapshots", array}});
        return kExitDone;
    }
    for (const auto& s : history) {
        // The last column is the snapshot's source, or its write stamp when it has no source.
        CliContext::Print(QStringLiteral("%1\t%2\t%3\t%4/%5\tsections %6\t%7")
                              .arg(s.id)
                              .arg(s.takenAt, s.operation, s.computer, s.user, s.sections,
                                   s.source.isEmpty() ? s.writeStamp : s.source));
    }
    return kExitDone;
}

int Show(BookCall& c) {
    const auto s = Snapshot(c, c.args.value(0));
    if (!s)
        return kExitBadInput;
    auto values = config::DescribeDocument(DocumentOf(*s), c.ctx.options.language);
    // Secrets are withheld before either form is produced, so neither the text nor the JSON shows
    // them.
    config::WithholdSecrets(values, c.ctx.options.language);
    if (c.json) {
        // DescriptionJson gives JSON text, which is parsed back here so that it can sit under
        // "values" in the snapshot's object. If that text were not an array, "values" would be an
        // empty array.
        const QJsonDocument described =
            QJsonDocument::fromJson(QByteArray::fromStdString(config::DescriptionJson(values)));
        QJsonObject object = book::SnapshotJson(*s);
        object.insert(QStringLiteral("values"), described.array());
        PrintJson(object);
        return kExitDone;
    }
    CliContext::Print(QStringLiteral("snapshot %1: %2 %3 by %4/%5, sections %6")
                          .arg(s->id)
                          .arg(s->operation, s->takenAt, s->computer, s->user, s->sections));
    for (const config::DescribedValue& v : values)
        CliContext::Print(QString::fromStdString(v.entity + ": " + v.field + " = " + v.value));
    return kExitDone;
}

int Diff(BookCall& c) {
    // Both references are looked up before either is checked, so each bad one gets its own
    // message.
    const auto a = Snapshot(c, c.args.value(0));
    const auto b = Snapshot(c, c.args.value(1));
    if (!a || !b)
        return kExitBadInput;
    // The first snapshot is the before side and the second the after side. For example, "diff 3 5"
    // shows each change going from 3 to 5.
    auto differences =
        config::DiffDocuments(DocumentOf(*a), DocumentOf(*b), c.ctx.options.language);
    config::WithholdSecrets(differences, c.ctx.options.language);
    if (c.json) {
        // The JSON text from DifferencesJson goes straight to stdout without being parsed again.
        std::fputs(config::DifferencesJson(differences).c_str(), stdout);
        return kExitDone;
    }
    for (const config::Difference& d : differences) {
        CliContext::Print(QString::fromStdString(d.entity + ": " + d.field + " \"" + d.before +
                                                 "\" → \"" + d.after + "\""));
    }
    return kExitDone;
}

// An event as the journal grid shows it; n counts from 1, newest first.
JournalRow GridRowOf(const book::JournalEventRow& r, int n, Language lang) {
    // The event's fields are copied into a JournalRecord in the order date-time, object, code,
    // group, zone. JournalRecordRow then gives the same row that the journal grid builds.
    const JournalRecord record{r.event.dateTime.toStdString(), r.event.object.toStdString(),
                               r.event.code.toStdString(), r.event.group.toStdString(),
                               r.event.zone.toStdString()};
    return JournalRecordRow(n, record, lang);
}

int Journal(BookCall& c) {
    const auto panel = Panel(c, c.args.value(0));
    if (!panel)
        return kExitBadInput;
    const QString given =
        OptionValue(c.ctx.options.arguments, QStringLiteral("--since")).value_or("");
    // With no --since, the bound is an empty string that is present, not absent. That is the same
    // empty value Export passes to read the whole journal. SinceBound gives nothing for a date it
    // cannot read, and that case is reported with the accepted forms.
    const auto bound =
        given.isEmpty() ? std::optional<QString>(QString()) : book::SinceBound(given);
    if (!bound) {
        c.ctx.host.inform(MessageKind::Error,
                          QStringLiteral("--since %1: give a date as the journal shows it "
                                         "(17.03.25, 17.03.25 14:07) or as ISO (2025-03-17, "
                                         "2025-03-17 14:07:31)")
                              .arg(given));
        return kExitBadInput;
    }
    const QString since = *bound;
    const Language lang = c.ctx.options.language;
    // Counts only the rows printed in the text form, so numbering starts at 1 as in the grid. The
    // visitor captures it by reference and increments it once per row.
    int n = 0;
    return PrintListing(c, [&](ListingPrinter& out) {
        return c.book.VisitJournal(panel->id, since, [&](const book::JournalEventRow& r) {
            if (c.json) {
                // The JSON form gives the event's own fields, including the ring address and raw
                // text, rather than grid cells.
                return out.AddObject(QJsonObject{{"occurredAt", r.occurredAt},
                                                 {"object", r.event.object},
                                                 {"code", r.event.code},
                                                 {"group", r.event.group},
                                                 {"zone", r.event.zone},
                                                 {"address", r.event.ringAddress},
                                                 {"raw", r.event.raw},
                                                 {"firstReadAt", r.firstReadAt}});
            }
            // The grid's columns between the number and the last one, as the window shows them.
            const JournalRow row = GridRowOf(r, ++n, lang);
            QStringList cells;
            // Column 0, the number, and the last column are both skipped, as the comment above
            // says.
            for (int col = 1; col < kJournalColumnCount - 1; ++col)
                cells << QString::fromStdString(row[static_cast<std::size_t>(col)]);
            return out.AddLine(cells.join(QLatin1Char('\t')));
        });
    });
}

int Activity(BookCall& c) {
    // With no panel argument, panelId stays 0 and goes to VisitActivity as is. An unknown panel is
    // reported before any listing begins.
    qint64 panelId = 0;
    if (!c.args.isEmpty()) {
        const auto panel = Panel(c, c.args.value(0));
        if (!panel)
            return kExitBadInput;
        panelId = panel->id;
    }
    return PrintListing(c, [&](ListingPrinter& out) {
        return c.book.VisitActivity(panelId, [&](const book::ActivityRow& a) {
            if (c.json) {
                return out.AddObject(QJsonObject{{"at", a.at},
                                                 {"panel", a.panelId},
                                                 {"computer", a.computer},
                                                 {"user", a.user},
                                                 {"operation", a.operation},
                                                 {"outcome", a.outcome},
                                                 {"detail", a.detail}});
            }
            return out.AddLine(QStringLiteral("%1\t%2/%3\t%4\t%5\tpanel %6\t%7")
                                   .arg(a.at, a.computer, a.user, a.operation, a.outcome)
                                   .arg(a.panelId)
                                   .arg(a.detail));
        });
    });
}

int Import(BookCall& c) {
    int code = kExitDone;
    // --panel is optional; without it, a null string goes to every ImportFile call.
    const QString panel =
        OptionValue(c.ctx.options.arguments, QStringLiteral("--panel")).value_or(QString());
    for (const QString& file : c.args) {
        const book::ImportResult r = book::ImportFile(c.book, file, panel);
        // A file that fails sets the exit code but does not stop the rest. With three files where
        // the second fails, the first and third are still imported and the command returns
        // kExitBadInput.
        if (!r.ok) {
            c.ctx.host.inform(MessageKind::Error, r.error);
            code = kExitBadInput;
            continue;
        }
        // A positive snapshot id means the file gave a snapshot. Otherwise its journal events were
        // counted: those new to the book against all in the file.
        if (r.snapshotId > 0) {
            CliContext::Print(QStringLiteral("%1: snapshot %2 of %3")
                                  .arg(file)
                                  .arg(r.snapshotId)
                                  .arg(r.panelKey));
        } else {
            CliContext::Print(QStringLiteral("%1: %2 of %3 events new, %4")
                                  .arg(file)
                                  .arg(r.eventsAdded)
                                  .arg(r.eventsInFile)
                                  .arg(r.panelKey));
        }
    }
    return code;
}

bool WriteFile(CliContext& ctx, const QString& path, const QByteArray& bytes) {
    // QSaveFile writes beside the target and replaces it only on commit. A failed open or write,
    // or a short write, leaves any file already at the path as it was.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    ctx.host.inform(MessageKind::Error, path + QStringLiteral(": ") + file.errorString());
    return false;
}

int Export(BookCall& c) {
    const auto out = OptionValue(c.ctx.options.arguments, QStringLiteral("-o"));
    // -o must be present and non-empty in both forms.
    if (!out || out->isEmpty()) {
        c.ctx.Say(
            QStringLiteral("usage: book export SNAPSHOT -o FILE.zor | book export PANEL "
                           "--journal -o FILE.zlg"));
        return kExitBadInput;
    }
    // --journal picks the form: a panel's journal to a .zlg file. Without it, the stored .zor
    // bytes of a snapshot are written.
    if (HasFlag(c.ctx.options.arguments, QStringLiteral("--journal"))) {
        const auto panel = Panel(c, c.args.value(0));
        if (!panel)
            return kExitBadInput;
        // The file keeps its cells column by column, so the grid is whole before it is written;
        // the events themselves are not kept beside it.
        JournalGrid grid;
        int n = 0;
        // The visitor always returns true, so only a failure in the book can stop the read. The
        // empty since reads the whole journal.
        const bool fetched =
            c.book.VisitJournal(panel->id, {}, [&](const book::JournalEventRow& r) {
                grid.AddEvent(GridRowOf(r, ++n, c.ctx.options.language));
                return true;
            });
        if (!fetched) {
            c.ctx.host.inform(MessageKind::Error, c.book.lastError());
            return kExitBadInput;
        }
        std::string error;
        if (!SaveJournalFile(grid, out->toStdString(), &error)) {
            c.ctx.host.inform(MessageKind::Error, QString::fromStdString(error));
            return kExitBadInput;
        }
    } else {
        const auto s = Snapshot(c, c.args.value(0));
        if (!s || !WriteFile(c.ctx, *out, s->zor))
            return kExitBadInput;
    }
    // On success only the written path is printed, so a script can take it from stdout.
    CliContext::Print(*out);
    return kExitDone;
}

// Check fills why when it finds damage. The message names the book by its description, which other
// messages in this code mask when it holds a password.
int Check(BookCall& c) {
    QString why;
    if (!c.book.Check(&why)) {
        c.ctx.host.inform(
            MessageKind::Error,
            QStringLiteral("site book %1: %2").arg(c.book.location().Describe(), why));
        return kExitBadInput;
    }
    CliContext::Print(QStringLiteral("%1: schema %2, no damage found")
                          .arg(c.book.location().Describe())
                          .arg(book::CurrentSchemaVersion()));
    return kExitDone;
}

struct SubCommand {
    const char* name;
    // A minimum, not an exact count. For example, import takes any number of files after the
    // first.
    int arguments;  // least number of positional arguments after the name
    int (*run)(BookCall&);
};

// migrate, grants and outbox are not in this table. RunBook handles them before a book is opened
// for queries, because they either need no book or open it in their own way.
constexpr SubCommand kSubCommands[] = {
    {"panels", 0, Panels}, {"history", 1, History}, {"show", 1, Show},
    {"diff", 2, Diff},     {"journal", 1, Journal}, {"activity", 0, Activity},
    {"import", 1, Import}, {"export", 1, Export},   {"check", 0, Check},
};

// What waits in this computer's outbox, for every book: needs no book.
int Outbox(CliContext& ctx, bool json) {
    // Reads this computer's outbox only; it does not open a site book.
    const book::BookOutbox outbox;
    QString why;
    const auto waiting = outbox.Waiting(&why);
    if (!waiting) {
        ctx.host.inform(MessageKind::Error, why);
        return kExitBadInput;
    }
    ListingPrinter out(json ? ListingPrinter::Form::JsonArray : ListingPrinter::Form::Lines);
    // Once one write fails, the && skips the writes for all later records, though the loop still
    // runs to the end. Finish then learns of the failure.
    bool printed = true;
    for (const book::WaitingRecord& w : *waiting) {
        printed =
            printed &&
            (json ? out.AddObject(QJsonObject{{"key", w.key},
                                              {"book", w.book},
                                              {"at", w.at},
                                              {"operation", w.operation},
                                              {"outcome", w.outcome},
                                              {"panel", w.panel},
                                              {"detail", w.detail},
                                              {"snapshot", w.snapshot},
                                              {"events", w.events}})
                  : out.AddLine(QStringLiteral("%1\t%2\t%3 %4\t%5\t%6%7%8")
                                    .arg(w.at, w.book, w.operation, w.outcome, w.panel, w.detail,
                                         w.snapshot ? QStringLiteral("\tsnapshot") : QString())
                                    .arg(w.events > 0 ? QStringLiteral("\t%1 events").arg(w.events)
                                                      : QString())));
    }
    if (!out.Finish(printed)) {
        ctx.host.inform(MessageKind::Error, QStringLiteral("stdout: ") + out.error());
        return kExitBadInput;
    }
    // Only the text form says the outbox is empty; the JSON form prints just the array.
    if (!json && waiting->empty())
        ctx.Say(QStringLiteral("Nothing waits in %1").arg(outbox.file()));
    return kExitDone;
}

// Creates the book or brings its schema up to date: the one command that needs the owner's
// rights on a shared book.
int Migrate(CliContext& ctx) {
    QString error;
    const auto location = BookLocationOf(ctx, &error);
    if (!location) {
        ctx.host.inform(MessageKind::Error, error);
        return kExitBadInput;
    }
    // Opens through SiteBook::Open in Migrate mode rather than through QueriedBook. So no outbox
    // replay and no command-line password warning happen here. The opened book is not used beyond
    // the open.
    const auto book = SiteBook::Open(*location, &error, book::OpenMode::Migrate);
    if (!book) {
        ctx.host.inform(MessageKind::Error, error);
        return kExitBadInput;
    }
    CliContext::Print(QStringLiteral("%1: schema %2")
                          .arg(location->Describe())
                          .arg(book::CurrentSchemaVersion()));
    return kExitDone;
}

}  // namespace

int RunBook(CliContext& ctx) {
    const Command* command = FindCommand(ctx.options.command);
    const QStringList positional = PositionalArguments(*command, ctx.options.arguments);
    // The first positional argument is the sub-command's name; the others are its arguments.
    const QString name = positional.value(0);
    const auto it =
        std::find_if(std::begin(kSubCommands), std::end(kSubCommands),
                     [&](const SubCommand& s) { return name == QLatin1String(s.name); });
    if (name == QLatin1String("migrate"))
        return Migrate(ctx);
    if (name == QLatin1String("grants")) {
        // Printed for the owner to run: this program never changes a role's rights itself.
        // --office and --server add what the fleet's queue needs of those roles.
        const QString role = positional.value(1);
        QStringList grants = book::OperatorGrants(role);
        const bool office = HasFlag(ctx.options.arguments, QStringLiteral("--office"));
        const bool server = HasFlag(ctx.options.arguments, QStringLiteral("--server"));
        // An empty list from OperatorGrants is taken as a role name it will not use, such as no
        // role given. Asking for both --office and --server is refused too.
        if (grants.isEmpty() || (office && server)) {
            ctx.Say(
                QStringLiteral("usage: book grants ROLE [--office | --server] (a plain "
                               "PostgreSQL role name)"));
            return kExitBadInput;
        }
        if (office || server)
            grants +=
                book::QueueGrants(role, server ? book::QueueRole::Server : book::QueueRole::Office);
        // Each grant is printed with a closing ';', so the output can be run as SQL statements as
        // it stands.
        for (const QString& g : grants)
            CliContext::Print(g + QLatin1Char(';'));
        return kExitDone;
    }
    if (name == QLatin1String("outbox"))
        return Outbox(ctx, HasFlag(ctx.options.arguments, QStringLiteral("--json")));
    // size() - 1 counts the arguments after the name. For example, "diff 3" has size 2, and 1 < 2
    // prints the usage line.
    if (it == std::end(kSubCommands) || positional.size() - 1 < it->arguments) {
        ctx.Say(UsageLine(*command));
        return kExitBadInput;
    }
    // QueriedBook has already reported why the book could not be opened.
    SiteBook* book = QueriedBook(ctx);
    if (book == nullptr)
        return kExitBadInput;
    // mid(1) drops the sub-command's name, so args.value(0) is its first argument.
    BookCall call{ctx, *book, positional.mid(1),
                  HasFlag(ctx.options.arguments, QStringLiteral("--json"))};
    return it->run(call);
}

}  // namespace quorin::cli
