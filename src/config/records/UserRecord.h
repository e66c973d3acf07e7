#pragma once
// User record (`RAM_USERS`, 16 bytes).
//
//   byte 0      user type 0-8                            `sComboBox_UserType`
//   byte 1      options: bit 0 `sCheckBox_UsForse`, bit 1 `_ee_us_instant`, bit 2 `_ee_us_event`
//   byte 2      action 0-14                              `sComboBox_UserAccess`
//   byte 3      action 8: the channel the user creates   `sComboBox_UsCrNoCh`;
//               any other: bit k = group k+1, or output k+1 for actions 9-11
//                                                        `sCheckBox_User_BIT_0` … `7`
//   byte 4      number reported to the monitoring station, 0 = the user's number
//                                                        `sComboBox_UserZonePzn`
//   byte 6      password length (type 2)
//   bytes 7-15  type data from character 15:
//               2     password, one digit pair per digit, at most 9   `sEdit_UserPass`
//               3, 7  key or keyfob code, digit text of up to 18      `sEdit_COD_US_KLUCH`
//               4, 8  byte 7: zone number 0-64                        `sComboBox_UNZ`
//               5     telephone number, digit text                    `sEdit_NOMER_SIM`
//               6     byte 7: schedule number 0-24                    `sComboBox_UZRSHE`
// Byte 5 is not set; type data longer than the record is cut at its end.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/Language.h"
#include "config/records/RecordCodec.h"

namespace quorin::config {

inline constexpr int kUserRecordBytes = 16;
inline constexpr int kMaxPasswordDigits = 9;

struct UserRecord {
    std::uint8_t type = 0;
    bool underDuress = false;        // "Під примусом"
    bool cancelsGroupDelay = false;  // "Відмінить затримку групи"
    bool sendsActionEvent = false;  // "Передавати подію дії користувача"
    std::uint8_t action = 0;
    std::uint8_t targets = 0;  // byte 3: groups, outputs or the created channel, by action
    std::uint8_t reportedNumber = 0;
    // Type data; a decode fills only the one the type uses, an encode writes only that one.
    std::string password;       // type 2, as shown: the digits
    std::string keyCode;        // types 3, 7, as shown: without trailing "00" pairs
    std::uint8_t zone = 0;      // types 4, 8
    std::string phone;          // type 5, as shown: without trailing "00" pairs
    std::uint8_t schedule = 0;  // type 6
    bool operator==(const UserRecord&) const = default;
};

Decoded<UserRecord> DecodeUser(std::string_view hex);
std::string Encode(const UserRecord& user);
std::vector<RecordProblem> Check(const UserRecord& user);

// Channel or number 0 becomes the user's own number, as the page shows it. `index` from 0.
UserRecord AsShownOnPage(UserRecord user, int index);

// Whether byte 3 is the created channel (action 8) rather than a mask.
bool TargetsIsChannel(std::uint8_t action);

// The caption of `sGroupBox_UsGr`: the outputs text for actions 9-11, "Групи" / "Groups" else.
std::string_view TargetsCaption(std::uint8_t action, Language lang);

// The password in clear; the CLI decides whether to mask it.
std::vector<FieldText> Describe(const UserRecord& user, int index, Language lang);

}  // namespace quorin::config
