#pragma once
// The book's schema as numbered migrations. A book records the number of the last migration it
// went through; opening it runs the ones after that in one transaction. A book made by a newer
// program (a number beyond the last one here) is refused and left exactly as it is.

#include <span>

#include <QString>
#include <QStringList>

namespace quorin::book {

enum class Dialect { SQLite, PostgreSQL };

struct Migration {
    int version;
    const char* what;
    QStringList statements;  // "%ID%" and "%BYTES%" stand for the dialect's column types
};

std::span<const Migration> Migrations();
// The schema this program makes and reads.
int CurrentSchemaVersion();

QString InDialect(QString statement, Dialect dialect);

}  // namespace quorin::book
