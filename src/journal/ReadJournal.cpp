/*
 * Runs the journal read as one device operation. It checks the link, asks the user, and reads and
 * checks the ring pointer. After that, JournalWalk chooses each address while JournalReads fetches
 * the records, possibly several in one exchange. Each record is checked for a stop or a failed
 * link, then against the archive, and then filed by the walk. The events let the reading window
 * follow the read as it happens.
 */
#include "journal/ReadJournal.h"

#include "journal/JournalReads.h"
#include "journal/JournalRing.h"
#include "journal/JournalTexts.h"
#include "journal/JournalWalk.h"
#include "link/LinkMessages.h"

namespace quorin {

namespace {

QString Text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace

JournalReadResult ReadJournal(LinkSession& link, const JournalFilter& filter,
                              const JournalReadEvents& events, int recordsPerRead) {
    JournalReadResult result;
    CommandExchange& ex = link.exchange();
    OperationHost& host = link.host();
    const Language lang = link.language();

    if (!ex.LinkReady()) {
        result.status = OperationStatus::PortNotOpen;
        return result;
    }
    if (!host.ask(Text(JournalMessage(JournalText::ReadQuestion, lang)))) {
        result.status = OperationStatus::Declined;
        return result;
    }
    result.status = ex.BeginOperation(1);
    if (result.status != OperationStatus::Done)
        return result;

    const auto stoppedByUser = [&] {
        host.inform(MessageKind::Warning, LinkMessage(LinkText::StoppedByUser, lang));
    };
    // Two bytes at 0x0001 give the address the panel writes next, so the newest record sits 16
    // below it.
    const std::string pointerHex = ex.ReadHexBlock(kJournalPointerRequest, 2);
    if (link.state().LinkFailed) {
        result.status = ex.FailureStatus();
        if (result.status == OperationStatus::Stopped)
            stoppedByUser();
        return result;
    }
    JournalPointerError pointerError;
    const auto pointer = ParseJournalPointer(pointerHex, &pointerError);
    if (!pointer) {
        host.inform(MessageKind::Error, Text(JournalPointerErrorText(pointerError, lang)));
        ex.SetProgress(0);
        ex.EndOperation();
        result.status = OperationStatus::Failed;
        return result;
    }
    // A refusal from beforeRecords has already been reported by whoever made it; the status
    // returned is whatever the exchange recorded.
    if (events.beforeRecords && !events.beforeRecords()) {
        result.status = ex.FailureStatus();
        return result;
    }
    if (events.opened)
        events.opened();

    JournalWalk walk(*pointer, filter, lang);
    // A positive recordsPerRead overrides the timing profile; zero or a negative value takes
    // JournalRecordsPerRead for the profile.
    JournalReads reads(
        ex, recordsPerRead > 0 ? recordsPerRead : JournalRecordsPerRead(ex.timing().profile));
    bool stopped = false;
    while (const auto address = walk.NextAddress()) {
        // The second argument is the number of records still left, this one included: 1024 -
        // count() + 1. The first call passes 1024, so a batched read never goes past a full ring.
        const std::string record = reads.Record(*address, kJournalMaxRecords - walk.count() + 1);
        // A stop request fails the exchange under way once it is over, answered or not; the
        // records a read brought and the walk has not taken yet are dropped with it.
        if (link.state().LinkFailed || host.stopRequested()) {
            // Only a stopped exchange counts as a user stop and continues to the normal end below.
            if (ex.FailureStatus() == OperationStatus::Stopped) {
                stopped = true;
                break;
            }
            // The exchange has reported; the rows read so far stay.
            result.status = OperationStatus::Failed;
            return result;
        }
        // The archive check runs before Take, so the record it matches is neither counted nor
        // added; end records are not decoded for it.
        if (events.alreadyKept && !IsJournalEnd(record)) {
            const auto decoded = DecodeJournalRecord(record);
            if (decoded && events.alreadyKept(*decoded)) {
                result.reachedArchive = true;
                break;
            }
        }
        std::string error;
        const JournalStep step = walk.Take(record, result.grid, &error);
        if (step == JournalStep::End)
            break;
        if (step == JournalStep::Malformed) {
            host.inform(MessageKind::Error, Text(error));
            ex.SetProgress(0);
            ex.EndOperation();
            result.status = OperationStatus::Failed;
            return result;
        }
        // This count follows every record that is not an end record, hidden ones too, so it can be
        // larger than the number of rows.
        result.counted = walk.count();
        if (events.counted)
            events.counted(walk.count());
        if (step == JournalStep::Added) {
            result.records.push_back({*address, record});
            if (events.added) {
                const auto rows = result.grid.Rows();
                // The grid always ends with an empty bottom row, so the row just added is the
                // second from the end.
                events.added(rows[rows.size() - 2]);
            }
            ex.SetProgress(0);
        }
    }

    // The normal end, also after a stop.
    if (stopped)
        stoppedByUser();
    ex.SetProgress(0);
    ex.EndOperation();
    host.inform(MessageKind::Information, Text(JournalMessage(JournalText::ReadDone, lang)));
    result.status = stopped ? OperationStatus::Stopped : OperationStatus::Done;
    return result;
}

}  // namespace quorin
