/*
 * Wraps libsodium for the console's secrets: password hashing and checking, random tokens, a hex
 * digest of a token, a CSRF value derived from a session token, and a length-aware constant-time
 * comparison. PasswordSlot caps how many password operations run at once at two, waiting up to ten
 * seconds for a free slot. SecretsReady runs sodium_init, which libsodium needs before its other
 * calls.
 */
#include "Secrets.h"

#include <sodium.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include <QByteArray>

namespace quorin::console {

namespace {

constexpr auto kBase64 = sodium_base64_VARIANT_URLSAFE_NO_PADDING;

QString Base64(const unsigned char* bytes, std::size_t size) {
    // The encoded length counts a terminating NUL, which the resize below cuts off; 32 bytes give
    // 43 characters.
    std::string out(sodium_base64_ENCODED_LEN(size, kBase64), '\0');
    sodium_bin2base64(out.data(), out.size(), bytes, size, kBase64);
    out.resize(out.find('\0'));
    return QString::fromStdString(out);
}

constexpr int kPasswordSlots = 2;
constexpr auto kPasswordSlotWait = std::chrono::seconds(10);

std::mutex gSlotMutex;
std::condition_variable gSlotFreed;
int gSlotsTaken = 0;

}  // namespace

PasswordSlot::PasswordSlot() {
    std::unique_lock lock(gSlotMutex);
    // After ten seconds without a free slot, held_ stays false and no slot is counted.
    held_ =
        gSlotFreed.wait_for(lock, kPasswordSlotWait, [] { return gSlotsTaken < kPasswordSlots; });
    if (held_)
        ++gSlotsTaken;
}

PasswordSlot::~PasswordSlot() {
    // A slot that was never got gives nothing back.
    if (!held_)
        return;
    {
        std::lock_guard lock(gSlotMutex);
        --gSlotsTaken;
    }
    // Called after the lock is released, to wake one waiting constructor.
    gSlotFreed.notify_one();
}

bool SecretsReady() {
    return sodium_init() >= 0;
}

std::string HashPassword(const std::string& password) {
    char hash[crypto_pwhash_STRBYTES];
    // Uses libsodium's interactive cost limits; returns an empty string when hashing fails.
    if (crypto_pwhash_str(hash, password.data(), password.size(),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    return hash;
}

bool PasswordMatches(const std::string& hash, const std::string& password) {
    // An empty string or one too long for libsodium's hash buffer is refused before verification.
    if (hash.empty() || hash.size() >= crypto_pwhash_STRBYTES)
        return false;
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

void SpendPasswordCheck() {
    // Hashed once on first use; the check then costs about what a real check costs when no user
    // matches.
    static const std::string nothing = HashPassword("no such user");
    PasswordMatches(nothing, "a password");
}

QString NewToken() {
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    return Base64(bytes, sizeof bytes);
}

// An unkeyed 32-byte generic hash, given as 64 hex characters.
QString TokenHash(const QString& token) {
    const QByteArray in = token.toUtf8();
    unsigned char hash[32];
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(in.constData()),
                       static_cast<unsigned long long>(in.size()), nullptr, 0);
    char hex[2 * sizeof hash + 1];
    sodium_bin2hex(hex, sizeof hex, hash, sizeof hash);
    return QString::fromLatin1(hex);
}

QString CsrfOf(const QString& sessionToken) {
    const QByteArray key = sessionToken.toUtf8();
    static constexpr unsigned char kPurpose[] = "quorin console csrf";
    unsigned char hash[32];
    // The session token is the key, cut to libsodium's longest key length, and the fixed purpose
    // text, without its NUL, is the message; the result is 43 Base64 characters.
    crypto_generichash(hash, sizeof hash, kPurpose, sizeof kPurpose - 1,
                       reinterpret_cast<const unsigned char*>(key.constData()),
                       std::min<std::size_t>(static_cast<std::size_t>(key.size()),
                                             crypto_generichash_KEYBYTES_MAX));
    return Base64(hash, sizeof hash);
}

bool SameSecret(const QString& a, const QString& b) {
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    // Lengths are compared first, and two empty strings never match.
    return x.size() == y.size() && !x.isEmpty() &&
           sodium_memcmp(x.constData(), y.constData(), static_cast<std::size_t>(x.size())) == 0;
}

}  // namespace quorin::console
