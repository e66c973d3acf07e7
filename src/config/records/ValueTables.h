#pragma once
// The lists of values of the record fields, as the editor's combo boxes show them, in Ukrainian
// and English. A list's item index is the stored value, except for the zone algorithms, whose
// list position and stored code differ.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/Language.h"

namespace quorin::config {

struct ValueItem {
    int value;
    std::string_view uk;
    std::string_view en;  // the same text where the list exists in one language only
};

enum class ValueList {
    CircuitType,       // zone byte 0, `sComboBox_TY_SH`
    OutputType,        // output byte 0, `sComboBox_OUT_TY`
    UserType,          // user byte 0, `sComboBox_UserType`
    UserAction,        // user byte 2, `sComboBox_UserAccess`
    NotificationType,  // notification byte 0, `EeAdr_PH_USER`
    WirelessSystem,    // the setting `EeAdr_TypeWireless` that decides the detector layout
    XrxDetectorType,   // detector byte 1 with LOMBEX XRX-433, `sComboBox_XrxTypeSens`
    AjaxDetectorType,  // detector byte 1 with Ajax UartBridge, `sComboBox_SeRaType`
    ExpanderType,      // `RAM_TYPE_EXT`, `sComboBox_TypeExtender`
};

std::span<const ValueItem> Items(ValueList list);

// The item text of a stored value; nullopt when the list has no such item.
std::optional<std::string_view> ItemText(ValueList list, int value, Language lang);

// The item text, or the value in decimal when the list has no such item (how show and diff print
// a value the panel or a file holds but no list offers).
std::string ValueText(ValueList list, int value, Language lang);

struct ZoneAlgorithm {
    int position;  // item index in `sComboBox_AlgoritmZone`
    std::uint8_t code;
    std::string_view uk;
    std::string_view en;
    std::string_view alarmCode;    // written into `sEdit_CID_TREVOGA` when the algorithm is picked
    std::string_view restoreCode;  // written into `sEdit_CID_RESTORE`
};

std::span<const ZoneAlgorithm> ZoneAlgorithms();

// nullptr when the code has no list position, or the position no item.
const ZoneAlgorithm* AlgorithmByCode(std::uint8_t code);
const ZoneAlgorithm* AlgorithmAtPosition(int position);

}  // namespace quorin::config
