#pragma once
// The console's secrets: users' passwords kept as Argon2id hashes (libsodium's crypto_pwhash_str,
// salt and cost inside the string), session and script tokens drawn from the system's random
// source and kept only as their BLAKE2b hashes, and the CSRF token derived from a session's
// token, so that the server need not keep it and a reloaded page can be given it again.

#include <optional>
#include <string>

#include <QString>

namespace quorin::console {

// Initialises libsodium; false when it cannot (no random source).
bool SecretsReady();

// A password hash takes 64 MiB for a moment: only this many are worked out at once, whoever
// asks (a burst of logins must not exhaust the memory). A slot is waited for at most 10 s;
// false (answered as busy) when none came free.
class PasswordSlot {
public:
    PasswordSlot();
    ~PasswordSlot();
    PasswordSlot(const PasswordSlot&) = delete;
    PasswordSlot& operator=(const PasswordSlot&) = delete;
    explicit operator bool() const { return held_; }

private:
    bool held_ = false;
};

// Empty when hashing failed (out of memory).
std::string HashPassword(const std::string& password);
bool PasswordMatches(const std::string& hash, const std::string& password);
// Spends the time of one check against nothing, so an unknown user name answers as slowly as a
// wrong password.
void SpendPasswordCheck();

// 32 random bytes, URL-safe base64 without padding.
QString NewToken();
// What the book keeps of a token: its BLAKE2b-256 hash in hex.
QString TokenHash(const QString& token);
// The session's CSRF token: a keyed hash of the session token, URL-safe base64.
QString CsrfOf(const QString& sessionToken);
// Compares in constant time.
bool SameSecret(const QString& a, const QString& b);

}  // namespace quorin::console
