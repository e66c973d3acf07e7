// Every record kind against the defaults a fresh configuration holds and against damaged text.

#include "config/RecordArrays.h"
#include "config/records/ExpanderRecord.h"
#include "config/records/GroupRecord.h"
#include "config/records/NotificationNumber.h"
#include "config/records/NotificationRecord.h"
#include "config/records/OutputRecord.h"
#include "config/records/ScheduleRecord.h"
#include "config/records/UserRecord.h"
#include "config/records/WirelessRecord.h"
#include "config/records/ZoneAndMask.h"
#include "config/records/ZoneRecord.h"

#include "common/HexText.h"

#include "RecordPrinters.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

namespace quorin::config {
namespace {

// Pairs an array with a round trip through its record decoder and encoder, so one loop can cover
// every record kind.
struct Codec {
    ArrayId array;
    // Decodes, then encodes the decoded fields; also hands back the decode's problems.
    std::function<std::string(std::string_view, std::vector<RecordProblem>&)> roundTrip;
};

// Wraps a decoder whose result holds problems and fields into a round trip through the shared
// Encode.
template <class Decode>
auto RoundTrip(Decode decode) {
    return [decode](std::string_view hex, std::vector<RecordProblem>& problems) {
        auto decoded = decode(hex);
        problems = decoded.problems;
        return Encode(decoded.fields);
    };
}

// Wireless records decode by system, so the system is bound into the lambda.
auto WirelessRoundTrip(WirelessSystem system) {
    return [system](std::string_view hex, std::vector<RecordProblem>& problems) {
        auto decoded = DecodeWireless(hex, system);
        problems = decoded.problems;
        return Encode(decoded.fields);
    };
}

const std::vector<Codec>& Codecs() {
    // RAM_WIRELESS appears five times, once per system. The expander arrays decode as a pair, so
    // each side passes "00" for the other and keeps only its own half of the encoding.
    static const std::vector<Codec> codecs = {
        {ArrayId::RAM_ZONES, RoundTrip(DecodeZone)},
        {ArrayId::RAM_GROUPES, RoundTrip(DecodeGroup)},
        {ArrayId::RAM_OUTPUTS, RoundTrip(DecodeOutput)},
        {ArrayId::RAM_USERS, RoundTrip(DecodeUser)},
        {ArrayId::RAM_TUNES_PH, RoundTrip(DecodeNotification)},
        {ArrayId::RAM_PHONES, RoundTrip(DecodeNotificationNumber)},
        {ArrayId::RAM_WIRELESS, WirelessRoundTrip(WirelessSystem::None)},
        {ArrayId::RAM_WIRELESS, WirelessRoundTrip(WirelessSystem::LombexXrx433)},
        {ArrayId::RAM_WIRELESS, WirelessRoundTrip(WirelessSystem::AjaxUartBridge)},
        {ArrayId::RAM_WIRELESS, WirelessRoundTrip(WirelessSystem::ArtonRl1)},
        {ArrayId::RAM_WIRELESS, WirelessRoundTrip(WirelessSystem::aSmoke)},
        {ArrayId::RAM_SHEDULS, RoundTrip(DecodeSchedule)},
        {ArrayId::RAM_ZN_AND,
         [](std::string_view hex, std::vector<RecordProblem>& problems) {
             auto decoded = DecodeZoneAndMask(hex);
             problems = decoded.problems;
             return EncodeZoneAndMask(decoded.fields);
         }},
        {ArrayId::RAM_TYPE_EXT,
         [](std::string_view hex, std::vector<RecordProblem>& problems) {
             auto decoded = DecodeExpander(hex, "00");
             problems = decoded.problems;
             return Encode(decoded.fields).type;
         }},
        {ArrayId::RAM_EXT,
         [](std::string_view hex, std::vector<RecordProblem>& problems) {
             auto decoded = DecodeExpander("00", hex);
             problems = decoded.problems;
             return Encode(decoded.fields).options;
         }},
    };
    return codecs;
}

// Every default entry of every array must decode without problems and encode back to the same hex.
TEST(DefaultRecords, EveryDefaultDecodesCleanlyAndEncodesBackUnchanged) {
    for (const Codec& codec : Codecs()) {
        const ArrayInfo& info = Info(codec.array);
        for (int i = 0; i < info.entries; ++i) {
            const std::string hex = DefaultEntry(codec.array, i);
            std::vector<RecordProblem> problems;
            EXPECT_EQ(codec.roundTrip(hex, problems), hex) << info.name << i;
            EXPECT_TRUE(problems.empty()) << info.name << i;
        }
    }
}

// Every output defaults to "0000" in both event arrays, and writing a code back unchanged leaves
// the text as it was.
TEST(DefaultRecords, OutputEventCodesKeepTheirDefault) {
    for (ArrayId id : {ArrayId::RAM_OUT_EV_ON, ArrayId::RAM_OUT_EV_OFF}) {
        const std::string events = DefaultEntry(id, 0);
        for (int output = 0; output < kOutputCount; ++output) {
            EXPECT_EQ(OutputEventCode(events, output), "0000");
            EXPECT_EQ(WithOutputEventCode(events, output, OutputEventCode(events, output)), events);
        }
    }
}

TEST(DefaultRecords, EveryRecordKindCoversItsArray) {
    // A record kind whose codec is missing here would escape the round trip above.
    for (const ArrayInfo& info : AllArrays()) {
        if (info.isName() || info.id == ArrayId::RAM_OUT_EV_ON ||
            info.id == ArrayId::RAM_OUT_EV_OFF)
            continue;
        bool covered = false;
        for (const Codec& codec : Codecs())
            covered = covered || codec.array == info.id;
        EXPECT_TRUE(covered) << info.name;
    }
}

TEST(DamagedRecords, DecodeWhatTheyCanAndEncodeAFullRecord) {
    // Records as a damaged file or a confused panel may hand them over.
    const auto damaged = [](int bytes) {
        // n is the record's length in hex digits. Each damaged form is wrong in its length or in
        // its characters.
        const auto n = static_cast<std::size_t>(bytes) * 2;
        std::vector<std::string> records = {
            "",
            "Z",
            std::string(n - 1, '0'),
            std::string(n + 1, '0'),
            std::string(n * 3, 'F'),
            std::string(n, 'G'),
            std::string(n, '\0'),
            std::string(n, '\xFF'),
            std::string(n - 1, '0') + ' ',
        };
        // Only added when the record is longer than one byte.
        if (n > 2)
            records.push_back("0F" + std::string(n - 2, ' '));  // past a number's end marker
        return records;
    };
    for (const Codec& codec : Codecs()) {
        const ArrayInfo& info = Info(codec.array);
        for (const std::string& hex : damaged(info.bytes)) {
            std::vector<RecordProblem> problems;
            // Each damaged form must report at least one problem and still encode to exactly the
            // record's full length.
            const std::string stored = codec.roundTrip(hex, problems);
            EXPECT_FALSE(problems.empty()) << info.name << " [" << hex << "]";
            EXPECT_EQ(stored.size(), static_cast<std::size_t>(info.bytes) * 2)
                << info.name << " [" << hex << "]";
        }
    }
}

TEST(DamagedRecords, BytesThatCannotBeReadCountAsZero) {
    // Every byte field unreadable: the encode holds no foreign character in a byte field, and
    // digit-text fields keep what they held so the write's check can name them.
    const std::string bad(32, 'G');
    const auto group = DecodeGroup(bad);
    // Options, exit, entry, dependencies, and the first byte no control reads.
    EXPECT_EQ(group.problems.size(), 5u);
    // The last problem is NotHex at byte 9.
    EXPECT_EQ(group.problems.back(), (RecordProblem{ProblemKind::NotHex, {}, 9}));
    // The group's encoding falls back to all zeros.
    EXPECT_EQ(Encode(group.fields), std::string(32, '0'));
    const auto zone = DecodeZone(bad);
    // The digit-text field keeps its raw characters instead of zeros.
    EXPECT_EQ(zone.fields.alarmCode, "GGGG");
    // Eight G characters from position 10 survive, so the encoding is not hex, and Check reports
    // two problems.
    EXPECT_EQ(Encode(zone.fields), "0000000000GGGGGGGG00000000000000");
    EXPECT_FALSE(IsHexText(Encode(zone.fields)));
    EXPECT_EQ(Check(zone.fields).size(), 2u);
}

}  // namespace
}  // namespace quorin::config
