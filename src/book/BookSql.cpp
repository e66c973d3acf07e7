/*
 * Gives the book's companions a one-shot statement and a scoped transaction on a book connection.
 * Sql prepares, binds and runs in its constructor and keeps the outcome. Transaction begins in its
 * constructor and rolls back in its destructor unless Commit ran.
 */
#include "BookSql.h"

#include <QSqlError>
#include <QVariant>

namespace quorin::book {

QString NowExpression(Dialect dialect) {
    // Both give integer milliseconds since 1970; on SQLite that is the Julian day minus the Unix
    // epoch's Julian day, times 86,400,000.
    return dialect == Dialect::PostgreSQL
               ? QStringLiteral("CAST(EXTRACT(EPOCH FROM clock_timestamp()) * 1000 AS BIGINT)")
               : QStringLiteral("CAST((julianday('now') - 2440587.5) * 86400000 AS INTEGER)");
}

QString Why(const QSqlError& error) {
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    return text.isEmpty() ? error.text() : text;
}

Sql::Sql(const QSqlDatabase& db, Dialect dialect, QString sql, const QVariantList& values)
    : query_(db) {
    query_.setForwardOnly(true);
    sql.replace(QLatin1String("%NOW%"), NowExpression(dialect));
    if (!query_.prepare(sql)) {
        why_ = Why(query_.lastError());
        return;
    }
    for (const QVariant& v : values) {
        // A null QString would bind as SQL NULL; the text columns hold empty text.
        const bool nullText = v.typeId() == QMetaType::QString && v.toString().isNull();
        query_.addBindValue(nullText ? QVariant(QStringLiteral("")) : v);
    }
    ok_ = query_.exec();
    if (!ok_)
        why_ = Why(query_.lastError());
}

Transaction::Transaction(QSqlDatabase db, Dialect dialect) : db_(std::move(db)) {
    QSqlQuery q(db_);
    ok_ = q.exec(dialect == Dialect::SQLite ? QStringLiteral("BEGIN IMMEDIATE")
                                            : QStringLiteral("BEGIN"));
    if (!ok_)
        why_ = Why(q.lastError());
}

Transaction::~Transaction() {
    if (ok_ && !done_)
        QSqlQuery(db_).exec(QStringLiteral("ROLLBACK"));
}

bool Transaction::Commit() {
    // done_ is set first, so a failed COMMIT is rolled back here once and the destructor does not
    // roll back again.
    done_ = true;
    QSqlQuery q(db_);
    if (q.exec(QStringLiteral("COMMIT")))
        return true;
    why_ = Why(q.lastError());
    QSqlQuery(db_).exec(QStringLiteral("ROLLBACK"));
    return false;
}

}  // namespace quorin::book
