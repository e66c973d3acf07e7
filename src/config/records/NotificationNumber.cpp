/*
 * Reads and writes the notification number as digit pairs that end with the pair 0F. It also
 * checks the number's length and decides what the number edit shows.
 */
#include "config/records/NotificationNumber.h"

#include "common/HexText.h"
#include "config/records/DigitPairs.h"

namespace quorin::config {

namespace {

constexpr std::string_view kNumber = "AdvEdit_PU";
constexpr std::string_view kEnd = "0F";

}  // namespace

Decoded<NotificationNumber> DecodeNotificationNumber(std::string_view hex) {
    Decoded<NotificationNumber> result;
    RecordReader in(hex, kNotificationNumberBytes, result.problems);
    // Reads the 16 pairs at hex positions 1, 3, … 31, stopping at 0F in either letter case or at a
    // pair the reader returns short. For example, "0308000F00…" yields "380".
    for (int pos = 1; pos < kNotificationNumberBytes * 2; pos += 2) {
        const std::string pair = in.Chars(pos, 2, kNumber);
        if (pair.size() < 2 || pair == kEnd || pair == "0f")
            break;
        result.fields.digits += FromDigitPairs(pair);
    }
    in.Finish();
    return result;
}

std::string Encode(const NotificationNumber& number) {
    const std::string_view digits =
        std::string_view(number.digits).substr(0, kMaxNotificationNumber);
    RecordWriter out(kNotificationNumberBytes);
    // With the width fixed at 32 characters, "380" becomes "0308000F", while 16 digits fill all 32
    // characters and leave no room for the end pair.
    out.Chars(1, ToDigitPairs(digits) + std::string(kEnd), kNotificationNumberBytes * 2);
    return out.Text();
}

std::vector<RecordProblem> Check(const NotificationNumber& number) {
    std::vector<RecordProblem> problems;
    // The digits are limited to 16 characters, and any problem is reported at position 1 of
    // AdvEdit_PU.
    CheckTyped(number.digits, kMaxNotificationNumber, 1, kNumber, problems);
    return problems;
}

std::string DisplayText(const NotificationNumber& number) {
    // An all-zero record decodes to sixteen "0" digits, because each "00" pair gives "0" and no 0F
    // ends the loop early; such digits start with "0000" and so show empty.
    if (number.digits.starts_with("0000"))
        return {};
    return number.digits;
}

std::vector<FieldText> Describe(const NotificationNumber& number, int, Language) {
    return {{kNumber, DisplayText(number)}};
}

}  // namespace quorin::config
