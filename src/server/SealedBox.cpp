/*
 * Seals secrets to a Curve25519 public key with libsodium and keeps the server's key pair, derived
 * from a 32-byte seed held in a file that only its owner may read. Load opens that file, or first
 * creates it with a random seed and then opens it again. It checks the owner and mode on the open
 * descriptor, reads exactly the seed, and derives both keys with crypto_box_seed_keypair.
 * ServerKey keeps the secret key in a fixed array, which its destructor and move constructor zero.
 */
#include "SealedBox.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <sodium.h>

namespace quorin::server {

namespace {

constexpr std::size_t kSeedBytes = crypto_box_SEEDBYTES;
// The class's secret_ array is declared with 32 bytes, so the build fails if libsodium's key sizes
// differ from that.
static_assert(crypto_box_SECRETKEYBYTES == 32 && crypto_box_PUBLICKEYBYTES == 32);

bool SodiumReady() {
    // sodium_init runs once, on the first call, under C++ static initialisation. A failure is
    // remembered, and every later call reports it.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

QString SystemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Reads exactly size bytes; false otherwise.
bool ReadAll(int fd, unsigned char* into, std::size_t size) {
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, into + got, size - got);
        // A read interrupted by a signal is retried. End of file before size bytes, or any other
        // error, fails.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        got += static_cast<std::size_t>(n);
    }
    unsigned char extra = 0;
    // One more read must hit end of file, so a file longer than the seed is refused as well as a
    // shorter one.
    return ::read(fd, &extra, 1) == 0;  // nothing after the seed
}

}  // namespace

QByteArray SealSecret(const QByteArray& publicKey, std::string_view secret) {
    if (!SodiumReady() || publicKey.size() != crypto_box_PUBLICKEYBYTES)
        return {};
    // A sealed box is the message plus crypto_box_SEALBYTES (an ephemeral public key and the MAC),
    // so even an empty secret seals to that many bytes.
    QByteArray sealed(static_cast<qsizetype>(secret.size() + crypto_box_SEALBYTES), '\0');
    if (crypto_box_seal(reinterpret_cast<unsigned char*>(sealed.data()),
                        reinterpret_cast<const unsigned char*>(secret.data()), secret.size(),
                        reinterpret_cast<const unsigned char*>(publicKey.constData())) != 0)
        return {};
    return sealed;
}

std::optional<ServerKey> ServerKey::Load(const QString& path, QString* error) {
    if (!SodiumReady()) {
        *error = QStringLiteral("libsodium cannot start");
        return std::nullopt;
    }
    const QByteArray file = path.toLocal8Bit();
    unsigned char seed[kSeedBytes];
    // O_NOFOLLOW makes open fail when the path is a symbolic link, so the key is read only from
    // the named file itself.
    int fd = ::open(file.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0 && errno == ENOENT) {
        // A new key: made with mode 0600 from the start, never readable by anyone else.
        fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            *error = path + QStringLiteral(": cannot create: ") + SystemError();
            return std::nullopt;
        }
        randombytes_buf(seed, sizeof seed);
        const bool written = ::write(fd, seed, sizeof seed) == static_cast<ssize_t>(sizeof seed);
        // The seed is synced before the file is used, so it is on disk before any key derived from
        // it is handed back.
        const bool synced = ::fsync(fd) == 0;
        ::close(fd);
        // A short write or failed sync unlinks the file, so the next start makes a new key rather
        // than refusing a truncated file.
        if (!written || !synced) {
            sodium_memzero(seed, sizeof seed);
            ::unlink(file.constData());
            *error = path + QStringLiteral(": cannot write the new key");
            return std::nullopt;
        }
        // The new file is opened again read-only, so it passes through the same checks and the
        // same exact-size read as an existing one.
        fd = ::open(file.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    }
    if (fd < 0) {
        *error = path + QStringLiteral(": ") + SystemError();
        return std::nullopt;
    }
    struct stat info {};
    // Any group or other permission bit (mask 077), or an owner other than the effective user,
    // refuses the file. fstat on the open descriptor checks the file actually read, not the path a
    // second time.
    if (::fstat(fd, &info) != 0 || (info.st_mode & 077) != 0 || info.st_uid != ::geteuid()) {
        ::close(fd);
        *error = path + QStringLiteral(
                            ": the key file must belong to this user and have mode "
                            "0600 (chmod 600)");
        return std::nullopt;
    }
    const bool read = ReadAll(fd, seed, sizeof seed);
    ::close(fd);
    if (!read) {
        sodium_memzero(seed, sizeof seed);
        *error = path + QStringLiteral(": not a key file of quorin-server (32 bytes)");
        return std::nullopt;
    }
    ServerKey key;
    unsigned char pub[crypto_box_PUBLICKEYBYTES];
    // Both halves of the pair come from the seed, which is why the file need hold nothing else.
    crypto_box_seed_keypair(pub, key.secret_, seed);
    sodium_memzero(seed, sizeof seed);
    key.public_ = QByteArray(reinterpret_cast<const char*>(pub), sizeof pub);
    return key;
}

ServerKey::~ServerKey() {
    sodium_memzero(secret_, sizeof secret_);
}

// The secret is copied and the source's is zeroed, so the moved-from object holds no key when its
// destructor runs.
ServerKey::ServerKey(ServerKey&& other) noexcept : public_(std::move(other.public_)) {
    std::memcpy(secret_, other.secret_, sizeof secret_);
    sodium_memzero(other.secret_, sizeof other.secret_);
}

std::optional<std::string> ServerKey::Open(const QByteArray& sealed) const {
    // Anything shorter than the seal overhead cannot be a sealed box. This check also keeps the
    // size subtraction below from wrapping around.
    if (sealed.size() < static_cast<qsizetype>(crypto_box_SEALBYTES))
        return std::nullopt;
    // The plain text is exactly the sealed length minus crypto_box_SEALBYTES. seal_open fails on a
    // box made for another key or on any altered byte.
    std::string plain(static_cast<std::size_t>(sealed.size()) - crypto_box_SEALBYTES, '\0');
    if (crypto_box_seal_open(reinterpret_cast<unsigned char*>(plain.data()),
                             reinterpret_cast<const unsigned char*>(sealed.constData()),
                             static_cast<unsigned long long>(sealed.size()),
                             reinterpret_cast<const unsigned char*>(public_.constData()),
                             secret_) != 0)
        return std::nullopt;
    return plain;
}

}  // namespace quorin::server
