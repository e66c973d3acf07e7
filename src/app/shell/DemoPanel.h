#pragma once
// Demo mode: an in-process virtual panel behind the port list's "DEMO" entry, so that a new user
// can read and write a configuration without hardware. Its memory lives for the run: what was
// written is there when the port is opened again. Created, used and destroyed on the link thread
// (only through the jobs below), like every transport.

#include <memory>

#include <QString>

#include "config/ConfigDocument.h"

namespace quorin {
class LinkSession;
namespace sim {
class LoopbackTransport;
class PanelSession;
}  // namespace sim
}  // namespace quorin

namespace quorin::app {

// The port list entry of the virtual panel.
inline constexpr const char* kDemoPortEntry = "DEMO";

class DemoPanel {
public:
    DemoPanel();
    ~DemoPanel();
    DemoPanel(const DemoPanel&) = delete;
    DemoPanel& operator=(const DemoPanel&) = delete;

    static bool IsDemoEntry(const QString& entry);

    // The configuration the virtual panel holds when it is first opened (the standard one), so
    // that a first read and write behave as with a configured panel. The panel also has a
    // journal of its demo history and the live state of a site in service.
    void setPreset(const config::ConfigDocument& preset) { preset_ = preset; }

    // Link thread: the exchange talks to the virtual panel from now on.
    void open(LinkSession& link);
    // Link thread: back to the serial port (closed).
    void close(LinkSession& link);
    bool isOpen() const { return open_; }

    // The virtual panel itself (link thread only; the tests look into its memory).
    sim::PanelSession& panel();

private:
    config::ConfigDocument preset_;
    std::unique_ptr<sim::PanelSession> panel_;
    std::unique_ptr<sim::LoopbackTransport> transport_;
    bool open_ = false;
};

}  // namespace quorin::app
