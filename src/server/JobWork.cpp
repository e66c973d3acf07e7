/*
 * Runs one queued job over a panel's open link and records it in the site book. RunJob clears the
 * host's last problem, then dispatches by job kind to read, journal, clock, write or firmware.
 * Each runs its operation, turns the OperationStatus into a JobEnd (done, stopped, detail, whether
 * the call must end) through EndOf, and stores an OperationRecord through Record, which turns the
 * end into a failure when the book refuses it. The write path is the involved one: it takes its
 * base from the book's last complete read or from a fresh read, fills the secrets the queued
 * configuration holds blank from the panel, writes with read-back, and reads afresh once if the
 * panel changed since the book's snapshot. Firmware starts only on a panel whose groups are all
 * unused or disarmed.
 */
#include "JobWork.h"

#include <set>

#include "book/SiteBook.h"
#include "config/ConfigFile.h"
#include "config/MemoryBlocks.h"
#include "config/PanelBaseline.h"
#include "config/ReadConfiguration.h"
#include "config/SecretSettings.h"
#include "config/StandardConfiguration.h"
#include "config/WriteConfiguration.h"
#include "firmware/FirmwareUpdate.h"
#include "journal/JournalFilter.h"
#include "journal/ReadJournal.h"
#include "link/ReplyRead.h"
#include "monitor/LiveMonitor.h"
#include "monitor/ServiceCommands.h"
#include "monitor/StatusBlock.h"
#include "server/SessionHost.h"

namespace quorin::server {

namespace {

using book::Operation;
using book::Outcome;

// How long Disarmed waits for the whole status answer after sending its request.
constexpr std::chrono::seconds kStatusWait{10};
// The author written into the write head and so into the stored snapshot.
const char kServerAuthor[] = "quorin-server";

// The document a read starts from: the standard configuration, found once per process.
const config::ConfigDocument& ReadBase() {
    // A function-local static is initialised once, on the first call, even when several session
    // threads call at once; only the loaded document is kept.
    static const config::ConfigDocument base = config::LoadStandardConfiguration().loaded.document;
    return base;
}

// Any status besides the four listed becomes Failed.
Outcome OutcomeOf(OperationStatus status) {
    switch (status) {
        case OperationStatus::Done:
            return Outcome::Done;
        case OperationStatus::Stopped:
            return Outcome::Stopped;
        case OperationStatus::Declined:
            return Outcome::Declined;
        case OperationStatus::BadInput:
            return Outcome::BadInput;
        default:
            return Outcome::Failed;
    }
}

// The attempt's end from the operation's status; the detail says why it failed.
JobEnd EndOf(OperationStatus status, const SessionHost& host, const QString& done) {
    // On success the detail is the given text; otherwise it is the host's last problem, or a
    // generic text when the host recorded none for this job.
    JobEnd end;
    end.done = status == OperationStatus::Done;
    end.stopped = status == OperationStatus::Stopped;
    end.detail = end.done ? done
                          : (host.lastProblem().isEmpty() ? QStringLiteral("the operation failed")
                                                          : host.lastProblem());
    return end;
}

// Records the operation; a book that cannot be written turns the attempt into a failure, so the
// job is done again rather than done without a trace.
void Record(book::SiteBook& book, book::OperationRecord record, JobEnd& end) {
    // Only done is cleared: a stopped attempt stays stopped, and the detail is replaced by the
    // book's error.
    if (!book.RecordOperation(record)) {
        end.done = false;
        end.detail = QStringLiteral("not recorded: ") + book.lastError();
    }
}

struct FreshRead {
    config::ReadResult result;
    book::PanelIdentity panel;
};

// The identity keeps the known fields but takes the object number from the document read and the
// device code from the link, even when the read failed.
FreshRead ReadWhole(LinkSession& link, const book::PanelIdentity& known) {
    FreshRead r{config::ReadConfiguration(link, ReadBase(), config::Selection::All()), known};
    r.panel.objectNumber = book::IdentityOf(r.result.document).objectNumber;
    r.panel.deviceCode = QString::fromStdString(link.deviceCode());
    return r;
}

void RecordRead(book::SiteBook& book, const FreshRead& read, JobEnd& end) {
    book::OperationRecord record;
    record.panel = read.panel;
    record.operation = Operation::Read;
    record.outcome = OutcomeOf(read.result.status);
    record.detail = QStringLiteral("all (quorin-server)");
    // A snapshot is attached only for a complete read; raw is the serialised panel image that
    // BookBase later deserialises as a write's base.
    if (read.result.status == OperationStatus::Done) {
        book::SnapshotInput in;
        in.panel = read.panel;
        in.operation = Operation::Read;
        in.sections = QStringLiteral("all");
        in.document = read.result.document;
        in.raw = QByteArray::fromStdString(read.result.received.Serialize());
        record.snapshot = std::move(in);
    }
    Record(book, std::move(record), end);
}

JobEnd DoRead(LinkSession& link, SessionHost& host, book::SiteBook& book,
              const book::PanelIdentity& panel) {
    const FreshRead read = ReadWhole(link, panel);
    JobEnd end = EndOf(read.result.status, host, QStringLiteral("read whole"));
    RecordRead(book, read, end);
    return end;
}

JobEnd DoJournal(LinkSession& link, SessionHost& host, book::SiteBook& book,
                 const book::PanelIdentity& panel) {
    // The identities of events the book already keeps, matched against each record through
    // book::EventOf, are handed to ReadJournal as alreadyKept.
    const std::set<std::string> kept = book.JournalIdentities(panel);
    JournalReadEvents events;
    events.alreadyKept = [&](const JournalRecord& record) {
        return kept.count(book::EventOf(record).Identity()) > 0;
    };
    JournalFilter filter;
    for (int category = 1; category <= 6; ++category)
        filter.SetShown(category, true);
    const JournalReadResult r = ReadJournal(link, filter, events);
    std::vector<book::RawJournalRecord> raw;
    for (const JournalRawRecord& record : r.records)
        raw.push_back({record.address, QString::fromStdString(record.hex)});
    JobEnd end =
        EndOf(r.status, host,
              QStringLiteral("%1 events read%2")
                  .arg(r.records.size())
                  .arg(r.reachedArchive ? QStringLiteral(", up to the archive") : QString()));
    book::OperationRecord record;
    record.panel = panel;
    record.operation = Operation::Journal;
    record.outcome = OutcomeOf(r.status);
    record.detail = end.detail;
    // Events are attached only when raw records came; the operation is recorded either way.
    if (!raw.empty())
        record.events = book::EventsOfRead(r.grid, raw);
    Record(book, std::move(record), end);
    return end;
}

JobEnd DoClock(LinkSession& link, SessionHost& host, book::SiteBook& book,
               const book::PanelIdentity& panel) {
    // The server host's local time is what the panel's clock is set to.
    const DateTime now = config::LocalDateTimeNow();
    const OperationStatus status = SetClock(link, now);
    JobEnd end = EndOf(status, host, QStringLiteral("clock set"));
    // The six trailing fields stay value-initialised: no snapshot or events for a clock job.
    book::OperationRecord record{panel,
                                 Operation::Service,
                                 OutcomeOf(status),
                                 QStringLiteral("clock (quorin-server)"),
                                 {},
                                 {},
                                 {},
                                 {},
                                 {},
                                 {}};
    Record(book, std::move(record), end);
    return end;
}

// The panel's last snapshot as a base, when it is a complete read that nothing came after.
std::optional<config::PanelBaseline> BookBase(book::SiteBook& book,
                                              const book::PanelIdentity& who) {
    // Each step can end in nullopt: a panel the book does not know, an empty history, a front
    // entry that is not a read of all sections, a missing snapshot, an image that does not
    // deserialise, or a baseline that leaves any identity field unknown.
    const auto row = book.FindPanel(who.Key());
    if (!row)
        return std::nullopt;
    const auto history = book.History(row->id);
    if (history.empty() || history.front().operation != QLatin1String("read") ||
        history.front().sections != QLatin1String("all"))
        return std::nullopt;
    const auto snapshot = book.Snapshot(history.front().id);
    if (!snapshot)
        return std::nullopt;
    const auto image = config::PanelImage::Deserialize(snapshot->raw.toStdString());
    if (!image ||
        !config::IdentityUnknown(config::BaselineOf(*image, config::Selection::All())).empty())
        return std::nullopt;
    return config::BaselineOf(*image, config::Selection::All());
}

JobEnd DoWrite(LinkSession& link, SessionHost& host, book::SiteBook& book,
               const book::PanelIdentity& panel, const book::JobRow& job) {
    JobEnd end;
    // Set before the loop so the end returned after both passes also ends the call.
    end.callEnds = true;  // the panel restarts once written
    const config::LoadedConfiguration loaded =
        config::LoadConfigurationBytes(job.payload.toStdString());
    // After a failed attempt the base the book holds is not trusted: the panel may hold part of
    // the write.
    std::optional<config::PanelBaseline> base =
        job.attempts <= 1 ? BookBase(book, panel) : std::nullopt;
    bool baseFromBook = base.has_value();
    book::PanelIdentity written = panel;
    // Pass 0 uses the book's base when there is one; if the write finds the panel's identity
    // changed, the base is dropped and pass 1 reads afresh, after which baseFromBook is false and
    // that pass returns.
    for (int pass = 0; pass < 2; ++pass) {
        // The queued configuration may come from the book, which keeps every secret blank, and
        // the book's base does not know the panel's secret bytes either, so the write would send
        // blanks over the panel's passwords and codes. Every secret it holds blank becomes the
        // panel's own (one typed by the office is kept as typed), from the fresh read or from a
        // read of the groups that hold secrets.
        config::ConfigDocument document = loaded.document;
        if (!base) {
            const FreshRead read = ReadWhole(link, panel);
            JobEnd readEnd = EndOf(read.result.status, host, {});
            RecordRead(book, read, readEnd);
            if (!readEnd.done) {
                // The read is recorded whatever its outcome; the call ends only when the failed
                // read also left the link not ready.
                readEnd.callEnds = readEnd.callEnds || !link.exchange().transport()->isReady();
                readEnd.detail = QStringLiteral("fresh read before the write: ") + readEnd.detail;
                return readEnd;
            }
            // The base comes from the raw image received, while the secrets come from the decoded
            // document.
            base = config::BaselineOf(read.result.received, config::Selection::All());
            baseFromBook = false;
            config::KeepPanelSecrets(document, read.result.document);
        } else {
            // Reads only the groups that hold secrets into an empty document, so a book base costs
            // a short read rather than a whole one.
            const config::ReadResult own =
                config::ReadConfiguration(link, config::ConfigDocument(), config::SecretGroups());
            if (own.status != OperationStatus::Done) {
                JobEnd readEnd = EndOf(own.status, host, {});
                // Nothing was written, so the panel has not restarted and the call goes on while
                // the transport is ready.
                readEnd.callEnds = !link.exchange().transport()->isReady();
                readEnd.detail = QStringLiteral(
                                     "the panel's own secrets could not be read; nothing was "
                                     "written: ") +
                                 readEnd.detail;
                return readEnd;
            }
            config::KeepPanelSecrets(document, own.document);
        }
        const config::WriteHead head{config::LocalDateTimeNow(), kServerAuthor};
        config::WriteOptions options;
        // The write compares with the base to skip blocks already equal (blocksUnchanged) and
        // reads blocks back to verify them.
        options.changesFrom = &*base;
        options.verify = true;
        const config::WriteResult result =
            config::WriteConfiguration(link, document, config::Selection::All(), head, options);
        // Only a base taken from the book triggers the retry; a base from a fresh read is current,
        // so its result is kept.
        if (!result.identityChanged.empty() && baseFromBook) {
            // Somebody wrote to the panel since the book's snapshot: look again, then write.
            base.reset();
            continue;
        }
        end = EndOf(result.status, host,
                    QStringLiteral("%1 frames written, %2 blocks unchanged, %3 read back")
                        .arg(result.framesAcknowledged)
                        .arg(result.blocksUnchanged)
                        .arg(result.blocksVerified));
        // EndOf built a new JobEnd, so callEnds is set again: the panel restarts once written.
        end.callEnds = true;
        // The object number recorded is the one the written document carries, which may differ
        // from the panel's before.
        written.objectNumber = book::IdentityOf(document).objectNumber;
        book::OperationRecord record;
        record.panel = written;
        record.operation = Operation::Write;
        record.outcome = OutcomeOf(result.status);
        record.detail = QStringLiteral("all (quorin-server, job #%1)").arg(job.id);
        if (end.done) {
            // The book blanks the secrets again when it stores the snapshot; the panel's
            // identity blocks, which the write never sends, are kept as the panel holds them.
            config::TakePanelOwnBlocks(document, base->memory);
            record.snapshot =
                book::WriteSnapshot(written, QStringLiteral("all"), document, head, result.written);
        }
        Record(book, std::move(record), end);
        return end;
    }
    end.detail = QStringLiteral("the panel changed twice during the write's look");
    return end;
}

// Every group of the panel's status either unused or disarmed; nullopt when no status came.
std::optional<bool> Disarmed(LinkSession& link) {
    // Stale input is dropped so the answer read below belongs to this request.
    Transport* transport = link.exchange().transport();
    transport->discardInput();
    if (!transport->write(kStatusRequest))
        return std::nullopt;
    std::string received;
    ReplyRule rule;
    rule.deadline = std::chrono::steady_clock::now() + kStatusWait;
    // The reply counts as whole at kStatusAnswerSize bytes; anything short of that by the deadline
    // gives nullopt.
    rule.whole = [](std::string_view text) { return text.size() >= kStatusAnswerSize; };
    if (ReadReply(*transport, received, rule) != ReplyEnd::Whole)
        return std::nullopt;
    const auto block = StatusBlockFromAnswer(received);
    const auto snapshot = block ? DecodeStatusBlock(*block, {}) : std::nullopt;
    if (!snapshot)
        return std::nullopt;
    // Groups "1 - DisArm" and "2 - not used" give true; any group with another ending gives false;
    // an empty list gives true.
    for (const std::string& group : snapshot->groups) {
        if (!group.ends_with(" - not used") && !group.ends_with(" - DisArm"))
            return false;
    }
    return true;
}

JobEnd DoFlash(LinkSession& link, SessionHost& host, book::SiteBook& book,
               const book::PanelIdentity& panel, const book::JobRow& job) {
    JobEnd end;
    const auto disarmed = Disarmed(link);
    // Neither case touches the firmware, so nothing is recorded and done stays false.
    if (!disarmed || !*disarmed) {
        end.detail = disarmed ? QStringLiteral("not started: the panel is armed")
                              : QStringLiteral("not started: the panel's status did not come");
        return end;
    }
    firmware::FirmwareUpdateRequest request;
    request.hexText = job.payload.toStdString();
    request.confirm = false;
    const firmware::FirmwareUpdateResult result = firmware::UpdateFirmware(link, request);
    end = EndOf(result.status, host, QStringLiteral("firmware written"));
    // Set whatever the outcome: after any firmware attempt the call does not take a further job.
    end.callEnds = true;
    book::OperationRecord record{panel,
                                 Operation::Firmware,
                                 OutcomeOf(result.status),
                                 QStringLiteral("quorin-server, job #%1").arg(job.id),
                                 {},
                                 {},
                                 {},
                                 {},
                                 {},
                                 {}};
    Record(book, std::move(record), end);
    return end;
}

}  // namespace

JobEnd RunJob(LinkSession& link, SessionHost& host, book::SiteBook& book,
              const book::PanelIdentity& panel, const book::JobRow& job) {
    // Cleared so that a failed job's detail is the problem of this job, not one left by an earlier
    // job of the call.
    host.clearProblem();
    JobEnd end;
    // A kind not among the five leaves end as a default JobEnd.
    switch (job.kind) {
        case book::JobKind::Read:
            end = DoRead(link, host, book, panel);
            break;
        case book::JobKind::Journal:
            end = DoJournal(link, host, book, panel);
            break;
        case book::JobKind::Clock:
            end = DoClock(link, host, book, panel);
            break;
        case book::JobKind::Write:
            end = DoWrite(link, host, book, panel, job);
            break;
        case book::JobKind::Flash:
            end = DoFlash(link, host, book, panel, job);
            break;
    }
    // A panel that hung up takes no further job in this call.
    if (!link.exchange().transport()->isReady())
        end.callEnds = true;
    return end;
}

}  // namespace quorin::server
