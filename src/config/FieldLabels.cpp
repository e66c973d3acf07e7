/*
 * Maps each record field name a codec produces to the caption of its group box, its own label in
 * Ukrainian and English, and the way its value reads, through one fixed table that FindFieldLabel
 * searches and AllFieldLabels hands out whole. Captions shared by several fields are defined once
 * as TextPair constants, so every field inside one box shows the same words. The table's
 * string_views point at string literals, so a FieldLabel copied out of it stays valid for the
 * whole run. Names ending in a range such as "1..8" or "0..63" are matched as that exact text,
 * range included.
 */
#include "FieldLabels.h"

#include <array>

namespace quorin::config {

namespace {

using enum FieldValue;

// Every TextPair here is written Ukrainian first and English second, the same order as the inline
// pairs in the table.
constexpr TextPair kZoneBox{"Зона", "Zone"};
// Shared by the zone's alarm and restore code edits, so both are listed under one heading.
constexpr TextPair kCidCodes{"Коди подій Contact ID", "Contact ID codes"};
constexpr TextPair kTour{"Контроль несення служби", "Guard tour control"};
constexpr TextPair kGroupBox{"Група", "Group"};
constexpr TextPair kOptions{"Опції", "Options"};
// Heads both the _ee_gr_DepAND flag and the sCheckBox_DEP_GR_1..8 group mask in the table.
constexpr TextPair kDepends{"Залежить від груп", "Depends on groups"};
constexpr TextPair kOutputBox{"Вихід", "Output"};
constexpr TextPair kOutputEvents{"Події виходу", "Output events"};
constexpr TextPair kOutputCid{"Керування подією Contact ID", "Control by a Contact ID event"};
constexpr TextPair kUserBox{"Користувач", "User"};
constexpr TextPair kRecipient{"Отримувач", "Recipient"};
// Used by two GroupMask entries whose own labels are just "Column 1" and "Column 2", so this
// caption is what tells them apart from other group lists.
constexpr TextPair kArming{"Постановка/зняття груп", "Arming/disarming of groups"};
constexpr TextPair kDetectorBox{"Сповіщувач", "Detector"};
// These four detector-system captions carry identical Ukrainian and English text, so the shown
// caption does not change with the language.
constexpr TextPair kXrx{"LOMBEX XRX-433", "LOMBEX XRX-433"};
constexpr TextPair kAjax{"Ajax UartBridge", "Ajax UartBridge"};
constexpr TextPair kRl1{"Arton RL-1", "Arton RL-1"};
constexpr TextPair kSmoke{"aSMOKE", "aSMOKE"};
// The type, channel and ID captions recur under each detector-system box; defining them once keeps
// their wording identical across systems.
constexpr TextPair kDetectorType{"Тип сповіщувача", "Detector type"};
constexpr TextPair kCreatesChannel{"Створює канал", "Creates channel"};
constexpr TextPair kDetectorId{"ID сповіщувача", "Detector ID"};
// The expander option flags under this caption carry only the numbered labels "- 1" to "- 8".
constexpr TextPair kExpanderOptions{"Опції розширювача", "Expander options"};
// Caption for the schedule's hour, minute and event code, which share one box.
constexpr TextPair kScheduleTime{"Час і подія", "Time and event"};

// The same texts the record pages of the editor put beside their controls.
constexpr FieldLabel kLabels[] = {
    // Zone
    {"sComboBox_TY_SH", kZoneBox, {"Тип шлейфу", "Circuit type"}},
    {"sComboBox_PLACE_ZN", kZoneBox, {"Номер каналу", "Channel number"}},
    {"sComboBox_AlgoritmZone", kZoneBox, {"Алгоритм роботи", "Algorithm"}},
    {"LblChAdc", kZoneBox, {"Норма АЦП", "ADC norm"}},
    {"sCheckBox_GR_1..8", {"Групи зони", "Zone groups"}, {}, GroupMask},
    {"sEdit_CID_TREVOGA", kCidCodes, {"Тривога", "Alarm"}},
    {"sEdit_CID_RESTORE", kCidCodes, {"Відновлення", "Restore"}},
    {"sComboBox_KNS_M", kTour, {"Час на відмітку, хв", "Check-in time, min"}},
    {"sComboBox_KNS_S", kTour, {"Попередження, с", "Warning time, s"}},
    {"sPanel_AD_0..63",
     {"Зони в тривозі для створення умови AND", "Zones in alarm that form the AND condition"},
     {},
     ZoneMask},
    // Group
    {"sComboBox_GR_OUT", kGroupBox, {"Час на вихід, с", "Exit time, s"}},
    {"sComboBox_GR_VHID", kGroupBox, {"Час на вхід, с", "Entry time, s"}},
    {"sCheckBox_GR_OnArm",
     kOptions,
     {"Поставити на охор. після запису", "Arm after the write"},
     Flag},
    {"_ee_gr_InStayDel",
     kOptions,
     {"При частковій з затримкою на вхід", "Entry delay in partial arming"},
     Flag},
    {"_ee_gr_i_home", kOptions, {"Режим \"Я дома\"", "\"I am home\" mode"}, Flag},
    {"_ee_gr_EnDep", kOptions, {"Залежна група", "Dependent group"}, Flag},
    {"_ee_gr_DepAND", kDepends, {"Працює по AND (знято OR)", "Works by AND (cleared: OR)"}, Flag},
    {"sCheckBox_DEP_GR_1..8", kDepends, {"Групи", "Groups"}, GroupMask},
    // Output
    {"sLabel_NameOut", kOutputBox, {"Вихід", "Output"}},
    {"sComboBox_OUT_TY", kOutputBox, {"Тип виходу", "Output type"}},
    {"sComboBox_OUT_D1",
     kOutputBox,
     {"Час роботи, с (0 - необмежено)", "Active time, s (0 - unlimited)"}},
    {"sComboBox_OUT_D2", kOutputBox, {"Затримка включення, с", "Switch-on delay, s"}},
    {"_ee_out_onArmBeep",
     kOptions,
     {"Короткочасно при постановці і знятті", "Briefly on at arming and disarming"},
     Flag},
    {"_ee_out_PassBeep",
     kOptions,
     {"Короткочасно при прийнятті коду", "Briefly on when a code is accepted"},
     Flag},
    {"_ee_out_Invert", kOptions, {"Інверсний вихід", "Inverted output"}, Flag},
    {"_ee_out_Flash", kOptions, {"Пульсуючий (500 мс)", "Pulsing (500 ms)"}, Flag},
    {"RAM_OUT_EV_ON", kOutputEvents, {"Код події включення", "Switch-on event code"}},
    {"RAM_OUT_EV_OFF", kOutputEvents, {"Код події виключення", "Switch-off event code"}},
    {"sEdit_CID_ACT_EV", kOutputCid, {"Код події активації", "Activating event code"}},
    {"sEdit_CID_ACT_GR", kOutputCid, {"Група активації", "Activating group"}},
    {"sEdit_CID_ACT_ZN", kOutputCid, {"Зона або користувач активації", "Activating zone or user"}},
    {"sEdit_CID_DEA_EV", kOutputCid, {"Код події деактивації", "Deactivating event code"}},
    {"sEdit_CID_DEA_GR", kOutputCid, {"Група деактивації", "Deactivating group"}},
    {"sEdit_CID_DEA_ZN",
     kOutputCid,
     {"Зона або користувач деактивації", "Deactivating zone or user"}},
    // User
    {"sComboBox_UserType", kUserBox, {"Тип користувача", "User type"}},
    {"sComboBox_UserZonePzn", kUserBox, {"Номер користувача для ПЦН", "User number for the CMS"}},
    {"sComboBox_UserAccess", {"Дія", "Action"}, {}},
    {"sCheckBox_User_BIT_0..7", {"Групи", "Groups"}, {}},
    {"sComboBox_UsCrNoCh", {"Створює номер каналу", "Creates channel number"}, {}},
    {"sCheckBox_UsForse", kOptions, {"Під примусом", "Under duress"}, Flag},
    {"_ee_us_instant", kOptions, {"Відмінить затримку групи", "Cancels the group delay"}, Flag},
    {"_ee_us_event",
     kOptions,
     {"Передавати подію дії користувача", "Send the user action event"},
     Flag},
    {"sEdit_UserPass",
     {"Комбінація цифр", "Digit combination"},
     {"Пароль (до 9 цифр)", "Password (up to 9 digits)"}},
    {"sEdit_COD_US_KLUCH", {"Ключ ТМ або брелок", "TM key or keyfob"}, {"Код ключа", "Key code"}},
    {"sComboBox_UNZ", {"Зона", "Zone"}, {"Номер зони", "Zone number"}, ZoneNumber},
    {"sComboBox_UZRSHE", {"Розклад", "Schedule"}, {"Номер розкладу", "Schedule number"}},
    {"sEdit_NOMER_SIM",
     {"Телефон (наприклад, 380506459564)", "Telephone (for example, 380506459564)"},
     {"Номер телефону", "Telephone number"}},
    // Notification recipient
    {"EeAdr_PH_USER", kRecipient, {"Тип оповіщення", "Notification type"}},
    {"AdvEdit_PU",
     {"Номер телефону", "Phone number"},
     {"Номер (формат A380... або 067...)", "Number (format A380... or 067...)"}},
    {"sCheckBox_ALGR_1..8", {"Тривоги груп", "Group alarms"}, {}, GroupMask},
    {"sCheckBox_GRPOP_1..8", kArming, {"Колонка 1", "Column 1"}, GroupMask},
    {"sCheckBox_GRP_1..8", kArming, {"Колонка 2", "Column 2"}, GroupMask},
    {"sCheckBox_ZP_1..64", {"Тривоги зон", "Zone alarms"}, {}, ZoneMask},
    {"sCheckBox_SPP_1..8", {"Сервісні події", "Service events"}, {}},
    // Wireless detector
    {"EeAdr_TypeWireless", kDetectorBox, {"Система", "System"}},
    {"sComboBox_NomAjxForPzn", kDetectorBox, {"Номер для ПЦС", "Number for the CMS"}},
    {"sComboBox_XrxTypeSens", kXrx, kDetectorType},
    {"ADS_ee_Testing", kXrx, {"Перевіряти періодичні тести", "Check the periodic tests"}, Flag},
    {"sComboBox_XRXNCS", kXrx, kCreatesChannel},
    {"sEdit_XRX_ID", kXrx, kDetectorId},
    {"sComboBox_SeRaType", kAjax, kDetectorType},
    {"ADS_ee_Not_jamming", kAjax, {"Не перевіряти глушіння", "Do not check jamming"}, Flag},
    {"ADS_ee_CH1_user", kAjax, {"Користувач", "User"}, Flag},
    {"ADS_ee_CH2_user", kAjax, {"Користувач входу", "Input user"}, Flag},
    {"sComboBox_SensorAssot", kAjax, kCreatesChannel},
    {"sComboBox_SensorAssot_2", kAjax, {"Канал дротового входу", "Wired input channel"}},
    {"sEdit_SENSOR_ID", kAjax, kDetectorId},
    {"sComboBox_RL1NCS", kRl1, kCreatesChannel},
    {"sEdit_RL1_ID", kRl1, kDetectorId},
    {"sComboBox_aSKNCS", kSmoke, {"Прив`язка до зони:", "Link to zone:"}},
    {"sEdit_aSK_ID", kSmoke, kDetectorId},
    // Expander
    {"sComboBox_TypeExtender", {"Розширювач", "Expander"}, {"Тип розширювача", "Expander type"}},
    {"EeAdr_SLAVE_OPT_ACT", kExpanderOptions, {"- 1", "- 1"}, Flag},
    {"EeAdr_SLAVE_OPT_POW", kExpanderOptions, {"- 2", "- 2"}, Flag},
    {"EeAdr_SLAVE_OPT_BELL", kExpanderOptions, {"- 3", "- 3"}, Flag},
    {"EeAdr_SLAVE_OPT_TAMP", kExpanderOptions, {"- 4", "- 4"}, Flag},
    {"EeAdr_SLAVE_5", kExpanderOptions, {"- 5", "- 5"}, Flag},
    {"EeAdr_SLAVE_6", kExpanderOptions, {"- 6", "- 6"}, Flag},
    {"EeAdr_SLAVE_7", kExpanderOptions, {"- 7", "- 7"}, Flag},
    {"EeAdr_SLAVE_8", kExpanderOptions, {"- 8", "- 8"}, Flag},
    // Schedule
    {"Ss_bit_On", {"Виконання", "Run"}, {"Розклад увімкнено", "Schedule on"}, Flag},
    {"Ss_bit_Zephyra",
     {"Виконання", "Run"},
     {"- не виконувати під час повітряної тривоги", "- do not run during an air-raid alert"},
     Flag},
    {"sCheckBox_SHED_0..6", {"Дні тижня", "Days of the week"}, {}, DayMask},
    {"AdvEdit_SHE_HOU", kScheduleTime, {"Година (00-23)", "Hour (00-23)"}},
    {"AdvEdit_SHE_MIN", kScheduleTime, {"Хвилина (00-59)", "Minute (00-59)"}},
    {"sEdit_EvShedul", kScheduleTime, {"Код події Contact ID", "Contact ID event code"}},
};

}  // namespace

// A linear scan over the whole table comparing names exactly and case-sensitively; the first match
// is returned. A range name must be passed in its table form, such as "sCheckBox_GR_1..8", because
// "sCheckBox_GR_1" matches nothing.
std::optional<FieldLabel> FindFieldLabel(std::string_view field) {
    for (const FieldLabel& l : kLabels) {
        // string_view equality compares characters, not pointers, so a name built at run time
        // still finds its entry.
        if (l.field == field)
            return l;
    }
    // An empty name also ends here, since no entry has an empty field.
    return std::nullopt;
}

// The span views the static array itself, so it stays valid for the whole run and lists entries in
// table order, zone fields first and schedule fields last.
std::span<const FieldLabel> AllFieldLabels() {
    return kLabels;
}

}  // namespace quorin::config
