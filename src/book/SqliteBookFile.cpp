/*
 * Makes a new SQLite book appear at its name in one step, or accepts the one already there. An
 * existing path is accepted only when it is a non-empty regular file, and its contents are not
 * read here. Otherwise the folder is made, and a uniquely named sibling is created for the owner
 * alone. The caller's initialiser fills that sibling, and it is then linked or renamed onto the
 * book's name. The sibling and the files SQLite keeps beside it are removed whether this worked or
 * not.
 */
#include "SqliteBookFile.h"

#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace quorin::book {

namespace {

// Creates path, which must not exist, readable by its owner only from the start.
bool CreateOwnerOnly(const QString& path, QString* why) {
#ifdef Q_OS_UNIX
    // O_EXCL makes the open fail when the path exists, and 0600 applies at creation. Only the
    // file's existence and mode matter, so the descriptor is closed at once and the initialiser
    // opens the file by its name.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    // errno is read straight after the failed open, before any other call can change it.
    if (fd < 0) {
        *why = QStringLiteral("cannot create %1: %2")
                   .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    ::close(fd);
    return true;
#else
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        *why = QStringLiteral("cannot create %1: %2").arg(path, f.errorString());
        return false;
    }
    return f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
#endif
}

// Puts fresh at file unless file exists by then; true when file exists afterwards.
bool LinkInPlace(const QString& fresh, const QString& file, QString* why) {
#ifdef Q_OS_UNIX
    // link gives the same data a second name and fails with EEXIST when the name is taken: another
    // program won the race, and its book is used. After a successful link, removing the fresh name
    // leaves the book in place.
    if (::link(QFile::encodeName(fresh).constData(), QFile::encodeName(file).constData()) == 0 ||
        errno == EEXIST)
        return true;
    *why = QStringLiteral("cannot create %1: %2")
               .arg(file, QString::fromLocal8Bit(std::strerror(errno)));
    return false;
#else
    // QFile::rename refuses an existing destination, so a book made by another program in the
    // meantime is kept and counts as success.
    if (QFile::rename(fresh, file) || QFileInfo::exists(file))
        return true;
    *why = QStringLiteral("cannot create %1").arg(file);
    return false;
#endif
}

// The companions are SQLite's write-ahead, shared-memory and rollback files; a name that is absent
// simply fails to be removed.
void RemoveWithCompanions(const QString& path) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

}  // namespace

bool EnsureSqliteBook(const QString& file, const BookInitialiser& initialise, QString* why) {
    const QFileInfo info(file);
    if (info.exists()) {
        if (!info.isFile()) {
            *why = QStringLiteral("not a file");
            return false;
        }
        if (info.size() == 0) {
            // A book always has its schema; nothing at its name is a book that was cut short.
            *why = QStringLiteral(
                "the file is empty (0 bytes), not a site book; it was left as "
                "it is");
            return false;
        }
        // A non-empty regular file is accepted as the book without being opened here.
        return true;
    }
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(info.absolutePath())) {
        *why = QStringLiteral("cannot create the folder %1").arg(info.absolutePath());
        return false;
    }
    // For "site.db" this is "site.db.new-" plus eight characters of a random UUID. It lies in the
    // same folder, because a hard link cannot cross file systems.
    const QString fresh =
        file + QStringLiteral(".new-") + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8);
    if (!CreateOwnerOnly(fresh, why))
        return false;
    // The link is tried only when the initialiser succeeded, so a half-made schema never takes the
    // book's name.
    const bool made = initialise(fresh, why) && LinkInPlace(fresh, file, why);
    // The sibling is removed on both paths: after a link the book lives on under its own name, and
    // after a failure the unfinished copy goes.
    RemoveWithCompanions(fresh);
    return made;
}

}  // namespace quorin::book
