/*
 * Records the outcome of each panel operation in the site book and decides which panel it is filed
 * under. The read, write, journal and activity entry points each build a book::OperationRecord and
 * pass it to recordOperation. That method stamps the panel, outcome, key and time, then writes the
 * record to the book or, if that fails, to the outbox. The settings are read from the window's
 * QSettings on every call, so a change takes effect at once. The book is opened lazily once per
 * location, and lastPanel_ carries the panel from one record to the next. The static ReadPanel and
 * ArchiveCheck run on the link thread and touch no instance state.
 */
#include "SiteBookRecorder.h"

#include <QSettings>

#include "app/shell/MainWindow.h"
#include "app/shell/StatusBar.h"
#include "book/BookOutbox.h"
#include "common/Cp1251.h"
#include "config/DeviceIdentity.h"
#include "link/LinkSession.h"

namespace quorin::app {

namespace {

const QString kEnabledKey = QStringLiteral("SiteBook");
const QString kLocationKey = QStringLiteral("SiteBookLocation");
const QString kNewOnlyKey = QStringLiteral("SiteBookNewOnly");

// Statuses other than these four, PortNotOpen included, become Failed. PortNotOpen never reaches
// here, because recordOperation drops it first.
book::Outcome OutcomeOf(OperationStatus status) {
    switch (status) {
        case OperationStatus::Done:
            return book::Outcome::Done;
        case OperationStatus::Stopped:
            return book::Outcome::Stopped;
        case OperationStatus::Declined:
            return book::Outcome::Declined;
        case OperationStatus::BadInput:
            return book::Outcome::BadInput;
        default:
            return book::Outcome::Failed;
    }
}

}  // namespace

// As a child of the window it is deleted with the window, and Of() can find it by the object name
// set here.
SiteBookRecorder::SiteBookRecorder(MainWindow& window) : QObject(&window), window_(window) {
    setObjectName(QStringLiteral("SiteBookRecorder"));
}

SiteBookRecorder::~SiteBookRecorder() = default;

// Returns nullptr when the window was built without a recorder.
SiteBookRecorder* SiteBookRecorder::Of(const MainWindow& window) {
    return window.findChild<SiteBookRecorder*>(QStringLiteral("SiteBookRecorder"),
                                               Qt::FindDirectChildrenOnly);
}

// Defaults to on when the key was never written.
bool SiteBookRecorder::enabled() const {
    return window_.settings().value(kEnabledKey, true).toBool();
}

void SiteBookRecorder::setEnabled(bool on) {
    window_.settings().setValue(kEnabledKey, on);
}

bool SiteBookRecorder::newOnly() const {
    return window_.settings().value(kNewOnlyKey, false).toBool();
}

void SiteBookRecorder::setNewOnly(bool on) {
    window_.settings().setValue(kNewOnlyKey, on);
}

// An empty or unparseable stored value gives the default location, and the parse error is dropped.
book::BookLocation SiteBookRecorder::location() const {
    const QString text = window_.settings().value(kLocationKey).toString();
    QString error;
    if (!text.isEmpty()) {
        if (const auto given = book::ParseBookLocation(text, &error))
            return *given;
    }
    return book::DefaultBookLocation();
}

// Text that is blank or cannot be parsed is stored as empty, which location() reads back as the
// default.
void SiteBookRecorder::setLocation(const QString& text) {
    // The address is kept without its password: libpq's PGPASSWORD or ~/.pgpass hold that.
    QString error;
    auto given = book::ParseBookLocation(text, &error);
    window_.settings().setValue(kLocationKey,
                                given && !text.trimmed().isEmpty() ? given->Describe() : QString());
    // Dropping the open book and clearing tried_ makes the next book() call open the new location.
    // Clearing failureShown_ lets a failure there be reported once again.
    book_.reset();
    tried_ = false;
    failureShown_ = false;
}

// A failed open is not retried on every operation: tried_ stays set, the book stays null and
// reason_ keeps the cause until setLocation is called.
book::SiteBook* SiteBookRecorder::book() {
    if (!tried_) {
        tried_ = true;
        book_ = book::SiteBook::Open(location(), &reason_);
        // What the book could not take before is written first, in order.
        if (book_)
            book::BookOutbox().Replay(*book_);
    }
    return book_.get();
}

// Only the first failure is shown until setLocation clears the flag, so a broken book does not
// warn after each operation.
void SiteBookRecorder::notUpdated(const QString& why) {
    const QString text = tr("Книгу об`єктів не вдалося оновити: %1").arg(why);
    if (!failureShown_) {
        failureShown_ = true;
        window_.showMessage(MessageKind::Warning, text);
    }
}

void SiteBookRecorder::recordRead(const config::ReadResult& result,
                                  const config::Selection& selection) {
    if (!enabled())
        return;
    book::OperationRecord record;
    record.operation = book::Operation::Read;
    record.detail = book::SectionsText(selection);
    // A snapshot is taken only of a complete read with the right password. Any other read is still
    // recorded, without a snapshot, under the last known panel.
    if (result.status == OperationStatus::Done && !result.wrongPassword) {
        // A successful read decides where later writes, clears and service commands are filed.
        lastPanel_ = book::IdentityOf(result.document);
        book::SnapshotInput in;
        in.panel = *lastPanel_;
        in.operation = book::Operation::Read;
        in.sections = record.detail;
        in.document = result.document;
        // The bytes every answer carried, at their addresses (PanelImage's stored form).
        in.raw = QByteArray::fromStdString(result.received.Serialize());
        record.snapshot = std::move(in);
    }
    recordOperation(std::move(record), result.status);
}

void SiteBookRecorder::recordWrite(const config::ConfigDocument& written,
                                   const config::Selection& selection,
                                   const config::WriteHead& head,
                                   const config::WriteResult& result) {
    if (!enabled())
        return;
    book::OperationRecord record;
    record.operation = book::Operation::Write;
    record.detail = book::SectionsText(selection);
    if (result.status == OperationStatus::Done) {
        // The panel the window last read (its header said who it is), with what was written.
        book::PanelIdentity panel = lastPanel_.value_or(book::IdentityOf(written));
        panel.objectNumber = book::IdentityOf(written).objectNumber;
        lastPanel_ = panel;
        record.snapshot = book::WriteSnapshot(panel, record.detail, written, head, result.written);
    } else if (result.framesAcknowledged > 0) {
        // Stopped or failed half-way: the panel holds part of it. Filed under that panel with
        // what went, and no snapshot, which would claim the panel holds the whole document.
        record.panel = lastPanel_.value_or(book::IdentityOf(written));
        record.detail +=
            QStringLiteral(" (%1 frames written before it ended)").arg(result.framesAcknowledged);
    }
    recordOperation(std::move(record), result.status);
}

void SiteBookRecorder::recordJournal(const std::optional<book::PanelIdentity>& panel,
                                     const JournalReadResult& result) {
    // Unlike reads and writes, a declined journal read is not recorded at all.
    if (!enabled() || result.status == OperationStatus::PortNotOpen ||
        result.status == OperationStatus::Declined)
        return;
    // Set before recordOperation runs, which files the record under lastPanel_.
    if (panel)
        lastPanel_ = panel;
    book::OperationRecord record;
    record.operation = book::Operation::Journal;
    const QString archive =
        result.reachedArchive ? QStringLiteral(" (stopped at the archive)") : QString();
    // This holds the archive note without its leading space, or stays empty.
    record.detail = archive.trimmed();
    // Events are recorded only when the panel is known and something was read.
    if (panel && !result.records.empty()) {
        std::vector<book::RawJournalRecord> raw;
        for (const JournalRawRecord& r : result.records)
            raw.push_back({r.address, QString::fromStdString(r.hex)});
        record.events = book::EventsOfRead(result.grid, raw);
        record.journalReadComplete = result.status == OperationStatus::Done;
        // The text is built once the book has counted the new events. For example, 40 read with 3
        // of them new gives "40 events read, 3 new" plus the archive note.
        record.describe = [read = record.events->size(),
                           archive](const book::RecordedOperation& done) {
            return QStringLiteral("%1 events read, %2 new").arg(read).arg(done.eventsAdded) +
                   archive;
        };
    }
    recordOperation(std::move(record), result.status);
}

// Whether recording is on is checked in recordOperation.
void SiteBookRecorder::recordActivity(book::Operation operation, OperationStatus status,
                                      const QString& detail) {
    book::OperationRecord record;
    record.operation = operation;
    record.detail = detail;
    recordOperation(std::move(record), status);
}

void SiteBookRecorder::recordOperation(book::OperationRecord record, OperationStatus status) {
    if (!enabled() || status == OperationStatus::PortNotOpen)
        return;
    // Filed under the panel the operation learnt, or the one last read or written.
    record.panel = lastPanel_.value_or(book::PanelIdentity{});
    record.outcome = OutcomeOf(status);
    record.key = book::NewOperationKey();
    record.at = book::BookTimeNow();
    // This may be the call that opens the book and replays the outbox.
    book::SiteBook* b = book();
    // The recorded() signal is sent only when the book took the record.
    if (b != nullptr && b->RecordOperation(record)) {
        emit recorded();
        return;
    }
    // Not lost: it waits in the outbox for the next time the book can be opened.
    QString kept;
    book::BookOutbox().Append(location(), record, &kept);
    // The open error in reason_ applies when there is no book at all, and lastError() applies when
    // the book refused the write.
    notUpdated(b != nullptr ? b->lastError() : reason_);
}

std::optional<book::PanelIdentity> SiteBookRecorder::ReadPanel(LinkSession& session,
                                                               bool withinOperation) {
    // Outside a running operation it starts one of its own with seven steps. If that cannot start,
    // no panel is read.
    if (!withinOperation && session.exchange().BeginOperation(7) != OperationStatus::Done)
        return std::nullopt;
    const auto labels = config::ReadIdentity(session);
    // Progress is set back to 0 even when the labels could not be read.
    session.exchange().SetProgress(0);
    if (!withinOperation)
        session.exchange().EndOperation();
    if (!labels)
        return std::nullopt;
    return book::IdentityOfLabels(labels->imei, labels->mac);
}

std::function<bool(const JournalRecord&)> SiteBookRecorder::ArchiveCheck(
    const book::BookLocation& location, const book::PanelIdentity& panel) {
    QString error;
    // This connection belongs to the calling thread, not to the window's book_.
    const auto b = book::SiteBook::Open(location, &error);
    if (!b)
        return {};
    // The predicate holds the identities read at this moment, and the book object is released on
    // return. Events the book gains later are not seen by it.
    return [kept = b->JournalIdentities(panel)](const JournalRecord& record) {
        return kept.count(book::EventOf(record).Identity()) > 0;
    };
}

}  // namespace quorin::app
