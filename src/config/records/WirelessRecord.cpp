/*
 * Converts the 16-byte wireless detector record between its hex text and WirelessRecord, with a
 * layout that depends on the wireless system, which is passed in rather than read from the record.
 * ControlsOf maps each system to its page controls, and an empty control name means that system
 * has no such field. DecodeWireless, Encode, Check and Describe all consult ControlsOf, so each of
 * them touches only the bytes the chosen system uses. DecodeWireless runs Check after reading, so
 * range problems are reported together with read problems.
 */
#include "config/records/WirelessRecord.h"

#include "config/records/DigitText.h"
#include "config/records/ValueTables.h"

namespace quorin::config {

namespace {

constexpr std::string_view kNumber = "sComboBox_NomAjxForPzn";
// One-based hex character position of byte 5, where the ID starts: byte k begins at character
// 2k+1, so 2·5+1 = 11.
constexpr int kIdPos = 11;

// The controls of one system's box on the detector page; empty where the system has no field.
struct SystemControls {
    std::string_view type;
    std::string_view options;
    std::string_view channel;
    std::string_view wiredInput;
    std::string_view id;
};

// The empty names are the switch every caller reads: an empty type, channel, wired input or ID
// name makes decode, encode, check and describe skip that byte. For None every name is empty, so
// only byte 0 is handled.
SystemControls ControlsOf(WirelessSystem system) {
    switch (system) {
        case WirelessSystem::LombexXrx433:
            return {
                "sComboBox_XrxTypeSens", "ADS_ee_Testing", "sComboBox_XRXNCS", {}, "sEdit_XRX_ID"};
        case WirelessSystem::AjaxUartBridge:
            return {"sComboBox_SeRaType", "ADS_ee_Not_jamming", "sComboBox_SensorAssot",
                    "sComboBox_SensorAssot_2", "sEdit_SENSOR_ID"};
        case WirelessSystem::ArtonRl1:
            return {{}, {}, "sComboBox_RL1NCS", {}, "sEdit_RL1_ID"};
        case WirelessSystem::aSmoke:
            return {{}, {}, "sComboBox_aSKNCS", {}, "sEdit_aSK_ID"};
        case WirelessSystem::None:
            break;
    }
    return {};
}

// Only XRX-433 and Ajax have a type list; for the others Check raises no type problem and
// DetectorTypeText prints the type in decimal.
std::optional<ValueList> TypeListOf(WirelessSystem system) {
    if (system == WirelessSystem::LombexXrx433)
        return ValueList::XrxDetectorType;
    if (system == WirelessSystem::AjaxUartBridge)
        return ValueList::AjaxDetectorType;
    return std::nullopt;
}

// A channel the detector creates: 0 or 9-255 (aSMOKE's linked zone is any byte).
bool CreatesChannel(WirelessSystem system) {
    return system != WirelessSystem::aSmoke && system != WirelessSystem::None;
}

bool IsWiredLoop(std::uint8_t channel) {
    return channel >= 1 && channel <= 8;
}

}  // namespace

// The setting's item index equals the enumerator value, so a plain cast is enough once the index
// is kept within 0-4.
std::optional<WirelessSystem> WirelessSystemFromSetting(int itemIndex) {
    if (itemIndex < 0 || itemIndex > 4)
        return std::nullopt;
    return static_cast<WirelessSystem>(itemIndex);
}

// 16 characters cover bytes 5-12, and 12 characters cover bytes 5-10.
int WirelessIdWidth(WirelessSystem system) {
    return system == WirelessSystem::aSmoke ? 16 : 12;
}

// Fields whose control is empty for this system are not read and keep their defaults: 0, false or
// an empty ID.
Decoded<WirelessRecord> DecodeWireless(std::string_view hex, WirelessSystem system) {
    Decoded<WirelessRecord> result;
    RecordReader in(hex, kWirelessRecordBytes, result.problems);
    WirelessRecord& d = result.fields;
    d.system = system;
    d.reportedNumber = in.Byte(0, kNumber);
    const SystemControls c = ControlsOf(system);
    if (!c.type.empty())
        d.detectorType = in.Byte(1, c.type);
    if (!c.options.empty()) {
        const std::uint8_t options = in.Byte(2, c.options);
        // Byte 2 is read only for XRX-433 and Ajax. XRX-433 uses bit 3 alone, and Ajax uses bits
        // 0-2.
        if (system == WirelessSystem::LombexXrx433) {
            d.checksTests = Bit(options, 3);
        } else {
            d.jammingNotChecked = Bit(options, 0);
            d.channelIsUser = Bit(options, 1);
            d.wiredInputIsUser = Bit(options, 2);
        }
    }
    if (!c.channel.empty())
        d.channel = in.Byte(3, c.channel);
    if (!c.wiredInput.empty())
        d.wiredInputChannel = in.Byte(4, c.wiredInput);
    if (!c.id.empty())
        d.id = WithoutTrailingZeroPairs(in.Chars(kIdPos, WirelessIdWidth(system), c.id));
    in.Finish();
    AddListProblems(result.problems, Check(d));
    return result;
}

// The system is not stored in the record, so decoding this text needs the same system that was
// passed here.
std::string Encode(const WirelessRecord& detector) {
    RecordWriter out(kWirelessRecordBytes);
    out.Byte(0, detector.reportedNumber);
    const SystemControls c = ControlsOf(detector.system);
    if (!c.type.empty())
        out.Byte(1, detector.detectorType);
    // This branches on the system rather than on c.options, but it covers the same two systems
    // that have an options control.
    if (detector.system == WirelessSystem::LombexXrx433) {
        out.Bit(2, 3, detector.checksTests);
    } else if (detector.system == WirelessSystem::AjaxUartBridge) {
        out.Bit(2, 0, detector.jammingNotChecked);
        out.Bit(2, 1, detector.channelIsUser);
        out.Bit(2, 2, detector.wiredInputIsUser);
    }
    if (!c.channel.empty())
        out.Byte(3, detector.channel);
    if (!c.wiredInput.empty())
        out.Byte(4, detector.wiredInputChannel);
    if (!c.id.empty())
        out.Chars(kIdPos, detector.id, WirelessIdWidth(detector.system));
    return out.Text();
}

// For None every control is empty and TypeListOf gives nullopt, so the result is empty.
std::vector<RecordProblem> Check(const WirelessRecord& detector) {
    std::vector<RecordProblem> problems;
    const SystemControls c = ControlsOf(detector.system);
    // The language only chooses which text ItemText returns, so Ukrainian here just tests whether
    // the type is in the list.
    if (const auto list = TypeListOf(detector.system);
        list && !ItemText(*list, detector.detectorType, Language::Ukrainian)) {
        problems.push_back({ProblemKind::NotInList, c.type, 3});
    }
    // aSMOKE is skipped because its linked zone may be any byte, 1-8 included.
    if (CreatesChannel(detector.system) && IsWiredLoop(detector.channel))
        problems.push_back({ProblemKind::NotInList, c.channel, 7});
    if (!c.wiredInput.empty() && IsWiredLoop(detector.wiredInputChannel))
        problems.push_back({ProblemKind::NotInList, c.wiredInput, 9});
    if (!c.id.empty())
        CheckTyped(detector.id, WirelessIdWidth(detector.system), kIdPos, c.id, problems);
    return problems;
}

// Only the reported number changes, and the cast keeps ShownNumber's result within one byte.
WirelessRecord AsShownOnPage(WirelessRecord detector, int index) {
    detector.reportedNumber =
        static_cast<std::uint8_t>(ShownNumber(detector.reportedNumber, index));
    return detector;
}

std::string ChannelText(std::uint8_t channel) {
    return IsWiredLoop(channel) ? "-" : std::to_string(channel);
}

std::string DetectorTypeText(WirelessSystem system, std::uint8_t type, Language lang) {
    if (const auto list = TypeListOf(system))
        return ValueText(*list, type, lang);
    return std::to_string(type);
}

// The system and the number are listed even for None, which shows nothing else.
std::vector<FieldText> Describe(const WirelessRecord& detector, int index, Language lang) {
    std::vector<FieldText> fields = {
        {"EeAdr_TypeWireless",
         ValueText(ValueList::WirelessSystem, static_cast<int>(detector.system), lang)},
        {kNumber, std::to_string(ShownNumber(detector.reportedNumber, index))},
    };
    const SystemControls c = ControlsOf(detector.system);
    if (!c.type.empty())
        fields.push_back({c.type, DetectorTypeText(detector.system, detector.detectorType, lang)});
    if (detector.system == WirelessSystem::LombexXrx433) {
        fields.push_back({"ADS_ee_Testing", FlagText(detector.checksTests)});
    } else if (detector.system == WirelessSystem::AjaxUartBridge) {
        fields.push_back({"ADS_ee_Not_jamming", FlagText(detector.jammingNotChecked)});
        fields.push_back({"ADS_ee_CH1_user", FlagText(detector.channelIsUser)});
        fields.push_back({"ADS_ee_CH2_user", FlagText(detector.wiredInputIsUser)});
    }
    if (!c.channel.empty()) {
        // aSMOKE's linked zone is printed as a plain number, so 1-8 appear as digits instead of
        // "-".
        fields.push_back({c.channel, CreatesChannel(detector.system)
                                         ? ChannelText(detector.channel)
                                         : std::to_string(detector.channel)});
    }
    if (!c.wiredInput.empty())
        fields.push_back({c.wiredInput, ChannelText(detector.wiredInputChannel)});
    if (!c.id.empty())
        fields.push_back({c.id, detector.id});
    return fields;
}

}  // namespace quorin::config
