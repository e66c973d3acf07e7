#pragma once
// The one-shot service commands as payloads (before framing), and the lists of the window whose
// positions they carry: the panel's clock, a zone loop's reference resistance, the wireless
// detectors of an Ajax uartBridge receiver, and raw memory reads and writes.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/Language.h"
#include "link/FieldEncoding.h"

namespace quorin {

// --- clock ---------------------------------------------------------------------------------

// The weekday as one bit: Monday "01", Tuesday "02" ... Sunday "40"; empty for a date that does
// not exist.
std::string WeekdayByte(int year, int month, int day);

// "004F" + DD MM YY hh mm ss + weekday; nullopt for a date or time that does not exist.
std::optional<std::string> ClockPayload(const DateTime& now);

// --- zone resistance -----------------------------------------------------------------------

// `sComboBox_ZNFM`: position 0 all zones, then zones 1 to 64; the zone byte is the position.
inline constexpr int kZoneListSize = 65;
std::string ZoneListItem(int position, Language lang);

struct ResistanceValue {
    std::string_view ukrainian;  // item of `sComboBox_ResistansMem`
    std::string_view english;
    std::uint8_t code;
    std::string_view name;  // on the command line
};

// Position 0 is the loop's present measurement ("Поміряне"), then the nominal values.
std::span<const ResistanceValue> ResistanceValues();

// "003E" + zone position + value code; nullopt for a position outside either list.
std::optional<std::string> ZoneResistancePayload(int zonePosition, int valuePosition);

// --- wireless detectors --------------------------------------------------------------------

inline constexpr std::string_view kDeleteAllDetectorsPayload = "004E01";
inline constexpr std::string_view kAddDetectorPayload = "004E03";
// `sEdit_SENSOR_ID` at start, and after a detector was deleted.
inline constexpr std::string_view kEmptyDetectorId = "000000000000";
inline constexpr std::size_t kDetectorIdLength = 12;
inline constexpr std::size_t kDetectorParametersIdLength = 6;

// An ID beginning with "0000" is no detector's: it never reaches the panel.
bool DetectorIdRefused(std::string_view id);

// "004E02" + the ID as typed.
std::string DeleteDetectorPayload(std::string_view id);

enum class DetectorType { Motion, Door, Glass, Combi };

struct DetectorTypeItem {
    std::string_view item;  // `sComboBox_TypAjaSensParam`
    DetectorType type;
    std::string_view name;  // on the command line
};
std::span<const DetectorTypeItem> DetectorTypes();

// `sComboBox_Sense_LNH` and `sComboBox_24_OO`: the position is the byte sent.
std::span<const std::string_view> SensitivityItems();
std::span<const std::string_view> Mode24Items();

struct CombiSensitivity {
    std::string_view item;  // `sComboBox_Sense_Combi`
    std::uint8_t code;      // motion level (0, 1, 2, 0x10 off) + 4 x glass level
};
std::span<const CombiSensitivity> CombiSensitivities();
// `sComboBox_24_Combi`: the position is the byte sent.
std::span<const std::string_view> CombiMode24Items();

struct DetectorParameters {
    std::string id;  // `sEdit_AjaxIIdPar`, as typed
    DetectorType type = DetectorType::Motion;
    int sensitivity = 0;  // position in the sensitivity list of the type
    int mode24 = 0;       // position in the 24-hour list of the type
};

// The two bytes the type chooses; nullopt for a position outside its list.
std::optional<std::uint8_t> DetectorSensitivityByte(DetectorType type, int position);
std::optional<std::uint8_t> DetectorMode24Byte(DetectorType type, int position);

// "004E04" + the ID as typed + sensitivity byte + 24-hour byte.
std::optional<std::string> DetectorParametersPayload(const DetectorParameters& parameters);

// --- service page --------------------------------------------------------------------------

// "000A" + count + address, as typed in `Edit_Qty` and `Edit_Adr`.
std::string ServiceReadPayload(std::string_view count, std::string_view address);
// "000B" + address + data, as typed in `Edit_Adr` and `Edit_Data`.
std::string ServiceWritePayload(std::string_view address, std::string_view data);
// The data bytes of a memory-read answer: position 8 up to the third character from the end.
std::string ServiceReadData(std::string_view answer);

}  // namespace quorin
