#pragma once
// A link session in front of the virtual panel in-process, recording the frames the panel
// received, for the tests of the monitoring and service operations.

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "../support/RecordingHost.h"
#include "link/LinkSession.h"
#include "sim/LoopbackTransport.h"

namespace quorin::test {

// The virtual panel answers at once; a silent one need not be waited for as long as a panel
// on GPRS.
inline constexpr std::chrono::milliseconds kTestTcpAnswerTimeout{100};

inline LinkSettings ForLink(LinkKind kind, LinkSettings settings) {
    if (kind == LinkKind::Tcp)
        settings.timing.tcpAnswerTimeout = kTestTcpAnswerTimeout;
    return settings;
}

struct PanelLink {
    explicit PanelLink(sim::PanelOptions options = {}, sim::FaultOptions faults = {},
                       LinkKind kind = LinkKind::Serial, LinkSettings settings = {})
        : panel(std::move(options), faults),
          transport(panel, kind),
          link(host, ForLink(kind, std::move(settings))) {
        panel.setTranscriptHook([this](sim::FrameDirection direction, std::string_view frame) {
            if (direction == sim::FrameDirection::Received)
                received.emplace_back(frame);
        });
        link.UseTransport(&transport);
    }

    // The payloads of the frames the panel received, in order.
    std::vector<std::string> payloads() const {
        std::vector<std::string> out;
        for (const std::string& frame : received)
            out.push_back(frame.size() >= 4 ? frame.substr(1, frame.size() - 4) : frame);
        return out;
    }

    RecordingHost host;
    sim::PanelSession panel;
    sim::LoopbackTransport transport;
    LinkSession link;
    std::vector<std::string> received;
};

inline QString Utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace quorin::test
