#pragma once
// The login password in the operating system's credential store through QtKeychain.

#include "app/shell/SecretStore.h"

namespace quorin::app {

// The operating system's credential store through QtKeychain (Windows Credential Manager, macOS
// Keychain, Secret Service / KWallet). It never falls back to a clear-text file: when the store
// cannot be reached the secret is kept in memory for the run.
class KeychainSecretStore final : public QObject, public SecretStore {
    Q_OBJECT
public:
    explicit KeychainSecretStore(QString service, QObject* parent = nullptr);

    void read(const QString& key, QObject* context, ReadDone done) override;
    void write(const QString& key, const QString& value) override;
    void finishPendingWrites(std::chrono::milliseconds bound) override;
    std::optional<bool> available() const override { return available_; }

signals:
    void writesFinished();

private:
    QString service_;
    MemorySecretStore run_;
    int pendingWrites_ = 0;
    std::optional<bool> available_;
};

}  // namespace quorin::app
