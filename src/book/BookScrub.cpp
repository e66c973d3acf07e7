#include "BookScrub.h"

#include <vector>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "book/BookSecrets.h"

namespace quorin::book {

QString ScrubSecrets(QSqlDatabase& db, Dialect) {
    // The ids first: a book holds thousands of snapshots, each rewritten by itself, so neither
    // side holds every configuration at once.
    std::vector<qint64> ids;
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT id FROM snapshots ORDER BY id")))
            return q.lastError().text();
        while (q.next())
            ids.push_back(q.value(0).toLongLong());
    }
    QSqlQuery read(db);
    QSqlQuery write(db);
    if (!read.prepare(QStringLiteral("SELECT zor, raw FROM snapshots WHERE id = ?")) ||
        !write.prepare(QStringLiteral("UPDATE snapshots SET zor = ?, raw = ? WHERE id = ?")))
        return read.lastError().text() + write.lastError().text();
    for (const qint64 id : ids) {
        read.addBindValue(id);
        if (!read.exec() || !read.next())
            return read.lastError().text();
        const QByteArray zor = read.value(0).toByteArray();
        const QVariant rawValue = read.value(1);
        read.finish();
        const QByteArray raw = rawValue.isNull() ? QByteArray() : rawValue.toByteArray();
        const QByteArray cleanZor = ScrubZor(zor);
        const QByteArray cleanRaw = RawWithoutSecrets(raw);
        if (cleanZor == zor && cleanRaw == raw)
            continue;
        write.addBindValue(cleanZor);
        write.addBindValue(rawValue.isNull() ? QVariant(QMetaType(QMetaType::QByteArray))
                                             : QVariant(cleanRaw));
        write.addBindValue(id);
        if (!write.exec())
            return write.lastError().text();
    }
    return {};
}

}  // namespace quorin::book
