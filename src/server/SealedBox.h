#pragma once
// Panel passwords at rest: sealed (libsodium's crypto_box_seal, X25519 + XSalsa20-Poly1305) to
// the server's public key. Anyone with the public key (the CLI setting a panel's password) can
// seal; only the server, which holds the secret key in a file of mode 0600 that nobody else
// reads, can open. The book keeps the sealed bytes and the public key, never a password.

#include <optional>
#include <string>
#include <string_view>

#include <QByteArray>
#include <QString>

namespace quorin::server {

// Seals secret to publicKey; empty when libsodium cannot start or the key is not one.
QByteArray SealSecret(const QByteArray& publicKey, std::string_view secret);

class ServerKey {
public:
    // Reads the key file, or makes it (32 random bytes, mode 0600) when it does not exist. A
    // file that others may read, or of another size, is refused.
    static std::optional<ServerKey> Load(const QString& path, QString* error);
    ~ServerKey();
    ServerKey(ServerKey&& other) noexcept;
    ServerKey& operator=(ServerKey&&) = delete;
    ServerKey(const ServerKey&) = delete;
    ServerKey& operator=(const ServerKey&) = delete;

    const QByteArray& publicKey() const { return public_; }
    // The secret sealed to this key; nullopt when it was sealed to another or altered.
    std::optional<std::string> Open(const QByteArray& sealed) const;

private:
    ServerKey() = default;
    QByteArray public_;
    unsigned char secret_[32] = {};
};

}  // namespace quorin::server
