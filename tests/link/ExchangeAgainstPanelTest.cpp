// The exchange against the virtual panel in-process, with each fault it can inject: reads and
// writes get through every recoverable fault, and a panel that stops answering is reported once.

#include <gtest/gtest.h>

#include "../support/RecordingHost.h"
#include "common/HexText.h"
#include "link/CommandExchange.h"
#include "link/FrameCodec.h"
#include "link/LinkMessages.h"
#include "sim/LoopbackTransport.h"

namespace quorin {
namespace {

using test::RecordingHost;

// Each round is one write and one read. An operation begun with 2 * kReads steps therefore ends
// with progress at exactly that value only if every exchange advances it once, whatever retries it
// took.
constexpr int kReads = 30;

struct FaultCase {
    const char* name;
    sim::FaultOptions faults;
};

// Builds default FaultOptions and applies one setter, so each table entry turns on a single fault.
// The captureless lambdas in the table convert to this function pointer.
sim::FaultOptions With(void (*set)(sim::FaultOptions&)) {
    sim::FaultOptions f;
    set(f);
    return f;
}

// Each round writes a distinct byte, 0x40 + i, and reads it straight back. A stale, dropped or
// corrupted answer accepted by mistake would return the wrong data, so equality shows that retries
// absorbed the fault. No host message may appear.
TEST(ExchangeAgainstPanel, RecoverableFaultsCostRetriesNotResults) {
    const FaultCase cases[] = {
        {"none", {}},
        {"noise", With([](sim::FaultOptions& f) { f.noise = true; })},
        {"split", With([](sim::FaultOptions& f) { f.split = true; })},
        {"drop every 3rd", With([](sim::FaultOptions& f) { f.dropEvery = 3; })},
        {"corrupt every 4th", With([](sim::FaultOptions& f) { f.corruptEvery = 4; })},
        {"wrong opcode every 5th", With([](sim::FaultOptions& f) { f.wrongOpcodeEvery = 5; })},
    };
    for (const FaultCase& c : cases) {
        RecordingHost host;
        sim::PanelSession panel({}, c.faults);
        sim::LoopbackTransport transport(panel);
        CommandExchange exchange(host);
        exchange.setTransport(&transport);
        ASSERT_EQ(exchange.BeginOperation(2 * kReads), OperationStatus::Done);
        for (int i = 0; i < kReads; ++i) {
            const std::string data = HexByte(static_cast<std::uint8_t>(0x40 + i));
            ASSERT_TRUE(exchange.ExchangeStrict("000B1000" + data)) << c.name;
            ASSERT_EQ(exchange.ReadHexBlock("000A011000", 1), data) << c.name << " read " << i;
        }
        EXPECT_TRUE(host.messages.empty()) << c.name;
        EXPECT_EQ(host.progressValue, 2 * kReads) << c.name;
    }
}

// With stopAckingAt = 4 the first three reads succeed. The fourth exhausts its attempts and raises
// one ReadFailure, and the loop stops at that first failure. The link then ends idle with progress
// reset to 0.
TEST(ExchangeAgainstPanel, APanelThatStopsAcknowledgingIsReportedOnce) {
    RecordingHost host;
    sim::FaultOptions faults;
    faults.stopAckingAt = 4;
    sim::PanelSession panel({}, faults);
    sim::LoopbackTransport transport(panel);
    CommandExchange exchange(host);
    exchange.setTransport(&transport);
    ASSERT_EQ(exchange.BeginOperation(10), OperationStatus::Done);
    int done = 0;
    while (exchange.ExchangeOrdinary("000A100880"))
        ++done;
    EXPECT_EQ(done, 3);
    EXPECT_EQ(host.count(LinkMessage(LinkText::ReadFailure, Language::Ukrainian)), 1);
    EXPECT_FALSE(exchange.state().LinkBusy);
    EXPECT_EQ(host.progressValue, 0);
}

}  // namespace
}  // namespace quorin
