// Writing only what changed since the panel was last read, and reading back what was written:
// against the in-process virtual panel.

#include <gtest/gtest.h>

#include "../support/RecordingHost.h"
#include "../support/WriteStamp.h"
#include "config/EventCodes.h"
#include "config/ReadConfiguration.h"
#include "config/WriteConfiguration.h"
#include "link/FrameCodec.h"
#include "sim/LoopbackTransport.h"

namespace quorin::config {
namespace {

using test::RecordingHost;

const WriteHead kEarlierHead{{2026, 12, 1, 8, 0, 0}, "WS-1/olena"};
const WriteHead kHead{{2026, 12, 13, 9, 30, 0}, "WS-7/ivan"};
const WriteHead kLaterHead{{2026, 12, 13, 10, 0, 0}, "WS-7/ivan"};

// Hands every frame on to the panel, except that a memory write to one address reaches it with
// its first data byte changed: the panel acknowledges what it got, as a faulty memory would.
class TamperingTransport final : public Transport {
public:
    TamperingTransport(Transport& inner, std::string address) : inner_(inner), address_(address) {}
    LinkKind kind() const override { return inner_.kind(); }
    bool isReady() const override { return inner_.isReady(); }
    void discardInput() override { inner_.discardInput(); }
    bool write(std::string_view text) override {
        const std::string prefix = "000B" + address_;
        const std::string frame(text);
        if (frame.size() > 12 && frame.compare(1, prefix.size(), prefix) == 0) {
            std::string payload = frame.substr(1, frame.size() - 4);  // "p" ... checksum ";"
            payload[prefix.size()] = payload[prefix.size()] == '7' ? '6' : '7';
            return inner_.write(BuildFrame(payload));
        }
        return inner_.write(text);
    }
    bool readSome(std::string& out, std::chrono::milliseconds timeout) override {
        return inner_.readSome(out, timeout);
    }

private:
    Transport& inner_;
    std::string address_;
};

// A panel in service: an installer password and a named zone, written at kHead's time.
struct Panel {
    Panel() {
        link.UseTransport(&transport);
        ConfigDocument doc;
        doc.SetText("EeAdr_PassInstalator", "123456");
        doc.SetEntry(ArrayId::RAM_ZONES, 0, "01000000001130313000000000000000");
        doc.SetEntry(ArrayId::RAM_ZONES_TEXT, 0, "Hall");
        EXPECT_EQ(WriteConfiguration(link, doc, Selection::All(), kEarlierHead).status,
                  OperationStatus::Done);
    }
    RecordingHost host;
    sim::PanelSession session{sim::PanelOptions{}, sim::FaultOptions{}};
    sim::LoopbackTransport transport{session};
    LinkSession link{host, LinkSettings{}};

    PanelBaseline readWhole(const Selection& selection = Selection::All()) {
        const ReadResult r = ReadConfiguration(link, ConfigDocument{}, selection);
        EXPECT_EQ(r.status, OperationStatus::Done);
        return BaselineOf(r.document, selection);
    }
};

// The panel's memory apart from the stamp and the author of the last write.
std::vector<std::uint8_t> WithoutHead(const sim::PanelMemory& memory) {
    std::vector<std::uint8_t> bytes = memory.bytes();
    test::ForEachWriteStamp([&bytes](std::uint16_t address, int size) {
        std::fill_n(bytes.begin() + address, size, 0);
    });
    return bytes;
}

// Renames zone 1 in what was read from one panel and writes it with changes only; writes the same
// document whole to a twin panel; returns the changes-only write's result.
WriteResult RenameAgainstATwin(Panel& delta, Panel& full) {
    const PanelBaseline baseline = delta.readWhole();
    ConfigDocument doc = baseline.document;
    doc.SetEntry(ArrayId::RAM_ZONES_TEXT, 0, "Front door");
    const WriteResult w = WriteConfiguration(delta.link, doc, Selection::All(), kHead,
                                             WriteOptions{.changesFrom = &baseline});
    EXPECT_EQ(w.status, OperationStatus::Done) << delta.host.texts().join('\n').toStdString();
    EXPECT_EQ(WriteConfiguration(full.link, doc, Selection::All(), kHead).status,
              OperationStatus::Done);
    EXPECT_EQ(WithoutHead(delta.session.memory()), WithoutHead(full.session.memory()));
    return w;
}

TEST(WriteChanges, OneRenamedZoneSendsTheHeadAndOneBlockAndLeavesThePanelAsAFullWriteWould) {
    Panel delta;
    Panel full;
    const WriteResult w = RenameAgainstATwin(delta, full);
    // Opening, stamp, author, the zone's name, closing.
    EXPECT_EQ(w.framesAcknowledged, 5);
    EXPECT_GT(w.blocksUnchanged, 700);
}

TEST(WriteChanges, StandardCodesAReadFilledInAreSentToAPanelWhoseTableIsEmpty) {
    // The read shows the standard codes for an empty table; the panel does not hold them.
    Panel delta;
    Panel full;
    for (Panel* panel : {&delta, &full}) {
        ConfigDocument doc;
        doc.SetText("EeAdr_PassInstalator", "123456");
        for (int row = 1; row <= kEventCodeRows; ++row)
            doc.SetEventCode(row, "0000");  // what an empty table reads as
        ASSERT_EQ(WriteConfiguration(panel->link, doc, Selection::All(), kEarlierHead).status,
                  OperationStatus::Done);
    }
    const WriteResult w = RenameAgainstATwin(delta, full);
    EXPECT_GT(w.framesAcknowledged, 5 + kEventCodeRows);
}

TEST(WriteChanges, AfterAWriteTheBaselineIsWhatWasWrittenSoTheNextSendsOnlyTheHead) {
    Panel panel;
    PanelBaseline baseline = panel.readWhole();
    ConfigDocument doc = baseline.document;
    doc.SetText("EeAdr_ConfComent", "Serviced in December");
    const WriteResult first = WriteConfiguration(panel.link, doc, Selection::All(), kHead,
                                                 WriteOptions{.changesFrom = &baseline});
    ASSERT_EQ(first.status, OperationStatus::Done);
    RecordWrite(baseline, doc, first.written, Selection::All());

    const WriteResult second = WriteConfiguration(panel.link, doc, Selection::All(), kLaterHead,
                                                  WriteOptions{.changesFrom = &baseline});
    ASSERT_EQ(second.status, OperationStatus::Done) << panel.host.texts().join('\n').toStdString();
    EXPECT_EQ(second.framesAcknowledged, 4);
}

TEST(WriteChanges, APanelWrittenSinceTheReadRefusesTheChangesAndKeepsItsMemory) {
    Panel panel;
    const PanelBaseline baseline = panel.readWhole();
    // Somebody else writes the panel meanwhile.
    ASSERT_EQ(WriteConfiguration(panel.link, baseline.document, Selection::All(), kHead).status,
              OperationStatus::Done);
    const sim::PanelMemory before = panel.session.memory();

    ConfigDocument doc = baseline.document;
    doc.SetEntry(ArrayId::RAM_ZONES_TEXT, 0, "Front door");
    const WriteResult w = WriteConfiguration(panel.link, doc, Selection::All(), kLaterHead,
                                             WriteOptions{.changesFrom = &baseline});
    EXPECT_EQ(w.status, OperationStatus::Failed);
    EXPECT_EQ(w.identityChanged, (std::vector<std::string>{"sLabel1_C_DT", "sLabel_C_NAME"}));
    EXPECT_EQ(w.framesAcknowledged, 0);
    EXPECT_EQ(panel.session.memory(), before);
    EXPECT_TRUE(panel.host.texts().last().startsWith(QString::fromUtf8(
        "Панель змінилася після останнього читання (дата останнього запису, автор "
        "останнього запису)")));
}

TEST(WriteChanges, GroupsTheBaselineDoesNotKnowAreSentWhole) {
    Selection zones = Selection::None();
    zones.SetTicked(DataGroup::GroupsZones, true);
    Panel panel;
    const PanelBaseline baseline = panel.readWhole(zones);
    const WriteBuild build =
        BuildWriteFrames(baseline.document, Selection::All(), kHead, &baseline);
    ASSERT_TRUE(build.ok());
    Selection others = Selection::All();
    others.SetTicked(DataGroup::GroupsZones, false);
    // Everything a write of the other groups sends, but the header blocks besides the stamp and
    // the author (the comment): the read covered them and they are unchanged.
    const auto headerBlocks = BuildWritePlan(Selection::None()).size() - 4;
    EXPECT_EQ(build.frames.size(), BuildWritePlan(others).size() - headerBlocks);
}

TEST(WriteVerify, EveryWrittenBlockIsReadBackAndADifferenceFailsTheWrite) {
    Panel good;
    const WriteResult ok = WriteConfiguration(good.link, ConfigDocument{}, Selection::All(), kHead,
                                              WriteOptions{.verify = true});
    ASSERT_EQ(ok.status, OperationStatus::Done) << good.host.texts().join('\n').toStdString();
    EXPECT_GT(ok.blocksVerified, 700);
    EXPECT_TRUE(ok.mismatches.empty());

    Panel faulty;
    TamperingTransport tampering(faulty.transport, "1000");  // zone 1's name
    faulty.link.UseTransport(&tampering);
    ConfigDocument doc;
    doc.SetEntry(ArrayId::RAM_ZONES_TEXT, 0, "Front door");
    const WriteResult bad =
        WriteConfiguration(faulty.link, doc, Selection::All(), kHead, WriteOptions{.verify = true});
    EXPECT_EQ(bad.status, OperationStatus::Failed);
    ASSERT_EQ(bad.mismatches.size(), 1u);
    EXPECT_EQ(bad.mismatches[0].field, "RAM_ZONES_TEXT0");
    EXPECT_EQ(bad.mismatches[0].byte, 1);
    EXPECT_EQ(bad.mismatches[0].sent, "46");  // "F"
    // The panel is not left in programming mode: the closing command went out all the same.
    EXPECT_EQ(bad.framesAcknowledged, 751);
    EXPECT_TRUE(faulty.host.texts().last().contains(QStringLiteral("RAM_ZONES_TEXT0, байт 1")));
}

}  // namespace
}  // namespace quorin::config
