#pragma once
// One link to a panel: the serial port, the remote (TCP) peer, or an in-process virtual panel.
// A transport is created, used and destroyed on the link thread only.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include <QString>

namespace quorin {

enum class LinkKind { Serial, Tcp };

class Transport {
public:
    virtual ~Transport() = default;

    virtual LinkKind kind() const = 0;

    // Serial: the port is open. TCP: a panel is connected.
    virtual bool isReady() const = 0;

    // Drops whatever text has arrived and not been read yet.
    virtual void discardInput() = 0;

    // Writes the whole text; false (with errorText()) when the link failed.
    virtual bool write(std::string_view text) = 0;

    // Appends the text that has arrived to out, waiting at most timeout for the first character
    // when nothing is pending. Returns whether anything was appended.
    virtual bool readSome(std::string& out, std::chrono::milliseconds timeout) = 0;

    // Which connection is current: changes whenever a new one begins (a port opened, a panel
    // called in), so that nothing owed on an old connection is waited for on the new one.
    virtual std::uint64_t connection() const { return 0; }

    // Ends a connection that has gone silent, so that the peer's next call is served (TCP); a
    // serial line stays open.
    virtual void drop() {}

    // Description of the last failure, in the system's own words.
    virtual QString errorText() const { return {}; }
};

}  // namespace quorin
