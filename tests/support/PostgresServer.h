#pragma once
// A PostgreSQL server of the test's own: a cluster made with initdb in a temporary folder,
// started with pg_ctl on a Unix socket in that folder (no TCP port), stopped and removed at the
// end. PostgreSQL refuses to run as root, so under root the cluster belongs to "nobody".
// When the server programs are missing or the server does not start, reason() says why and the
// tests skip with it.

#include <unistd.h>

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace quorin::test {

class PostgresServer {
public:
    static constexpr int kStartTimeoutMs = 60000;

    // settings: "name=value" pairs for the server ("log_statement=all").
    explicit PostgresServer(QStringList settings = {}) : settings_(std::move(settings)) { start(); }
    ~PostgresServer() { stop(); }

    // The cluster's files and the server's log, for tests that look at what reached the disk.
    QString dataDir() const { return dir_.filePath(QStringLiteral("data")); }
    QString logFile() const { return dir_.filePath(QStringLiteral("log")); }
    // The server stopped at once (as by a crash or a pulled cable) and started again.
    void stop() {
        if (!running_)
            return;
        run(binary(QStringLiteral("pg_ctl")),
            {QStringLiteral("-D"), dir_.filePath(QStringLiteral("data")), QStringLiteral("-m"),
             QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")},
            true);
        running_ = false;
    }
    bool startAgain() { return launch(); }

    bool running() const { return running_; }
    const QString& reason() const { return reason_; }
    // "postgresql://quorin@/DATABASE?host=SOCKETFOLDER"
    QString url(const QString& database = QStringLiteral("postgres")) const {
        return QStringLiteral("postgresql://quorin@/%1?host=%2").arg(database, dir_.path());
    }
    // Creates an empty database; false when it could not.
    // The address of a new, empty database named prefix + a counter (one for every test); empty,
    // with the reason, when it cannot be made.
    QString freshDatabase(const QString& prefix) {
        static int counter = 0;
        const QString name = prefix + QString::number(++counter);
        return createDatabase(name) ? url(name) : QString();
    }

    // Stops the server at once, as a crash or a power cut would, and starts it again on the same
    // data; false when it did not come back.
    bool restart() {
        stop();
        return launch();
    }

    bool createDatabase(const QString& name) {
        return run(binary(QStringLiteral("createdb")),
                   {QStringLiteral("-h"), dir_.path(), QStringLiteral("-U"),
                    QStringLiteral("quorin"), name},
                   false);
    }

private:
    static QString BinFolder() {
        const QString onPath = QStandardPaths::findExecutable(QStringLiteral("pg_ctl"));
        // A link on PATH (/usr/local/bin/pg_ctl) leads to the folder that holds them all.
        if (!onPath.isEmpty())
            return QFileInfo(QFileInfo(onPath).canonicalFilePath()).absolutePath();
        // Debian keeps the server programs out of PATH, one folder per major version.
        QDir lib(QStringLiteral("/usr/lib/postgresql"));
        QStringList versions = lib.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        std::sort(versions.begin(), versions.end(),
                  [](const QString& a, const QString& b) { return a.toInt() > b.toInt(); });
        for (const QString& v : versions) {
            const QString bin = lib.filePath(v + QStringLiteral("/bin"));
            if (QFileInfo::exists(bin + QStringLiteral("/initdb")))
                return bin;
        }
        return {};
    }
    QString binary(const QString& name) const { return bin_ + QLatin1Char('/') + name; }

    bool run(const QString& program, const QStringList& args, bool asOwner) {
        QProcess p;
        if (asOwner && ::geteuid() == 0) {
            p.start(QStringLiteral("runuser"),
                    QStringList{QStringLiteral("-u"), QStringLiteral("nobody"),
                                QStringLiteral("--"), program} +
                        args);
        } else {
            p.start(program, args);
        }
        if (!p.waitForFinished(kStartTimeoutMs) || p.exitStatus() != QProcess::NormalExit ||
            p.exitCode() != 0) {
            reason_ = QFileInfo(program).fileName() + QStringLiteral(" failed: ") +
                      QString::fromLocal8Bit(p.readAllStandardError()).trimmed() + p.errorString();
            return false;
        }
        return true;
    }

    void start() {
        bin_ = BinFolder();
        if (bin_.isEmpty()) {
            reason_ = QStringLiteral(
                "no PostgreSQL server programs (initdb, pg_ctl): install the "
                "postgresql package");
            return;
        }
        if (!dir_.isValid()) {
            reason_ = QStringLiteral("no temporary folder");
            return;
        }
        if (::geteuid() == 0 &&
            !run(QStringLiteral("chown"), {QStringLiteral("nobody"), dir_.path()}, false))
            return;
        const QString data = dir_.filePath(QStringLiteral("data"));
        if (!run(binary(QStringLiteral("initdb")),
                 {QStringLiteral("-D"), data, QStringLiteral("-A"), QStringLiteral("trust"),
                  QStringLiteral("-U"), QStringLiteral("quorin"), QStringLiteral("-E"),
                  QStringLiteral("UTF8"), QStringLiteral("--no-sync")},
                 true))
            return;
        launch();
    }
    bool launch() {
        // Only the socket in the folder: nothing listens on the network. fsync off: a test
        // cluster is thrown away.
        QString options = QStringLiteral("-k %1 -c listen_addresses= -F").arg(dir_.path());
        for (const QString& setting : settings_)
            options += QStringLiteral(" -c ") + setting;
        if (!run(binary(QStringLiteral("pg_ctl")),
                 {QStringLiteral("-D"), dataDir(), QStringLiteral("-o"), options,
                  QStringLiteral("-l"), logFile(), QStringLiteral("-w"), QStringLiteral("start")},
                 true))
            return false;
        running_ = true;
        return true;
    }

    QStringList settings_;
    QTemporaryDir dir_;
    QString bin_;
    bool running_ = false;
    QString reason_;
};

}  // namespace quorin::test
