#include "BookLocation.h"

#include <QDir>
#include <QStandardPaths>
#include <QUrl>
#include <QUrlQuery>

namespace quorin::book {

QString BookLocation::Describe() const {
    if (kind == Kind::SQLite)
        return file;
    QString text = QStringLiteral("postgresql://");
    if (!user.isEmpty())
        text += user + QLatin1Char('@');
    if (!host.startsWith(QLatin1Char('/')))
        text += host;
    if (port > 0)
        text += QLatin1Char(':') + QString::number(port);
    text += QLatin1Char('/') + database;
    if (host.startsWith(QLatin1Char('/')))
        text += QStringLiteral("?host=") + host;
    return text;
}

QString MaskedAddress(const QString& text) {
    // scheme://user:password@… : whatever stands between the first ':' after "//" and the last
    // '@' before the path, as a parser that fails might have split it.
    const qsizetype start = text.indexOf(QLatin1String("://"));
    if (start < 0)
        return text;
    const qsizetype authorityEnd = [&] {
        const qsizetype slash = text.indexOf(QLatin1Char('/'), start + 3);
        return slash < 0 ? text.size() : slash;
    }();
    const qsizetype at = text.lastIndexOf(QLatin1Char('@'), authorityEnd - 1);
    if (at <= start)
        return text;
    const qsizetype colon = text.indexOf(QLatin1Char(':'), start + 3);
    if (colon < 0 || colon > at)
        return text;
    return text.left(colon + 1) + QStringLiteral("***") + text.mid(at);
}

std::optional<BookLocation> ParseBookLocation(const QString& text, QString* error) {
    BookLocation location;
    const bool postgres = text.startsWith(QLatin1String("postgresql://")) ||
                          text.startsWith(QLatin1String("postgres://"));
    if (!postgres) {
        if (text.trimmed().isEmpty()) {
            *error = QStringLiteral("the site book needs a file or a postgresql:// address");
            return std::nullopt;
        }
        location.file = QDir::cleanPath(QDir::current().absoluteFilePath(text));
        return location;
    }
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.port(0) < 0) {
        // QUrl's own message quotes the whole address, password and all.
        *error = QStringLiteral(
                     "not a PostgreSQL address (postgresql://[user@][host][:port]/"
                     "database[?host=/socket/folder]): ") +
                 MaskedAddress(text);
        return std::nullopt;
    }
    location.kind = BookLocation::Kind::PostgreSQL;
    location.host = url.host();
    location.port = url.port(0);
    location.user = url.userName();
    location.password = url.password();
    // The path without its leading '/' is the database; an empty one, or one holding another '/',
    // is rejected below.
    location.database = url.path().mid(1);
    const QUrlQuery query(url);
    if (query.hasQueryItem(QStringLiteral("host")))
        location.host = query.queryItemValue(QStringLiteral("host"), QUrl::FullyDecoded);
    if (location.database.isEmpty() || location.database.contains(QLatin1Char('/'))) {
        *error = QStringLiteral("the PostgreSQL address names no database: ") + MaskedAddress(text);
        return std::nullopt;
    }
    return location;
}

BookLocation DefaultBookLocation() {
    BookLocation location;
    location.file = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                    QLatin1Char('/') + QLatin1String(kDefaultBookFileName);
    return location;
}

}  // namespace quorin::book
