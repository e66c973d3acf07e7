#pragma once
// The book's schema as numbered migrations. A book records the number of the last migration it
// went through; opening it runs the ones after that in one transaction. A book made by a newer
// program (a number beyond the last one here) is refused and left exactly as it is.

#include <span>

#include <QString>
#include <QStringList>

class QSqlDatabase;

namespace quorin::book {

enum class Dialect { SQLite, PostgreSQL };

// One step of the chain. A later part of the program (the fleet server's job tables) adds its
// own steps by appending to the list in BookSchema.cpp: the numbers only grow, a step once
// released never changes.
struct Migration {
    int version;
    const char* what;
    QStringList statements;  // "%ID%", "%BYTES%", "%TIME%" stand for the dialect's column types
    // Work the statements cannot do (rewriting stored rows), run after them in the same
    // transaction; returns why it failed, empty when done. May be null.
    QString (*step)(QSqlDatabase& db, Dialect dialect) = nullptr;
};

std::span<const Migration> Migrations();
// The schema this program makes and reads.
int CurrentSchemaVersion();

QString InDialect(QString statement, Dialect dialect);

// The statements a PostgreSQL book's owner runs once (after `quorin book migrate`) so that role
// may record and query: SELECT and INSERT everywhere, UPDATE on panels (what a newer look tells,
// the counters, the installer's own words) and nothing else: the activity log and the snapshots
// stay as written. An empty list for a role name that is no plain identifier.
QStringList OperatorGrants(const QString& role);

}  // namespace quorin::book
