#pragma once
// Where the login password (`EditPassComm`) is kept between runs: the operating system's
// credential store, never the settings in clear text. Where no credential store is running (a
// bare machine, CI, the tests) a secret lives for the run only. The store answers asynchronously,
// so the window never waits for it.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

namespace quorin::app {

// The name of the login password in the store.
inline constexpr const char* kLoginPasswordSecret = "EditPassComm.Text";

class SecretStore {
public:
    using ReadDone = std::function<void(std::optional<QString>)>;

    virtual ~SecretStore() = default;
    // Calls done on context's thread with the secret, or nullopt when there is none; never when
    // context has gone in the meantime.
    virtual void read(const QString& key, QObject* context, ReadDone done) = 0;
    virtual void write(const QString& key, const QString& value) = 0;
    // Gives writes still under way up to bound to finish; the program calls it before it ends.
    virtual void finishPendingWrites(std::chrono::milliseconds bound) { Q_UNUSED(bound); }
    // Whether a secret written outlives the run: nullopt until the store has been tried (its
    // first read or write has answered), false when it keeps secrets for the run only.
    virtual std::optional<bool> available() const = 0;
};

// For the run only: the tests' store, and the keychain's fallback.
class MemorySecretStore final : public SecretStore {
public:
    void read(const QString& key, QObject* context, ReadDone done) override;
    void write(const QString& key, const QString& value) override;
    std::optional<QString> value(const QString& key) const;
    // Kept in memory: nothing outlives the run.
    std::optional<bool> available() const override { return false; }

private:
    QHash<QString, QString> values_;
};

// The operating system's credential store for the login password (QtKeychain where the build has
// it: Windows Credential Manager, macOS Keychain, Secret Service / KWallet); a build without
// QtKeychain keeps the secret for the run only.
std::unique_ptr<SecretStore> OpenSystemSecretStore(const QString& service);

}  // namespace quorin::app
