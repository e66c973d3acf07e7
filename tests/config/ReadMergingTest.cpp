// Both read plans against the in-process virtual panel: one read per block and the merged reads
// of the fast timing must leave the same document and receive the same bytes, whatever the
// panel holds; a failure in the middle of a merged read keeps what came before it.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "../support/RecordingHost.h"
#include "common/HexText.h"
#include "config/ReadConfiguration.h"
#include "config/WriteConfiguration.h"
#include "link/LinkMessages.h"
#include "sim/LoopbackTransport.h"

namespace quorin::config {
namespace {

using test::RecordingHost;

struct Twin {
    explicit Twin(sim::PanelMemory memory, sim::FaultOptions faults = {})
        : panel({}, faults, std::move(memory)), transport(panel) {
        link.UseTransport(&transport);
    }
    RecordingHost host;
    sim::PanelSession panel;
    sim::LoopbackTransport transport;
    LinkSession link{host, LinkSettings{}};
};

void Fill(sim::PanelMemory& m, std::size_t address, std::size_t count,
          const std::function<char(std::size_t)>& byte) {
    std::string bytes;
    for (std::size_t i = 0; i < count; ++i)
        bytes.push_back(byte(address + i));
    m.write(address, bytes);
}

sim::PanelMemory AllBytes(std::uint8_t value) {
    sim::PanelMemory m;
    Fill(m, 0, sim::PanelMemory::kSize, [value](std::size_t) { return static_cast<char>(value); });
    return m;
}

// A panel in service: what a write of a configuration edited in every group left.
sim::PanelMemory InService() {
    Twin twin(sim::PanelMemory::DefaultImage());
    ConfigDocument doc;
    doc.SetEntry(ArrayId::RAM_ZONES, 0, "01000000001130313000000000000000");
    doc.SetEntry(ArrayId::RAM_ZONES_TEXT, 0, "Front door");
    doc.SetEntry(ArrayId::RAM_USERS_TEXT, 5, "Olena Kovalenko!");  // 16 characters
    doc.SetEntry(ArrayId::RAM_SHEDULS, 20, "0100000014120000");
    doc.SetText("EeAdr_ConfComent", "Serviced in March");
    doc.SetText("EeAdr_PassInstalator", "1234567");
    doc.SetText("EeAdr_TelegramChatId", "-100123456789");
    doc.SetText("AdvEdit_Sim1Serv1", "\"TCP\",\"station.example\",5000");
    doc.SetText("AdvEdit_LocalPortSim1Serv1", "5000");
    for (int row = 1; row <= kEventCodeRows; ++row)
        doc.SetEventCode(row, row % 2 ? "1130" : "3401");
    const WriteResult w =
        WriteConfiguration(twin.link, doc, Selection::All(), {{2025, 3, 5, 9, 7, 2}, "WS/ivan"});
    EXPECT_EQ(w.status, OperationStatus::Done);
    return twin.panel.memory();
}

// Every name slot holds 16 letters: no closing NUL anywhere.
sim::PanelMemory FullNames() {
    sim::PanelMemory m = sim::PanelMemory::DefaultImage();
    for (const MemoryBlock& b : AllBlocks()) {
        if (b.encoding == BlockEncoding::Name)
            Fill(m, b.address, 16, [](std::size_t a) { return static_cast<char>('a' + a % 26); });
    }
    return m;
}

// Printable characters everywhere: every text runs to its limit, none finds a stop byte.
sim::PanelMemory NoStopBytes() {
    sim::PanelMemory m;
    Fill(m, 0, sim::PanelMemory::kSize,
         [](std::size_t a) { return static_cast<char>('A' + (a * 7 + a / 16) % 26); });
    return m;
}

// Every byte differs from its neighbours: a slice one byte off shows at once.
sim::PanelMemory Counting() {
    sim::PanelMemory m;
    Fill(m, 0, sim::PanelMemory::kSize,
         [](std::size_t a) { return static_cast<char>((a * 31 + (a >> 8)) & 0xFF); });
    return m;
}

TEST(ReadMerging, BothPlansReadTheSamePanelIntoTheSameDocument) {
    const struct {
        const char* name;
        sim::PanelMemory memory;
    } panels[] = {
        {"fresh from the bench", sim::PanelMemory::DefaultImage()},
        {"in service", InService()},
        {"every byte FF", AllBytes(0xFF)},
        {"every byte 00", AllBytes(0x00)},
        {"names of 16 characters", FullNames()},
        {"texts without a stop byte", NoStopBytes()},
        {"every byte different", Counting()},
    };
    for (const auto& p : panels) {
        Twin single(p.memory);
        Twin merged(p.memory);
        const ReadResult a =
            ReadConfiguration(single.link, ConfigDocument{}, Selection::All(), ReadMerging::None);
        const ReadResult b = ReadConfiguration(merged.link, ConfigDocument{}, Selection::All(),
                                               ReadMerging::Neighbours);
        ASSERT_EQ(a.status, OperationStatus::Done) << p.name;
        ASSERT_EQ(b.status, OperationStatus::Done) << p.name;
        EXPECT_TRUE(a.document == b.document) << p.name;
        EXPECT_TRUE(a.received == b.received) << p.name;
        EXPECT_EQ(single.panel.framesReceived(), 1 + 753) << p.name;
        EXPECT_LE(merged.panel.framesReceived(), 1 + 220) << p.name;
        // The bar counts blocks in both.
        EXPECT_EQ(single.host.count(QString::fromUtf8("Прочитано успішно")), 1) << p.name;
        EXPECT_EQ(merged.host.count(QString::fromUtf8("Прочитано успішно")), 1) << p.name;
    }
}

TEST(ReadMerging, TheFastTimingMergesAndTheClassicDoesNot) {
    EXPECT_EQ(MergingFor(TimingProfile::Fast), ReadMerging::Neighbours);
    EXPECT_EQ(MergingFor(TimingProfile::Classic), ReadMerging::None);
    Twin twin(sim::PanelMemory::DefaultImage());
    ASSERT_EQ(ReadConfiguration(twin.link, ConfigDocument{}, Selection::All()).status,
              OperationStatus::Done);
    EXPECT_LE(twin.panel.framesReceived(), 1 + 220);
}

TEST(ReadMerging, AFailureInTheMiddleOfAMergedReadKeepsTheBlocksBeforeIt) {
    // The panel goes silent at the read that brings zone record 5 (with zones 6-8).
    const auto plan = BuildReadPlan(Selection::All());
    const auto runs = PlanReads(plan, ReadMerging::Neighbours);
    const auto failing = std::find_if(runs.begin(), runs.end(), [](const ReadRun& r) {
        return std::any_of(r.steps.begin(), r.steps.end(), [](const ReadStep& s) {
            return s.block->encoding == BlockEncoding::Record &&
                   s.block->array == ArrayId::RAM_ZONES && s.block->entry == 4;
        });
    });
    ASSERT_NE(failing, runs.end());
    sim::FaultOptions faults;
    faults.stopAckingAt = 1 + static_cast<int>(failing - runs.begin()) + 1;
    Twin twin(Counting(), faults);

    const std::string marker = "02000000001130313000000000000000";
    ConfigDocument before;
    for (int zone = 0; zone < 64; ++zone)
        before.SetEntry(ArrayId::RAM_ZONES, zone, marker);
    const ReadResult r =
        ReadConfiguration(twin.link, before, Selection::All(), ReadMerging::Neighbours);
    EXPECT_EQ(r.status, OperationStatus::Failed);
    EXPECT_FALSE(r.refreshTreeCaptions);
    EXPECT_EQ(twin.host.count(LinkMessage(LinkText::ReadFailure, Language::Ukrainian)), 1);
    EXPECT_EQ(twin.host.count(QString::fromUtf8("Прочитано успішно")), 0);
    for (int zone = 0; zone < 64; ++zone) {
        const std::string held = BytesToHex(twin.panel.memory().read(0x0400 + 16 * zone, 16));
        EXPECT_EQ(r.document.Entry(ArrayId::RAM_ZONES, zone), zone < 4 ? held : marker) << zone;
    }
    // Every block before the failing read is received, none of the failing one.
    for (auto run = runs.begin(); run != runs.end(); ++run) {
        for (const ReadStep& s : run->steps) {
            EXPECT_EQ(r.received.Known(s.block->address, 1), run < failing) << s.block->label;
        }
    }
}

}  // namespace
}  // namespace quorin::config
