#pragma once
// The panel's end of a pseudo-terminal, reachable by the configurator through a symbolic link.

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

namespace quorin::sim {

class PtyLink {
public:
    // How long a write may wait for the peer to make room before the answer is given up.
    static constexpr std::chrono::milliseconds kWriteStallTimeout{5000};

    // Opens a pseudo-terminal in raw mode and points linkPath at its device, replacing an
    // existing symbolic link (a stale one from an earlier run) but never any other file.
    static std::unique_ptr<PtyLink> Open(const std::string& linkPath, std::string& error);

    // Hangs up and removes the link.
    ~PtyLink();
    PtyLink(const PtyLink&) = delete;
    PtyLink& operator=(const PtyLink&) = delete;

    int masterFd() const { return master_; }
    const std::string& deviceName() const { return deviceName_; }
    const std::string& linkPath() const { return linkPath_; }

    // Reads what has arrived without waiting. False when the terminal failed.
    bool readAvailable(std::string& out);

    // Writes everything, waiting (bounded) while the terminal's buffer is full.
    bool writeAll(std::string_view text, std::string& error);

    // Closes both ends, so the configurator sees the line go away, and removes the link.
    void hangUp();

private:
    PtyLink() = default;
    void removeLink();

    int master_ = -1;
    // Kept open so that the master never reads EIO while no configurator has the port open.
    int slave_ = -1;
    std::string deviceName_;
    std::string linkPath_;
};

}  // namespace quorin::sim
