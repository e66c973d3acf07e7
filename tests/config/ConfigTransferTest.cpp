// The configuration read and write against the in-process virtual panel: round trips, failures
// in the middle, validation that sends nothing, and the fire-relay warnings.

#include <gtest/gtest.h>

#include "../support/RecordingHost.h"
#include "common/Cp1251.h"
#include "common/HexText.h"
#include "config/ReadConfiguration.h"
#include "config/WriteConfiguration.h"
#include "link/LinkMessages.h"
#include "sim/LoopbackTransport.h"

namespace quorin::config {
namespace {

using test::RecordingHost;

// Every write in these tests sends this head. The read later brings back its date and time as the
// stamp in sLabel1_C_DT, written as day, month, two-digit year and time.
const WriteHead kHead{{2025, 3, 5, 9, 7, 2}, "WS-7/ivan"};

// Members are built in declaration order, so the panel exists before the loopback transport takes
// it, and the host exists before the link that reports to it.
struct Bench {
    explicit Bench(sim::PanelOptions panelOptions = {}, sim::FaultOptions faults = {})
        : panel(panelOptions, faults), transport(panel) {
        // This hands the link the loopback, so every frame of the session goes to this bench's
        // panel.
        link.UseTransport(&transport);
    }
    RecordingHost host;
    sim::PanelSession panel;
    sim::LoopbackTransport transport;
    LinkSession link{host, LinkSettings{}};
};

// A document with something changed in every group.
ConfigDocument EditedDocument() {
    // The document starts from defaults, so anything not edited below goes out as the default
    // value and must also come back as it.
    ConfigDocument doc;
    doc.SetEntry(ArrayId::RAM_ZONES, 0, "01000000001130313000000000000000");
    doc.SetEntry(ArrayId::RAM_ZONES_TEXT, 0, "Front door");
    doc.SetEntry(ArrayId::RAM_OUTPUTS, 2, "05000000000000000000000000000000");
    doc.SetEntry(ArrayId::RAM_USERS, 7, "01000000000000000000000000000000");
    doc.SetEntry(ArrayId::RAM_SHEDULS, 3, "0100000014120000");
    doc.SetText("EeAdr_ConfComent", "Serviced in March");
    doc.SetText("EeAdr_PassInstalator", "123456");
    // Every row from 1 through kEventCodeRows gets the same code, so the read can be checked at
    // the last row, 87.
    for (int row = 1; row <= kEventCodeRows; ++row)
        doc.SetEventCode(row, "1130");
    return doc;
}

TEST(ConfigTransfer, WriteThenReadGivesTheSameConfiguration) {
    Bench bench;
    const ConfigDocument written = EditedDocument();
    const WriteResult w = WriteConfiguration(bench.link, written, Selection::All(), kHead);
    // If the write fails, the host's collected texts are joined into the failure message to show
    // where it stopped.
    ASSERT_EQ(w.status, OperationStatus::Done) << bench.host.texts().join('\n').toStdString();
    EXPECT_EQ(w.blocksAcknowledged, 751);
    EXPECT_EQ(bench.host.texts().last(), QString::fromUtf8("Записано успішно"));

    // The read goes into an empty document, so every value compared below must come from the
    // panel's memory and not from the document passed in.
    const ReadResult r = ReadConfiguration(bench.link, ConfigDocument{}, Selection::All());
    ASSERT_EQ(r.status, OperationStatus::Done);
    EXPECT_TRUE(r.refreshTreeCaptions);
    EXPECT_EQ(bench.host.texts().last(), QString::fromUtf8("Прочитано успішно"));
    const ConfigDocument& read = r.document;
    // Every entry of every array is compared, empty ones included, and a mismatch is labelled with
    // the array name and index.
    for (const ArrayInfo& array : AllArrays()) {
        for (int i = 0; i < array.entries; ++i) {
            EXPECT_EQ(read.Entry(array.id, i), written.Entry(array.id, i)) << array.name << i;
        }
    }
    EXPECT_EQ(read.Text("EeAdr_ConfComent"), "Serviced in March");
    EXPECT_EQ(read.Text("EeAdr_PassInstalator"), "123456");
    EXPECT_EQ(read.EventCode(87), "1130");
    // The head landed in the panel's memory as the stamp and the author.
    EXPECT_EQ(read.Text("sLabel1_C_DT"), Utf8ToCp1251Lossy("Дата/Час: 05.03.25 09:07:02"));
}

TEST(ConfigTransfer, AFailureInTheMiddleOfTheZonesKeepsWhatWasRead) {
    // One read per block (the classic timing's plan): frame 1 is the login, 2-8 the header,
    // 9-16 the groups, then group names, expander names, and from 32 the zone records: the
    // panel goes silent at zone 5.
    sim::FaultOptions faults;
    // The zones are preceded by 1 + 7 + 8 + 8 + 7 = 31 frames, so they start at frame 32 and frame
    // 36 is zone index 4, the first one left unanswered.
    faults.stopAckingAt = 1 + 7 + 8 + 8 + 7 + 5;
    Bench bench({}, faults);
    ConfigDocument before;
    before.SetEntry(ArrayId::RAM_ZONES, 4, "02000000001130313000000000000000");
    before.SetEntry(ArrayId::RAM_ZONES, 10, "02000000001130313000000000000000");
    // The read starts from 'before' with no merging. Entries the failed read never reached must
    // come back as they were, as zone 10 shows.
    const ReadResult r = ReadConfiguration(bench.link, before, Selection::All(), ReadMerging::None);
    EXPECT_EQ(r.status, OperationStatus::Failed);
    EXPECT_FALSE(r.refreshTreeCaptions);
    EXPECT_EQ(bench.host.count(LinkMessage(LinkText::ReadFailure, Language::Ukrainian)), 1);
    EXPECT_EQ(bench.host.count(QString::fromUtf8("Прочитано успішно")), 0);
    // Zone index 3 was the last block answered. Zone records are 16 bytes apart from 0x0400, so it
    // holds the 16 bytes at 0x0430.
    EXPECT_EQ(r.document.Entry(ArrayId::RAM_ZONES, 3),
              BytesToHex(bench.panel.memory().read(0x0430, 16)));
    EXPECT_EQ(r.document.Entry(ArrayId::RAM_ZONES, 10), "02000000001130313000000000000000");
    // The block whose read failed keeps its content too: zone 4's answer, still the last one
    // taken, is not placed into zone 5.
    EXPECT_EQ(r.document.Entry(ArrayId::RAM_ZONES, 4), "02000000001130313000000000000000");
}

TEST(ConfigTransfer, APanelThatStopsAcknowledgingAtTheHundredthFrame) {
    sim::FaultOptions faults;
    // Frames 2 to 100 are acknowledged, which gives the 99 counted below.
    faults.stopAckingAt = 1 + 100;  // after the login
    Bench bench({}, faults);
    const WriteResult w = WriteConfiguration(bench.link, EditedDocument(), Selection::All(), kHead);
    EXPECT_EQ(w.status, OperationStatus::Failed);
    EXPECT_EQ(w.framesAcknowledged, 99);
    EXPECT_EQ(bench.host.count(LinkMessage(LinkText::WriteFailure, Language::Ukrainian)), 1);
}

TEST(ConfigTransfer, AFieldThatCannotBeEncodedStopsTheWriteBeforeTheFirstFrame) {
    // Each case takes the edited document, which writes cleanly in the first test, and spoils
    // exactly one field of it.
    const struct {
        const char* name;
        void (*edit)(ConfigDocument&);
    } cases[] = {
        {"zones with a gap",
         [](ConfigDocument& d) {
             // EditedDocument sets only zone 0, so a record at index 2 leaves index 1 empty
             // between them.
             d.SetEntry(ArrayId::RAM_ZONES, 2, "01000000001130313000000000000000");
         }},
        {"short installer password",
         [](ConfigDocument& d) { d.SetText("EeAdr_PassInstalator", "12"); }},
        {"port not a number", [](ConfigDocument& d) { d.SetText("ETH_PORT_1", "77a5"); }},
        {"event code not hex", [](ConfigDocument& d) { d.SetEventCode(5, "11X0"); }},
    };
    for (const auto& c : cases) {
        // A fresh bench per case makes framesReceived count only this case's traffic.
        Bench bench;
        ConfigDocument doc = EditedDocument();
        c.edit(doc);
        const WriteResult w = WriteConfiguration(bench.link, doc, Selection::All(), kHead);
        EXPECT_EQ(w.status, OperationStatus::BadInput) << c.name;
        ASSERT_FALSE(w.faults.empty()) << c.name;
        // No frame at all reaches the panel, so the fault is found before the session starts.
        EXPECT_EQ(bench.panel.framesReceived(), 0) << c.name;
        EXPECT_EQ(bench.host.messages.size(), 1u) << c.name;
    }
}

TEST(ConfigTransfer, AWrongPasswordBringsBackTheCommentLeftOnThePanel) {
    sim::PanelOptions locked;
    locked.password = "1111";
    Bench bench(locked);
    // This leaves a zero-terminated comment at 0x0880, which is where the read takes
    // EeAdr_ConfComent from. The panel's password is set to one the login does not supply.
    bench.panel.memory().write(0x0880, std::string("Call Petro\0", 11));
    // The read fails on the password but still returns the comment. The zone entry shows that the
    // rest of the result is the document passed in.
    const ReadResult r = ReadConfiguration(bench.link, EditedDocument(), Selection::All());
    EXPECT_EQ(r.status, OperationStatus::Failed);
    EXPECT_TRUE(r.wrongPassword);
    EXPECT_EQ(r.document.Text("EeAdr_ConfComent"), "Call Petro");
    EXPECT_EQ(r.document.Entry(ArrayId::RAM_ZONES, 0),
              EditedDocument().Entry(ArrayId::RAM_ZONES, 0));

    // The write is refused in the same way before any frame is acknowledged, and it reports the
    // comment it found.
    const WriteResult w = WriteConfiguration(bench.link, EditedDocument(), Selection::All(), kHead);
    EXPECT_TRUE(w.wrongPassword);
    EXPECT_EQ(w.leftComment, std::optional<std::string>("Call Petro"));
    EXPECT_EQ(w.framesAcknowledged, 0);
}

TEST(ConfigTransfer, FirePanelsWarnAboutTheirRelaysAndGoOn) {
    sim::PanelOptions fire;
    // With this device code given to the simulator, the write produces both relay warnings.
    fire.deviceCode = 0x41;
    Bench bench(fire);
    // With no group selected only five frames are acknowledged, yet each warning reaches the host
    // once and the write still ends Done.
    const WriteResult w =
        WriteConfiguration(bench.link, EditedDocument(), Selection::None(), kHead);
    ASSERT_EQ(w.status, OperationStatus::Done);
    EXPECT_EQ(w.framesAcknowledged, 5);
    EXPECT_EQ(bench.host.count("Relay FIRE options do not comply with EN-54-2!"), 1);
    EXPECT_EQ(bench.host.count("Relay FAULT options do not comply with EN-54-2!"), 1);
}

}  // namespace
}  // namespace quorin::config
