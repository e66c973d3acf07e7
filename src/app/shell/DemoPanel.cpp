#include "DemoPanel.h"

#include "config/WritePlan.h"
#include "link/LinkSession.h"
#include "sim/LoopbackTransport.h"
#include "sim/PanelJournal.h"
#include "sim/PanelSession.h"

namespace quorin::app {

DemoPanel::DemoPanel() = default;
DemoPanel::~DemoPanel() = default;

bool DemoPanel::IsDemoEntry(const QString& entry) {
    return entry == QLatin1String(kDemoPortEntry);
}

namespace {

// What the virtual panel's own memory says about it; the preset's write keeps it.
constexpr const char* kDemoComment = "Virtual panel: no real alarm here";
const config::WriteHead kDemoHead{{2025, 6, 5, 10, 30, 0}, "DEMO-PC/installer"};
// A few days of the panel's demo history, so that a journal read has something to show.
constexpr int kDemoJournalEvents = 120;

}  // namespace

sim::PanelSession& DemoPanel::panel() {
    if (!panel_) {
        panel_ = std::make_unique<sim::PanelSession>();
        // The preset goes in as a configuration write would put it there.
        config::ConfigDocument preset = preset_;
        preset.SetText("EeAdr_ConfComent", kDemoComment);
        const config::WriteBuild build =
            config::BuildWriteFrames(preset, config::Selection::All(), kDemoHead);
        for (const config::WriteFrame& frame : build.frames)
            panel_->receive(frame.frame);
        panel_->resetLink();
        // A panel in service rather than one fresh from the box: a journal and a live state
        // with something on every part of the monitoring page.
        sim::PanelJournal::Fill(panel_->memory(), kDemoJournalEvents);
        panel_->engine().status().putInService();
    }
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
