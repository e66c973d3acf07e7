// Writing only what changed since the panel was last read, and reading back what was written:
// against the in-process virtual panel.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "../support/RecordingHost.h"
#include "../support/WriteStamp.h"
#include "common/HexText.h"
#include "config/ConfigFile.h"
#include "config/EventCodes.h"
#include "config/ReadConfiguration.h"
#include "config/WriteConfiguration.h"
#include "link/FrameCodec.h"
#include "monitor/ServiceCommands.h"
#include "sim/LoopbackTransport.h"

namespace quorin::config {
namespace {

using test::RecordingHost;

const WriteHead kEarlierHead{{2026, 12, 1, 8, 0, 0}, "WS-1/olena"};
const WriteHead kHead{{2026, 12, 13, 9, 30, 0}, "WS-7/ivan"};
const WriteHead kLaterHead{{2026, 12, 13, 10, 0, 0}, "WS-7/ivan"};

// Hands every frame on to the panel, except that a memory write to one address reaches it with
// one data byte changed (the first unless told): the panel acknowledges what it got, as a faulty
// memory would.
class TamperingTransport final : public Transport {
public:
    TamperingTransport(Transport& inner, std::string address, std::size_t byte = 0)
        : inner_(inner), address_(address), byte_(byte) {}
    LinkKind kind() const override { return inner_.kind(); }
    bool isReady() const override { return inner_.isReady(); }
    void discardInput() override { inner_.discardInput(); }
    bool write(std::string_view text) override {
        const std::string prefix = "000B" + address_;
        const std::string frame(text);
        if (frame.size() > 12 && frame.compare(1, prefix.size(), prefix) == 0) {
            std::string payload = frame.substr(1, frame.size() - 4);  // "p" ... checksum ";"
            char& digit = payload[prefix.size() + 2 * byte_];
            digit = digit == '7' ? '6' : '7';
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
    std::size_t byte_;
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

    struct Read {
        ConfigDocument document;
        PanelBaseline baseline;
    };
    Read read(const Selection& selection = Selection::All()) {
        const ReadResult r = ReadConfiguration(link, ConfigDocument{}, selection);
        EXPECT_EQ(r.status, OperationStatus::Done);
        return {r.document, BaselineOf(r.received, selection)};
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
    const auto [read, baseline] = delta.read();
    ConfigDocument doc = read;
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

// The read keeps an empty table as the panel holds it: a rename sends the name only. The
// standard codes the window offers are an edit, and then go.
TEST(WriteChanges, AnEmptyTableStaysAndTheStandardCodesGoOnlyAsAnEdit) {
    Panel panel;
    ConfigDocument empty;
    empty.SetText("EeAdr_PassInstalator", "123456");
    for (int row = 1; row <= kEventCodeRows; ++row)
        empty.SetEventCode(row, "0000");
    ASSERT_EQ(WriteConfiguration(panel.link, empty, Selection::All(), kEarlierHead).status,
              OperationStatus::Done);
    auto [doc, baseline] = panel.read();
    EXPECT_TRUE(EventTableEmpty(doc));
    doc.SetEntry(ArrayId::RAM_ZONES_TEXT, 0, "Front door");
    const WriteResult renamed = WriteConfiguration(panel.link, doc, Selection::All(), kHead,
                                                   WriteOptions{.changesFrom = &baseline});
    ASSERT_EQ(renamed.status, OperationStatus::Done);
    EXPECT_EQ(renamed.framesAcknowledged, 5);  // opening, stamp, author, the name, closing

    auto [again, next] = panel.read();
    ASSERT_TRUE(ApplyStandardCodesWhenEmpty(again));
    const WriteResult proposed = WriteConfiguration(panel.link, again, Selection::All(), kLaterHead,
                                                    WriteOptions{.changesFrom = &next});
    ASSERT_EQ(proposed.status, OperationStatus::Done);
    // Every row whose standard code is not 0000, which is what the empty panel holds.
    EXPECT_GT(proposed.blocksAcknowledged, 5 + kEventCodeRows - 8);
}

TEST(WriteChanges, AfterAWriteTheBaselineIsWhatWasWrittenSoTheNextSendsOnlyTheHead) {
    Panel panel;
    auto [doc, baseline] = panel.read();
    doc.SetText("EeAdr_ConfComent", "Serviced in December");
    const WriteResult first = WriteConfiguration(panel.link, doc, Selection::All(), kHead,
                                                 WriteOptions{.changesFrom = &baseline});
    ASSERT_EQ(first.status, OperationStatus::Done);
    RecordWrite(baseline, first.written, Selection::All());

    const WriteResult second = WriteConfiguration(panel.link, doc, Selection::All(), kLaterHead,
                                                  WriteOptions{.changesFrom = &baseline});
    ASSERT_EQ(second.status, OperationStatus::Done) << panel.host.texts().join('\n').toStdString();
    EXPECT_EQ(second.framesAcknowledged, 4);
}

TEST(WriteChanges, APanelWrittenSinceTheReadRefusesTheChangesAndKeepsItsMemory) {
    Panel panel;
    const auto [read, baseline] = panel.read();
    // Somebody else writes the panel meanwhile.
    ASSERT_EQ(WriteConfiguration(panel.link, read, Selection::All(), kHead).status,
              OperationStatus::Done);
    const sim::PanelMemory before = panel.session.memory();

    ConfigDocument doc = read;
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
    const auto [read, baseline] = panel.read(zones);
    const WriteBuild build = BuildWriteFrames(read, Selection::All(), kHead, &baseline);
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
    EXPECT_EQ(bad.blocksAcknowledged, 751);
    EXPECT_TRUE(faulty.host.texts().last().contains(QStringLiteral("RAM_ZONES_TEXT0, байт 1")));
}

// A merged frame carries zone names 1-3; a byte of the second one stored wrong is reported as
// that name's byte, not as a byte of the frame.
TEST(WriteVerify, AMismatchInAMergedFrameNamesTheBlockItBelongsTo) {
    Panel faulty;
    TamperingTransport tampering(faulty.transport, "1000", 16 + 2);  // zone 2's name, byte 3
    faulty.link.UseTransport(&tampering);
    ConfigDocument doc;
    doc.SetText("EeAdr_PassInstalator", "123456");
    doc.SetEntry(ArrayId::RAM_ZONES_TEXT, 1, "Garage");
    const WriteResult w =
        WriteConfiguration(faulty.link, doc, Selection::All(), kHead,
                           WriteOptions{.verify = true, .merging = WriteMerging::Contiguous});
    EXPECT_EQ(w.status, OperationStatus::Failed);
    ASSERT_EQ(w.mismatches.size(), 1u);
    EXPECT_EQ(w.mismatches[0].field, "RAM_ZONES_TEXT1");
    EXPECT_EQ(w.mismatches[0].byte, 3);
    EXPECT_EQ(w.mismatches[0].sent, "72");  // "r"
    EXPECT_EQ(w.blocksAcknowledged, 751);
    EXPECT_LT(w.framesAcknowledged, 751 * 6 / 10);
}

TEST(WriteVerify, TheNetworkNameIsReadBackOverAllItsWrittenBytesNotOnlyTheReadsThirtyTwo) {
    // 50 characters and the closing 0F: 51 bytes written, where the configuration read takes 32.
    const std::string ssid = "\"QUORIN-bench-network\",\"a-long-key-0123456789-xyz\"";
    ASSERT_EQ(ssid.size(), 50u);
    Panel faulty;
    TamperingTransport tampering(faulty.transport, "0388", 40);  // byte 41, beyond the read
    faulty.link.UseTransport(&tampering);
    ConfigDocument doc;
    doc.SetText("EeAdr_PassInstalator", "123456");
    doc.SetText("EeAdr_WiFi_SSID", ssid);
    const WriteResult w =
        WriteConfiguration(faulty.link, doc, Selection::All(), kHead, WriteOptions{.verify = true});
    EXPECT_EQ(w.status, OperationStatus::Failed);
    ASSERT_EQ(w.mismatches.size(), 1u);
    EXPECT_EQ(w.mismatches[0].field, "EeAdr_WiFi_SSID");
    EXPECT_EQ(w.mismatches[0].byte, 41);
    EXPECT_EQ(w.mismatches[0].sent, HexByte(static_cast<std::uint8_t>(ssid[40])));
    EXPECT_NE(w.mismatches[0].stored, w.mismatches[0].sent);
    // The closing command went out, and the message says so.
    EXPECT_EQ(w.blocksAcknowledged, 751);
    const QString message = faulty.host.texts().last();
    EXPECT_TRUE(message.contains(QStringLiteral("EeAdr_WiFi_SSID, байт 41: записано ")))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QString::fromUtf8("Команду завершення запису надіслано")));
}

// ---- where the baseline came from × what happened to the panel since ----

enum class Source { WindowRead, WindowWrite, FileFullRead, FilePartialRead, FileWithoutProvenance };
enum class Since { Nothing, OtherConfigurator, RawMemoryWrite, DetectorEnrolled };
enum class Outcome { Refused, Written };

const WriteHead kOtherHead{{2026, 12, 12, 17, 45, 0}, "OFFICE-PC/petro"};

// The installed configuration: zone 1 named "A" (the scenario of a colleague renaming it "B").
ConfigDocument Installed() {
    ConfigDocument doc;
    doc.SetText("EeAdr_PassInstalator", "123456");
    doc.SetEntry(ArrayId::RAM_ZONES, 0, "01000000001130313000000000000000");
    doc.SetEntry(ArrayId::RAM_ZONES_TEXT, 0, "A");
    return doc;
}

struct BaselineCase {
    Source source;
    Since since;
    Outcome expected;
};

// Through a file the way the command line keeps it: saved with the read's bytes (or without
// them), opened again.
LoadedConfiguration ThroughFile(const ConfigDocument& doc, const PanelBaseline* provenance) {
    QTemporaryDir dir;
    const std::filesystem::path file = dir.filePath(QStringLiteral("base.zor")).toStdString();
    EXPECT_TRUE(SaveConfigurationFile(doc, file, "13.12.26", "09:00:00", provenance));
    auto loaded = LoadConfigurationFile(file);
    EXPECT_TRUE(loaded.has_value());
    return loaded ? std::move(*loaded) : LoadedConfiguration{};
}

// The document to write and the baseline the installer has for it; nullopt: none (the window
// forgot it), so the write goes whole.
struct Start {
    ConfigDocument document;
    std::optional<PanelBaseline> baseline;
};

Start TakeBaseline(Panel& panel, Source source) {
    Selection users = Selection::None();
    users.SetTicked(DataGroup::Users, true);
    switch (source) {
        case Source::WindowRead: {
            auto [doc, baseline] = panel.read();
            return {doc, baseline};
        }
        case Source::WindowWrite: {
            auto [doc, baseline] = panel.read();
            doc.SetText("EeAdr_ConfComent", "Serviced");
            const WriteResult w = WriteConfiguration(panel.link, doc, Selection::All(), kHead,
                                                     WriteOptions{.changesFrom = &baseline});
            EXPECT_EQ(w.status, OperationStatus::Done);
            RecordWrite(baseline, w.written, Selection::All());
            return {doc, baseline};
        }
        case Source::FileFullRead:
        case Source::FilePartialRead: {
            const Selection chosen = source == Source::FileFullRead ? Selection::All() : users;
            const ReadResult r = ReadConfiguration(panel.link, ConfigDocument{}, chosen);
            EXPECT_EQ(r.status, OperationStatus::Done);
            const PanelBaseline provenance = BaselineOf(r.received, chosen);
            LoadedConfiguration loaded = ThroughFile(r.document, &provenance);
            EXPECT_EQ(loaded.provenance, provenance);
            return {loaded.document, loaded.provenance};
        }
        case Source::FileWithoutProvenance: {
            auto [doc, baseline] = panel.read();
            LoadedConfiguration loaded = ThroughFile(doc, nullptr);
            EXPECT_FALSE(loaded.provenance.has_value());
            // What a changes-only write can make of such a file: nothing is known.
            return {loaded.document, PanelBaseline{}};
        }
    }
    return {};
}

bool IsWindow(Source source) {
    return source == Source::WindowRead || source == Source::WindowWrite;
}

void Happen(Panel& panel, Since since, Start& start, Source source) {
    switch (since) {
        case Since::Nothing:
            return;
        case Since::OtherConfigurator: {
            ConfigDocument other = Installed();
            other.SetEntry(ArrayId::RAM_ZONES_TEXT, 0, "B");
            ASSERT_EQ(WriteConfiguration(panel.link, other, Selection::All(), kOtherHead).status,
                      OperationStatus::Done);
            return;
        }
        case Since::RawMemoryWrite:
            // Zone 2's name, which the document to write leaves as it was read.
            ASSERT_EQ(ServiceWrite(panel.link, "1010", "52617721"), OperationStatus::Done);
            break;
        case Since::DetectorEnrolled:
            ASSERT_EQ(AddDetector(panel.link), OperationStatus::Done);
            ASSERT_NE(panel.session.memory().at(0x1C00), 0);
            break;
    }
    // The window forgets what the panel holds after any operation that changes its memory.
    if (IsWindow(source))
        start.baseline.reset();
}

std::string Name(const BaselineCase& c) {
    static const char* const kSources[] = {"window's read", "window's write", "file, full read",
                                           "file, partial read", "file without provenance"};
    static const char* const kSince[] = {"nothing", "another configurator's write",
                                         "a raw memory write", "a detector enrolled"};
    return std::string(kSources[static_cast<int>(c.source)]) + " / " +
           kSince[static_cast<int>(c.since)];
}

TEST(WriteChanges, EveryBaselineSourceAfterEveryChangeIsRefusedOrLeavesWhatAFullWriteLeaves) {
    using enum Source;
    using enum Since;
    using enum Outcome;
    const BaselineCase cases[] = {
        {WindowRead, Nothing, Written},
        {WindowRead, OtherConfigurator, Refused},
        {WindowRead, RawMemoryWrite, Written},
        {WindowRead, DetectorEnrolled, Written},
        {WindowWrite, Nothing, Written},
        {WindowWrite, OtherConfigurator, Refused},
        {WindowWrite, RawMemoryWrite, Written},
        {WindowWrite, DetectorEnrolled, Written},
        {FileFullRead, Nothing, Written},
        {FileFullRead, OtherConfigurator, Refused},
        {FileFullRead, RawMemoryWrite, Refused},
        {FileFullRead, DetectorEnrolled, Refused},
        {FilePartialRead, Nothing, Written},
        {FilePartialRead, OtherConfigurator, Refused},
        {FilePartialRead, RawMemoryWrite, Refused},
        {FilePartialRead, DetectorEnrolled, Refused},
        {FileWithoutProvenance, Nothing, Refused},
        {FileWithoutProvenance, OtherConfigurator, Refused},
        {FileWithoutProvenance, RawMemoryWrite, Refused},
        {FileWithoutProvenance, DetectorEnrolled, Refused},
    };
    for (const BaselineCase& c : cases) {
        SCOPED_TRACE(Name(c));
        Panel panel;
        ASSERT_EQ(
            WriteConfiguration(panel.link, Installed(), Selection::All(), kEarlierHead).status,
            OperationStatus::Done);
        Start start = TakeBaseline(panel, c.source);
        Happen(panel, c.since, start, c.source);
        start.document.SetEntry(ArrayId::RAM_ZONES_TEXT, 2, "Front door");

        const sim::PanelMemory before = panel.session.memory();
        WriteOptions options;
        options.changesFrom = start.baseline ? &*start.baseline : nullptr;
        const WriteResult w =
            WriteConfiguration(panel.link, start.document, Selection::All(), kLaterHead, options);
        if (c.expected == Refused) {
            EXPECT_EQ(w.status, OperationStatus::Failed);
            EXPECT_EQ(w.framesAcknowledged, 0);
            EXPECT_EQ(panel.session.memory(), before);
            continue;
        }
        ASSERT_EQ(w.status, OperationStatus::Done) << panel.host.texts().join('\n').toStdString();
        // Oracle: a full write of the same document to the panel as it stood.
        Panel twin;
        twin.session.memory() = before;
        ASSERT_EQ(
            WriteConfiguration(twin.link, start.document, Selection::All(), kLaterHead).status,
            OperationStatus::Done);
        EXPECT_EQ(WithoutHead(panel.session.memory()), WithoutHead(twin.session.memory()));
        if (c.since == Nothing && start.baseline) {
            EXPECT_GT(w.blocksUnchanged, c.source == FilePartialRead ? 100 : 700);
        }
    }
}

TEST(WriteChanges, AWriteRecordedOverItsBaseIsTheBaseOfTheNextWrite) {
    // What `write F2 --changes-from F1 --save-base` leaves in F2.
    Panel panel;
    auto [doc, baseline] = panel.read();
    doc.SetEntry(ArrayId::RAM_ZONES_TEXT, 0, "Hall 2");
    const WriteResult first = WriteConfiguration(panel.link, doc, Selection::All(), kHead,
                                                 WriteOptions{.changesFrom = &baseline});
    ASSERT_EQ(first.status, OperationStatus::Done);
    PanelBaseline next = baseline;
    RecordWrite(next, first.written, Selection::All());

    doc.SetEntry(ArrayId::RAM_ZONES_TEXT, 1, "Garage");
    const WriteResult second = WriteConfiguration(panel.link, doc, Selection::All(), kLaterHead,
                                                  WriteOptions{.changesFrom = &next});
    ASSERT_EQ(second.status, OperationStatus::Done) << panel.host.texts().join('\n').toStdString();
    EXPECT_EQ(second.framesAcknowledged, 5);  // the head, the new name, the closing
    // The first base is stale now: the panel's stamp is the first write's.
    EXPECT_EQ(WriteConfiguration(panel.link, doc, Selection::All(), kLaterHead,
                                 WriteOptions{.changesFrom = &baseline})
                  .status,
              OperationStatus::Failed);
}

// A byte no list item stands for is kept as the panel's: a write of the changes leaves it where
// it is, and a whole write sends it back unchanged.
TEST(WriteChanges, AByteOutsideTheListIsThePanelsAndStaysAsItIs) {
    Panel panel;
    ASSERT_TRUE(panel.session.memory().write(0x00D3, std::string(1, '\x0C')));
    auto [doc, baseline] = panel.read();
    EXPECT_EQ(doc.PanelByte(*FindSetting("EeAdr_MicrophoneLevel")), std::uint8_t{0x0C});
    const WriteBuild changes = BuildWriteFrames(doc, Selection::All(), kHead, &baseline);
    ASSERT_TRUE(changes.ok());
    const auto carries = [](const WriteFrame& f) {
        return f.block != nullptr && f.block->address == 0x00D3;
    };
    EXPECT_FALSE(std::any_of(changes.frames.begin(), changes.frames.end(), carries));
    const WriteBuild whole = BuildWriteFrames(doc, Selection::All(), kHead);
    const auto frame = std::find_if(whole.frames.begin(), whole.frames.end(), carries);
    ASSERT_NE(frame, whole.frames.end());
    EXPECT_NE(frame->frame.find("00D30C"), std::string::npos) << frame->frame;
}

}  // namespace
}  // namespace quorin::config
