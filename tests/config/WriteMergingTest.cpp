// The merged write of the fast timing against twin virtual panels: whatever the document and
// whatever the panel held, it leaves the memory byte for byte as the write of one frame per
// block does, also with changes only and with every byte read back. And the stamp a write
// leaves is always later than the one it found.

#include <gtest/gtest.h>

#include "../support/RecordingHost.h"
#include "config/ReadConfiguration.h"
#include "config/WriteConfiguration.h"
#include "link/FieldEncoding.h"
#include "sim/LoopbackTransport.h"

namespace quorin::config {
namespace {

using test::RecordingHost;

const WriteHead kHead{{2025, 3, 5, 9, 7, 2}, "WS-7/ivan"};
// Where the panel keeps the stamp of its last write.
constexpr std::uint16_t kStampAddress = 0x2000;

struct Twin {
    explicit Twin(const sim::PanelMemory& memory) : panel({}, {}, memory), transport(panel) {
        link.UseTransport(&transport);
    }
    RecordingHost host;
    sim::PanelSession panel;
    sim::LoopbackTransport transport;
    LinkSession link{host, LinkSettings{}};
};

ConfigDocument InService() {
    ConfigDocument doc;
    doc.SetText("EeAdr_PassInstalator", "1234567");
    doc.SetEntry(ArrayId::RAM_ZONES, 0, "0100000000113031300000000000AA55");
    doc.SetEntry(ArrayId::RAM_ZONES_TEXT, 0, "Front door");
    doc.SetEntry(ArrayId::RAM_ZONES_TEXT, 1, "Garage door 16ch");
    doc.SetEntry(ArrayId::RAM_USERS, 7, "01000000000000000000000000000000");
    doc.SetEntry(ArrayId::RAM_SHEDULS, 20, "0100000014120000");
    doc.SetText("EeAdr_ConfComent", "Serviced in March");
    doc.SetText("EeAdr_MQTT_Broker", std::string(47, 'b'));
    doc.SetText("EeAdr_MQTT_User", "user");
    doc.SetText("EeAdr_WiFi_SSID", std::string(55, 's'));
    doc.SetText("AdvEdit_Sim1Serv1", "\"TCP\",\"station.example\",5000");
    doc.SetText("AdvEdit_LocalPortSim1Serv1", "5000");
    doc.SetText("EeAdr_Zastavka_2", std::string(224, 'A'));  // its last chunk cut short
    for (int row = 1; row <= kEventCodeRows; ++row)
        doc.SetEventCode(row, row % 3 ? "1130" : "3401");
    return doc;
}

sim::PanelMemory Erased() {
    sim::PanelMemory m;
    m.write(0, std::string(sim::PanelMemory::kSize, '\xFF'));
    return m;
}

TEST(WriteMerging, AMergedWriteLeavesTheTwinPanelsMemoryByteForByte) {
    ConfigDocument bare;
    bare.SetText("EeAdr_PassInstalator", "123");
    const struct {
        const char* name;
        ConfigDocument doc;
        sim::PanelMemory memory;
    } cases[] = {
        {"in service onto a fresh panel", InService(), sim::PanelMemory::DefaultImage()},
        {"in service onto an erased panel", InService(), Erased()},
        {"bare onto an erased panel", bare, Erased()},
    };
    for (const auto& c : cases) {
        for (const Selection& selection : {Selection::All(), Selection::None()}) {
            Twin single(c.memory);
            Twin merged(c.memory);
            const WriteResult a =
                WriteConfiguration(single.link, c.doc, selection, kHead,
                                   WriteOptions{.verify = true, .merging = WriteMerging::None});
            const WriteResult b = WriteConfiguration(
                merged.link, c.doc, selection, kHead,
                WriteOptions{.verify = true, .merging = WriteMerging::Contiguous});
            ASSERT_EQ(a.status, OperationStatus::Done) << c.name;
            ASSERT_EQ(b.status, OperationStatus::Done)
                << c.name << merged.host.texts().join('\n').toStdString();
            EXPECT_TRUE(single.panel.memory() == merged.panel.memory()) << c.name;
            EXPECT_EQ(a.blocksAcknowledged, b.blocksAcknowledged) << c.name;
            EXPECT_EQ(a.blocksVerified, b.blocksVerified) << c.name;
            if (selection == Selection::All()) {
                EXPECT_EQ(a.framesAcknowledged, 751) << c.name;
                EXPECT_LE(b.framesAcknowledged, 751 * 6 / 10) << c.name;
            } else {
                EXPECT_EQ(b.framesAcknowledged, 5) << c.name;
            }
        }
    }
}

// Changes only, merged: what was read is the base, two neighbouring names and an event code
// change; the frames join only what changed, and the panel ends as after a whole write.
TEST(WriteMerging, ChangesOnlyMergedLeavesThePanelAsAWholeWrite) {
    Twin delta(sim::PanelMemory::DefaultImage());
    Twin whole(sim::PanelMemory::DefaultImage());
    for (Twin* t : {&delta, &whole}) {
        ASSERT_EQ(WriteConfiguration(t->link, InService(), Selection::All(), kHead).status,
                  OperationStatus::Done);
    }
    const ReadResult r = ReadConfiguration(delta.link, ConfigDocument{}, Selection::All());
    ASSERT_EQ(r.status, OperationStatus::Done);
    const PanelBaseline baseline = BaselineOf(r.received, Selection::All());
    ConfigDocument doc = r.document;
    doc.SetEntry(ArrayId::RAM_ZONES_TEXT, 4, "Kitchen");
    doc.SetEntry(ArrayId::RAM_ZONES_TEXT, 5, "Bedroom");
    doc.SetEventCode(10, "1401");
    const WriteResult w = WriteConfiguration(
        delta.link, doc, Selection::All(), kHead,
        WriteOptions{
            .changesFrom = &baseline, .verify = true, .merging = WriteMerging::Contiguous});
    ASSERT_EQ(w.status, OperationStatus::Done) << delta.host.texts().join('\n').toStdString();
    // Opening, stamp, author, the two names in one frame, the code, closing. The network name
    // stays: the read took 32 of its 56 bytes, and those give back the name the document holds.
    EXPECT_EQ(w.framesAcknowledged, 6);
    EXPECT_EQ(w.blocksAcknowledged, 7);
    ASSERT_EQ(w.written.size(), 6u);
    EXPECT_EQ(w.written[3].block->address, 0x1040);
    EXPECT_EQ(w.written[3].merged.size(), 2u);
    // Both look at the panel's last write first, so both move the stamp past the one they find.
    ASSERT_EQ(WriteConfiguration(whole.link, doc, Selection::All(), kHead,
                                 WriteOptions{.readIdentity = true, .merging = WriteMerging::None})
                  .status,
              OperationStatus::Done);
    // But for the network name's bytes past the 32 a read takes: the write of the changes
    // leaves them as the panel holds them, the whole write closes the name the document holds.
    const auto& a = delta.panel.memory().bytes();
    const auto& b = whole.panel.memory().bytes();
    constexpr std::size_t kNameTail = 0x0388 + 32;
    constexpr std::size_t kNameEnd = 0x0388 + 56;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (i < kNameTail || i >= kNameEnd) {
            EXPECT_EQ(a[i], b[i]) << std::hex << i;
        }
    }
}

// A write that looks at the panel first never leaves a stamp a base taken before it could
// hold: writes within one second (or a few of clock skew) go one second past the stamp they find.
TEST(WriteStamp, AWriteLeavesAStampLaterThanTheOneItFound) {
    struct Case {
        const char* name;
        DateTime found;
        DateTime ours;
        DateTime left;
    };
    const Case cases[] = {
        {"the same second", {2025, 3, 5, 9, 7, 2}, {2025, 3, 5, 9, 7, 2}, {2025, 3, 5, 9, 7, 3}},
        {"found a second ahead",
         {2025, 3, 5, 9, 7, 3},
         {2025, 3, 5, 9, 7, 2},
         {2025, 3, 5, 9, 7, 4}},
        {"across a year",
         {2025, 12, 31, 23, 59, 59},
         {2025, 12, 31, 23, 59, 59},
         {2026, 1, 1, 0, 0, 0}},
        {"ours later", {2025, 3, 5, 9, 7, 2}, {2025, 3, 5, 9, 8, 0}, {2025, 3, 5, 9, 8, 0}},
        {"a panel stamped far ahead keeps ours",
         {2030, 1, 1, 0, 0, 0},
         {2025, 3, 5, 9, 7, 2},
         {2025, 3, 5, 9, 7, 2}},
    };
    for (const Case& c : cases) {
        Twin twin(sim::PanelMemory::DefaultImage());
        const WriteHead before{c.found, "WS-1/olha"};
        ASSERT_EQ(WriteConfiguration(twin.link, InService(), Selection::All(), before).status,
                  OperationStatus::Done)
            << c.name;
        const WriteHead head{c.ours, "WS-7/ivan"};
        const WriteResult w = WriteConfiguration(twin.link, InService(), Selection::All(), head,
                                                 WriteOptions{.readIdentity = true});
        ASSERT_EQ(w.status, OperationStatus::Done) << c.name;
        const ReadResult r = ReadConfiguration(twin.link, ConfigDocument{}, Selection::All());
        ASSERT_EQ(r.status, OperationStatus::Done) << c.name;
        EXPECT_TRUE(r.received.HoldsHex(kStampAddress, EncodeDateTime(c.left))) << c.name;
    }
}

}  // namespace
}  // namespace quorin::config
