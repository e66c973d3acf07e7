/*
 * Gathers, over one command's run, what the site book should record: the panel's identity, a
 * snapshot of a read or a write, the journal's events and a detail text. All of it is kept in one
 * BookRun hung on the CliContext. BookRead, BookWrite and BookJournal fill that state after their
 * operations, and RecordActivity turns it at the end into one OperationRecord, moving the snapshot
 * and events out. Every opening goes through OpenGiven, which warns of a password on the command
 * line and replays the outbox. RecordingBook tries to open the book only once, while QueriedBook
 * opens it when asked. A record the book cannot take is appended to the outbox, and the failure is
 * said at most once a run.
 */
#include "BookRecording.h"

#include "book/BookLocation.h"
#include "book/BookOutbox.h"
#include "cli/ExitCode.h"
#include "common/Cp1251.h"
#include "config/DeviceIdentity.h"
#include "config/SecretSettings.h"

namespace quorin::cli {

namespace {

// Made on first use; every later call in the run gets the same state.
BookRun& Run(CliContext& ctx) {
    if (!ctx.book)
        ctx.book = std::make_shared<BookRun>();
    return *ctx.book;
}

void SayNotUpdated(CliContext& ctx, const QString& why) {
    BookRun& run = Run(ctx);
    // Only the first failure of a run is said, so a run that fails in several places warns once.
    if (run.failureSaid)
        return;
    run.failureSaid = true;
    ctx.host.inform(MessageKind::Warning,
                    QStringLiteral("The site book could not be updated: ") + why);
}

// The --book option comes first, then the environment variable named by kBookEnvironment, then the
// default location. Text that does not parse gives nothing, with error set.
std::optional<book::BookLocation> LocationOf(const CliContext& ctx, QString* error) {
    QString text = ctx.options.book;
    if (text.isEmpty())
        text = qEnvironmentVariable(book::kBookEnvironment);
    return text.isEmpty() ? book::DefaultBookLocation() : book::ParseBookLocation(text, error);
}

// Once a run: a password given on the command line is visible to every user of the computer.
void WarnOfPasswordOnCommandLine(CliContext& ctx) {
    // A static, so the warning is said once per process. When masking changes the given address,
    // that address is taken to hold a password.
    static bool warned = false;
    if (warned || ctx.options.book.isEmpty() ||
        book::MaskedAddress(ctx.options.book) == ctx.options.book)
        return;
    warned = true;
    ctx.host.inform(MessageKind::Warning,
                    QStringLiteral("The book's password is on the command line, where every user "
                                   "of this computer can see it: keep it in ~/.pgpass, the file "
                                   "PGPASSFILE names, or PGPASSWORD instead."));
}

// Opens the book and writes what waits for it in the outbox, saying once when some still waits.
std::unique_ptr<book::SiteBook> OpenGiven(CliContext& ctx, QString* error) {
    WarnOfPasswordOnCommandLine(ctx);
    const auto location = LocationOf(ctx, error);
    if (!location)
        return nullptr;
    auto book = book::SiteBook::Open(*location, error);
    if (book) {
        // The outbox is replayed only into a book that opened. Records still left are counted in
        // the warning along with the reason.
        const book::ReplayResult replay = book::BookOutbox().Replay(*book);
        if (replay.left > 0) {
            ctx.host.inform(MessageKind::Warning,
                            QStringLiteral("%1 records wait in the outbox for the site book (%2); "
                                           "`quorin book outbox` lists them")
                                .arg(replay.left)
                                .arg(replay.why));
        }
    }
    return book;
}

// Commands that act on a panel, with what the activity row calls them.
struct PanelCommand {
    const char* name;
    book::Operation operation;
};
// Names are matched as text against the command's name. All the service commands share
// Operation::Service, and a command missing from this table is never recorded.
constexpr PanelCommand kPanelCommands[] = {
    {"read", book::Operation::Read},
    {"write", book::Operation::Write},
    {"journal", book::Operation::Journal},
    {"flash", book::Operation::Firmware},
    {"clear-memory", book::Operation::ClearMemory},
    {"clock", book::Operation::Service},
    {"zone-resistance", book::Operation::Service},
    {"detector", book::Operation::Service},
    {"module", book::Operation::Service},
    {"key", book::Operation::Service},
    {"mem", book::Operation::Service},
};

book::Outcome OutcomeOf(int exitCode) {
    switch (exitCode) {
        case kExitDone:
            return book::Outcome::Done;
        case kExitStopped:
            return book::Outcome::Stopped;
        case kExitDeclined:
            return book::Outcome::Declined;
        case kExitBadInput:
            return book::Outcome::BadInput;
        default:
            // Any exit code not listed here, including ones added later, is recorded as Failed.
            return book::Outcome::Failed;
    }
}

}  // namespace

bool BookWanted(const CliContext& ctx) {
    return !ctx.options.noBook;
}

book::SiteBook* RecordingBook(CliContext& ctx) {
    BookRun& run = Run(ctx);
    if (!BookWanted(ctx))
        return nullptr;
    // tried makes a failed open count as the one attempt, so later calls return null without
    // trying again. The error is not said here; it is kept in openError for RecordActivity's
    // warning.
    if (!run.tried) {
        run.tried = true;
        QString error;
        run.book = OpenGiven(ctx, &error);
        // Said with what becomes of the record, once it is known.
        run.openError = error;
    }
    return run.book.get();
}

book::SiteBook* QueriedBook(CliContext& ctx) {
    BookRun& run = Run(ctx);
    // Unlike RecordingBook, this tries again on each call while no book is open, reports a failure
    // at once, and does not consult BookWanted.
    if (!run.book) {
        QString error;
        run.book = OpenGiven(ctx, &error);
        if (!run.book)
            ctx.host.inform(MessageKind::Error, error);
    }
    return run.book.get();
}

void RememberPanel(CliContext& ctx, const book::PanelIdentity& panel) {
    Run(ctx).panel = panel;
}

std::optional<book::BookLocation> BookLocationOf(const CliContext& ctx) {
    QString error;
    // The error text of this overload is dropped.
    return LocationOf(ctx, &error);
}

std::optional<book::BookLocation> BookLocationOf(const CliContext& ctx, QString* error) {
    return LocationOf(ctx, error);
}

std::optional<book::PanelIdentity> ReadPanelOnLink(LinkSession& s, bool withinOperation) {
    // When not inside an operation, it opens one of its own and gives up if that is not Done. That
    // operation is ended even when the labels could not be read, and progress is set back to 0
    // first.
    if (!withinOperation && s.exchange().BeginOperation(7) != OperationStatus::Done)
        return std::nullopt;
    const auto labels = config::ReadIdentity(s);
    s.exchange().SetProgress(0);
    if (!withinOperation)
        s.exchange().EndOperation();
    if (!labels)
        return std::nullopt;
    // The identity is built from the IMEI and MAC labels alone.
    return book::IdentityOfLabels(labels->imei, labels->mac);
}

std::optional<book::PanelIdentity> ReadPanelIdentity(CliContext& ctx) {
    if (!BookWanted(ctx) || !ctx.link)
        return std::nullopt;
    const auto panel = ctx.link->call([](LinkSession& s) { return ReadPanelOnLink(s); });
    ctx.host.finishProgress();
    // Only an identity that was read replaces the one the run holds.
    if (panel)
        Run(ctx).panel = panel;
    return panel;
}

bool KeepPanelSecrets(CliContext& ctx, config::ConfigDocument& document,
                      const config::Selection& selection) {
    // Only the secret groups of the selection are read, into an empty document, so the panel's
    // other values are not fetched.
    const config::Selection holding = config::SecretGroups(selection);
    const config::ReadResult panel = ctx.link->call([&](LinkSession& s) {
        return config::ReadConfiguration(s, config::ConfigDocument(), holding);
    });
    ctx.host.finishProgress();
    // A failed read returns false, so that the caller writes nothing.
    if (panel.status != OperationStatus::Done) {
        ctx.host.inform(MessageKind::Error,
                        QStringLiteral("The panel's own secrets could not be read; nothing was "
                                       "written."));
        return false;
    }
    const int taken = config::KeepPanelSecrets(document, panel.document);
    ctx.Say(QStringLiteral("%1 secrets kept as the panel holds them").arg(taken));
    return true;
}

void BookRead(CliContext& ctx, const config::ReadResult& result,
              const config::Selection& selection) {
    BookRun& run = Run(ctx);
    // The detail is set even when the read failed or the book is not wanted, so the activity row
    // still names the sections.
    run.detail = book::SectionsText(selection);
    if (result.status != OperationStatus::Done || !BookWanted(ctx))
        return;
    const QString deviceCode =
        QString::fromStdString(ctx.link->call([](LinkSession& s) { return s.deviceCode(); }));
    // The device code is asked of the link session and joined with the document to form the
    // panel's identity.
    run.panel = book::IdentityOf(result.document, deviceCode);
    book::SnapshotInput in;
    in.panel = *run.panel;
    in.operation = book::Operation::Read;
    in.sections = run.detail;
    in.document = result.document;
    // The bytes every answer carried, at their addresses (PanelImage's stored form).
    in.raw = QByteArray::fromStdString(result.received.Serialize());
    // A second read in the same run replaces the first snapshot.
    run.snapshot = std::move(in);
}

void BookWrite(CliContext& ctx, const config::ConfigDocument& written,
               const config::Selection& selection, const config::WriteHead& head,
               const config::WriteResult& result) {
    BookRun& run = Run(ctx);
    run.detail = book::SectionsText(selection);
    if (!BookWanted(ctx))
        return;
    // The panel as its header said before the write; once written, with the object number the
    // write gave it.
    if (result.status != OperationStatus::Done)
        return;
    // An identity read earlier in the run is preferred, and the written document is used only
    // without one. Either way, the object number is taken from what was written.
    book::PanelIdentity panel = run.panel.value_or(book::IdentityOf(written));
    panel.objectNumber = book::IdentityOf(written).objectNumber;
    run.panel = panel;
    run.snapshot = book::WriteSnapshot(panel, run.detail, written, head, result.written);
}

void BookJournal(CliContext& ctx, const JournalReadResult& result) {
    BookRun& run = Run(ctx);
    // Both flags are kept whatever the outcome, for RecordActivity to use.
    run.reachedArchive = result.reachedArchive;
    // Read on to the ring's end or to the archive: the book holds everything below.
    run.journalComplete = result.status == OperationStatus::Done;
    // Replaced only when the archive was reached; for example, 12 records give "12 new events
    // before the archive".
    if (result.reachedArchive)
        run.detail = QStringLiteral("%1 new events before the archive").arg(result.records.size());
    // Without a known panel, the events are not kept, so the identity must be read
    // (ReadPanelIdentity, BookRead) before this is called.
    if (!BookWanted(ctx) || !run.panel || result.records.empty())
        return;
    std::vector<book::RawJournalRecord> raw;
    for (const JournalRawRecord& r : result.records)
        raw.push_back({r.address, QString::fromStdString(r.hex)});
    // The events' object numbers are not the panel's: old events carry the number of their
    // time, and the configuration's own is what the panel is known by.
    run.events = book::EventsOfRead(result.grid, raw);
}

void RecordActivity(CliContext& ctx, const Command& command, int exitCode) {
    const auto it = std::find_if(std::begin(kPanelCommands), std::end(kPanelCommands),
                                 [&](const PanelCommand& c) {
                                     return QLatin1String(c.name) == QLatin1String(command.name);
                                 });
    // Commands that never reached a panel (usage errors) leave no trace.
    if (it == std::end(kPanelCommands) || !ctx.link || !BookWanted(ctx))
        return;
    // Reached only for a panel command run with a link while the book is wanted.
    BookRun& run = Run(ctx);
    book::OperationRecord record;
    // Its own name and time, kept if it has to wait in the outbox.
    record.key = book::NewOperationKey();
    record.at = book::BookTimeNow();
    record.panel = run.panel.value_or(book::PanelIdentity{});
    record.operation = it->operation;
    record.outcome = OutcomeOf(exitCode);
    record.detail = run.detail;
    // Recorded once, at the end of the run: what was gathered is handed over.
    record.snapshot = std::move(run.snapshot);
    if (run.events) {
        record.journalReadComplete = run.journalComplete;
        const std::size_t read = run.events->size();
        const bool archive = run.reachedArchive;
        record.events = std::move(run.events);
        // The count and the archive flag are captured by value, because the events are moved away.
        // eventsAdded comes from the book once the record has been taken.
        record.describe = [read, archive](const book::RecordedOperation& done) {
            return QStringLiteral("%1 events read, %2 new%3")
                .arg(read)
                .arg(done.eventsAdded)
                .arg(archive ? QStringLiteral(", stopped at the archive") : QString());
        };
    }
    // A moved-from optional still holds a value; reset empties it so a later call hands nothing
    // hollow over.
    run.snapshot.reset();
    run.events.reset();
    // The book is opened here, at the first record of the run, if it was not opened before.
    book::SiteBook* b = RecordingBook(ctx);
    if (b != nullptr && b->RecordOperation(record))
        return;
    // Not lost: kept on this computer until the book takes it.
    const QString why = b != nullptr ? b->lastError() : run.openError;
    QString kept;
    const auto location = BookLocationOf(ctx);
    book::BookOutbox outbox;
    // kept first takes Append's error and then becomes the suffix of the warning. Without a
    // location there is no outbox to name, and only the reason is said.
    if (location && outbox.Append(*location, record, &kept))
        kept = QStringLiteral("; the record waits in %1 and is written at the next use of the book")
                   .arg(outbox.file());
    else if (location)
        kept = QStringLiteral("; nor could it be kept in the outbox: ") + kept;
    else
        kept.clear();
    SayNotUpdated(ctx, why + kept);
}

}  // namespace quorin::cli
