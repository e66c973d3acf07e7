/*
 * Keeps book records on the local disk until SiteBook can take them. Append writes an
 * OperationRecord as one compact JSON line and syncs it, and Waiting lists the records that have
 * no done marker yet. Replay feeds the current book's records to RecordOperation in file order and
 * appends a {"done": key} line after each one. Every access goes through LockedFile, which on Unix
 * holds an exclusive lock for its lifetime, so programs that append or replay take turns.
 * RecordJson and RecordOfJson mirror each other's keys, and the describe callback travels as text
 * with a mark for the count of new events.
 */
#include "BookOutbox.h"

#include <cerrno>
#include <cstring>
#include <thread>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QUuid>

#include "book/BookSecrets.h"
#include "config/ConfigFile.h"

namespace quorin::book {

namespace {

// How long a program waits for another one that is appending or replaying.
constexpr int kLockTimeoutMs = 10000;
// Stands for the number of new events in a detail that depends on it, until the replay knows.
constexpr int kNewEventsStandIn = 2'147'000'001;
// RecordJson replaces the digits of kNewEventsStandIn in a describe text with this mark,
// RecordOfJson turns the mark back into a describe that writes the real count, and Waiting shows
// it as "?".
const QString kNewEventsMark = QStringLiteral("%NEW%");

QString Error() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// The outbox file, open and locked for as long as it lives.
class LockedFile {
public:
    LockedFile(const QString& path, QString* why) {
#ifdef Q_OS_UNIX
        if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
            *why = QStringLiteral("cannot create the folder of %1").arg(path);
            return;
        }
        // O_APPEND puts every write at the end wherever ReadAll's seek left the offset, and mode
        // 0600 applies from creation, before any record is written.
        fd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC,
                     0600);
        if (fd_ < 0) {
            *why = path + QStringLiteral(": ") + Error();
            return;
        }
        const QDeadlineTimer deadline(kLockTimeoutMs);
        // The lock is tried without blocking every 20 ms until the 10 s deadline passes. Any error
        // other than EWOULDBLOCK gives up at once, and the descriptor is closed and set to -1 so
        // that the destructor does nothing.
        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK || deadline.hasExpired()) {
                *why = path + QStringLiteral(": locked by another program");
                ::close(fd_);
                fd_ = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
#else
        // Off Unix no lock is taken, and the owner-only permissions are set after the file is
        // opened.
        file_.setFileName(path);
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!file_.open(QIODevice::ReadWrite | QIODevice::Append)) {
            *why = path + QStringLiteral(": ") + file_.errorString();
            return;
        }
        file_.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
#endif
        ok_ = true;
    }
    ~LockedFile() {
#ifdef Q_OS_UNIX
        if (fd_ >= 0)
            ::close(fd_);  // releases the lock
#endif
    }
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;
    bool ok() const {
        return ok_;
    }

    QByteArray ReadAll() {
#ifdef Q_OS_UNIX
        QByteArray all;
        char buffer[65536];
        ::lseek(fd_, 0, SEEK_SET);
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0)
                break;
            all.append(buffer, static_cast<qsizetype>(n));
        }
        return all;
#else
        file_.seek(0);
        return file_.readAll();
#endif
    }
    // Appends the line and waits until it is on the disk.
    bool AppendSynced(const QByteArray& line, QString* why) {
#ifdef Q_OS_UNIX
        qsizetype done = 0;
        while (done < line.size()) {
            const ssize_t n =
                ::write(fd_, line.constData() + done, static_cast<std::size_t>(line.size() - done));
            // A partial write continues from where it stopped and an interrupted write is retried;
            // a write of zero bytes counts as an error.
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                *why = Error();
                return false;
            }
            done += n;
        }
        if (::fsync(fd_) != 0) {
            *why = Error();
            return false;
        }
        return true;
#else
        const bool ok = file_.write(line) == line.size() && file_.flush();
        if (!ok)
            *why = file_.errorString();
        return ok;
#endif
    }
    void Empty() {
#ifdef Q_OS_UNIX
        // Neither truncation nor its sync reports back. If truncation fails, the records stay, and
        // their done markers and operation keys keep them from being kept twice.
        if (::ftruncate(fd_, 0) == 0)
            ::fsync(fd_);
#else
        file_.resize(0);
#endif
    }

private:
    bool ok_ = false;
#ifdef Q_OS_UNIX
    int fd_ = -1;
#else
    QFile file_;
#endif
};

// Its keys, "object" and "device" among them, must match the ones PanelOfJson reads; there a
// missing key reads as an empty string.
QJsonObject PanelJson(const PanelIdentity& p) {
    return {{"imei", p.imei},
            {"mac", p.mac},
            {"object", p.objectNumber},
            {"device", p.deviceCode},
            {"versions", p.versions},
            {"source", p.source},
            {"observedAt", p.observedAt}};
}

PanelIdentity PanelOfJson(const QJsonObject& o) {
    PanelIdentity p;
    p.imei = o.value("imei").toString();
    p.mac = o.value("mac").toString();
    p.objectNumber = o.value("object").toString();
    p.deviceCode = o.value("device").toString();
    p.versions = o.value("versions").toString();
    p.source = o.value("source").toString();
    p.observedAt = o.value("observedAt").toString();
    return p;
}

// A linear search of the listed values: a name whose value is missing from the list, such as an
// Operation added without being added to OperationNamed, reads as nullopt.
template <typename E>
std::optional<E> ByName(const QString& name, QString (*nameOf)(E), std::initializer_list<E> all) {
    for (E e : all) {
        if (nameOf(e) == name)
            return e;
    }
    return std::nullopt;
}

std::optional<Operation> OperationNamed(const QString& name) {
    using O = Operation;
    return ByName<O>(
        name, OperationName,
        {O::Read, O::Write, O::Journal, O::Import, O::Firmware, O::ClearMemory, O::Service});
}

std::optional<Outcome> OutcomeNamed(const QString& name) {
    using O = Outcome;
    return ByName<O>(name, OutcomeName, {O::Done, O::Failed, O::Stopped, O::Declined, O::BadInput});
}

QJsonObject RecordJson(const BookLocation& book, const OperationRecord& r) {
    QJsonObject o{{"key", r.key},
                  {"book", book.Describe()},
                  {"at", r.at},
                  {"panel", PanelJson(r.panel)},
                  {"operation", OperationName(r.operation)},
                  {"outcome", OutcomeName(r.outcome)}};
    QString detail = r.detail;
    // describe cannot be stored, so it is run once with eventsAdded set to kNewEventsStandIn and
    // that number's digits become the mark: ImportJournal's text is stored as "path: %NEW% of 40
    // events new".
    if (r.describe) {
        RecordedOperation standIn;
        standIn.eventsAdded = kNewEventsStandIn;
        detail = r.describe(standIn).replace(QString::number(kNewEventsStandIn), kNewEventsMark);
    }
    o.insert("detail", detail);
    if (r.journalReadComplete)
        o.insert("journalComplete", *r.journalReadComplete);
    if (r.snapshot) {
        const SnapshotInput& s = *r.snapshot;
        // The snapshot's .zor is cleaned of secrets, with the current time passed along, and so is
        // its raw image. A null raw is written as JSON null so that RecordOfJson leaves raw unset.
        // Both travel as base64.
        o.insert("snapshot",
                 QJsonObject{
                     {"panel", PanelJson(s.panel)},
                     {"operation", OperationName(s.operation)},
                     {"sections", s.sections},
                     {"source", s.source},
                     {"zor",
                      QString::fromLatin1(
                          ZorWithoutSecrets(s.document, QDateTime::currentDateTime()).toBase64())},
                     {"raw", s.raw.isNull() ? QJsonValue()
                                            : QJsonValue(QString::fromLatin1(
                                                  RawWithoutSecrets(s.raw).toBase64()))}});
    }
    if (r.events) {
        QJsonArray events;
        for (const JournalEvent& e : *r.events) {
            // Each event is a positional array of seven values, and its order must match the
            // indices RecordOfJson reads.
            events.append(
                QJsonArray{e.dateTime, e.object, e.code, e.group, e.zone, e.ringAddress, e.raw});
        }
        o.insert("events", events);
    }
    return o;
}

std::optional<OperationRecord> RecordOfJson(const QJsonObject& o) {
    OperationRecord r;
    r.key = o.value("key").toString();
    r.at = o.value("at").toString();
    r.panel = PanelOfJson(o.value("panel").toObject());
    const auto operation = OperationNamed(o.value("operation").toString());
    const auto outcome = OutcomeNamed(o.value("outcome").toString());
    // A record with no key, or with an operation or outcome this program does not know, is
    // refused; Replay then leaves that line in the file.
    if (r.key.isEmpty() || !operation || !outcome)
        return std::nullopt;
    r.operation = *operation;
    r.outcome = *outcome;
    r.detail = o.value("detail").toString();
    if (r.detail.contains(kNewEventsMark)) {
        // Only a detail that holds the mark gets a describe again; it puts the count of events
        // RecordOperation reports as new in place of the mark.
        r.describe = [detail = r.detail](const RecordedOperation& done) {
            return QString(detail).replace(kNewEventsMark, QString::number(done.eventsAdded));
        };
    }
    if (o.contains("journalComplete"))
        r.journalReadComplete = o.value("journalComplete").toBool();
    if (o.contains("snapshot")) {
        const QJsonObject s = o.value("snapshot").toObject();
        SnapshotInput in;
        in.panel = PanelOfJson(s.value("panel").toObject());
        // An unknown snapshot operation falls back to Read instead of refusing the record.
        in.operation = OperationNamed(s.value("operation").toString()).value_or(Operation::Read);
        in.sections = s.value("sections").toString();
        in.source = s.value("source").toString();
        const QByteArray zor = QByteArray::fromBase64(s.value("zor").toString().toLatin1());
        in.document =
            config::LoadConfigurationBytes(std::string_view(zor.constData(), zor.size())).document;
        if (s.value("raw").isString())
            in.raw = QByteArray::fromBase64(s.value("raw").toString().toLatin1());
        r.snapshot = std::move(in);
    }
    if (o.contains("events")) {
        std::vector<JournalEvent> events;
        for (const QJsonValue& v : o.value("events").toArray()) {
            const QJsonArray a = v.toArray();
            JournalEvent e;
            e.dateTime = a.at(0).toString();
            e.object = a.at(1).toString();
            e.code = a.at(2).toString();
            e.group = a.at(3).toString();
            e.zone = a.at(4).toString();
            e.ringAddress = a.at(5).toInt(-1);
            e.raw = a.at(6).toString();
            events.push_back(std::move(e));
        }
        r.events = std::move(events);
    }
    return r;
}

// The lines of the file: records still waiting, oldest first.
std::vector<QJsonObject> Pending(const QByteArray& all) {
    std::vector<QJsonObject> records;
    QSet<QString> done;
    // A line that is not a JSON object, including the empty one after the last newline, gives an
    // empty object and is skipped. Done markers come after their records, so records are filtered
    // only once every line has been read.
    for (const QByteArray& line : all.split('\n')) {
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        if (o.contains("done"))
            done.insert(o.value("done").toString());
        else if (o.contains("key"))
            records.push_back(o);
    }
    std::erase_if(records,
                  [&](const QJsonObject& o) { return done.contains(o.value("key").toString()); });
    return records;
}

}  // namespace

QString DefaultOutboxFile() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/site-book-outbox.jsonl");
}

QString NewOperationKey() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

BookOutbox::BookOutbox(QString file) : file_(std::move(file)) {}

bool BookOutbox::Append(const BookLocation& book, OperationRecord record, QString* why) {
    // The key and time are fixed here, before the line is written, so every replay offers the book
    // the same key and RecordOperation can find the record already kept.
    if (record.key.isEmpty())
        record.key = NewOperationKey();
    if (record.at.isEmpty())
        record.at = BookTimeNow();
    // The lock lasts only until f is destroyed at the end of this call. Compact JSON escapes line
    // breaks inside strings, so each record is exactly one line.
    LockedFile f(file_, why);
    return f.ok() &&
           f.AppendSynced(
               QJsonDocument(RecordJson(book, record)).toJson(QJsonDocument::Compact) + '\n', why);
}

std::optional<std::vector<WaitingRecord>> BookOutbox::Waiting(QString* why) const {
    std::vector<WaitingRecord> waiting;
    if (!QFileInfo::exists(file_))
        return waiting;
    LockedFile f(file_, why);
    if (!f.ok())
        return std::nullopt;
    for (const QJsonObject& o : Pending(f.ReadAll())) {
        WaitingRecord w;
        w.key = o.value("key").toString();
        w.book = o.value("book").toString();
        w.at = o.value("at").toString();
        w.operation = o.value("operation").toString();
        w.outcome = o.value("outcome").toString();
        w.panel = PanelOfJson(o.value("panel").toObject()).Key();
        // The mark stays as it is in the file, since the count of new events is known only when
        // the book takes the record.
        w.detail = o.value("detail").toString().replace(kNewEventsMark, QStringLiteral("?"));
        w.snapshot = o.contains("snapshot");
        w.events = static_cast<int>(o.value("events").toArray().size());
        waiting.push_back(std::move(w));
    }
    return waiting;
}

ReplayResult BookOutbox::Replay(SiteBook& book) {
    ReplayResult result;
    // A missing or empty file returns at once without taking the lock.
    if (!QFileInfo::exists(file_) || QFileInfo(file_).size() == 0)
        return result;
    LockedFile f(file_, &result.why);
    if (!f.ok())
        return result;
    const QString name = book.location().Describe();
    std::vector<QJsonObject> pending = Pending(f.ReadAll());
    int others = 0;
    bool stopped = false;
    for (const QJsonObject& o : pending) {
        // Records of other books are counted so that the file is not emptied while they wait.
        if (o.value("book").toString() != name) {
            ++others;
            continue;
        }
        // After the first failure the rest of this book's records are only counted, so none of
        // them is kept ahead of an earlier one that failed.
        if (stopped) {
            ++result.left;
            continue;
        }
        const auto record = RecordOfJson(o);
        if (!record) {
            // A line this program cannot read stays for a newer one; it does not block the rest.
            ++others;
            continue;
        }
        if (!book.RecordOperation(*record)) {
            result.why = book.lastError();
            stopped = true;
            ++result.left;
            continue;
        }
        const QByteArray done =
            QJsonDocument(QJsonObject{{"done", record->key}}).toJson(QJsonDocument::Compact) + '\n';
        if (!f.AppendSynced(done, &result.why)) {
            // Kept in the book; written again later, it is found kept by its key.
            stopped = true;
            continue;
        }
        ++result.written;
    }
    // The file is emptied only when no record of another book, no unreadable line and nothing left
    // for this book remains. A failed done marker stops the loop without counting as left.
    if (others == 0 && result.left == 0)
        f.Empty();
    return result;
}

}  // namespace quorin::book
