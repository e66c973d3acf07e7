#pragma once
// Runs a program of the product (the quorin command-line tool) to its end and keeps its exit
// code and output, for end-to-end tests.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace quorin::test {

inline constexpr int kCliRunTimeoutMs = 60000;

struct CliRun {
    int exitCode = -1;  // -1: it did not finish in time
    QString out;
    QString err;
};

inline CliRun RunProgram(const QString& program, const QStringList& args,
                         const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
                         int timeoutMs = kCliRunTimeoutMs) {
    QProcess p;
    // The program records what it does to a panel into a site book, and what the book cannot
    // take into an outbox in the user's data folder: the tests' own, never the user's.
    QProcessEnvironment withBook = env;
    static QTemporaryDir books;
    if (!withBook.contains(QStringLiteral("QUORIN_BOOK"))) {
        withBook.insert(QStringLiteral("QUORIN_BOOK"),
                        books.filePath(QStringLiteral("book.sqlite")));
    }
    if (!withBook.contains(QStringLiteral("XDG_DATA_HOME")))
        withBook.insert(QStringLiteral("XDG_DATA_HOME"), books.filePath(QStringLiteral("data")));
    p.setProcessEnvironment(withBook);
    p.start(program, args);
    p.closeWriteChannel();
    CliRun r;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

}  // namespace quorin::test
