// The service commands against the virtual panel: what each sends, what it asks and says, and
// what a decline, a closed port, a refused ID or a silent panel leave behind.

#include <gtest/gtest.h>

#include <functional>

#include "../support/ScriptedTransport.h"
#include "MonitorTestSupport.h"
#include "link/LinkMessages.h"
#include "monitor/MonitorTexts.h"
#include "monitor/ServiceCommands.h"
#include "sim/PanelJournal.h"

namespace quorin {
namespace {

using test::PanelLink;
using test::RecordingHost;
using test::ScriptedTransport;
using test::Utf8;

// Looks up the monitor message in the given language, Ukrainian by default, and turns it into a
// QString, so the expectations compare against the same strings the commands show.
QString Text(MonitorText text, Language lang = Language::Ukrainian) {
    return Utf8(MonitorMessage(text, lang));
}

// 2 March 2025, 14:07:31; ServicePayloadsTest lists its clock payload as 004F02032514073140,
// ending in the Sunday weekday byte 40.
const DateTime kSunday{2025, 3, 2, 14, 7, 31};

// One row per command drives every loop test below; run wraps the command so that the ones
// returning a result struct (DeleteAllDetectors, ServiceRead) also yield a bare OperationStatus.
struct CommandCase {
    const char* name;
    std::function<OperationStatus(LinkSession&)> run;
    const char* payload;  // the one frame sent
    // Compared only when asks is true; the ServiceRead and ServiceWrite rows carry ClockQuestion
    // only to fill the field.
    MonitorText question;
    bool asks;
    MonitorText success;
    LinkText failure;  // the message when the panel does not answer
    // Changes configuration memory: the panel's last-write date follows (second frame).
    bool marks = false;
};

// The command's frame, and for a command that changes configuration memory the date stamp
// read and set after it.
void ExpectPayloads(const CommandCase& c, const std::vector<std::string>& payloads) {
    // ASSERT returns from this helper alone, so indices 1 and 2 are never read when the frame
    // count is wrong.
    ASSERT_EQ(payloads.size(), c.marks ? 3u : 1u) << c.name;
    EXPECT_EQ(payloads[0], c.payload) << c.name;
    if (c.marks) {
        // A read payload is 000A, then the byte count, then the address, as
        // ServiceReadPayload("02", "0001") gives 000A020001; this one asks for six bytes at
        // 0x2000, the range the raw-write test reads as the date.
        EXPECT_EQ(payloads[1], "000A062000") << c.name;
        // A write payload is 000B, then the address, then the data; the date written changes from
        // run to run, so only the prefix and the 12 hex digits (six bytes) are checked.
        EXPECT_EQ(payloads[2].substr(0, 8), "000B2000") << c.name;
        EXPECT_EQ(payloads[2].size(), 8u + 12u) << c.name;
    }
}

// Zone 0 stands for all zones, and zone 12 goes out as the byte 0C; Combi sensitivity 10 is sent
// as the code 14, not as 0A.
std::vector<CommandCase> Commands() {
    return {
        {"SetClock", [](LinkSession& s) { return SetClock(s, kSunday); }, "004F02032514073140",
         MonitorText::ClockQuestion, true, MonitorText::ClockDone, LinkText::WriteFailure},
        {"ZoneResistanceAll", [](LinkSession& s) { return StoreZoneResistance(s, 0, 0); },
         "003E0000", MonitorText::ZoneResistanceQuestion, true, MonitorText::ZoneResistanceDone,
         LinkText::ReadFailure},
        {"ZoneResistance12", [](LinkSession& s) { return StoreZoneResistance(s, 12, 7); },
         "003E0C6D", MonitorText::ZoneResistanceQuestion, true, MonitorText::ZoneResistanceDone,
         LinkText::ReadFailure},
        {"DeleteAllDetectors", [](LinkSession& s) { return DeleteAllDetectors(s).status; },
         "004E01", MonitorText::DeleteAllDetectorsQuestion, true,
         MonitorText::DeleteAllDetectorsDone, LinkText::WriteFailure, true},
        {"AddDetector", [](LinkSession& s) { return AddDetector(s); }, "004E03",
         MonitorText::AddDetectorQuestion, true, MonitorText::AddDetectorDone,
         LinkText::WriteFailure, true},
        {"DetectorParameters",
         [](LinkSession& s) {
             // Combi with sensitivity 10 and mode24 0, both inside the ranges the payload test
             // accepts.
             return WriteDetectorParameters(s, {"4F2A19", DetectorType::Combi, 10, 0});
         },
         "004E044F2A191400", MonitorText::DetectorParametersQuestion, true,
         MonitorText::DetectorParametersDone, LinkText::WriteFailure},
        {"ServiceRead", [](LinkSession& s) { return ServiceRead(s, "02", "0001").status; },
         "000A020001", MonitorText::ClockQuestion, false, MonitorText::MemoryReadDone,
         LinkText::ReadFailure},
        {"ServiceWrite", [](LinkSession& s) { return ServiceWrite(s, "0100", "0100"); },
         "000B01000100", MonitorText::ClockQuestion, false, MonitorText::MemoryWriteDone,
         LinkText::WriteFailure, true},
    };
}

// A fresh PanelLink for each command, so the received frames and the host's records hold only that
// command's traffic.
TEST(ServiceCommands, EachSendsItsPayloadAndShowsItsMessage) {
    for (const CommandCase& c : Commands()) {
        PanelLink p;
        EXPECT_EQ(c.run(p.link), OperationStatus::Done) << c.name;
        ExpectPayloads(c, p.payloads());
        // A command that does not confirm must leave the question list empty.
        EXPECT_EQ(p.host.questions, c.asks ? QStringList{Text(c.question)} : QStringList{})
            << c.name;
        // Exactly one message, the success text; the date-stamp frames after a configuration
        // change add no message of their own.
        EXPECT_EQ(p.host.texts(), QStringList{Text(c.success)}) << c.name;
        EXPECT_FALSE(p.link.state().LinkBusy) << c.name;
        // The progress indicator is back at 0 once the command returns.
        EXPECT_EQ(p.host.progressValue, 0) << c.name;
    }
}

// Only confirming commands: a "no" returns Declined before any frame is sent and without showing a
// message.
TEST(ServiceCommands, DeclinedSendsNothing) {
    for (const CommandCase& c : Commands()) {
        if (!c.asks)
            continue;
        PanelLink p;
        p.host.answer = false;
        EXPECT_EQ(c.run(p.link), OperationStatus::Declined) << c.name;
        EXPECT_TRUE(p.received.empty()) << c.name;
        EXPECT_TRUE(p.host.messages.empty()) << c.name;
    }
}

// With the serial port closed nothing is asked or sent; the window prompts to open the port.
TEST(ServiceCommands, PortClosedAsksNothing) {
    // No panel at all; a ScriptedTransport with ready false stands for the closed port, and the
    // question list stays empty even for confirming commands, so the port is checked before
    // anything is asked.
    for (const CommandCase& c : Commands()) {
        RecordingHost host;
        LinkSession link(host, {});
        ScriptedTransport port;
        port.ready = false;
        link.UseTransport(&port);
        EXPECT_EQ(c.run(link), OperationStatus::PortNotOpen) << c.name;
        EXPECT_TRUE(host.questions.isEmpty()) << c.name;
        EXPECT_TRUE(host.messages.empty()) << c.name;
        EXPECT_TRUE(port.writes.empty()) << c.name;
    }
}

// A silent panel: the exchange's own message once, no success message, the link idle.
TEST(ServiceCommands, ASilentPanelIsReportedOnce) {
    // The fault option leaves the panel silent for the command's frame, so each command fails.
    for (const CommandCase& c : Commands()) {
        sim::FaultOptions faults;
        faults.stopAckingAt = 1;
        PanelLink p({}, faults);
        EXPECT_EQ(c.run(p.link), OperationStatus::Failed) << c.name;
        // Only the failure text of this row's exchange, read or write, appears once; the success
        // text and any second report are absent.
        EXPECT_EQ(p.host.texts(), QStringList{LinkMessage(c.failure, Language::Ukrainian)})
            << c.name;
        EXPECT_FALSE(p.link.state().LinkBusy) << c.name;
    }
}

TEST(ServiceCommands, WorkOverTheRemoteLink) {
    for (const CommandCase& c : Commands()) {
        // Over TCP, ForLink cuts the answer timeout to 100 ms; the frames must be the same as over
        // the serial link.
        PanelLink p({}, {}, LinkKind::Tcp);
        EXPECT_EQ(c.run(p.link), OperationStatus::Done) << c.name;
        ExpectPayloads(c, p.payloads());
    }
}

// wirelessRecordsCleared is true only when the delete is Done; a decline and a silent panel both
// leave it false.
TEST(ServiceCommands, DeleteAllDetectorsClearsTheWirelessRecordsOnlyOnSuccess) {
    {
        PanelLink p;
        const DeleteAllDetectorsResult r = DeleteAllDetectors(p.link);
        EXPECT_EQ(r.status, OperationStatus::Done);
        EXPECT_TRUE(r.wirelessRecordsCleared);
        // The panel's detector list is empty after a successful delete.
        EXPECT_TRUE(p.panel.engine().services().detectors().empty());
    }
    {
        PanelLink p;
        p.host.answer = false;
        EXPECT_FALSE(DeleteAllDetectors(p.link).wirelessRecordsCleared);
    }
    {
        sim::FaultOptions faults;
        faults.stopAckingAt = 1;
        PanelLink p({}, faults);
        EXPECT_FALSE(DeleteAllDetectors(p.link).wirelessRecordsCleared);
    }
}

// The same write repeated three times changes the six date bytes each time, so the stamp is
// written after every raw write, not once.
TEST(ServiceCommands, ARawWriteAlwaysChangesThePanelsLastWriteDate) {
    PanelLink p;
    for (int i = 0; i < 3; ++i) {
        const std::string before = p.panel.memory().read(0x2000, 6);
        ASSERT_EQ(ServiceWrite(p.link, "0100", "0100"), OperationStatus::Done);
        EXPECT_NE(p.panel.memory().read(0x2000, 6), before) << i;
    }
    // A write into the date itself is left as typed.
    ASSERT_EQ(ServiceWrite(p.link, "2000", "010203040506"), OperationStatus::Done);
    // The six bytes stay exactly as written, so no date stamp overwrites them afterwards.
    EXPECT_EQ(p.panel.memory().read(0x2000, 6), std::string("\x01\x02\x03\x04\x05\x06"));
}

// The question is asked in every case, refused IDs included, and only then is the ID checked: a
// refused one ends in BadInput with its message and no frame.
TEST(ServiceCommands, DeleteDetectorChecksTheIdAfterTheConfirmation) {
    struct Case {
        const char* id;
        OperationStatus status;
        std::vector<std::string> sent;
        QString message;
    };
    const Case cases[] = {
        {"00007A3C91E5", OperationStatus::BadInput, {}, "Некоректний ID: 00007A3C91E5!"},
        {"000000000000", OperationStatus::BadInput, {}, "Некоректний ID: 000000000000!"},
        {"4F2A19000001",
         OperationStatus::Done,
         {"004E024F2A19000001"},
         Text(MonitorText::DeleteDetectorDone)},
    };
    // A valid ID sends 004E02 followed by the ID, then the two date-stamp frames.
    for (const Case& c : cases) {
        PanelLink p;
        EXPECT_EQ(DeleteDetector(p.link, c.id), c.status) << c.id;
        EXPECT_EQ(p.host.questions, QStringList{QStringLiteral("Видалити сповіщувач ") +
                                                QString::fromLatin1(c.id) + "?"})
            << c.id;
        EXPECT_EQ(p.host.texts(), QStringList{c.message}) << c.id;
        const std::vector<std::string> payloads = p.payloads();
        // A deleted detector's record changes: the panel's last-write date follows.
        ASSERT_EQ(payloads.size(), c.sent.size() + (c.sent.empty() ? 0 : 2)) << c.id;
        // Compares only the leading frames listed in sent; the ASSERT above makes sure payloads is
        // at least that long.
        EXPECT_TRUE(std::equal(c.sent.begin(), c.sent.end(), payloads.begin())) << c.id;
    }
    // Declined: the ID is not even looked at.
    PanelLink p;
    p.host.answer = false;
    EXPECT_EQ(DeleteDetector(p.link, "00007A3C91E5"), OperationStatus::Declined);
    EXPECT_TRUE(p.host.messages.empty());
}

// Each input lies outside what the lists can hold (29 February 2025, zone 65, resistance value 8,
// Motion sensitivity 3), so BadInput comes back before any question or frame.
TEST(ServiceCommands, InputTheListsCannotHoldIsRefusedBeforeAnything) {
    const std::function<OperationStatus(LinkSession&)> cases[] = {
        [](LinkSession& s) {
            return SetClock(s, {2025, 2, 29, 12, 0, 0});
        },
        [](LinkSession& s) { return StoreZoneResistance(s, 65, 0); },
        [](LinkSession& s) { return StoreZoneResistance(s, 1, 8); },
        [](LinkSession& s) {
            return WriteDetectorParameters(s, {"4F2A19", DetectorType::Motion, 3, 0});
        },
    };
    for (const auto& run : cases) {
        PanelLink p;
        EXPECT_EQ(run(p.link), OperationStatus::BadInput);
        EXPECT_TRUE(p.received.empty());
        EXPECT_TRUE(p.host.questions.isEmpty());
    }
}

// The memory read hands the data bytes for Edit_Data: the journal pointer here.
TEST(ServiceCommands, ServiceReadReturnsTheDataBytes) {
    // r.data is only the hex data of the answer, without the frame's header or tail.
    sim::PanelOptions options;
    options.journalEvents = 6;
    PanelLink p(options);
    const ServiceReadResult r = ServiceRead(p.link, "02", "0001");
    EXPECT_EQ(r.status, OperationStatus::Done);
    EXPECT_EQ(r.data, "3F60");
    // A single byte read at 0x0880.
    EXPECT_EQ(ServiceRead(p.link, "01", "0880").data, "56");  // "V" of the demo comment
}

// What the panel does with them: the clock, the zone references, the receiver's list.
TEST(ServiceCommands, ThePanelActsOnThem) {
    // A single link for every step, so each later command works on the panel state left by the
    // earlier ones.
    PanelLink p;
    ASSERT_EQ(SetClock(p.link, kSunday), OperationStatus::Done);
    // The clock holds the payload's digits after 004F: date, time and weekday byte.
    EXPECT_EQ(p.panel.engine().services().clock(), "02032514073140");

    ASSERT_EQ(StoreZoneResistance(p.link, 3, 0), OperationStatus::Done);
    ASSERT_EQ(StoreZoneResistance(p.link, 5, 7), OperationStatus::Done);
    // Each zone has a 16-byte record from 0x0400 with the reference in its last byte; zone 3 gives
    // 0x0400 + 32 + 15 = 0x042F.
    const auto reference = [&](int zone) {
        return p.panel.memory().at(0x0400 + 16 * static_cast<std::size_t>(zone - 1) + 15);
    };
    // Value 0 stores the zone's present measurement, value 7 stores 0x6D (the same code the
    // payload carries), and zone 4, left alone, stays 0.
    EXPECT_EQ(reference(3), p.panel.engine().status().measurement(3));
    EXPECT_EQ(reference(5), 0x6D);
    EXPECT_EQ(reference(4), 0x00);

    ASSERT_EQ(DeleteDetector(p.link, "4F2A19000001"), OperationStatus::Done);
    // After the delete, only 4F2A19000002 is left in the panel's list.
    EXPECT_EQ(p.panel.engine().services().detectors(), std::vector<std::string>{"4F2A19000002"});
    ASSERT_EQ(AddDetector(p.link), OperationStatus::Done);
    // AddDetector puts the panel into enrolling mode and adds no ID itself.
    EXPECT_TRUE(p.panel.engine().services().enrolling());
    ASSERT_EQ(WriteDetectorParameters(p.link, {"4F2A19", DetectorType::Motion, 2, 1}),
              OperationStatus::Done);
    // Parameters are keyed by the ID as it was sent.
    const auto& parameters = p.panel.engine().services().parameters();
    ASSERT_TRUE(parameters.contains("4F2A19"));
    EXPECT_EQ(parameters.at("4F2A19").sensitivity, 2);
    EXPECT_EQ(parameters.at("4F2A19").mode24, 1);
}

}  // namespace
}  // namespace quorin
