// The virtual panel's journal history, status block and keypad, service commands and module
// registers, through the engine's frames.

#include <gtest/gtest.h>

#include "common/HexText.h"
#include "journal/JournalRecord.h"
#include "link/FrameCodec.h"
#include "sim/PanelEngine.h"
#include "sim/PanelJournal.h"
#include "sim/PanelStatus.h"

namespace quorin::sim {
namespace {

PanelOptions WithJournal(int events) {
    PanelOptions options;
    options.journalEvents = events;
    return options;
}

std::string Ack(const std::string& opcodeAndData) {
    return BuildFrame("0000" + opcodeAndData);
}

TEST(PanelJournal, FillPointsBehindTheNewestAndWrapsAbove1024) {
    struct Case {
        int events;
        std::uint16_t pointer;
        int newestSlot;
    };
    const Case cases[] = {
        {1, 0x3F10, 0},       {30, 0x40E0, 29},  {1023, 0x7EF0, 1022},
        {1024, 0x3F00, 1023}, {1030, 0x3F60, 5}, {2048 + 3, 0x3F30, 2},
    };
    for (const Case& c : cases) {
        PanelEngine engine(WithJournal(c.events));
        EXPECT_EQ(PanelJournal::Pointer(engine.memory()), c.pointer) << c.events;
        const std::size_t at =
            PanelJournal::kRingStart + 16u * static_cast<std::size_t>(c.newestSlot);
        EXPECT_EQ(engine.memory().read(at, 16), PanelJournal::DemoRecord(c.events - 1)) << c.events;
    }
    // Slots not written hold no record.
    PanelEngine engine(WithJournal(30));
    EXPECT_EQ(engine.memory().read(0x40E0, 16), std::string(16, '\0'));
    EXPECT_EQ(engine.memory().read(0x7EF0, 16), std::string(16, '\0'));
    // Without --journal the memory is left as it is.
    EXPECT_EQ(PanelJournal::Pointer(PanelEngine().memory()), 0);
}

// Every demo event is a record the journal read can show: a Contact ID code with qualifier 1 or
// 3, a real date, the account; the history moves forward in time.
TEST(PanelJournal, DemoRecordsAreContactIdEvents) {
    std::string previous;
    for (int i = 0; i < 200; ++i) {
        const std::string hex = BytesToHex(PanelJournal::DemoRecord(i));
        const auto record = DecodeJournalRecord(hex);
        ASSERT_TRUE(record.has_value()) << i;
        EXPECT_FALSE(IsJournalEnd(hex));
        EXPECT_EQ(record->code, PanelJournal::DemoCode(i));
        EXPECT_TRUE(record->code[0] == '1' || record->code[0] == '3') << record->code;
        EXPECT_EQ(record->object, "1234");
        // dd.mm.yy  hh:mm:ss, compared as yy mm dd hh mm ss
        const std::string& t = record->dateTime;
        const std::string key = t.substr(6, 2) + t.substr(3, 2) + t.substr(0, 2) + t.substr(10);
        EXPECT_GT(key, previous) << i;
        previous = key;
    }
    EXPECT_EQ(DecodeJournalRecord(BytesToHex(PanelJournal::DemoRecord(0)))->dateTime,
              "01.03.25  08:00:00");
}

TEST(PanelStatus, TheStatusRequestGetsTheRawBlock) {
    PanelEngine engine;
    const auto answer = engine.answer("p000E0439;");
    ASSERT_TRUE(answer.has_value());
    ASSERT_EQ(answer->size(), 154u);
    EXPECT_EQ(answer->substr(0, 10), PanelStatus::kAnswerHead);
    EXPECT_EQ(answer->substr(10), engine.status().Block());
    const std::string block = answer->substr(10);
    EXPECT_EQ(static_cast<std::uint8_t>(block[0]), 200);   // 13.6 V
    EXPECT_EQ(static_cast<std::uint8_t>(block[6]), 0x01);  // group 1 used, disarmed
    EXPECT_EQ(static_cast<std::uint8_t>(block[8]), 0x00);  // group 3 not used
    EXPECT_EQ(static_cast<std::uint8_t>(block[14]), 118);  // zone 1 loop
}

// A site in service: something on every part of the monitoring page, and the keypad still
// arms and disarms group 1 without touching the others.
TEST(PanelStatus, InServiceShowsArmedNotReadyAndAFaultAndTheKeypadStillWorks) {
    PanelStatus s;
    s.putInService();
    EXPECT_EQ(s.groupState(1), 0x01);  // used, disarmed
    EXPECT_EQ(s.groupState(2), 0x05);  // used, armed
    EXPECT_EQ(s.groupState(3), 0x81);  // used, not ready
    EXPECT_EQ(s.zoneState(5), 0x01);
    EXPECT_EQ(s.zoneState(8), 0x01);
    EXPECT_EQ(s.zoneState(9), 0x20);  // loop broken
    EXPECT_EQ(s.measurement(9), 255);
    EXPECT_EQ(s.zoneState(10), 0x00);
    EXPECT_EQ(s.faults(), 0x08);  // the monitoring station does not answer
    EXPECT_GT(s.eventsWaiting(), 0);
    const std::string block = s.Block();
    EXPECT_EQ(static_cast<std::uint8_t>(block[7]), 0x05);
    EXPECT_EQ(static_cast<std::uint8_t>(block[79]), 0x08);
    EXPECT_EQ(static_cast<std::uint8_t>(block[80 + 8]), 0x20);

    for (std::uint8_t key : {1, 2, 3, 4, 0x0A})
        s.PressKey(key);
    EXPECT_EQ(s.groupState(1), 0x05);
    EXPECT_EQ(s.groupState(2), 0x05);
    for (std::uint8_t key : {1, 2, 3, 4, 0x0A})
        s.PressKey(key);
    EXPECT_EQ(s.groupState(1), 0x01);
    EXPECT_EQ(s.groupState(2), 0x05);
    EXPECT_EQ(s.zoneState(5), 0x01);
}

TEST(PanelStatus, KeysChangeTheState) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> keys;
        std::uint8_t group1;
        std::uint8_t outputs;
        std::uint8_t faults;
        std::uint8_t zone1;
    };
    const Case cases[] = {
        {"UserCodeArms", {1, 2, 3, 4, 0x0A}, 0x05, 0x40, 0x00, 0x01},
        {"InstallerPasswordArms", {5, 8, 0, 4, 1, 7, 0x0A}, 0x05, 0x40, 0x00, 0x01},
        {"SecondCodeDisarms", {1, 2, 3, 4, 0x0A, 1, 2, 3, 4, 0x0A}, 0x01, 0x00, 0x00, 0x00},
        {"Panic", {0x1C}, 0x11, 0x01, 0x00, 0x00},
        {"CodeEndsThePanic", {0x1C, 1, 2, 3, 4, 0x0A}, 0x01, 0x00, 0x00, 0x00},
        {"StarClearsTheCode", {1, 2, 0x0B, 3, 4, 0x0A}, 0x01, 0x00, 0x00, 0x00},
        {"ThreeWrongCodesTamper", {9, 0x0A, 9, 0x0A, 9, 0x0A}, 0x01, 0x00, 0x80, 0x00},
        {"RightCodeClearsTamper",
         {9, 0x0A, 9, 0x0A, 9, 0x0A, 1, 2, 3, 4, 0x0A},
         0x05,
         0x40,
         0x00,
         0x01},
        {"OutputKeys", {0x1D, 0x1F, 0x1E, 0x1F}, 0x01, 0x90, 0x00, 0x00},
        {"AnEntryLongerThanTheCodeIsWrong",
         {9, 9, 9, 9, 9, 1, 2, 3, 4, 0x0A},
         0x01,
         0x00,
         0x00,
         0x00},
    };
    for (const Case& c : cases) {
        PanelEngine engine;
        for (const std::uint8_t key : c.keys) {
            EXPECT_EQ(engine.answer(BuildFrame("000E02" + HexByte(key))), Ack("0E")) << c.name;
        }
        const PanelStatus& s = engine.status();
        EXPECT_EQ(s.groupState(1), c.group1) << c.name;
        EXPECT_EQ(s.outputs(), c.outputs) << c.name;
        EXPECT_EQ(s.faults(), c.faults) << c.name;
        EXPECT_EQ(s.zoneState(1), c.zone1) << c.name;
        EXPECT_EQ(s.zoneState(5), 0) << c.name;  // group 2 untouched
    }
}

TEST(PanelServices, AcknowledgedCommandsAndTheirEffect) {
    PanelEngine engine;
    EXPECT_EQ(engine.answer(BuildFrame("004F02032514073140")), Ack("4F"));
    EXPECT_EQ(engine.services().clock(), "02032514073140");
    EXPECT_EQ(engine.answer(BuildFrame("003E0300")), Ack("3E"));
    EXPECT_EQ(engine.memory().at(0x0400 + 2 * 16 + 15), 117);
    EXPECT_EQ(engine.answer(BuildFrame("003E0000")), Ack("3E"));
    EXPECT_EQ(engine.memory().at(0x0400 + 7 * 16 + 15), 116);
    EXPECT_EQ(engine.memory().at(0x0400 + 63 * 16 + 15), 0);
    EXPECT_EQ(engine.answer(BuildFrame("003E406D")), Ack("3E"));
    EXPECT_EQ(engine.memory().at(0x0400 + 63 * 16 + 15), 0x6D);

    engine.memory().write(0x1C00, "\x05\x01");
    EXPECT_EQ(engine.answer(BuildFrame("004E024F2A19000001")), Ack("4E02"));
    EXPECT_EQ(engine.services().detectors(), std::vector<std::string>{"4F2A19000002"});
    EXPECT_EQ(engine.answer(BuildFrame("004E044F2A191400")), Ack("4E04"));
    EXPECT_EQ(engine.services().parameters().at("4F2A19").sensitivity, 0x14);
    EXPECT_EQ(engine.answer(BuildFrame("004E03")), Ack("4E03"));
    EXPECT_TRUE(engine.services().enrolling());
    // The bench's detector is stored at once, in the first free record (the first is taken).
    EXPECT_EQ(engine.memory().at(0x1C10), 0x01);
    EXPECT_EQ(engine.services().detectors().size(), 2u);
    EXPECT_EQ(engine.answer(BuildFrame("004E01")), Ack("4E01"));
    EXPECT_TRUE(engine.services().detectors().empty());
    EXPECT_EQ(engine.memory().read(0x1C00, 64 * 16), std::string(64 * 16, '\0'));
}

// Operands the panel does not take stay unanswered, so the configurator reports them.
TEST(PanelServices, MalformedCommandsStayUnanswered) {
    const char* const payloads[] = {
        "004F02032514073101",  // 2 March 2025 was a Sunday, not a Monday
        "004F30022514073120",  // 30 February
        "004F020325240731",    // no weekday
        "004F0203252407314040",
        "003E4100",   // zone 65
        "003E00",     // no value code
        "004E05",     // no such sub-code
        "004E02ABC",  // an ID of three digits
        "004E0104",   // delete-all with operands
        "004E04AB",   // parameters without their bytes
        "000E03",     // neither a snapshot nor a key
        "000E020",
        "0001010001",  // registers: a panel has none
        "0002000102",
    };
    for (const char* payload : payloads) {
        PanelEngine engine;
        EXPECT_FALSE(engine.answer(BuildFrame(payload)).has_value()) << payload;
    }
}

TEST(ModuleRegisters, ReadWriteAndStore) {
    PanelOptions options;
    options.module = true;
    PanelEngine module(options);
    EXPECT_EQ(module.answer(BuildFrame("0001010029")), Ack("0101"));
    EXPECT_EQ(module.answer(BuildFrame("0001010002")), Ack("0101"));
    EXPECT_EQ(module.answer(BuildFrame("0002002905")), Ack("02"));
    EXPECT_EQ(module.answer(BuildFrame("0001010029")), Ack("0105"));
    EXPECT_EQ(module.moduleRegisters().stored(0x0029), 1);
    EXPECT_EQ(module.answer(BuildFrame("0008")), Ack("08"));
    EXPECT_EQ(module.moduleRegisters().stored(0x0029), 5);
    for (const char* refused :
         {"0002002900", "0002002908", "0002004000", "0001010040", "0001020001", "000101"}) {
        EXPECT_FALSE(module.answer(BuildFrame(refused)).has_value()) << refused;
    }
}

}  // namespace
}  // namespace quorin::sim
