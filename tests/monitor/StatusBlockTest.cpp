// DecodeStatusBlock: every label of the monitoring page from its byte, the answer lengths that
// carry a block, and the zone reference that cannot be read.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "monitor/StatusBlock.h"

namespace quorin {
namespace {

// A block of zeros with the given bytes set.
std::string Block(std::initializer_list<std::pair<std::size_t, std::uint8_t>> bytes) {
    // All bytes start at zero, and the size kStatusBlockSize is the only one DecodeStatusBlock
    // accepts.
    std::string block(kStatusBlockSize, '\0');
    for (const auto& [at, value] : bytes)
        block[at] = static_cast<char>(value);
    return block;
}

// A nullopt fails the test but still returns a default snapshot, so the checks that follow go on
// running.
MonitorSnapshot Decode(const std::string& block, const std::vector<std::string>& records = {},
                       char separator = '.') {
    const auto snapshot = DecodeStatusBlock(block, records, separator);
    EXPECT_TRUE(snapshot.has_value());
    return snapshot.value_or(MonitorSnapshot{});
}

// A zone record whose last byte (characters 31-32) is the given text.
std::string ZoneRecord(const std::string& lastByte) {
    // 30 fixed characters plus the two given ones make a 32-character record whose reference is
    // read as hex from the last two.
    return "000000000011303130000000000000" + lastByte;
}

TEST(StatusBlock, VoltageWithOneDecimal) {
    struct Case {
        std::uint8_t raw;
        char separator;
        const char* label;
    };
    // Byte 0 times 0.068 V, rounded to one decimal: 147 × 0.068 = 9.996 shows as 10.0, and the
    // separator comes from the caller.
    const Case cases[] = {
        {200, '.', "Uin=13.6V"}, {200, ',', "Uin=13,6V"}, {0, '.', "Uin=0.0V"},
        {255, '.', "Uin=17.3V"}, {147, '.', "Uin=10.0V"},  // 9.996 rounds up
        {1, '.', "Uin=0.1V"},    {7, '.', "Uin=0.5V"},     // 0.068, 0.476
    };
    for (const Case& c : cases)
        EXPECT_EQ(Decode(Block({{0, c.raw}}), {}, c.separator).voltage, c.label) << int(c.raw);
}

TEST(StatusBlock, BatteryInTensOfPercentOrUnchanged) {
    struct Case {
        std::uint8_t raw;
        std::optional<std::string> label;
    };
    // The low half of byte 1 in tens of percent, with the high half ignored (0xF5 gives 50%); a
    // low half of 11-15 gives no label at all.
    const Case cases[] = {
        {0x37, "BAT=70%"},    {0x00, "BAT=0%"},     {0x0A, "BAT=100%"},   {0xF5, "BAT=50%"},
        {0x0B, std::nullopt}, {0x0C, std::nullopt}, {0x0F, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Decode(Block({{1, c.raw}})).battery, c.label) << int(c.raw);
}

TEST(StatusBlock, ModemByte) {
    struct Case {
        std::uint8_t raw;
        const char* sim;
        const char* gprs;
        const char* signal;
        const char* registration;
    };
    // In byte 2, bit 0 selects SIM 2, bit 2 means GPRS is open, and the high half is the signal,
    // shown unclamped (0xF0 gives 15 of 4).
    const Case cases[] = {
        {0x35, "Вибрана SIM: 2", "GPRS: відкрито", "Сигнал: 3 з 4", "Реєстрація: є"},
        {0x00, "Вибрана SIM: 1", "GPRS: закрито", "Сигнал: 0 з 4", "Реєстрація: нема"},
        {0x04, "Вибрана SIM: 1", "GPRS: відкрито", "Сигнал: 0 з 4", "Реєстрація: нема"},
        {0x41, "Вибрана SIM: 2", "GPRS: закрито", "Сигнал: 4 з 4", "Реєстрація: є"},
        {0xF0, "Вибрана SIM: 1", "GPRS: закрито", "Сигнал: 15 з 4", "Реєстрація: є"},
    };
    for (const Case& c : cases) {
        const MonitorSnapshot s = Decode(Block({{2, c.raw}}));
        EXPECT_EQ(s.sim, c.sim) << int(c.raw);
        EXPECT_EQ(s.gprs, c.gprs) << int(c.raw);
        EXPECT_EQ(s.signal, c.signal) << int(c.raw);
        EXPECT_EQ(s.registration, c.registration) << int(c.raw);
    }
}

TEST(StatusBlock, EventsWaitingAndOutputs) {
    // Byte 3 is set to 0xFF to show it does not leak into the waiting count, which is byte 4; bit
    // k of byte 5 is output k + 1, so 0x81 sets outputs 1 and 8.
    const MonitorSnapshot s = Decode(Block({{3, 0xFF}, {4, 17}, {5, 0x81}}));
    EXPECT_EQ(s.eventsWaiting, "Подій для передачі: 17");
    const std::array<bool, kMonitorOutputs> outputs = {true,  false, false, false,
                                                       false, false, false, true};
    EXPECT_EQ(s.outputs, outputs);
    for (int k = 0; k < kMonitorOutputs; ++k) {
        std::array<bool, kMonitorOutputs> one{};
        one[static_cast<std::size_t>(k)] = true;
        EXPECT_EQ(Decode(Block({{5, static_cast<std::uint8_t>(1 << k)}})).outputs, one) << k;
    }
}

TEST(StatusBlock, GroupStatesLastSetBitWins) {
    struct Case {
        std::uint8_t state;
        const char* text;
    };
    // Bit 0 clear means not used whatever else is set; otherwise ALARM (bit 4) beats Entry (bit
    // 3), Arm (bit 2), Exit (bit 1) and Not Ready (bit 7), in that order, so 0x87 gives Arm.
    const Case cases[] = {
        {0x00, "2 - not used"}, {0x84, "2 - not used"}, {0xFE, "2 - not used"},
        {0x01, "2 - DisArm"},   {0x05, "2 - Arm"},      {0x81, "2 - Not Ready"},
        {0x83, "2 - Exit"},     {0x87, "2 - Arm"},      {0x0D, "2 - Entry"},
        {0x91, "2 - ALARM"},    {0xFF, "2 - ALARM"},    {0x03, "2 - Exit"},
    };
    for (const Case& c : cases) {
        // Group g lies at byte 5 + g.
        const MonitorSnapshot s = Decode(Block({{7, c.state}}));
        EXPECT_EQ(s.groups[1], c.text) << int(c.state);
        EXPECT_EQ(s.groups[0], "1 - not used");
        EXPECT_EQ(s.groups[2], "3 - not used");
    }
    // Groups 1 and 8 lie at bytes 6 and 13.
    const MonitorSnapshot s = Decode(Block({{6, 0x01}, {13, 0x05}}));
    EXPECT_EQ(s.groups[0], "1 - DisArm");
    EXPECT_EQ(s.groups[7], "8 - Arm");
}

TEST(StatusBlock, EachFaultBitSetsItsOwnLabel) {
    const char* const set[kMonitorFaults] = {
        "01 - Main power: FAULT", "02 - BAT: FAULT",        "03 - Siren: FAULT",
        "04 - CMS: FAULT",        "05 - Extender: FAULT",   "06 - Reader: FAULT",
        "07 - Tamper: ALARM",     "08 - Tamp.Keyb: ALARM",  "09 - Tamp.Sens.: ALARM",
        "10 - BAT sens.: FAULT",  "11 - Sys. power: FAULT", "12 - Memory: FAULT",
    };
    const char* const clear[kMonitorFaults] = {
        "01 - Main power: norm", "02 - BAT: norm",        "03 - Siren: norm",
        "04 - CMS: norm",        "05 - Extender: norm",   "06 - Reader: norm",
        "07 - Tamper: norm",     "08 - Tamp.Keyb: norm",  "09 - Tamp.Sens.: norm",
        "10 - BAT sens.: norm",  "11 - Sys. power: norm", "12 - Memory: norm",
    };
    for (int f = 0; f < kMonitorFaults; ++f) {
        // Faults 01-08 are byte 79, 09-12 the low half of byte 78.
        const std::size_t at = f < 8 ? 79 : 78;
        // The bit within the byte: fault 10 is bit 1 of byte 78.
        const auto bit = static_cast<std::uint8_t>(1 << (f < 8 ? f : f - 8));
        const MonitorSnapshot s = Decode(Block({{at, bit}}));
        for (int g = 0; g < kMonitorFaults; ++g)
            EXPECT_EQ(s.faults[static_cast<std::size_t>(g)], g == f ? set[g] : clear[g]) << f;
    }
    // The high half of byte 78 carries nothing.
    const MonitorSnapshot s = Decode(Block({{78, 0xF0}}));
    for (int g = 0; g < kMonitorFaults; ++g)
        EXPECT_EQ(s.faults[static_cast<std::size_t>(g)], clear[g]);
}

TEST(StatusBlock, ZoneStatesLastSetBitWins) {
    struct Case {
        std::uint8_t state;
        const char* text;
    };
    // ALARM (bit 2) beats Manage (bit 3), Entry (bit 1), Fault Resistance (bit 6), Fault Break
    // (bit 5), Fault Short (bit 4) and Arm (bit 0), in that order; bit 7 is ignored, so 0x73 gives
    // Entry and 0x80 gives DisArm.
    const Case cases[] = {
        {0x00, " - DisArm"},      {0x01, " - Arm"},         {0x11, " - Fault Short"},
        {0x31, " - Fault Break"}, {0x20, " - Fault Break"}, {0x71, " - Fault Resistance"},
        {0x73, " - Entry"},       {0x7B, " - Manage"},      {0x7F, " - ALARM"},
        {0x05, " - ALARM"},       {0x80, " - DisArm"},      {0x09, " - Manage"},
    };
    for (const Case& c : cases) {
        // Zone 12: state at byte 79 + 12, present measurement at byte 13 + 12.
        const MonitorSnapshot s = Decode(Block({{91, c.state}, {25, 140}}), {});
        // With no records the reference shows "?"; the zone number is written with two digits.
        EXPECT_EQ(s.zones[11], "12" + std::string(c.text) + " (140/?)") << int(c.state);
        EXPECT_EQ(ZoneStateText(c.state), c.text);
    }
}

TEST(StatusBlock, ZoneLabelWithPresentAndReferenceMeasurement) {
    std::vector<std::string> records(kMonitorZones, ZoneRecord("00"));
    records[6] = ZoneRecord("25");
    records[63] = ZoneRecord("ff");
    // Zone 7's reference "25" is read as hex 37, and zone 64's measurement is at byte 13 + 64 =
    // 77, with lowercase "ff" read as 255.
    const MonitorSnapshot s = Decode(Block({{86, 0x01}, {20, 118}, {77, 255}}), records);
    EXPECT_EQ(s.zones[6], "07 - Arm (118/37)");
    EXPECT_EQ(s.zones[0], "01 - DisArm (0/0)");
    EXPECT_EQ(s.zones[9], "10 - DisArm (0/0)");
    EXPECT_EQ(s.zones[63], "64 - DisArm (255/255)");
    // The present measurement is also kept as a number, not only in the label.
    EXPECT_EQ(s.measurements[6], 118);
}

// A reference that is not hex shows "?" for that zone alone; the zones after it are decoded.
TEST(StatusBlock, UnreadableReferenceShowsAQuestionMark) {
    // "0A" is read as a reference of 10 for every zone that is not overridden.
    std::vector<std::string> records(kMonitorZones, ZoneRecord("0A"));
    records[2] = ZoneRecord("G1");
    records[3] = "0000";  // a record cut short
    records.resize(60);   // zones 61-64 without a record
    const MonitorSnapshot s = Decode(Block({{16, 100}, {17, 101}, {18, 102}}), records);
    EXPECT_EQ(s.zones[2], "03 - DisArm (100/?)");
    EXPECT_EQ(s.zones[3], "04 - DisArm (101/?)");
    EXPECT_EQ(s.zones[4], "05 - DisArm (102/10)");
    // Zone 60 is the last one with a record; from 61 on the reference is "?".
    EXPECT_EQ(s.zones[59], "60 - DisArm (0/10)");
    EXPECT_EQ(s.zones[60], "61 - DisArm (0/?)");
}

TEST(StatusBlock, SeverityFollowsTheStateWords) {
    const struct {
        std::string label;
        StateSeverity severity;
    } cases[] = {
        {"07 - Tamper: ALARM", StateSeverity::Alarm},
        {"04 - CMS: FAULT", StateSeverity::Fault},
        {"04 - CMS: norm", StateSeverity::Normal},
        {GroupStateText(1, 0x11), StateSeverity::Alarm},
        {GroupStateText(1, 0x05), StateSeverity::Normal},
        {"05" + ZoneStateText(0x40) + " (255/255)", StateSeverity::Fault},
        {"05" + ZoneStateText(0x20), StateSeverity::Fault},
        {"05" + ZoneStateText(0x04), StateSeverity::Alarm},
        {"05" + ZoneStateText(0x00), StateSeverity::Normal},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SeverityOfState(c.label), c.severity) << c.label;
}

TEST(StatusBlock, OnlyA144ByteBlockDecodes) {
    // 144 bytes only: both shorter and longer blocks are refused.
    for (std::size_t size : {0u, 1u, 143u, 145u, 154u}) {
        EXPECT_FALSE(DecodeStatusBlock(std::string(size, '\0'), {}).has_value()) << size;
    }
}

TEST(StatusBlock, AnswerLengthsThatCarryABlock) {
    std::string block = Block({{0, 200}});
    block[143] = ';';  // raw bytes: a ";" or a "p" inside means nothing
    block[50] = 'p';
    // A 144-byte answer is used as is, and a 154-byte one drops its ten leading characters
    // whatever they are; every other length gives nullopt.
    EXPECT_EQ(StatusBlockFromAnswer("~~~~~~~~~~" + block), block);
    EXPECT_EQ(StatusBlockFromAnswer("p00000E04:" + block), block);
    EXPECT_EQ(StatusBlockFromAnswer(block), block);
    for (std::size_t size : {0u, 10u, 143u, 145u, 153u, 155u, 180u}) {
        EXPECT_FALSE(StatusBlockFromAnswer(std::string(size, 'x')).has_value()) << size;
    }
    // The block taken from a prefixed answer decodes like the bare one: byte 0 = 200 gives 13.6 V.
    const auto decoded = DecodeStatusBlock(*StatusBlockFromAnswer("0123456789" + block), {});
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->voltage, "Uin=13.6V");
}

TEST(StatusBlock, OutputCaptions) {
    const auto captions = OutputCaptions();
    // Eight captions, one per output bit of byte 5, numbered from 1.
    ASSERT_EQ(captions.size(), 8u);
    EXPECT_EQ(captions[0], "1. BELL (S1)");
    EXPECT_EQ(captions[4], "5. RELAY (PG1)");
    EXPECT_EQ(captions[7], "8. PGM8");
}

}  // namespace
}  // namespace quorin
