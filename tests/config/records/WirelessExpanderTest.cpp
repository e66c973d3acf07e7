/*
 * Tests the wireless detector and expander records, each kept on the panel as hex text.
 * DecodeWireless and DecodeExpander turn that text into fields plus a list of problems, and Encode
 * turns the fields back into text. Check, Describe and the label helpers report what the editor
 * page would refuse or show. The round trips matter here: decoding and then encoding must keep
 * only what each wireless system owns and clear the rest.
 */
#include "config/records/ExpanderRecord.h"
#include "config/records/WirelessRecord.h"

#include "RecordPrinters.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace quorin::config {
namespace {

// In the cases below, None keeps only the first byte, LombexXrx433, AjaxUartBridge and ArtonRl1
// keep a 12-digit identifier, and aSmoke keeps a 16-digit one; the other bytes each system keeps
// differ between them.
TEST(WirelessRecord, LayoutFollowsTheWirelessSystem) {
    // Every byte set: each system keeps only its own fields.
    const std::string panel = "0A020F0C0D123456789ABCDEF0112233";
    struct Case {
        WirelessSystem system;
        std::string_view stored;
        std::string_view id;
    };
    const Case cases[] = {
        {WirelessSystem::None, "0A000000000000000000000000000000", ""},
        {WirelessSystem::LombexXrx433, "0A02080C00123456789ABC0000000000", "123456789ABC"},
        {WirelessSystem::AjaxUartBridge, "0A02070C0D123456789ABC0000000000", "123456789ABC"},
        {WirelessSystem::ArtonRl1, "0A00000C00123456789ABC0000000000", "123456789ABC"},
        {WirelessSystem::aSmoke, "0A00000C00123456789ABCDEF0000000", "123456789ABCDEF0"},
    };
    for (const Case& c : cases) {
        const auto detector = DecodeWireless(panel, c.system);
        EXPECT_TRUE(detector.ok()) << static_cast<int>(c.system);
        EXPECT_EQ(detector.fields.id, c.id) << static_cast<int>(c.system);
        // Encode writes only from the decoded fields, so any byte the system does not own comes
        // back as zeros.
        EXPECT_EQ(Encode(detector.fields), c.stored) << static_cast<int>(c.system);
    }
}

TEST(WirelessRecord, FieldsOfEachSystem) {
    const auto ajax = DecodeWireless(
        "0005060A0B"
        "123456000000"
        "0000000000",
        WirelessSystem::AjaxUartBridge);
    EXPECT_FALSE(ajax.fields.jammingNotChecked);
    EXPECT_TRUE(ajax.fields.channelIsUser && ajax.fields.wiredInputIsUser);
    EXPECT_EQ(ajax.fields.id, "123456");  // shown without its trailing "00" pairs
    const std::vector<FieldText> expected = {
        {"EeAdr_TypeWireless", "2 - Ajax UartBridge"},
        {"sComboBox_NomAjxForPzn", "4"},
        {"sComboBox_SeRaType", "5 - LeaksProtect — flood detector"},
        {"ADS_ee_Not_jamming", "0"},
        {"ADS_ee_CH1_user", "1"},
        {"ADS_ee_CH2_user", "1"},
        {"sComboBox_SensorAssot", "10"},
        {"sComboBox_SensorAssot_2", "11"},
        {"sEdit_SENSOR_ID", "123456"},
    };
    // Describe lists the page's controls in order, each with its shown text; 3 is the record's
    // position in its array.
    EXPECT_EQ(Describe(ajax.fields, 3, Language::English), expected);

    const auto xrx =
        DecodeWireless("07010800000000000000000000000000", WirelessSystem::LombexXrx433);
    EXPECT_TRUE(xrx.fields.checksTests);
    EXPECT_EQ(DetectorTypeText(xrx.fields.system, xrx.fields.detectorType, Language::English),
              "1 - Magnetic contact");
    // The reported number comes from the first byte (07 here); a record whose first byte is zero
    // reports its index plus one, so index 3 gives 4.
    EXPECT_EQ(AsShownOnPage(xrx.fields, 3).reportedNumber, 7);
    EXPECT_EQ(AsShownOnPage(DecodeWireless(std::string(32, '0'), WirelessSystem::None).fields, 3)
                  .reportedNumber,
              4);
}

// A detector on LombexXrx433, AjaxUartBridge or ArtonRl1 may use channel 0 or any from 9 up, while
// 1 to 8 are refused; on aSmoke the channel names a linked zone, so 5 passes.
TEST(WirelessRecord, DetectorsCreateChannelZeroOrNineUp) {
    struct Case {
        WirelessSystem system;
        std::uint8_t channel;
        bool ok;
    };
    const Case cases[] = {
        {WirelessSystem::LombexXrx433, 0, true},
        {WirelessSystem::LombexXrx433, 1, false},
        {WirelessSystem::AjaxUartBridge, 8, false},
        {WirelessSystem::ArtonRl1, 9, true},
        {WirelessSystem::ArtonRl1, 255, true},
        {WirelessSystem::aSmoke, 5, true},  // a linked zone, not a created channel
    };
    for (const Case& c : cases) {
        WirelessRecord detector;
        detector.system = c.system;
        detector.channel = c.channel;
        EXPECT_EQ(Check(detector).empty(), c.ok)
            << static_cast<int>(c.system) << " " << int{c.channel};
    }
    // ChannelText shows "-" for channels 1 to 8, which a detector cannot create, and the number
    // itself otherwise.
    EXPECT_EQ(ChannelText(0), "0");
    EXPECT_EQ(ChannelText(1), "-");
    EXPECT_EQ(ChannelText(8), "-");
    EXPECT_EQ(ChannelText(9), "9");
}

// Encode upper-cases the identifier and pads it with '0' to its system's width, 12 digits for
// ArtonRl1 and 16 for aSmoke. A longer one is cut to that width and reported TooLong, and a
// non-hex one is stored as typed and reported NotHex.
TEST(WirelessRecord, IdentifierIsDigitTextOfItsSystemsWidth) {
    struct Case {
        WirelessSystem system;
        std::string_view id;
        std::string_view stored;
        std::vector<RecordProblem> problems;
    };
    const Case cases[] = {
        {WirelessSystem::ArtonRl1,
         "0a1b2c",
         "0000000000"
         "0A1B2C000000"
         "0000000000",
         {}},
        {WirelessSystem::aSmoke,
         "abcdef0123456789",
         "0000000000"
         "ABCDEF0123456789"
         "000000",
         {}},
        {WirelessSystem::ArtonRl1,
         "0123456789ABC",
         "0000000000"
         "0123456789AB"
         "0000000000",
         {{ProblemKind::TooLong, "sEdit_RL1_ID", 11}}},
        {WirelessSystem::LombexXrx433,
         "12-4",
         "0000000000"
         "12-400000000"
         "0000000000",
         {{ProblemKind::NotHex, "sEdit_XRX_ID", 11}}},
    };
    for (const Case& c : cases) {
        WirelessRecord detector;
        detector.system = c.system;
        detector.id = c.id;
        EXPECT_EQ(Encode(detector), c.stored) << c.id;
        // The number in each problem is the digit where the field starts, counted from 1 in the
        // record's text; the identifier begins at digit 11.
        EXPECT_EQ(Check(detector), c.problems) << c.id;
    }
    // Setting 4 maps to aSmoke, while 5 maps to no system and yields nullopt rather than a
    // default.
    EXPECT_EQ(WirelessSystemFromSetting(4), WirelessSystem::aSmoke);
    EXPECT_EQ(WirelessSystemFromSetting(5), std::nullopt);
}

// The expander's type and its options arrive as two separate one-byte records; lower-case hex such
// as "9f" decodes, and Encode writes it back upper-case.
TEST(ExpanderRecord, TypeAndOptionsAreTwoRecords) {
    const auto expander = DecodeExpander("02", "9f");
    EXPECT_TRUE(expander.ok());
    EXPECT_EQ(expander.fields, (ExpanderRecord{2, 0x9F}));
    EXPECT_EQ(Encode(expander.fields), (ExpanderHex{"02", "9F"}));
    const auto fields = Describe(expander.fields, 0, Language::English);
    EXPECT_EQ(fields[0].text, "2 - XKP-2");
    // Options 0x9F has bits 0 to 4 and bit 7 set; entries 1, 6 and 8 read "1", "0" and "1",
    // matching bits 0, 5 and 7.
    EXPECT_EQ(fields[1], (FieldText{"EeAdr_SLAVE_OPT_ACT", "1"}));
    EXPECT_EQ(fields[6], (FieldText{"EeAdr_SLAVE_6", "0"}));
    EXPECT_EQ(fields[8], (FieldText{"EeAdr_SLAVE_8", "1"}));
    EXPECT_EQ(Describe(ExpanderRecord{}, 0, Language::Ukrainian)[0].text,
              "0 - Не використовується");
}

// Each of the two records is checked on its own, so one bad record does not hide the other; an
// empty pair gets a WrongLength for each, at position 0.
TEST(ExpanderRecord, DamagedBytesNameTheirRecord) {
    struct Case {
        std::string_view type;
        std::string_view options;
        std::vector<RecordProblem> problems;
    };
    const Case cases[] = {
        {"0X", "00", {{ProblemKind::NotHex, "sComboBox_TypeExtender", 1}}},
        {"01", "001", {{ProblemKind::WrongLength, "EeAdr_SLAVE_OPT_ACT..EeAdr_SLAVE_8", 0}}},
        {"",
         "",
         {{ProblemKind::WrongLength, "sComboBox_TypeExtender", 0},
          {ProblemKind::WrongLength, "EeAdr_SLAVE_OPT_ACT..EeAdr_SLAVE_8", 0}}},
        {"04", "00", {{ProblemKind::NotInList, "sComboBox_TypeExtender", 1}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeExpander(c.type, c.options).problems, c.problems)
            << c.type << "/" << c.options;
    }
}

TEST(ExpanderRecord, NumberLabelNamesItsChannels) {
    struct Case {
        int index;
        std::string_view label;
    };
    const Case cases[] = {
        {0, "1 (channels 9-16)"}, {2, "3 (channels 25-32)"}, {6, "7 (channels 57-64)"}};
    for (const Case& c : cases) {
        EXPECT_EQ(ExpanderNumberLabel(c.index), c.label);
    }
    EXPECT_EQ(ExpanderOptionControl(4), "EeAdr_SLAVE_OPT_TAMP");
    // An option index with no control yields an empty name.
    EXPECT_EQ(ExpanderOptionControl(9), "");
}

}  // namespace
}  // namespace quorin::config
