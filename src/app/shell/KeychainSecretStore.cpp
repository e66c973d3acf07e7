/*
 * Implements SecretStore over QtKeychain's asynchronous jobs, with an in-memory MemorySecretStore
 * as this run's copy. write stores into memory first and then starts a keychain job. read asks the
 * keychain and answers from memory whenever the keychain gives no value. available_ holds the
 * outcome of the last job to finish, and pendingWrites_ counts the write jobs still running so
 * that finishPendingWrites can wait for them.
 */
#include "KeychainSecretStore.h"

#include <QEventLoop>
#include <QLoggingCategory>
#include <QTimer>

#include <qt6keychain/keychain.h>

namespace quorin::app {

Q_LOGGING_CATEGORY(lcSecrets, "quorin.app.secrets")

std::unique_ptr<SecretStore> OpenSystemSecretStore(const QString& service) {
    return std::make_unique<KeychainSecretStore>(service);
}

KeychainSecretStore::KeychainSecretStore(QString service, QObject* parent)
    : QObject(parent), service_(std::move(service)) {}

void KeychainSecretStore::read(const QString& key, QObject* context, ReadDone done) {
    auto* job = new QKeychain::ReadPasswordJob(service_, this);
    job->setKey(key);
    // guard becomes null once context is destroyed, so done is never called for a receiver that is
    // gone, while available_ is still updated.
    QPointer<QObject> guard(context);
    connect(job, &QKeychain::Job::finished, this,
            [this, key, guard, done = std::move(done)](QKeychain::Job* finished) {
                auto* readJob = static_cast<QKeychain::ReadPasswordJob*>(finished);
                // A missing entry is an answer of a working store.
                available_ = readJob->error() == QKeychain::NoError ||
                             readJob->error() == QKeychain::EntryNotFound;
                if (guard.isNull())
                    return;
                if (readJob->error() == QKeychain::NoError) {
                    done(readJob->textData());
                    return;
                }
                if (readJob->error() != QKeychain::EntryNotFound) {
                    qCInfo(lcSecrets)
                        << "credential store not available:" << readJob->errorString();
                }
                // EntryNotFound and every store error are both answered from the memory copy,
                // which holds whatever write stored earlier in this run.
                done(run_.value(key));
            });
    job->start();
}

void KeychainSecretStore::write(const QString& key, const QString& value) {
    // The memory copy is set before the job starts, so a later read still finds the value even if
    // the keychain write fails.
    run_.write(key, value);
    auto* job = new QKeychain::WritePasswordJob(service_, this);
    job->setKey(key);
    job->setTextData(value);
    ++pendingWrites_;
    connect(job, &QKeychain::Job::finished, this, [this](QKeychain::Job* finished) {
        available_ = finished->error() == QKeychain::NoError;
        if (!*available_) {
            qCInfo(lcSecrets) << "secret kept for this run only:" << finished->errorString();
        }
        // writesFinished fires only when the last outstanding write has finished, and that ends
        // the loop in finishPendingWrites.
        if (--pendingWrites_ == 0)
            emit writesFinished();
    });
    job->start();
}

void KeychainSecretStore::finishPendingWrites(std::chrono::milliseconds bound) {
    if (pendingWrites_ == 0)
        return;
    // A local event loop runs until the writes finish or bound elapses, whichever comes first;
    // with nothing pending the method has already returned.
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(this, &KeychainSecretStore::writesFinished, &loop, &QEventLoop::quit);
    limit.start(bound);
    loop.exec();
}

}  // namespace quorin::app
