/*
 * Decodes, encodes, checks and describes the user record. DataOf turns the user type into the one
 * kind of type data the record carries from byte 6 or 7 on, and each of the four functions
 * switches on that kind. A field of another kind is therefore neither read nor written and keeps
 * its default. The action decides whether byte 3 is a channel or a mask, which changes only the
 * control named in problems and in Describe. A decode reads the fields, calls Finish, and then
 * appends the NotInList problems that Check finds in what it read.
 */
#include "config/records/UserRecord.h"

#include "config/records/DigitPairs.h"
#include "config/records/DigitText.h"
#include "config/records/ValueTables.h"

namespace quorin::config {

namespace {

constexpr std::string_view kType = "sComboBox_UserType";
constexpr std::string_view kOptions = "sCheckBox_UsForse";
constexpr std::string_view kAction = "sComboBox_UserAccess";
constexpr std::string_view kMask = "sCheckBox_User_BIT_0..7";
constexpr std::string_view kChannel = "sComboBox_UsCrNoCh";
constexpr std::string_view kNumber = "sComboBox_UserZonePzn";
constexpr std::string_view kPassword = "sEdit_UserPass";
constexpr std::string_view kKey = "sEdit_COD_US_KLUCH";
constexpr std::string_view kZone = "sComboBox_UNZ";
constexpr std::string_view kPhone = "sEdit_NOMER_SIM";
constexpr std::string_view kSchedule = "sComboBox_UZRSHE";

// Position 15 is the first character of byte 7, and 18 characters reach the record's last
// character, 32. A telephone number is written with up to 18 characters, but a decode reads back
// only the first 12.
constexpr int kDataPos = 15;     // character of byte 7
constexpr int kDataWidth = 18;   // characters 15-32
constexpr int kPhoneShown = 12;  // characters 15-26
// The 1-based character of byte 6, where an out-of-range password length is reported.
constexpr int kPasswordLengthPos = 13;
// Check reports a zone above 64 or a schedule above 24 as NotInList.
constexpr int kMaxZone = 64;
constexpr int kMaxSchedule = 24;

enum class Data { None, Password, Key, Zone, Phone, Schedule };

// Types 0 and 1, and any value outside 0-8, carry no type data.
Data DataOf(std::uint8_t type) {
    switch (type) {
        case 2:
            return Data::Password;
        case 3:
        case 7:
            return Data::Key;
        case 4:
        case 8:
            return Data::Zone;
        case 5:
            return Data::Phone;
        case 6:
            return Data::Schedule;
        default:
            return Data::None;
    }
}

}  // namespace

Decoded<UserRecord> DecodeUser(std::string_view hex) {
    Decoded<UserRecord> result;
    RecordReader in(hex, kUserRecordBytes, result.problems);
    UserRecord& u = result.fields;
    u.type = in.Byte(0, kType);
    const std::uint8_t options = in.Byte(1, kOptions);
    u.underDuress = Bit(options, 0);
    u.cancelsGroupDelay = Bit(options, 1);
    u.sendsActionEvent = Bit(options, 2);
    u.action = in.Byte(2, kAction);
    // The action must be read before byte 3, since it picks the control that a problem in that
    // byte names.
    u.targets = in.Byte(3, TargetsIsChannel(u.action) ? kChannel : kMask);
    u.reportedNumber = in.Byte(4, kNumber);
    switch (DataOf(u.type)) {
        case Data::Password: {
            int digits = in.Byte(6, kPassword);
            // A length above 9 is reported and read as 9, which gives 18 characters, the whole
            // data area. A length of 4 reads characters 15-22.
            if (digits > kMaxPasswordDigits) {
                result.problems.push_back({ProblemKind::OutOfRange, kPassword, kPasswordLengthPos});
                digits = kMaxPasswordDigits;
            }
            u.password = FromDigitPairs(in.Chars(kDataPos, digits * 2, kPassword));
            break;
        }
        case Data::Key:
            // A key takes the whole data area; trailing "00" pairs are removed for the shown code.
            u.keyCode = WithoutTrailingZeroPairs(in.Chars(kDataPos, kDataWidth, kKey));
            break;
        case Data::Zone:
            u.zone = in.Byte(7, kZone);
            break;
        case Data::Phone:
            // Only characters 15-26 are read for a telephone number.
            u.phone = WithoutTrailingZeroPairs(in.Chars(kDataPos, kPhoneShown, kPhone));
            break;
        case Data::Schedule:
            u.schedule = in.Byte(7, kSchedule);
            break;
        case Data::None:
            break;
    }
    // Finish here reports non-hex characters in byte 5 and in any part of bytes 6-15 that the type
    // did not read.
    in.Finish();
    // Only Check's NotInList problems are added; unreadable characters were already reported by
    // the reader.
    AddListProblems(result.problems, Check(u));
    return result;
}

std::string Encode(const UserRecord& user) {
    RecordWriter out(kUserRecordBytes);
    out.Byte(0, user.type);
    // The three option bits are ORed into an all-zero byte 1, so a false option leaves its bit
    // clear.
    out.Bit(1, 0, user.underDuress);
    out.Bit(1, 1, user.cancelsGroupDelay);
    out.Bit(1, 2, user.sendsActionEvent);
    out.Byte(2, user.action);
    out.Byte(3, user.targets);
    out.Byte(4, user.reportedNumber);
    switch (DataOf(user.type)) {
        case Data::Password: {
            // Digits past the ninth are dropped, and the length byte holds the count after the
            // cut: a 12-digit password is stored with length 9.
            const std::string_view digits =
                std::string_view(user.password).substr(0, kMaxPasswordDigits);
            out.Byte(6, static_cast<std::uint8_t>(digits.size()));
            // Each digit takes one digit pair, so nine digits fill the 18 characters up to the
            // record's end.
            out.Chars(kDataPos, ToDigitPairs(digits), kDataWidth);
            break;
        }
        case Data::Key:
            // A longer key is cut at 18 characters, and a shorter one leaves the rest "0".
            out.Chars(kDataPos, user.keyCode, kDataWidth);
            break;
        case Data::Zone:
            out.Byte(7, user.zone);
            break;
        case Data::Phone:
            out.Chars(kDataPos, user.phone, kDataWidth);
            break;
        case Data::Schedule:
            out.Byte(7, user.schedule);
            break;
        case Data::None:
            break;
    }
    return out.Text();
}

std::vector<RecordProblem> Check(const UserRecord& user) {
    std::vector<RecordProblem> problems;
    // ItemText fails only for a value past the list's end, whatever the language. Positions 1 and
    // 5 are the first characters of bytes 0 and 2.
    if (!ItemText(ValueList::UserType, user.type, Language::Ukrainian))
        problems.push_back({ProblemKind::NotInList, kType, 1});
    if (!ItemText(ValueList::UserAction, user.action, Language::Ukrainian))
        problems.push_back({ProblemKind::NotInList, kAction, 5});
    switch (DataOf(user.type)) {
        case Data::Password:
            // The password is measured against 9 digits, not the 18 characters it takes when
            // stored.
            CheckTyped(user.password, kMaxPasswordDigits, kDataPos, kPassword, problems);
            break;
        case Data::Key:
            CheckTyped(user.keyCode, kDataWidth, kDataPos, kKey, problems);
            break;
        case Data::Zone:
            if (user.zone > kMaxZone)
                problems.push_back({ProblemKind::NotInList, kZone, kDataPos});
            break;
        case Data::Phone:
            CheckTyped(user.phone, kDataWidth, kDataPos, kPhone, problems);
            break;
        case Data::Schedule:
            if (user.schedule > kMaxSchedule)
                problems.push_back({ProblemKind::NotInList, kSchedule, kDataPos});
            break;
        case Data::None:
            break;
    }
    return problems;
}

UserRecord AsShownOnPage(UserRecord user, int index) {
    // Only the reported number changes: a stored 0 at index 2 becomes 3.
    user.reportedNumber = static_cast<std::uint8_t>(ShownNumber(user.reportedNumber, index));
    return user;
}

bool TargetsIsChannel(std::uint8_t action) {
    return action == 8;
}

std::string_view TargetsCaption(std::uint8_t action, Language lang) {
    // Action 8, whose byte 3 is a channel, still gets the groups caption.
    if (action >= 9 && action <= 11) {
        return Pick(lang, "Виходи (1=BELL,2=PG1,3=PG2,4=PG3,5=R.)",
                    "Outputs (1=BELL,2=PG1,3=PG2,4=PG3,5=R.)");
    }
    return Pick(lang, "Групи", "Groups");
}

std::vector<FieldText> Describe(const UserRecord& user, int index, Language lang) {
    // A type or action with no list item is shown as its plain number. The reported number is
    // shown as the page shows it, so 0 gives the user's own number.
    std::vector<FieldText> fields = {
        {kType, ValueText(ValueList::UserType, user.type, lang)},
        {kAction, ValueText(ValueList::UserAction, user.action, lang)},
        TargetsIsChannel(user.action) ? FieldText{kChannel, std::to_string(user.targets)}
                                      : FieldText{kMask, MaskText(user.targets, 8)},
        {kNumber, std::to_string(ShownNumber(user.reportedNumber, index))},
        {"sCheckBox_UsForse", FlagText(user.underDuress)},
        {"_ee_us_instant", FlagText(user.cancelsGroupDelay)},
        {"_ee_us_event", FlagText(user.sendsActionEvent)},
    };
    // Only the type data field that the type uses is listed, so users of different types give
    // field lists of different lengths.
    switch (DataOf(user.type)) {
        case Data::Password:
            fields.push_back({kPassword, user.password});
            break;
        case Data::Key:
            fields.push_back({kKey, user.keyCode});
            break;
        case Data::Zone:
            fields.push_back({kZone, std::to_string(user.zone)});
            break;
        case Data::Phone:
            fields.push_back({kPhone, user.phone});
            break;
        case Data::Schedule:
            fields.push_back({kSchedule, std::to_string(user.schedule)});
            break;
        case Data::None:
            break;
    }
    return fields;
}

}  // namespace quorin::config
