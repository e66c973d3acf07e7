/*
 * Keeps the site book over Qt SQL, on either a SQLite file or a PostgreSQL database. Open checks
 * the driver, creates a missing SQLite file, connects with bounded waits and brings the schema up
 * to date when it may. Each Record method opens one BookTransaction through Begin, upserts the
 * panel with EnsurePanel, then adds snapshot, journal, journal-read and activity rows, so a
 * failure at any step rolls back all of them. Listings run one statement through Run and hand its
 * rows to a visitor through VisitRows, with Collected gathering them into vectors. Failures land
 * in error_ through Fail; every statement uses the one named connection.
 */
#include "SiteBook.h"

#include <algorithm>
#include <atomic>
#include <limits>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

#include "book/BookSecrets.h"
#include "book/SqliteBookFile.h"
#include "common/Cp1251.h"
#include "config/ConfigFile.h"

namespace quorin::book {

namespace {

// Every wait on the book is bounded, so that a book that hangs never holds an operation: how
// long a recording waits for another program holding the SQLite file or a PostgreSQL lock, how
// long one statement may run, how long a connection may take.
constexpr int kSqliteBusyTimeoutMs = 10000;
constexpr int kLockTimeoutMs = 10000;
constexpr int kStatementTimeoutMs = 60000;
// Used instead of kStatementTimeoutMs when the book was opened to migrate; Configure picks between
// the two from mode_.
constexpr int kMigrationStatementTimeoutMs = 600000;
constexpr int kConnectTimeoutS = 10;
// Taken by whoever migrates a PostgreSQL book, so two programs starting at once do not both
// create the tables.
constexpr qint64 kMigrationLockKey = 0x5155'4F52'494EL;  // "QUORIN"
// The schema whose migration cleaned stored snapshots of secrets.
constexpr int kScrubbedSchema = 3;

// Qt keeps connections by name in one registry for the whole process. A counter shared by every
// thread gives each SiteBook its own name (quorin-book-0, quorin-book-1, …), so opening a second
// book never takes over the first one's connection.
QString NewConnectionName() {
    static std::atomic<int> counter{0};
    return QStringLiteral("quorin-book-%1").arg(counter.fetch_add(1));
}

// Prefers the database's own message, then the driver's, then Qt's combined text, each trimmed, so
// a PostgreSQL error reads as the server wrote it.
QString Why(const QSqlError& error) {
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    // Qt's drivers give no text when the connection went away between statements.
    return text.isEmpty() ? QStringLiteral("the connection to the book was lost") : text;
}

// A null QString binds as SQL NULL; the book's text columns hold empty text instead. A variant
// made null on purpose (QVariant(QMetaType(…))) stays NULL.
QVariant Bound(const QVariant& v) {
    // In Qt 6 a variant holding QString() is not itself null, so toString().isNull() is what finds
    // it. A typed null made with QVariant(QMetaType) fails !v.isNull() and passes through
    // unchanged as NULL.
    if (v.typeId() == QMetaType::QString && !v.isNull() && v.toString().isNull())
        return QStringLiteral("");
    return v;
}

// A statement with its values bound in order.
struct Statement {
    QSqlQuery query;
    bool ok = false;
    QString why;
};

Statement Run(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {}) {
    // Forward-only lets the driver drop rows once they are read, so a long listing is not kept
    // whole in memory; each caller reads the rows once, in order, with next().
    Statement s{QSqlQuery(db), false, {}};
    s.query.setForwardOnly(true);
    // PostgreSQL prepares no schema statements; a statement without values needs no binding.
    if (values.isEmpty()) {
        s.ok = s.query.exec(sql);
        if (!s.ok)
            s.why = Why(s.query.lastError());
        return s;
    }
    // Values bind positionally to the ? placeholders in list order. A prepare failure, such as SQL
    // the back end rejects, is reported through why just like an exec failure.
    if (!s.query.prepare(sql)) {
        s.why = Why(s.query.lastError());
        return s;
    }
    // Each value passes through Bound, so a null QString is stored as empty text rather than NULL.
    for (const QVariant& v : values)
        s.query.addBindValue(Bound(v));
    s.ok = s.query.exec();
    if (!s.ok)
        s.why = Why(s.query.lastError());
    return s;
}

// Reads a named field of the configuration document, converts its CP1251 bytes to UTF-8 and trims
// it; a field the document lacks gives empty text.
QString DocText(const config::ConfigDocument& doc, const char* name) {
    return QString::fromStdString(Cp1251ToUtf8(doc.Text(name).value_or(std::string()))).trimmed();
}

// Column positions follow kPanelColumns exactly; a change to that list must be mirrored here.
PanelRow PanelOf(const QSqlQuery& q) {
    PanelRow p;
    p.id = q.value(0).toLongLong();
    p.key = q.value(1).toString();
    p.identity.imei = q.value(2).toString();
    p.identity.mac = q.value(3).toString();
    p.identity.objectNumber = q.value(4).toString();
    p.identity.deviceCode = q.value(5).toString();
    p.identity.versions = q.value(6).toString();
    p.name = q.value(7).toString();
    p.address = q.value(8).toString();
    p.note = q.value(9).toString();
    p.firstSeen = q.value(10).toString();
    p.lastSeen = q.value(11).toString();
    p.snapshots = q.value(12).toInt();
    p.events = q.value(13).toInt();
    return p;
}

// Name and address folded to lower case by the program: SQLite's LOWER() knows only ASCII, and
// installers write Cyrillic.
QString SearchText(const QString& name, const QString& address) {
    // The newline keeps a search from matching across the end of the name and the start of the
    // address: with name "xa" and address "bx", the text "ab" is not found.
    return (name + QLatin1Char('\n') + address).toLower();
}

// Qualified with p, so every query using it must name the table as "FROM panels p"; PanelOf reads
// the columns in this order.
const QString kPanelColumns = QStringLiteral(
    "p.id, p.panel_key, p.imei, p.mac, p.object_number, p.device_code, p.versions, p.name, "
    "p.address, p.note, p.first_seen, p.last_seen, p.snapshot_count, p.event_count");

// Column order is VisitJournal's SELECT. A NULL ring_address comes back as -1, the same value
// InsertEvents stores as NULL, so an event without an address keeps that marker both ways.
JournalEventRow JournalEventOf(const QSqlQuery& q) {
    JournalEventRow row;
    row.id = q.value(0).toLongLong();
    row.event.dateTime = q.value(1).toString();
    row.event.object = q.value(2).toString();
    row.event.code = q.value(3).toString();
    row.event.group = q.value(4).toString();
    row.event.zone = q.value(5).toString();
    row.event.ringAddress = q.value(6).isNull() ? -1 : q.value(6).toInt();
    row.event.raw = q.value(7).toString();
    row.occurredAt = q.value(8).toString();
    row.firstReadAt = q.value(9).toString();
    return row;
}

// Column order is VisitActivity's SELECT, taken field by field into the aggregate in that order.
ActivityRow ActivityOf(const QSqlQuery& q) {
    return {q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toString(),
            q.value(3).toString(),   q.value(4).toString(),   q.value(5).toString(),
            q.value(6).toString(),   q.value(7).toString()};
}

// Hands the statement's rows to visit as they come; why it failed, empty when every row came or
// visit stopped.
template <typename Row>
QString VisitRows(Statement& s, Row (*rowOf)(const QSqlQuery&),
                  const std::function<bool(const Row&)>& visit) {
    // A statement that failed to run hands no rows to visit and returns its own reason.
    if (!s.ok)
        return s.why;
    while (s.query.next()) {
        // A visitor that returns false stops the walk. That is not a failure, so an empty reason
        // is returned even though rows may remain.
        if (!visit(rowOf(s.query)))
            return {};
    }
    // next() also ends the rows when the connection breaks between them.
    return s.query.lastError().isValid() ? Why(s.query.lastError()) : QString();
}

// Every row of a listing, for callers that keep them.
template <typename Row>
struct Collected {
    std::vector<Row> rows;
    // The lambda captures this, so the Collected must outlive every call of the visitor; each
    // caller here uses it within one Visit call.
    std::function<bool(const Row&)> visitor() {
        return [this](const Row& row) {
            rows.push_back(row);
            return true;
        };
    }
};

}  // namespace

// One transaction; rolled back unless committed. SQLite takes the write lock at the start
// (BEGIN IMMEDIATE), so two writers queue behind the busy time-out instead of failing when
// one of them upgrades a read lock.
class BookTransaction {
public:
    // When BEGIN fails, ok_ stays false and the destructor sends no ROLLBACK, so Begin can replace
    // this object after a reconnect.
    BookTransaction(QSqlDatabase db, Dialect dialect) : db_(std::move(db)) {
        QSqlQuery q(db_);
        ok_ = q.exec(dialect == Dialect::SQLite ? QStringLiteral("BEGIN IMMEDIATE")
                                                : QStringLiteral("BEGIN"));
        if (!ok_)
            why_ = Why(q.lastError());
    }
    // Rolls back only a transaction that began and was never committed. Every early return in a
    // recording therefore undoes whatever the steps before it wrote.
    ~BookTransaction() {
        if (ok_ && !done_)
            QSqlQuery(db_).exec(QStringLiteral("ROLLBACK"));
    }
    bool ok() const { return ok_; }
    const QString& why() const { return why_; }
    // done_ is set before COMMIT, so the destructor never rolls back after a commit was tried. A
    // failed COMMIT is followed here by its own ROLLBACK, so the connection does not stay inside
    // the transaction.
    bool Commit() {
        QSqlQuery q(db_);
        done_ = true;
        if (!q.exec(QStringLiteral("COMMIT"))) {
            why_ = Why(q.lastError());
            QSqlQuery(db_).exec(QStringLiteral("ROLLBACK"));
            return false;
        }
        return true;
    }

private:
    QSqlDatabase db_;
    bool ok_ = false;
    bool done_ = false;
    QString why_;
};

// UTC in ISO 8601 with milliseconds. Such texts share one layout, so the book orders and compares
// times as plain strings (EnsurePanel, InsertJournalRead, VisitJournal).
QString BookTimeNow() {
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

SiteBook::SiteBook(BookLocation location, QString connection, Dialect dialect)
    : location_(std::move(location)), connection_(std::move(connection)), dialect_(dialect) {}

// The QSqlDatabase handle lives in its own scope and is gone before removeDatabase. Qt treats a
// connection as still in use while any handle to it exists.
SiteBook::~SiteBook() {
    {
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(connection_);
}

// error must be non-null: every failure writes it, prefixed with the book's description, and
// returns null. Success returns a book that is connected, configured and at the current schema.
std::unique_ptr<SiteBook> SiteBook::Open(const BookLocation& location, QString* error,
                                         OpenMode mode) {
    const bool pg = location.kind == BookLocation::Kind::PostgreSQL;
    const auto fail = [&](const QString& why) {
        *error = QStringLiteral("site book %1: %2").arg(location.Describe(), why);
        return nullptr;
    };
    // Checked first, so a driver that is not installed gives a plain message instead of a failed
    // open later.
    const QString driver = pg ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE");
    if (!QSqlDatabase::isDriverAvailable(driver))
        return fail(QStringLiteral("the Qt SQL driver %1 is not installed").arg(driver));
    QString why;
    // A SQLite file that does not exist yet is created and migrated here, before the connection
    // below opens it.
    if (!pg && !EnsureSqliteBook(location.file, &why))
        return fail(why);
    std::unique_ptr<SiteBook> book(
        new SiteBook(location, NewConnectionName(), pg ? Dialect::PostgreSQL : Dialect::SQLite));
    if (!book->Connect(mode, &why))
        return fail(why);
    // A local file belongs to its user, who may bring it up to date on any open; a shared
    // database is changed only by its owner (`quorin book migrate`).
    if (!book->BringUpToDate(mode == OpenMode::Migrate || !pg, &why))
        return fail(why);
    return book;
}

// The lambda builds a new book's content at the path it is given: a migrated schema, then WAL
// journal mode. Its SiteBook closes and removes its own connection when the lambda returns,
// whichever way it ends.
bool SiteBook::EnsureSqliteBook(const QString& file, QString* why) {
    return book::EnsureSqliteBook(
        file,
        [](const QString& fresh, QString* reason) {
            BookLocation at;
            at.file = fresh;
            SiteBook made(at, NewConnectionName(), Dialect::SQLite);
            if (!made.Connect(OpenMode::Migrate, reason) || !made.BringUpToDate(true, reason))
                return false;
            // Readers never wait for a writer; the mode stays with the file.
            Statement wal = Run(made.Database(), QStringLiteral("PRAGMA journal_mode = WAL"));
            if (!wal.ok)
                *reason = wal.why;
            return wal.ok;
        },
        why);
}

// false: the connection is not opened here. A connection that was closed stays closed until
// Connect or Reconnect opens it.
QSqlDatabase SiteBook::Database() const {
    return QSqlDatabase::database(connection_, false);
}

// Registers the named connection with the dialect's driver, sets where and how to connect, opens
// it, then applies Configure's session settings. mode_ is stored before opening because Configure
// picks the statement time-out from it.
bool SiteBook::Connect(OpenMode mode, QString* why) {
    const bool pg = dialect_ == Dialect::PostgreSQL;
    QSqlDatabase db = QSqlDatabase::addDatabase(
        pg ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), connection_);
    if (pg) {
        db.setHostName(location_.host);
        if (location_.port > 0)
            db.setPort(location_.port);
        db.setDatabaseName(location_.database);
        db.setUserName(location_.user);
        // Empty: libpq takes PGPASSWORD, then the file PGPASSFILE names, then ~/.pgpass.
        db.setPassword(location_.password);
        // libpq's connect_timeout is in seconds, so a PostgreSQL server that does not answer fails
        // the open after kConnectTimeoutS.
        db.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(kConnectTimeoutS));
    } else {
        db.setDatabaseName(location_.file);
        // A writer that finds the file locked retries for up to kSqliteBusyTimeoutMs milliseconds
        // before its statement fails.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kSqliteBusyTimeoutMs));
    }
    mode_ = mode;
    if (!db.open()) {
        *why = Why(db.lastError());
        return false;
    }
    return Configure(why);
}

// These settings belong to the connection, so Reconnect runs this again after reopening; the first
// statement that fails stops the rest and gives its reason.
bool SiteBook::Configure(QString* why) {
    QSqlDatabase db = Database();
    QStringList settings;
    if (dialect_ == Dialect::PostgreSQL) {
        const int statementMs =
            mode_ == OpenMode::Migrate ? kMigrationStatementTimeoutMs : kStatementTimeoutMs;
        // lock_timeout and statement_timeout are in milliseconds. A wait that exceeds them ends
        // the statement with an error instead of holding it.
        settings = {QStringLiteral("SET client_min_messages TO WARNING"),
                    QStringLiteral("SET lock_timeout = %1").arg(kLockTimeoutMs),
                    QStringLiteral("SET statement_timeout = %1").arg(statementMs)};
    } else {
        // Checked before anything is written: a file that is not a book stays as it was.
        settings = {QStringLiteral("SELECT COUNT(*) FROM sqlite_master"),
                    QStringLiteral("PRAGMA foreign_keys = ON"),
                    // What is deleted or overwritten does not linger in free pages.
                    QStringLiteral("PRAGMA secure_delete = ON")};
    }
    for (const QString& sql : settings) {
        Statement s = Run(db, sql);
        if (!s.ok) {
            *why = s.why;
            return false;
        }
    }
    return true;
}

// Only a PostgreSQL server can drop a connection between statements. For SQLite this returns
// false, and Begin then reports the first failure.
bool SiteBook::Reconnect() {
    if (dialect_ != Dialect::PostgreSQL)
        return false;
    QSqlDatabase db = Database();
    db.close();
    QString why;
    if (!db.open()) {
        error_ = Why(db.lastError());
        return false;
    }
    return Configure(&why);
}

// Returns 0 for a book without a book_schema table, and also for an empty table, because MAX over
// no rows gives NULL, which toInt reads as 0. nullopt only when a query fails, with why set.
std::optional<int> SiteBook::SchemaVersion(QString* why) {
    const QSqlDatabase db = Database();
    Statement exists = Run(db, dialect_ == Dialect::PostgreSQL
                                   ? QStringLiteral("SELECT to_regclass('book_schema') IS NOT NULL")
                                   : QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE "
                                                    "type = 'table' AND name = 'book_schema'"));
    if (!exists.ok || !exists.query.next()) {
        *why = exists.why;
        return std::nullopt;
    }
    if (!exists.query.value(0).toBool())
        return 0;
    Statement read = Run(db, QStringLiteral("SELECT MAX(version) FROM book_schema"));
    if (!read.ok) {
        *why = read.why;
        return std::nullopt;
    }
    return read.query.next() ? read.query.value(0).toInt() : 0;
}

// Compares the stored schema with CurrentSchemaVersion. A newer book is refused untouched, an
// equal one passes, and an older one is migrated only when mayMigrate is set. Otherwise the caller
// is told to run the migrate command.
bool SiteBook::BringUpToDate(bool mayMigrate, QString* why) {
    const auto found = SchemaVersion(why);
    if (!found)
        return false;
    const auto newer = [&](int version) {
        // Nothing in the book changes.
        *why = QStringLiteral(
                   "made by a newer program (schema %1; this program knows up to %2). "
                   "Nothing was changed; update the program.")
                   .arg(version)
                   .arg(CurrentSchemaVersion());
        return false;
    };
    if (*found > CurrentSchemaVersion())
        return newer(*found);
    if (*found == CurrentSchemaVersion())
        return true;
    if (!mayMigrate) {
        *why = QStringLiteral(
                   "the book has schema %1 and this program needs %2: its owner brings "
                   "it up to date with `quorin book migrate --book ADDRESS`")
                   .arg(*found)
                   .arg(CurrentSchemaVersion());
        return false;
    }
    QSqlDatabase db = Database();
    int from = 0;
    {
        // The whole run, every migration together with its book_schema row, is one transaction.
        // Any failing step returns, and the destructor rolls all of it back, leaving the book at
        // its old version.
        BookTransaction t(db, dialect_);
        if (!t.ok()) {
            *why = t.why();
            return false;
        }
        if (dialect_ == Dialect::PostgreSQL) {
            // The advisory lock is tied to this transaction: a second program migrating at once
            // waits here, and the lock is released at commit or rollback.
            Statement lock = Run(db, QStringLiteral("SELECT pg_advisory_xact_lock(?)"),
                                 {QVariant::fromValue(kMigrationLockKey)});
            if (!lock.ok) {
                *why = lock.why;
                return false;
            }
        }
        // The table that receives the version rows below; creating it here means a fresh book has
        // it before the first INSERT.
        Statement meta = Run(db, QStringLiteral("CREATE TABLE IF NOT EXISTS book_schema "
                                                "(version INTEGER NOT NULL)"));
        if (!meta.ok) {
            *why = meta.why;
            return false;
        }
        // Read again under the lock: another program may have migrated meanwhile.
        const auto version = SchemaVersion(why);
        if (!version)
            return false;
        if (*version > CurrentSchemaVersion())
            return newer(*version);
        from = *version;
        // Migrations apply in the order Migrations() lists them, skipping any at or below the
        // stored version, and each one records its own row. Example: stored 2 and current 4 runs 3
        // then 4, inserting rows 3 and 4, so MAX(version) becomes 4.
        for (const Migration& m : Migrations()) {
            if (m.version <= from)
                continue;
            for (const QString& statement : m.statements) {
                // InDialect may give empty text for a statement that does not apply to this back
                // end; such statements are skipped, not run.
                const QString sql = InDialect(statement, dialect_);
                if (sql.isEmpty())
                    continue;
                Statement st = Run(db, sql);
                if (!st.ok) {
                    *why = QStringLiteral("schema %1: %2").arg(m.version).arg(st.why);
                    return false;
                }
            }
            // A migration may also run code after its statements, on the same connection inside
            // this transaction; a non-empty result is the reason it failed.
            if (m.step != nullptr) {
                const QString failed = m.step(db, dialect_);
                if (!failed.isEmpty()) {
                    *why = QStringLiteral("schema %1: %2").arg(m.version).arg(failed);
                    return false;
                }
            }
            Statement done = Run(db, QStringLiteral("INSERT INTO book_schema (version) VALUES (?)"),
                                 {m.version});
            if (!done.ok) {
                *why = done.why;
                return false;
            }
        }
        if (!t.Commit()) {
            *why = t.why();
            return false;
        }
    }
    // The rows rewritten without their secrets leave their old versions behind in PostgreSQL's
    // pages until the table is rewritten (SQLite's secure_delete zeroes them at once).
    if (dialect_ == Dialect::PostgreSQL && from >= 1 && from < kScrubbedSchema)
        Run(db, QStringLiteral("VACUUM FULL snapshots"));
    return true;
}

// Only a SQLite file is checked; PostgreSQL books always pass. quick_check returns the single row
// "ok" or one row per problem, and at most the first five problems are reported.
bool SiteBook::Check(QString* why) {
    if (dialect_ != Dialect::SQLite)
        return true;
    Statement s = Run(Database(), QStringLiteral("PRAGMA quick_check"));
    if (!s.ok) {
        *why = s.why;
        return false;
    }
    QStringList problems;
    while (s.query.next()) {
        const QString line = s.query.value(0).toString();
        if (line != QLatin1String("ok"))
            problems << line;
    }
    if (problems.isEmpty())
        return true;
    *why = QStringLiteral("damaged: ") + problems.mid(0, 5).join(QStringLiteral("; "));
    return false;
}

// On success t holds an open transaction that the caller must Commit. On failure the reason is in
// lastError, and t holds a transaction that never began, whose destructor sends nothing.
bool SiteBook::Begin(std::optional<BookTransaction>& t, const QString& what) {
    t.emplace(Database(), dialect_);
    // A PostgreSQL connection the server dropped (a restart) is opened again once.
    if (!t->ok() && Reconnect())
        t.emplace(Database(), dialect_);
    return t->ok() || Fail(what, t->why());
}

// Always returns false, so callers can write `return ok || Fail(...)` and keep the result and the
// error together.
bool SiteBook::Fail(const QString& what, const QString& why) {
    error_ = QStringLiteral("site book %1: %2: %3").arg(location_.Describe(), what, why);
    return false;
}

// Looks a panel up without creating one. An empty key, a failed query and an unknown panel all
// give nullopt.
std::optional<qint64> SiteBook::ExistingPanel(const PanelIdentity& panel) {
    const QString key = panel.Key();
    if (key.isEmpty())
        return std::nullopt;
    Statement s =
        Run(Database(), QStringLiteral("SELECT id FROM panels WHERE panel_key = ?"), {key});
    if (s.ok && s.query.next())
        return s.query.value(0).toLongLong();
    return std::nullopt;
}

// Upserts the panel by key and returns its id. Within a recording it runs inside the caller's
// transaction; on failure lastError is set and nullopt is returned.
std::optional<qint64> SiteBook::EnsurePanel(const PanelIdentity& given, const QString& now) {
    const QSqlDatabase db = Database();
    PanelIdentity panel = given;
    // Nothing tells it apart: a panel of its own, named by where and when it was met.
    if (panel.Key().isEmpty()) {
        // The UUID fragment keeps apart two panels met on one computer at the same moment.
        panel.source = CurrentActor().computer + QLatin1Char(' ') + now + QStringLiteral(" #") +
                       QUuid::createUuid().toString(QUuid::WithoutBraces).left(8);
    }
    const QString key = panel.Key();
    // Facts of unknown age (an imported file without its date) are older than any known.
    const QString factsAt = panel.observedAt.isEmpty() ? now : panel.observedAt;
    // When it was seen: the facts' time when it is a time before now.
    const QString seen = factsAt.size() >= 10 && factsAt < now ? factsAt : now;
    // A field takes the newer facts' value; an empty value or older facts never replace one.
    const auto newer = [](const char* column) {
        // Example for "mac": stored "AA" and incoming "" keeps "AA"; incoming "BB" with older
        // facts_at keeps "AA", unless the stored mac is empty, in which case it takes "BB".
        return QStringLiteral(
                   "%1 = CASE WHEN excluded.%1 <> '' AND (panels.%1 = '' OR "
                   "excluded.facts_at >= panels.facts_at) THEN excluded.%1 "
                   "ELSE panels.%1 END, ")
            .arg(QLatin1String(column));
    };
    // excluded names the row that was to be inserted. facts_at keeps the newer time, first_seen
    // the earlier and last_seen the later. source is written only for keys starting
    // "unidentified:", and empty text otherwise.
    Statement up = Run(
        db,
        QStringLiteral(
            "INSERT INTO panels (panel_key, imei, mac, object_number, device_code, "
            "versions, source, facts_at, first_seen, last_seen) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (panel_key) DO UPDATE SET ") +
            newer("mac") + newer("object_number") + newer("device_code") + newer("versions") +
            QStringLiteral(
                "facts_at = CASE WHEN excluded.facts_at > panels.facts_at THEN excluded.facts_at "
                "ELSE panels.facts_at END, "
                "first_seen = CASE WHEN excluded.first_seen < panels.first_seen "
                "THEN excluded.first_seen ELSE panels.first_seen END, "
                "last_seen = CASE WHEN excluded.last_seen > panels.last_seen "
                "THEN excluded.last_seen ELSE panels.last_seen END"),
        {key, panel.imei, panel.mac, panel.objectNumber, panel.deviceCode, panel.versions,
         key.startsWith(QLatin1String("unidentified:")) ? panel.source : QString(), factsAt, seen,
         seen});
    if (!up.ok) {
        Fail(QStringLiteral("panel"), up.why);
        return std::nullopt;
    }
    // Read again by key, which names the one row whether the upsert inserted it or updated it.
    Statement id = Run(db, QStringLiteral("SELECT id FROM panels WHERE panel_key = ?"), {key});
    if (!id.ok || !id.query.next()) {
        Fail(QStringLiteral("panel"), id.why);
        return std::nullopt;
    }
    return id.query.value(0).toLongLong();
}

// Stores the configuration with its secrets stripped, by ZorWithoutSecrets and RawWithoutSecrets,
// together with the write stamp and author read from the document. A null raw is stored as a typed
// NULL. Then it adds one to the panel's snapshot_count within the caller's transaction.
std::optional<qint64> SiteBook::InsertSnapshot(const SnapshotInput& in, qint64 panelId,
                                               const QString& now) {
    const QSqlDatabase db = QSqlDatabase::database(connection_);
    const Actor actor = CurrentActor();
    const QString stamp = DocText(in.document, "sLabel1_C_DT");
    const QString author = DocText(in.document, "sLabel_C_NAME");
    Statement s = Run(
        db,
        QStringLiteral("INSERT INTO snapshots (panel_id, taken_at, computer, user_name, operation, "
                       "sections, write_stamp, author, source, zor, raw) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id"),
        {panelId, now, actor.computer, actor.user, OperationName(in.operation), in.sections, stamp,
         author, in.source, ZorWithoutSecrets(in.document, QDateTime::currentDateTime()),
         in.raw.isNull() ? QVariant(QMetaType(QMetaType::QByteArray))
                         : QVariant(RawWithoutSecrets(in.raw))});
    if (!s.ok || !s.query.next()) {
        Fail(QStringLiteral("snapshot"), s.why);
        return std::nullopt;
    }
    const qint64 id = s.query.value(0).toLongLong();
    // Releases the INSERT's result before the next statement runs on the same connection.
    s.query.finish();
    // Kept beside the rows, so a list of a thousand panels need not count millions of events.
    Statement count = Run(
        db, QStringLiteral("UPDATE panels SET snapshot_count = snapshot_count + 1 WHERE id = ?"),
        {panelId});
    if (!count.ok) {
        Fail(QStringLiteral("snapshot"), count.why);
        return std::nullopt;
    }
    return id;
}

// Inserts events in batches and adds the number actually inserted to the panel's event_count. Rows
// refused by ON CONFLICT DO NOTHING count as nothing, so reading an event already kept does not
// raise the count.
std::optional<int> SiteBook::InsertEvents(const std::vector<JournalEvent>& events, qint64 panelId,
                                          const QString& now) {
    const QSqlDatabase db = QSqlDatabase::database(connection_);
    // Rows go to a PostgreSQL server in batches, one round trip for many rows; SQLite, in the
    // same process, takes one prepared statement row after row fastest.
    const std::size_t batch = dialect_ == Dialect::PostgreSQL ? 64 : 1;
    // Builds one INSERT with a ten-value group per row; the values list below must match its
    // columns in the same order.
    const auto prepare = [&](std::size_t rows, QSqlQuery& q) {
        QStringList placeholders;
        for (std::size_t i = 0; i < rows; ++i)
            placeholders << QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        return q.prepare(QStringLiteral("INSERT INTO journal_events (panel_id, occurred_at, "
                                        "shown_time, object_number, code, grp, zone, "
                                        "ring_address, raw, first_read_at) VALUES ") +
                         placeholders.join(QStringLiteral(", ")) +
                         QStringLiteral(" ON CONFLICT DO NOTHING"));
    };
    // full serves every whole batch and is reused for each; rest is for the single short batch at
    // the end.
    QSqlQuery full(db);
    QSqlQuery rest(db);
    if (!prepare(batch, full)) {
        Fail(QStringLiteral("journal"), Why(full.lastError()));
        return std::nullopt;
    }
    int added = 0;
    // Example on PostgreSQL with 150 events: two batches of 64 go through full, then 22 go through
    // rest. SQLite's batch of 1 never needs rest.
    for (std::size_t first = 0; first < events.size(); first += batch) {
        const std::size_t count = std::min(batch, events.size() - first);
        // Only the last batch can be shorter than batch, so rest is prepared at most once.
        if (count < batch && !prepare(count, rest)) {
            Fail(QStringLiteral("journal"), Why(rest.lastError()));
            return std::nullopt;
        }
        QSqlQuery& q = count == batch ? full : rest;
        for (std::size_t i = first; i < first + count; ++i) {
            const JournalEvent& e = events[i];
            // occurred_at falls back to the trimmed shown time when OccurredAt() is empty, so the
            // column never receives a value that would bind as NULL.
            const QVariantList values{
                panelId,
                e.OccurredAt().isEmpty() ? e.dateTime.trimmed() : e.OccurredAt(),
                e.dateTime,
                e.object,
                e.code,
                e.group,
                e.zone,
                e.ringAddress >= 0 ? QVariant(e.ringAddress) : QVariant(QMetaType(QMetaType::Int)),
                e.raw,
                now};
            for (const QVariant& v : values)
                q.addBindValue(Bound(v));
        }
        if (!q.exec()) {
            Fail(QStringLiteral("journal"), Why(q.lastError()));
            return std::nullopt;
        }
        // numRowsAffected() gives -1 when the driver cannot tell; that is counted as 0 so the
        // panel's count never drops.
        added += std::max(0, q.numRowsAffected());
    }
    Statement count =
        Run(db, QStringLiteral("UPDATE panels SET event_count = event_count + ? WHERE id = ?"),
            {added, panelId});
    if (!count.ok) {
        Fail(QStringLiteral("journal"), count.why);
        return std::nullopt;
    }
    return added;
}

// Records the span of times one journal read covered. Events without OccurredAt are ignored; a
// read that has none records nothing and still succeeds.
bool SiteBook::InsertJournalRead(const std::vector<JournalEvent>& events, bool complete,
                                 qint64 panelId, const QString& now) {
    // The newest and the oldest event the read brought (the ring is read newest first, but the
    // times are compared: a clock set back makes no hole).
    const JournalEvent* newest = nullptr;
    const JournalEvent* oldest = nullptr;
    for (const JournalEvent& e : events) {
        const QString at = e.OccurredAt();
        if (at.isEmpty())
            continue;
        if (newest == nullptr || at > newest->OccurredAt())
            newest = &e;
        if (oldest == nullptr || at < oldest->OccurredAt())
            oldest = &e;
    }
    if (newest == nullptr)
        return true;
    const auto address = [](const JournalEvent* e) {
        return e->ringAddress >= 0 ? QVariant(e->ringAddress) : QVariant(QMetaType(QMetaType::Int));
    };
    // complete is stored as 1 or 0, the form JournalIdentities tests with complete = 1. events
    // counts every event the read brought, including those without a time.
    Statement s =
        Run(Database(),
            QStringLiteral("INSERT INTO journal_reads (panel_id, read_at, complete, "
                           "newest_at, oldest_at, newest_address, oldest_address, events) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {panelId, now, complete ? 1 : 0, newest->OccurredAt(), oldest->OccurredAt(),
             address(newest), address(oldest), static_cast<int>(events.size())});
    return s.ok || Fail(QStringLiteral("journal"), s.why);
}

// The panel is NULL when it is unknown, and operation_key is NULL when key is empty. Only keyed
// rows can then be found by RecordOperation's lookup.
bool SiteBook::InsertActivity(std::optional<qint64> panelId, Operation operation, Outcome outcome,
                              const QString& detail, const QString& now, const QString& key) {
    const Actor actor = CurrentActor();
    Statement s =
        Run(QSqlDatabase::database(connection_),
            QStringLiteral("INSERT INTO activity (panel_id, at, computer, user_name, "
                           "operation, outcome, detail, operation_key) VALUES (?, ?, ?, ?, ?, ?, "
                           "?, ?)"),
            {panelId ? QVariant(*panelId) : QVariant(QMetaType(QMetaType::LongLong)), now,
             actor.computer, actor.user, OperationName(operation), OutcomeName(outcome), detail,
             key.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(key)});
    return s.ok || Fail(QStringLiteral("activity"), s.why);
}

// Records one operation and everything it produced in one transaction. With a non-empty key the
// call can be repeated: if an activity row already carries the key, nothing is written and
// alreadyKept is returned.
std::optional<RecordedOperation> SiteBook::RecordOperation(const OperationRecord& record) {
    const QSqlDatabase db = QSqlDatabase::database(connection_);
    // One moment for every part: the activity row and the snapshot it made carry the same time.
    const QString now = record.at.isEmpty() ? BookTimeNow() : record.at;
    std::optional<BookTransaction> t;
    if (!Begin(t, QStringLiteral("recording")))
        return std::nullopt;
    if (!record.key.isEmpty()) {
        Statement kept =
            Run(db, QStringLiteral("SELECT 1 FROM activity WHERE operation_key = ?"), {record.key});
        if (!kept.ok) {
            Fail(QStringLiteral("recording"), kept.why);
            return std::nullopt;
        }
        if (kept.query.next()) {
            RecordedOperation done;
            done.alreadyKept = true;
            return done;
        }
    }
    // Any part that fails returns before the commit: the transaction rolls back whatever the
    // parts before it wrote, the panel row a first look made included.
    std::optional<qint64> panelId;
    // A panel row is made when the record names a panel or carries events. Events always have a
    // panel, so *panelId below is set whenever record.events is.
    if (!record.panel.Key().isEmpty() || record.events) {
        panelId = EnsurePanel(record.panel, now);
        if (!panelId)
            return std::nullopt;
    }
    RecordedOperation done;
    if (record.snapshot) {
        // Its own look at the panel (a read tells the versions) fills in the panel row too.
        const auto snapshotPanel = EnsurePanel(record.snapshot->panel, now);
        if (!snapshotPanel)
            return std::nullopt;
        const auto id = InsertSnapshot(*record.snapshot, *snapshotPanel, now);
        if (!id)
            return std::nullopt;
        done.snapshotId = *id;
    }
    if (record.events) {
        const auto added = InsertEvents(*record.events, *panelId, now);
        if (!added)
            return std::nullopt;
        done.eventsAdded = *added;
        // A read row is written only when journalReadComplete is set, and its value becomes the
        // row's complete flag.
        if (record.journalReadComplete &&
            !InsertJournalRead(*record.events, *record.journalReadComplete, *panelId, now))
            return std::nullopt;
    }
    // When describe is given, the detail is written from what was done, such as the snapshot id
    // and events added; otherwise the record's own detail is used.
    const QString detail = record.describe ? record.describe(done) : record.detail;
    if (!InsertActivity(panelId, record.operation, record.outcome, detail, now, record.key))
        return std::nullopt;
    if (!t->Commit()) {
        Fail(QStringLiteral("recording"), t->why());
        return std::nullopt;
    }
    return done;
}

// Snapshot, panel upsert and count increment in one transaction; the new snapshot's id, or nullopt
// with lastError.
std::optional<qint64> SiteBook::RecordSnapshot(const SnapshotInput& in) {
    const QSqlDatabase db = QSqlDatabase::database(connection_);
    const QString now = BookTimeNow();
    std::optional<BookTransaction> t;
    if (!Begin(t, QStringLiteral("snapshot")))
        return std::nullopt;
    const auto panel = EnsurePanel(in.panel, now);
    if (!panel)
        return std::nullopt;
    const auto id = InsertSnapshot(in, *panel, now);
    if (!id)
        return std::nullopt;
    if (!t->Commit()) {
        Fail(QStringLiteral("snapshot"), t->why());
        return std::nullopt;
    }
    return id;
}

// Panel upsert and event insert in one transaction; returns how many events were new.
std::optional<int> SiteBook::RecordJournal(const PanelIdentity& panel,
                                           const std::vector<JournalEvent>& events) {
    const QSqlDatabase db = QSqlDatabase::database(connection_);
    const QString now = BookTimeNow();
    std::optional<BookTransaction> t;
    if (!Begin(t, QStringLiteral("journal")))
        return std::nullopt;
    const auto panelId = EnsurePanel(panel, now);
    if (!panelId)
        return std::nullopt;
    const auto added = InsertEvents(events, *panelId, now);
    if (!added)
        return std::nullopt;
    if (!t->Commit()) {
        Fail(QStringLiteral("journal"), t->why());
        return std::nullopt;
    }
    return added;
}

// Writes one activity row in its own transaction; the panel is upserted only when its key is
// known.
bool SiteBook::RecordActivity(const PanelIdentity& panel, Operation operation, Outcome outcome,
                              const QString& detail) {
    const QSqlDatabase db = QSqlDatabase::database(connection_);
    const QString now = BookTimeNow();
    std::optional<BookTransaction> t;
    if (!Begin(t, QStringLiteral("activity")))
        return false;
    // A failed attempt may not have learnt which panel it was.
    std::optional<qint64> panelId;
    if (!panel.Key().isEmpty()) {
        panelId = EnsurePanel(panel, now);
        if (!panelId)
            return false;
    }
    if (!InsertActivity(panelId, operation, outcome, detail, now))
        return false;
    return t->Commit() || Fail(QStringLiteral("activity"), t->why());
}

// search_text is rewritten together with name and address, so VisitPanels' search stays in step
// with what is shown.
bool SiteBook::SetPanelDetails(qint64 panelId, const QString& name, const QString& address,
                               const QString& note) {
    Statement s = Run(QSqlDatabase::database(connection_),
                      QStringLiteral("UPDATE panels SET name = ?, address = ?, note = ?, "
                                     "search_text = ? WHERE id = ?"),
                      {name, address, note, SearchText(name, address), panelId});
    return s.ok || Fail(QStringLiteral("panel"), s.why);
}

// On failure lastError is set, and the rows gathered before the failure are returned.
std::vector<PanelRow> SiteBook::Panels(const QString& search) {
    Collected<PanelRow> all;
    VisitPanels(search, all.visitor());
    return std::move(all.rows);
}

// The search "50%_a" becomes the pattern 50\%\_a, which matches those characters literally. An
// empty search matches every panel through "? = ''". Object number, IMEI and MAC match by prefix,
// name and address anywhere.
bool SiteBook::VisitPanels(const QString& search, const RowVisitor<PanelRow>& visit) {
    // Literal and without regard to case on both back ends: the pattern's own %, _ and \ are
    // escaped, and both sides are lower case (SQLite's LIKE ignores ASCII case, PostgreSQL's does
    // not; the name and address are folded by the program, which knows Cyrillic).
    QString literal = search.trimmed().toLower();
    literal.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('%'), QLatin1String("\\%"))
        .replace(QLatin1Char('_'), QLatin1String("\\_"));
    Statement s =
        Run(QSqlDatabase::database(connection_),
            QStringLiteral("SELECT ") + kPanelColumns +
                QStringLiteral(
                    " FROM panels p WHERE ? = '' OR LOWER(p.object_number) LIKE ? ESCAPE "
                    "'\\' OR p.imei LIKE ? ESCAPE '\\' OR LOWER(p.mac) LIKE ? ESCAPE '\\' "
                    "OR p.search_text LIKE ? ESCAPE '\\' ORDER BY p.last_seen DESC, p.id DESC"),
            {literal, literal + QLatin1Char('%'), literal + QLatin1Char('%'),
             literal + QLatin1Char('%'), QLatin1Char('%') + literal + QLatin1Char('%')});
    const QString why = VisitRows(s, PanelOf, visit);
    return why.isEmpty() || Fail(QStringLiteral("panels"), why);
}

// "#12" names panel 12 by its number; without "#" the id bound is -1, which matches no row. LIMIT
// 11 tells whether more than ten panels match.
std::optional<PanelRow> SiteBook::FindPanel(const QString& reference) {
    error_.clear();
    const QString r = reference.trimmed();
    bool number = false;
    const qint64 id = r.startsWith(QLatin1Char('#')) ? r.mid(1).toLongLong(&number) : 0;
    // The book's own number or key names one panel; an IMEI, MAC address or object number may
    // name several (an object number typed at two sites), and then no guess is made.
    Statement s = Run(Database(),
                      QStringLiteral("SELECT ") + kPanelColumns +
                          QStringLiteral(" FROM panels p WHERE p.id = ? OR p.panel_key = ? OR "
                                         "p.imei = ? OR UPPER(p.mac) = UPPER(?) OR "
                                         "p.object_number = ? ORDER BY CASE WHEN p.id = ? OR "
                                         "p.panel_key = ? THEN 0 ELSE 1 END, p.id LIMIT 11"),
                      {number ? id : -1, r, r, r, r, number ? id : -1, r});
    if (!s.ok) {
        Fail(QStringLiteral("panel"), s.why);
        return std::nullopt;
    }
    std::vector<PanelRow> found;
    while (s.query.next())
        found.push_back(PanelOf(s.query));
    if (found.empty())
        return std::nullopt;
    // An exact number or key match sorts first and is taken even when an IMEI or object number
    // also names other panels. Otherwise, several matches fail with a list of candidates.
    if (found.size() == 1 || found[0].id == id || found[0].key == r)
        return found[0];
    QStringList candidates;
    for (std::size_t i = 0; i < found.size() && i < 10; ++i) {
        const PanelRow& p = found[i];
        candidates << QStringLiteral("#%1 %2 (object %3%4)")
                          .arg(p.id)
                          .arg(p.key, p.identity.objectNumber,
                               p.name.isEmpty() ? QString() : QStringLiteral(", ") + p.name);
    }
    Fail(
        QStringLiteral("panel"),
        QStringLiteral("\"%1\" names %2 panels; name one by its number: %3")
            .arg(r)
            .arg(found.size() > 10 ? QStringLiteral("more than 10") : QString::number(found.size()))
            .arg(candidates.join(QStringLiteral("; "))));
    return std::nullopt;
}

// Newest first, without the zor and raw columns, which stay empty; Snapshot reads those for one
// row.
std::vector<SnapshotRow> SiteBook::History(qint64 panelId) {
    std::vector<SnapshotRow> rows;
    Statement s = Run(QSqlDatabase::database(connection_),
                      QStringLiteral("SELECT id, panel_id, taken_at, computer, user_name, "
                                     "operation, sections, write_stamp, author, source "
                                     "FROM snapshots WHERE panel_id = ? "
                                     "ORDER BY taken_at DESC, id DESC"),
                      {panelId});
    if (!s.ok) {
        Fail(QStringLiteral("history"), s.why);
        return rows;
    }
    while (s.query.next()) {
        const QSqlQuery& q = s.query;
        rows.push_back({q.value(0).toLongLong(),
                        q.value(1).toLongLong(),
                        q.value(2).toString(),
                        q.value(3).toString(),
                        q.value(4).toString(),
                        q.value(5).toString(),
                        q.value(6).toString(),
                        q.value(7).toString(),
                        q.value(8).toString(),
                        q.value(9).toString(),
                        {},
                        {}});
    }
    return rows;
}

// nullopt both when no such snapshot exists and when the query fails; only the failure sets
// lastError.
std::optional<SnapshotRow> SiteBook::Snapshot(qint64 snapshotId) {
    Statement s = Run(QSqlDatabase::database(connection_),
                      QStringLiteral("SELECT id, panel_id, taken_at, computer, user_name, "
                                     "operation, sections, write_stamp, author, source, zor, raw "
                                     "FROM snapshots WHERE id = ?"),
                      {snapshotId});
    if (!s.ok) {
        Fail(QStringLiteral("snapshot"), s.why);
        return std::nullopt;
    }
    if (!s.query.next())
        return std::nullopt;
    const QSqlQuery& q = s.query;
    return SnapshotRow{
        q.value(0).toLongLong(), q.value(1).toLongLong(),   q.value(2).toString(),
        q.value(3).toString(),   q.value(4).toString(),     q.value(5).toString(),
        q.value(6).toString(),   q.value(7).toString(),     q.value(8).toString(),
        q.value(9).toString(),   q.value(10).toByteArray(), q.value(11).toByteArray()};
}

std::vector<JournalEventRow> SiteBook::Journal(qint64 panelId, const QString& since, int limit,
                                               int offset) {
    Collected<JournalEventRow> all;
    VisitJournal(panelId, since, limit, offset, all.visitor());
    return std::move(all.rows);
}

bool SiteBook::VisitJournal(qint64 panelId, const QString& since,
                            const RowVisitor<JournalEventRow>& visit) {
    return VisitJournal(panelId, since, -1, 0, visit);
}

// since is compared as text against occurred_at, so an empty since keeps every event. limit -1
// becomes the largest int, which in effect removes the limit.
bool SiteBook::VisitJournal(qint64 panelId, const QString& since, int limit, int offset,
                            const RowVisitor<JournalEventRow>& visit) {
    Statement s = Run(
        QSqlDatabase::database(connection_),
        QStringLiteral("SELECT id, shown_time, object_number, code, grp, zone, ring_address, raw, "
                       "occurred_at, first_read_at FROM journal_events "
                       "WHERE panel_id = ? AND occurred_at >= ? "
                       "ORDER BY occurred_at DESC, id DESC LIMIT ? OFFSET ?"),
        {panelId, since.trimmed(), limit < 0 ? std::numeric_limits<int>::max() : limit, offset});
    const QString why = VisitRows(s, JournalEventOf, visit);
    return why.isEmpty() || Fail(QStringLiteral("journal"), why);
}

std::vector<ActivityRow> SiteBook::Activity(qint64 panelId, int limit) {
    Collected<ActivityRow> all;
    VisitActivity(panelId, limit, all.visitor());
    return std::move(all.rows);
}

bool SiteBook::VisitActivity(qint64 panelId, const RowVisitor<ActivityRow>& visit) {
    return VisitActivity(panelId, -1, visit);
}

bool SiteBook::VisitActivity(qint64 panelId, int limit, const RowVisitor<ActivityRow>& visit) {
    // One panel's rows come from its index, newest first; a condition that may not hold for
    // that panel ("? = 0 OR …") would make SQLite read and sort the whole book's activity.
    const QString columns = QStringLiteral(
        "SELECT id, panel_id, at, computer, user_name, operation, outcome, detail FROM activity ");
    const QString order = QStringLiteral("ORDER BY at DESC, id DESC LIMIT ?");
    const QVariant count = limit < 0 ? std::numeric_limits<int>::max() : limit;
    // panelId 0 lists the whole book's activity; any other value goes through the panel_id
    // condition and its index.
    Statement s = panelId == 0 ? Run(QSqlDatabase::database(connection_), columns + order, {count})
                               : Run(QSqlDatabase::database(connection_),
                                     columns + QStringLiteral("WHERE panel_id = ? ") + order,
                                     {panelId, count});
    const QString why = VisitRows(s, ActivityOf, visit);
    return why.isEmpty() || Fail(QStringLiteral("activity"), why);
}

// Each event's identity is its time, object, code, group and zone joined by "|". Only events
// inside the span of some complete read are included. An unknown panel gives an empty set, as does
// a failed query, which also sets lastError.
std::set<std::string> SiteBook::JournalIdentities(const PanelIdentity& panel) {
    std::set<std::string> identities;
    const auto panelId = ExistingPanel(panel);
    if (!panelId)
        return identities;
    // The identity's columns alone: occurred_at holds the moment as JournalEvent::Identity()
    // takes it.
    Statement s =
        Run(QSqlDatabase::database(connection_),
            QStringLiteral("SELECT e.occurred_at, e.object_number, e.code, e.grp, e.zone "
                           "FROM journal_events e WHERE e.panel_id = ? AND EXISTS (SELECT 1 FROM "
                           "journal_reads r WHERE r.panel_id = e.panel_id AND r.complete = 1 AND "
                           "e.occurred_at >= r.oldest_at AND e.occurred_at <= r.newest_at)"),
            {*panelId});
    if (!s.ok) {
        Fail(QStringLiteral("journal"), s.why);
        return identities;
    }
    while (s.query.next()) {
        const QSqlQuery& q = s.query;
        identities.insert(QStringList{q.value(0).toString(), q.value(1).toString(),
                                      q.value(2).toString(), q.value(3).toString(),
                                      q.value(4).toString()}
                              .join(QLatin1Char('|'))
                              .toStdString());
    }
    return identities;
}

}  // namespace quorin::book
