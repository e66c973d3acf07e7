#pragma once
// Where the site book lives: an SQLite file (by default in the user's application data folder,
// created on first use) or a PostgreSQL database shared by a company. Given as a file path or as
// "postgresql://[user[:password]@][host][:port]/database[?host=/socket/folder]".
//
// A password in the address is used for the connection and kept nowhere; libpq's own
// PGPASSWORD and ~/.pgpass are the better places for it.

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

std::optional<BookLocation> ParseBookLocation(const QString& text, QString* error);
// The file in the user's application data folder.
BookLocation DefaultBookLocation();

}  // namespace quorin::book
