/*
 * Creates a pseudo-terminal pair, puts its terminal end in raw mode and publishes that end's
 * device path through a symbolic link; the panel then reads and writes through the master end.
 * Open does the setup in a fixed order and returns null with a message at the first step that
 * fails. readAvailable drains the non-blocking master until it would block, and writeAll loops
 * over partial writes, using poll to wait when the buffer is full. hangUp, which the destructor
 * also runs, closes both descriptors and removes the link only while it still points at this
 * device.
 */
#include "PtyLink.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace quorin::sim {

namespace {

// Appends the text for the current errno, so it has to be called before any other call can change
// errno.
std::string Why(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// getCmd and setCmd choose which flag word is changed: F_GETFL/F_SETFL for status flags such as
// O_NONBLOCK, F_GETFD/F_SETFD for descriptor flags such as FD_CLOEXEC. The result is false if
// either call fails.
bool SetFlag(int fd, int getCmd, int setCmd, int flag) {
    const int flags = ::fcntl(fd, getCmd);
    return flags >= 0 && ::fcntl(fd, setCmd, flags | flag) == 0;
}

std::string ReadLinkTarget(const std::string& path) {
    char buffer[PATH_MAX];
    // readlink does not add a terminating zero, so the string is built from the returned length. A
    // failure gives an empty string, which never equals a real device name, so removeLink then
    // leaves the path alone.
    const ssize_t n = ::readlink(path.c_str(), buffer, sizeof buffer - 1);
    return n < 0 ? std::string() : std::string(buffer, static_cast<std::size_t>(n));
}

}  // namespace

std::unique_ptr<PtyLink> PtyLink::Open(const std::string& linkPath, std::string& error) {
    // On every early return below, the unique_ptr destroys the half-built link, and its destructor
    // closes whatever descriptors openpty filled in. linkPath_ is still empty, so no file is
    // touched.
    std::unique_ptr<PtyLink> link(new PtyLink);
    if (::openpty(&link->master_, &link->slave_, nullptr, nullptr, nullptr) != 0) {
        error = Why("cannot create a pseudo-terminal");
        return nullptr;
    }
    char name[PATH_MAX];
    if (::ttyname_r(link->slave_, name, sizeof name) != 0) {
        error = Why("cannot name the pseudo-terminal");
        return nullptr;
    }
    link->deviceName_ = name;

    termios raw{};
    if (::tcgetattr(link->slave_, &raw) != 0) {
        error = Why("cannot read the terminal settings");
        return nullptr;
    }
    ::cfmakeraw(&raw);
    if (::tcsetattr(link->slave_, TCSANOW, &raw) != 0) {
        error = Why("cannot set raw mode");
        return nullptr;
    }
    // A non-blocking master lets readAvailable stop at EAGAIN and lets writeAll notice a full
    // buffer. Close-on-exec keeps both descriptors out of any program started later.
    if (!SetFlag(link->master_, F_GETFL, F_SETFL, O_NONBLOCK) ||
        !SetFlag(link->master_, F_GETFD, F_SETFD, FD_CLOEXEC) ||
        !SetFlag(link->slave_, F_GETFD, F_SETFD, FD_CLOEXEC)) {
        error = Why("cannot set up the pseudo-terminal");
        return nullptr;
    }

    struct stat existing {};
    // lstat looks at the link itself rather than its target. A path that does not exist makes
    // lstat fail, which is allowed.
    if (::lstat(linkPath.c_str(), &existing) == 0 && !S_ISLNK(existing.st_mode)) {
        error = linkPath + " exists and is not a symbolic link; not replacing it";
        return nullptr;
    }
    // A new link under a temporary name renamed over the old one: the path never dangles
    // into nothing while a stale link is replaced.
    const std::string temporary = linkPath + ".new";
    ::unlink(temporary.c_str());
    if (::symlink(link->deviceName_.c_str(), temporary.c_str()) != 0) {
        error = Why("cannot create the link " + temporary);
        return nullptr;
    }
    if (::rename(temporary.c_str(), linkPath.c_str()) != 0) {
        error = Why("cannot create the link " + linkPath);
        ::unlink(temporary.c_str());
        return nullptr;
    }
    link->linkPath_ = linkPath;
    return link;
}

PtyLink::~PtyLink() {
    hangUp();
}

bool PtyLink::readAvailable(std::string& out) {
    if (master_ < 0)
        return false;
    char buffer[4096];
    for (;;) {
        // Reading continues until the master would block, so one call takes everything that has
        // arrived and appends it after what out already holds. A return of 0 or any other error
        // reports that the terminal failed.
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n > 0) {
            out.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        return false;
    }
}

bool PtyLink::writeAll(std::string_view text, std::string& error) {
    while (!text.empty()) {
        if (master_ < 0) {
            error = "the pseudo-terminal is closed";
            return false;
        }
        const ssize_t n = ::write(master_, text.data(), text.size());
        if (n > 0) {
            text.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd pfd{master_, POLLOUT, 0};
            // A timeout (ready == 0) means the peer made no room for kWriteStallTimeout, for
            // example 5000 ms, so the rest of the answer is dropped.
            const int ready = ::poll(&pfd, 1, static_cast<int>(kWriteStallTimeout.count()));
            if (ready == 0) {
                error = "nobody reads the pseudo-terminal";
                return false;
            }
            continue;
        }
        error = Why("cannot write to the pseudo-terminal");
        return false;
    }
    return true;
}

void PtyLink::hangUp() {
    if (master_ >= 0)
        ::close(master_);
    if (slave_ >= 0)
        ::close(slave_);
    // Both descriptors are reset after closing so that a second call, such as the destructor after
    // an explicit hangUp, closes nothing twice.
    master_ = slave_ = -1;
    removeLink();
}

void PtyLink::removeLink() {
    // Only our own link: another run may have taken the path over meanwhile.
    if (!linkPath_.empty() && ReadLinkTarget(linkPath_) == deviceName_) {
        ::unlink(linkPath_.c_str());
    }
    // The path is cleared even when the link was left in place, so later calls skip the check.
    linkPath_.clear();
}

}  // namespace quorin::sim
