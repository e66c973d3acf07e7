/*
 * Connects the link session to an in-process simulated panel in place of the serial port. The
 * panel is created on first use and kept, so each reopening reconnects the same transport to the
 * same panel and its memory. Closing hands the session back to the serial link.
 */
#include "DemoPanel.h"

#include "link/LinkSession.h"
#include "sim/LoopbackTransport.h"
#include "sim/PanelSession.h"

namespace quorin::app {

DemoPanel::DemoPanel() = default;
DemoPanel::~DemoPanel() = default;

bool DemoPanel::IsDemoEntry(const QString& entry) {
    return entry == QLatin1String(kDemoPortEntry);
}

sim::PanelSession& DemoPanel::panel() {
    if (!panel_)
        panel_ = std::make_unique<sim::PanelSession>();
    return *panel_;
}

void DemoPanel::open(LinkSession& link) {
    // Every opening is a new connection to the same panel (and memory).
    if (transport_)
        transport_->reconnect();
    else
        transport_ = std::make_unique<sim::LoopbackTransport>(panel());
    link.UseTransport(transport_.get());
    open_ = true;
}

void DemoPanel::close(LinkSession& link) {
    link.SelectSerialLink();
    open_ = false;
}

}  // namespace quorin::app
