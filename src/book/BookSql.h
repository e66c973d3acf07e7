#pragma once
// One bound statement and one transaction over a book's connection, for the book's companions
// (the job queue, the office console) that keep tables of their own in the same book.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include "book/BookSchema.h"

class QSqlError;

namespace quorin::book {

// The database's clock in milliseconds since the epoch, as an SQL expression.
QString NowExpression(Dialect dialect);

// The database's words for an error, else the driver's.
QString Why(const QSqlError& error);

// One statement, its values bound in order; %NOW% stands for the database's clock.
class Sql {
public:
    Sql(const QSqlDatabase& db, Dialect dialect, QString sql, const QVariantList& values = {});
    bool ok() const { return ok_; }
    const QString& why() const { return why_; }
    QSqlQuery& query() { return query_; }
    int affected() const { return query_.numRowsAffected(); }

private:
    QSqlQuery query_;
    bool ok_ = false;
    QString why_;
};

// One transaction; rolled back unless committed. SQLite takes its write lock at the start, so a
// claim never fails half-way on a lock upgrade.
class Transaction {
public:
    Transaction(QSqlDatabase db, Dialect dialect);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    bool ok() const { return ok_; }
    const QString& why() const { return why_; }
    bool Commit();

private:
    QSqlDatabase db_;
    bool ok_ = false;
    bool done_ = false;
    QString why_;
};

}  // namespace quorin::book
