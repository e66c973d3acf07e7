/*
 * Holds the 87-row system event table and the routines that fill a ConfigDocument from it.
 * EventTableEmpty judges emptiness from rows 1 and 2 only. ApplyStandardCodesWhenEmpty writes the
 * contactId column, zone codes and the entry code, but only when that test passes.
 * ApplyContactIdPreset blanks those two rows first so the test always passes, while
 * ApplyLun9TPreset writes the lun9t column without any test. Zone codes go into RAM_ZONES entries
 * 0-7 through PutZoneCode, which edits the record's hex text in place, and EventRows hands the
 * same table out read-only.
 */
#include "EventCodes.h"

#include <string>

#include "ConfigDocument.h"

namespace quorin::config {

namespace {

// Each element's row field equals its position plus one, and SetEventCode is addressed through
// row.row; of the five columns only contactId and lun9t are written into the document here, the
// name texts are not used in this file.
constexpr EventRow kRows[] = {
    {1, "Periodic test report 1602", "Періодичне тестове повідомлення 1602", "1602", "BA00"},
    {2, "Manual trigger test report 1601", "Тестове повідомлення вручну 1601", "1601", "BA00"},
    {3, "System reset 3305", "Перезапуск системи 3305", "3305", "BF00"},
    {4, "Time/Date reset 1625", "Скидання дати/часу 1625", "1625", "0000"},
    {5, "Tamper 1137", "Тампер 1137", "1137", "5700"},
    {6, "Tamper Norm 3137", "Тампер норма 3137", "3137", "6700"},
    {7, "AC Loss 1301", "Втрата мережі 220 В 1301", "1301", "B900"},
    {8, "AC Loss Norm 3301", "Втрата мережі 220 В норма 3301", "3301", "1900"},
    {9, "Battery Missing/Dead 1311", "Акумулятор відсутній/розряджений 1311", "1311", "1C00"},
    {10, "Battery Missing/Dead Norm 3311", "Акумулятор відсутній/розряджений норма 3311", "3311",
     "1D00"},
    {11, "Low system battery 1302", "Низький заряд акумулятора 1302", "1302", "1C00"},
    {12, "Low system battery Norm 3302", "Низький заряд акумулятора норма 3302", "3302", "1D00"},
    {13, "Expansion module tamper 1145", "Тампер модуля розширення 1145", "1145", "5F00"},
    {14, "Expansion module tamper Norm 3145", "Тампер модуля розширення норма 3145", "3145",
     "1F00"},
    {15, "Expansion module failure 1333", "Несправність модуля розширення 1333", "1333", "5F00"},
    {16, "Expansion module failure Norm 3333", "Несправність модуля розширення норма 3333", "3333",
     "1F00"},
    {17, "Sounder/Relay 1320", "Сирена/реле 1320", "1320", "5B00"},
    {18, "Sounder/Relay Norm 3320", "Сирена/реле норма 3320", "3320", "6B00"},
    {19, "Fire 1110", "Пожежа 1110", "1110", "0000"},
    {20, "Fire Norm 3110", "Пожежа норма 3110", "3110", "0000"},
    {21, "Burglary 1130", "Проникнення 1130", "1130", "0000"},
    {22, "Burglary Norm 3130", "Проникнення норма 3130", "3130", "0000"},
    {23, "Panic 1120", "Паніка 1120", "1120", "0000"},
    {24, "Fire trouble 1373", "Несправність пожежної зони 1373", "1373", "0000"},
    {25, "Fire trouble Norm 3373", "Несправність пожежної зони норма 3373", "3373", "0000"},
    {26, "O/C by user Arm 3401", "Постановка користувачем 3401", "3401", "2000"},
    {27, "O/C by user DisArm 1401", "Зняття користувачем 1401", "1401", "3000"},
    {28, "Group O/C 3402", "Постановка/зняття групи 3402", "3402", "2000"},
    {29, "Forced Access 1423", "Примусовий доступ 1423", "1423", "0000"},
    {30, "Failed to Close 1454", "Не поставлено вчасно 1454", "1454", "0000"},
    {31, "Point tested OK 1611", "Зону перевірено 1611", "1611", "0000"},
    {32, "User on Premises 1458", "Користувач на об'єкті 1458", "1458", "0000"},
    {33, "Sensor tamper 1144", "Тампер сповіщувача 1144", "1144", "5F00"},
    {34, "Sensor tamper Norm 3144", "Тампер сповіщувача норма 3144", "3144", "1F00"},
    {35, "Battery test failure 1309", "Невдалий тест акумулятора 1309", "1309", "0000"},
    {36, "Battery test failure Norm 3309", "Невдалий тест акумулятора норма 3309", "3309", "0000"},
    {37, "Loss of supervision - RF 1381", "Втрата зв'язку з радіосповіщувачем 1381", "1381",
     "0000"},
    {38, "Loss of supervision - RF Norm 3381", "Втрата зв'язку з радіосповіщувачем норма 3381",
     "3381", "0000"},
    {39, "RF Receiver Jam Detect 1344", "Глушіння радіоприймача 1344", "1344", "0000"},
    {40, "RF Receiver Jam Detect Norm 3344", "Глушіння радіоприймача норма 3344", "3344", "0000"},
    {41, "Zone/Sensor bypass 1570", "Обхід зони/сповіщувача 1570", "1570", "0000"},
    {42, "Zone/Sensor bypass Norm 3570", "Обхід зони/сповіщувача норма 3570", "3570", "0000"},
    {43, "Access threat level change 1431", "Зміна рівня загрози доступу 1431", "1431", "0000"},
    {44, "Status report to follow 1605", "Далі звіт про стан 1605", "0000", "0000"},
    {45, "Status report to follow Exit 3605", "Далі звіт про стан, вихід 3605", "0000", "0000"},
    {46, "Program mode entry 1627", "Вхід у режим програмування 1627", "1627", "9C00"},
    {47, "Program mode exit 1628", "Вихід з режиму програмування 1628", "1628", "0000"},
    {48, "Wrong Code Entry 1461", "Неправильний код 1461", "1461", "0000"},
    {49, "Remote Upload/Download disabled 1553", "Віддалене конфігурування заборонено 1553", "1553",
     "0000"},
    {50, "ROM checksum bad 1304", "Помилка контрольної суми ПЗП 1304", "1304", "5D00"},
    {51, "Service Request 1616", "Запит на обслуговування 1616", "1616", "0000"},
    {52, "Hold-up zone trouble 1376", "Несправність зони нападу 1376", "1376", "0000"},
    {53, "Hold-up zone trouble Norm 3376", "Несправність зони нападу норма 3376", "3376", "0000"},
    {54, "Near Alarm 1118", "Ймовірна тривога 1118", "1118", "0000"},
    {55, "Near Alarm Norm 3118", "Ймовірна тривога норма 3118", "3118", "0000"},
    {56, "Bell 1 disable 1521", "Сирену 1 вимкнено 1521", "1521", "AE00"},
    {57, "Bell 1 disable Norm 3521", "Сирену 1 вимкнено норма 3521", "3521", "4F00"},
    {58, "Bell 2 disable 1522", "Сирену 2 вимкнено 1522", "1522", "AF00"},
    {59, "Bell 2 disable Norm 3522", "Сирену 2 вимкнено норма 3522", "3522", "4E00"},
    {60, "Trouble relay disable 1524", "Реле несправності вимкнено 1524", "1524", "0000"},
    {61, "Trouble relay disable Norm 3524", "Реле несправності вимкнено норма 3524", "3524",
     "0000"},
    {62, "Dialer disabled 1551", "Комунікатор вимкнено 1551", "1551", "5100"},
    {63, "Dialer disabled Norm 3551", "Комунікатор вимкнено норма 3551", "3551", "6100"},
    {64, "Access denied 1421", "Доступ заборонено 1421", "1421", "1A00"},
    {65, "Access denied Norm 3421", "Доступ заборонено норма 3421", "3421", "0000"},
    {66, "Legal Code Entry 1462", "Правильний код 1462", "1462", "0000"},
    {67, "Restore Legal Code Entry 3462", "Правильний код, відновлення 3462", "3462", "0000"},
    {68, "Sensor self-test failure 1389", "Несправність самотесту сповіщувача 1389", "1389",
     "0000"},
    {69, "Restore Sensor self-test failure 3389",
     "Несправність самотесту сповіщувача, відновлення 3389", "3389", "0000"},
    {70, "Begining Arming 3602", "Початок постановки 3602", "3602", "0000"},
    {71, "Ending Arming 1602", "Завершення постановки 1602", "1602", "0000"},
    {72, "Ground fault 1310", "Замикання на землю 1310", "1310", "0000"},
    {73, "Restore Ground fault 3310", "Замикання на землю, відновлення 3310", "3310", "0000"},
    {74, "Exp. Module DC Loss 1337", "Втрата живлення модуля розширення 1337", "1337", "0000"},
    {75, "Restore Exp. Module DC Loss 3337", "Втрата живлення модуля розширення, відновлення 3337",
     "3337", "0000"},
    {76, "Service On/Off premises 1466", "Обслуговування на об'єкті увімк./вимк. 1466", "1466",
     "0000"},
    {77, "Restore Service On/Off premises 3466",
     "Обслуговування на об'єкті увімк./вимк., відновлення 3466", "3466", "0000"},
    {78, "Address sensor Alarm 1112", "Тривога адресного сповіщувача 1112", "1112", "0000"},
    {79, "Restore Address sensor Alarm 3112", "Тривога адресного сповіщувача, відновлення 3112",
     "3112", "0000"},
    {80, "Address sensor Pre Alarm", "Передтривога адресного сповіщувача", "0000", "0000"},
    {81, "Restore Address sensor Pre Alarm", "Передтривога адресного сповіщувача, відновлення",
     "0000", "0000"},
    {82, "Telco 1 fault 1351", "Несправність телефонної лінії 1 1351", "1351", "0000"},
    {83, "Telco 1 restore 3351", "Телефонна лінія 1 норма 3351", "3351", "0000"},
    {84, "Telco 2 fault 1352", "Несправність телефонної лінії 2 1352", "1352", "0000"},
    {85, "Telco 2 restore 3352", "Телефонна лінія 2 норма 3352", "3352", "0000"},
    {86, "Failure to communicate event 1354", "Невдала передача події 1354", "1354", "0000"},
    {87, "Restore Failure to communicate event 3354", "Невдала передача події, відновлення 3354",
     "3354", "0000"},
};
// Ties the table to kEventCodeRows, which the memory table uses to lay out one EventCode block per
// row, so a row added here without raising that count fails to compile instead of going unwritten.
static_assert(std::size(kRows) == kEventCodeRows);

// The value both emptiness rows are compared against, and the value ApplyContactIdPreset writes to
// make the table count as empty.
constexpr std::string_view kEmptyCode = "0000";

// Replaces four characters of zone `zone`'s record (from 0) at a 1-based position; a record too
// short to hold them is completed with "0" first.
void PutZoneCode(ConfigDocument& doc, int zone, int pos, std::string_view code) {
    // The record's hex text is taken into a local string so it can be grown and edited before
    // SetEntry stores it back.
    std::string record = doc.Entry(ArrayId::RAM_ZONES, zone);
    // end is the 0-based index one past the last replaced character: for pos 11 and a
    // four-character code it is 10 + 4 = 14, so a record shorter than 14 characters is first
    // filled with '0' up to that length.
    const auto end = static_cast<std::size_t>(pos - 1) + code.size();
    if (record.size() < end)
        record.resize(end, '0');
    // With the length assured, replace overwrites exactly code.size() characters from index pos -
    // 1 and never changes the record's length; characters after the code keep their values.
    record.replace(static_cast<std::size_t>(pos - 1), code.size(), code);
    doc.SetEntry(ArrayId::RAM_ZONES, zone, record);
}

// The entry event code lives in the EeAdr_COD_VHOD setting, which the memory table writes as a
// two-byte Code block, so the four-character codes passed here fill it exactly.
void SetEntryCode(ConfigDocument& doc, std::string_view code) {
    doc.SetText("EeAdr_COD_VHOD", code);
}

}  // namespace

std::span<const EventRow> EventRows() {
    return kRows;
}

// Only rows 1 and 2 are looked at: a table whose other rows hold codes but whose first two rows
// are both "0000" still counts as empty and gets overwritten.
bool EventTableEmpty(const ConfigDocument& doc) {
    return doc.EventCode(1) == kEmptyCode && doc.EventCode(2) == kEmptyCode;
}

// Returns false without touching the document when row 1 or row 2 holds anything but "0000".
// Because the standard codes of rows 1 and 2 are "1602" and "1601", a second call straight after a
// successful one finds the table filled and returns false.
bool ApplyStandardCodesWhenEmpty(ConfigDocument& doc) {
    if (!EventTableEmpty(doc))
        return false;
    // zone runs 0 to 7, the first eight RAM_ZONES entries; zones past kPresetZones keep whatever
    // codes they held.
    for (int zone = 0; zone < kPresetZones; ++zone) {
        PutZoneCode(doc, zone, kZoneAlarmCodePos, "1130");
        PutZoneCode(doc, zone, kZoneRestoreCodePos, "3130");
    }
    SetEntryCode(doc, kContactIdEntryCode);
    // Every row is written, including the rows whose standard code is "0000".
    for (const EventRow& row : kRows)
        doc.SetEventCode(row.row, row.contactId);
    return true;
}

// The inner call's result is dropped because, with rows 1 and 2 just set to "0000", its emptiness
// test cannot fail.
void ApplyContactIdPreset(ConfigDocument& doc) {
    doc.SetEventCode(1, kEmptyCode);
    doc.SetEventCode(2, kEmptyCode);
    ApplyStandardCodesWhenEmpty(doc);
}

// Unlike the Contact ID path there is no emptiness check: zones 1-8, the entry code and every row
// are overwritten whatever the table held.
void ApplyLun9TPreset(ConfigDocument& doc) {
    for (int zone = 0; zone < kPresetZones; ++zone) {
        // k is the zone's 1-based number as one character: zone 0 gives '1' and alarm "B100", zone
        // 7 gives '8' and "B800"; it stays a decimal digit only while kPresetZones is at most 9.
        const char k = static_cast<char>('1' + zone);
        PutZoneCode(doc, zone, kZoneAlarmCodePos, std::string{'B', k, '0', '0'});
        PutZoneCode(doc, zone, kZoneRestoreCodePos, std::string{'1', k, '0', '0'});
    }
    SetEntryCode(doc, kLun9TEntryCode);
    for (const EventRow& row : kRows)
        doc.SetEventCode(row.row, row.lun9t);
}

}  // namespace quorin::config
