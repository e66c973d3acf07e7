#pragma once
// Where the site book lives: an SQLite file (by default in the user's application data folder,
// created on first use) or a PostgreSQL database shared by a company. Given as a file path or as
// "postgresql://[user[:password]@][host][:port]/database[?host=/socket/folder]".
//
// A password in the address is used for the connection and kept nowhere, and no message shows
// it; but a command line is visible to every user of the computer (ps), so libpq's own places
// are the ones to use: PGPASSWORD, the file PGPASSFILE names, or ~/.pgpass (mode 0600).

#include <optional>

#include <QString>

namespace quorin::book {

// The CLI takes the book from --book, else from this variable, else the default file.
inline constexpr char kBookEnvironment[] = "QUORIN_BOOK";
inline constexpr char kDefaultBookFileName[] = "site-book.sqlite";

struct BookLocation {
    enum class Kind { SQLite, PostgreSQL };
    Kind kind = Kind::SQLite;
    QString file;  // SQLite
    QString host;  // PostgreSQL: a name, an address or a socket folder; empty for libpq's default
    int port = 0;  // 0: libpq's default
    QString database;
    QString user;
    QString password;

    // For messages and the activity's detail: never the password.
    QString Describe() const;
};

// The error names the address with its password masked.
std::optional<BookLocation> ParseBookLocation(const QString& text, QString* error);
// The address as typed with any password in it replaced by "***": for every message that has to
// name an address that may not parse.
QString MaskedAddress(const QString& text);
// The file in the user's application data folder.
BookLocation DefaultBookLocation();

}  // namespace quorin::book
