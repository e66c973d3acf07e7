/*
 * Holds the fixed item lists of the editor's drop-down fields, each item with a Ukrainian and an
 * English text, and the zone algorithm table. Items maps a ValueList to its table. ItemText and
 * ValueText use the value as an index into that table, so the record checks see a value past a
 * table's end as NotInList, and Describe shows it as a plain number. Zone algorithms are found
 * either by the code stored in a record or by their position in the list.
 */
#include "config/records/ValueTables.h"

#include <string>

namespace quorin::config {

namespace {

// Every table lists its values from 0 upward, in order and without gaps, because ItemText uses the
// value as the index and never compares it with the item's own value. A gap or a reordering would
// give the text of another item. Circuit types run 0-4.
constexpr ValueItem kCircuitTypes[] = {
    {0, "0 - не використовується", "0 - is not used"},
    {1, "1 - NC (Нормально Замкнена)", "1 - NC (Normally Closed)"},
    {2, "2 - NO (Нормально Розімкнена)", "2 - NO (Normally Open)"},
    {3, "3 - EOL (Кінцевий Резистор)", "3 - EOL (Resistor)"},
    {4, "4 - EOLT (Кінц. Резист.+Тампер)", "4 - EOLT (Resistor+Tamper)"},
};
// Output types run 0-43. An output record whose type is above 43 has no item and is shown as its
// number.
constexpr ValueItem kOutputTypes[] = {
    {0, "0 - Не використовується", "0 - Not used"},
    {1, "1 - Тривога групи 1", "1 - Alarm group 1"},
    {2, "2 - Тривога групи 2", "2 - Alarm group 2"},
    {3, "3 - Тривога групи 3", "3 - Alarm group 3"},
    {4, "4 - Тривога групи 4", "4 - Alarm group 4"},
    {5, "5 - Тривога групи 5", "5 - Alarm group 5"},
    {6, "6 - Тривога групи 6", "6 - Alarm group 6"},
    {7, "7 - Тривога групи 7", "7 - Alarm group 7"},
    {8, "8 - Тривога групи 8", "8 - Alarm group 8"},
    {9, "9 - Тривога у будь-який групі", "9 - Alarm in any group"},
    {10, "10 - Активація Відео", "10 - Video activation"},
    {11, "11 - Світлодіод групи 1", "11 - LED group 1"},
    {12, "12 - Світлодіод групи 2", "12 - LED group 2"},
    {13, "13 - Світлодіод групи 3", "13 - LED group 3"},
    {14, "14 - Світлодіод групи 4", "14 - LED group 4"},
    {15, "15 - Світлодіод групи 5", "15 - LED group 5"},
    {16, "16 - Світлодіод групи 6", "16 - LED group 6"},
    {17, "17 - Світлодіод групи 7", "17 - LED group 7"},
    {18, "18 - Світлодіод групи 8", "18 - LED group 8"},
    {19, "19 - На охороні всі групи", "19 - Armed all groupes"},
    {20, "20 - Комут. живл. пож. шлейфа", "20 - Fire zone power"},
    {21, "21 - Світлодіод тип2 групи 1", "21 - LED type2 group 1"},
    {22, "22 - Світлодіод тип2 групи 2", "22 - LED type2 group 2"},
    {23, "23 - Світлодіод тип2 групи 3", "23 - LED type2 group 3"},
    {24, "24 - Світлодіод тип2 групи 4", "24 - LED type2 group 4"},
    {25, "25 - Світлодіод тип2 групи 5", "25 - LED type2 group 5"},
    {26, "26 - Світлодіод тип2 групи 6", "26 - LED type2 group 6"},
    {27, "27 - Світлодіод тип2 групи 7", "27 - LED type2 group 7"},
    {28, "28 - Світлодіод тип2 групи 8", "28 - LED type2 group 8"},
    {29, "29 - Несправність", "29 - Fault"},
    {30, "30 - КНС попередження", "30 - GTC warning"},
    {31, "31 - Готовий, Група 1", "31 - Ready, group 1"},
    {32, "32 - Готовий, Група 2", "32 - Ready, group 2"},
    {33, "33 - Готовий, Група 3", "33 - Ready, group 3"},
    {34, "34 - Готовий, Група 4", "34 - Ready, group 4"},
    {35, "35 - Готовий, Група 5", "35 - Ready, group 5"},
    {36, "36 - Готовий, Група 6", "36 - Ready, group 6"},
    {37, "37 - Готовий, Група 7", "37 - Ready, group 7"},
    {38, "38 - Готовий, Група 8", "38 - Ready, group 8"},
    {39, "39 - Готовий (всі зони в нормі)", "39 - Ready (all groups)"},
    {40, "40 - Керув. корист. (DTMF, брелок...)", "40 - User (DTMF, keyfob...)"},
    {41, "41 - Подія Contact ID", "41 - Event Contact ID"},
    {42, "42 - Несправність 220В", "42 - Main power fault"},
    {43, "43 - Тривога в зонах по AND", "43 - Alarm in zones by AND"},
};
// User types run 0-8. DataOf in the user codec ties types 2-8 to their type data, while types 0
// and 1 carry none.
constexpr ValueItem kUserTypes[] = {
    {0, "0 - не використовується", "0 - is not used"},
    {1, "1 - відключений", "1 - disconnected"},
    {2, "2 - пароль з клавіатури", "2 - password from the keyboard"},
    {3, "3 - ключ TM або брелок", "3 - TM key or keyfob"},
    {4, "4 - зона керування імпульсом", "4 - pulse control zone"},
    {5, "5 - телефон/ПЦС", "5 - telephone/CMS"},
    {6, "6 - розклад", "6 - schedule"},
    {7, "7 - брелок багатокнопковий", "7 - multi-button keyfob"},
    {8, "8 - зона постановочна", "8 - arming zone"},
};
// User actions run 0-14. Action 8 makes byte 3 of a user record a channel, and actions 9-11 make
// it an output mask with the outputs caption.
constexpr ValueItem kUserActions[] = {
    {0, "0 - резерв", "0 - reserve"},
    {1, "1 - групи постановка і знімання", "1 - groups arm/disarm"},
    {2, "2 - групи тільки постановка", "2 - groups just arming"},
    {3, "3 - групи тільки знімання", "3 - groups just disarming"},
    {4, "4 - групи часткова постановка", "4 - groups partial arming"},
    {5, "5 - групи частк. пост. та знімання", "5 - groups partial arm/disarm"},
    {6, "6 - опитування", "6 - poll"},
    {7, "7 - прибуття наряду", "7 - the arrival"},
    {8, "8 - створення каналу", "8 - channel creation"},
    {9, "9 - включення виходів", "9 - turning ON outputs"},
    {10, "10 - виключення виходів", "10 - turning OFF outputs"},
    {11, "11 - інверсія виходів", "11 - inversion of outputs"},
    {12, "12 - скидання пожежі", "12 - fire reset"},
    {13, "13 - другий рівень доступу", "13 - level of Access 2"},
    {14, "14 - скидання оповіщення", "14 - reset alert"},
};
// Notification types run 0-4.
constexpr ValueItem kNotificationTypes[] = {
    {0, "0 - не викор.", "0 - not used"}, {1, "1 - SMS", "1 - SMS"},
    {2, "2 - голос", "2 - voice"},        {3, "3 - Telegram", "3 - Telegram"},
    {4, "4 - Informer", "4 - Informer"},
};
// Wireless systems run 0-4.
constexpr ValueItem kWirelessSystems[] = {
    {0, "0 - Не використовується", "0 - not used"},
    {1, "1 - LOMBEX XRX-433", "1 - LOMBEX XRX-433"},
    {2, "2 - Ajax UartBridge", "2 - Ajax UartBridge"},
    {3, "3 - Arton RL-1", "3 - Arton RL-1"},
    {4, "4 - aSMOKE", "4 - aSMOKE"},
};
// Detector types run 0-9.
constexpr ValueItem kXrxDetectorTypes[] = {
    {0, "0 - не використовується", "0 - not used"},
    {1, "1 - Магнітоконтакт", "1 - Magnetic contact"},
    {2, "2 - Рух", "2 - Motion"},
    {3, "3 - Дим", "3 - Smoke"},
    {4, "4 - Розбиття", "4 - Glass break"},
    {5, "5 - Затоплення", "5 - Flood"},
    {6, "6 - Гази", "6 - Gas"},
    {7, "7 - Брелок", "7 - Key fob"},
    {8, "8 - Клавіатура", "8 - Keypad"},
    {9, "9 - Інше", "9 - Other"},
};
// Detector types run 0-22. Items 13 and 15-19 carry only their number, yet they count as list
// items, so a check does not report those values.
constexpr ValueItem kAjaxDetectorTypes[] = {
    {0, "0 - не використовується", "0 - not used"},
    {1, "1 - DoorProtect — датчик открытия дверей", "1 - DoorProtect — door opening detector"},
    {2, "2 - MotionProtect — датчик движения", "2 - MotionProtect — motion detector"},
    {3, "3 - FireProtect — датчик дыма", "3 - FireProtect — smoke detector"},
    {4, "4 - GlassProtect — датчик разбития стекла", "4 - GlassProtect — glass break detector"},
    {5, "5 - LeaksProtect — датчик затопления", "5 - LeaksProtect — flood detector"},
    {6, "6 - Датчик температуры", "6 - Temperature sensor"},
    {7, "7 - RangeExtender — репитер", "7 - RangeExtender — repeater"},
    {8, "8 - CombiProtect — комбинированный датчик движения и разбития",
     "8 - CombiProtect — motion and glass break detector"},
    {9, "9 - FireProtectPlus — датчик диму + CO", "9 - FireProtectPlus — smoke + CO detector"},
    {10, "10 - Клавиатура", "10 - Keypad"},
    {11, "11 - SpaceControl — брелок", "11 - SpaceControl — key fob"},
    {12, "12 - Магнитный ключ", "12 - Magnetic key"},
    {13, "13 - ", "13 - "},
    {14, "14 - MotionProtectPlus — датчик руху з мікрохвильовим сенсором",
     "14 - MotionProtectPlus — motion detector with a microwave sensor"},
    {15, "15 - ", "15 - "},
    {16, "16 - ", "16 - "},
    {17, "17 - ", "17 - "},
    {18, "18 - ", "18 - "},
    {19, "19 - ", "19 - "},
    {20, "20 - Звуковой извещатель — сирена", "20 - Sounder — siren"},
    {21, "21 - Световой извещатель", "21 - Strobe"},
    {22, "22 - Голосовой извещатель", "22 - Voice sounder"},
};
// Expander types run 0-3.
constexpr ValueItem kExpanderTypes[] = {
    {0, "0 - Не використовується", "0 - not used"},
    {1, "1 - XTB-8", "1 - XTB-8"},
    {2, "2 - XKP-2", "2 - XKP-2"},
    {3, "3 - XRF-6", "3 - XRF-6"},
};
// Each algorithm gives its list position, the code a record stores, the two texts, and two further
// four-digit texts. The codes all differ, so a code leads back to exactly one position. The
// positions run 0-13 in table order, which AlgorithmAtPosition relies on when it indexes the
// array.
constexpr ZoneAlgorithm kZoneAlgorithms[] = {
    {0, 0x00, "0 - Із затримкою (Вхід\\Вихід)", "0 - With delay (Input/Output)", "1130", "3130"},
    {1, 0x90, "1 - Коридор", "1 - Corridor", "1132", "3132"},
    {2, 0x0F, "2 - Тривожна кнопка", "2 - Alarm button", "1122", "3122"},
    {3, 0x07, "3 - Зона 24", "3 - Zone 24", "1133", "3133"},
    {4, 0x03, "4 - Миттєва", "4 - Instant", "1130", "3130"},
    {5, 0x23, "5 - Керування імпульсом", "5 - Impulse control", "0000", "0000"},
    {6, 0x13, "6 - Часткова/Внутрішня", "6 - Partial/Internal", "1130", "3130"},
    {7, 0x40, "7 - Зона КНС", "7 - Zone GTC", "1130", "3130"},
    {8, 0x50, "8 - Зона КНС (часткова)", "8 - Zone GTC (partial)", "1130", "3130"},
    {9, 0x14, "9 - Пожежна з верифікацією", "9 - Fire with verification", "1110", "3110"},
    {10, 0x54, "10 - Пожежна кнопка", "10 - Pull Station", "1115", "3115"},
    {11, 0xD4, "11 - Пожежна Артон RL", "11 - Fire Arton RL", "1110", "3110"},
    {12, 0x94, "12 - Пожежна KVT-8 RL", "12 - Fire KVT-8 RL", "1110", "3110"},
    {13, 0x21, "13 - Постановочна", "13 - Arming", "1409", "3409"},
};

}  // namespace

std::span<const ValueItem> Items(ValueList list) {
    // The switch names every ValueList member. A value outside them falls through to an empty
    // span, for which ItemText always returns nullopt.
    switch (list) {
        case ValueList::CircuitType:
            return kCircuitTypes;
        case ValueList::OutputType:
            return kOutputTypes;
        case ValueList::UserType:
            return kUserTypes;
        case ValueList::UserAction:
            return kUserActions;
        case ValueList::NotificationType:
            return kNotificationTypes;
        case ValueList::WirelessSystem:
            return kWirelessSystems;
        case ValueList::XrxDetectorType:
            return kXrxDetectorTypes;
        case ValueList::AjaxDetectorType:
            return kAjaxDetectorTypes;
        case ValueList::ExpanderType:
            return kExpanderTypes;
    }
    return {};
}

std::optional<std::string_view> ItemText(ValueList list, int value, Language lang) {
    const auto items = Items(list);
    // A negative value, or one at or past the table's size, has no item.
    if (value < 0 || static_cast<std::size_t>(value) >= items.size())
        return std::nullopt;
    const ValueItem& item = items[static_cast<std::size_t>(value)];
    // Pick chooses between the item's Ukrainian and English text by lang.
    return Pick(lang, item.uk, item.en);
}

std::string ValueText(ValueList list, int value, Language lang) {
    // Output type 41 in English gives "41 - Event Contact ID", while output type 50 gives "50".
    if (const auto text = ItemText(list, value, lang))
        return std::string(*text);
    return std::to_string(value);
}

std::span<const ZoneAlgorithm> ZoneAlgorithms() {
    // The whole table in list order, so a caller's index into it is the algorithm's position.
    return kZoneAlgorithms;
}

const ZoneAlgorithm* AlgorithmByCode(std::uint8_t code) {
    // A linear search in table order, where the first algorithm with the code wins. An unknown
    // code gives nullptr.
    for (const ZoneAlgorithm& algorithm : kZoneAlgorithms) {
        if (algorithm.code == code)
            return &algorithm;
    }
    return nullptr;
}

const ZoneAlgorithm* AlgorithmAtPosition(int position) {
    // Positions are the table's indices 0-13; any other position gives nullptr.
    if (position < 0 || static_cast<std::size_t>(position) >= std::size(kZoneAlgorithms))
        return nullptr;
    return &kZoneAlgorithms[position];
}

}  // namespace quorin::config
