#pragma once
// Notification number (`RAM_PHONES`, 16 bytes): the number typed in `AdvEdit_PU`, at most 16
// characters (digits, with an optional leading "A" for the international form), one digit pair per
// character, then the pair "0F", then zeros. A 16-character number fills the record and has no
// "0F".

#include <string>
#include <string_view>
#include <vector>

#include "common/Language.h"
#include "config/records/RecordCodec.h"

namespace quorin::config {

inline constexpr int kNotificationNumberBytes = 16;
inline constexpr int kMaxNotificationNumber = 16;

struct NotificationNumber {
    // The second character of each pair up to the pair "0F" or the end of the record. The
    // all-zero record holds sixteen "0" here; DisplayText shows it as empty.
    std::string digits;
    bool operator==(const NotificationNumber&) const = default;
};

Decoded<NotificationNumber> DecodeNotificationNumber(std::string_view hex);

// An empty number is the single pair "0F"; a number longer than 16 characters is cut.
std::string Encode(const NotificationNumber& number);
std::vector<RecordProblem> Check(const NotificationNumber& number);

// What `AdvEdit_PU` shows: the digits, or nothing when they start with "0000".
std::string DisplayText(const NotificationNumber& number);

std::vector<FieldText> Describe(const NotificationNumber& number, int index, Language lang);

}  // namespace quorin::config
