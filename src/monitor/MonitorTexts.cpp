/*
 * Maps each monitor text id to a fixed UTF-8 string and builds the two messages that embed a
 * detector ID. Only MemoryWriteDone consults the language; every other case returns its Ukrainian
 * text whatever the language.
 */
#include "monitor/MonitorTexts.h"

namespace quorin {

// Every returned view points at a string literal or Pick's result, with no allocation.
std::string_view MonitorMessage(MonitorText text, Language lang) {
    switch (text) {
        case MonitorText::DelaysWarning:
            return "При моніторингу можуть бути затримки в роботі комунікатора!";
        case MonitorText::SerialOnly:
            return "Моніторинг працює тільки через COM-порт!";
        case MonitorText::ClockQuestion:
            return "Встановити Дату/Час в приладі?";
        case MonitorText::ClockDone:
            return "Дату та Час встановлено успішно!";
        case MonitorText::ZoneResistanceQuestion:
            return "Ви впевнені?";
        case MonitorText::ZoneResistanceDone:
            return "Опір успішно встановлено!";
        case MonitorText::DeleteAllDetectorsQuestion:
            return "Видалити всі сповіщувачі?";
        case MonitorText::DeleteAllDetectorsDone:
            return "Сповіщувачі видалено!";
        case MonitorText::DeleteDetectorDone:
            return "Сповіщувач видалено!";
        case MonitorText::AddDetectorQuestion:
            return "Додати сповіщувач?";
        case MonitorText::AddDetectorDone:
            return "Команду передано, натисніть ОК та до однієї хвилини вставте батарейку або "
                   "нитисніть кнопки 1 та 4 на брелоку";
        case MonitorText::DetectorParametersQuestion:
            return "Записати параметри?";
        case MonitorText::DetectorParametersDone:
            return "Параметри передано!";
        case MonitorText::MemoryReadDone:
            return "Прочитано успішно";
        case MonitorText::MemoryWriteDone:
            // The Ukrainian and English forms are both handed to Pick together with the language.
            return Pick(lang, "Записано успішно", "Write successfully");
    }
    // Reached only for a value outside the enumerators, which yields an empty view.
    return {};
}

// The ID is inserted as given, without checks; for "12AB" the text is "Видалити сповіщувач 12AB?".
std::string DeleteDetectorQuestion(std::string_view id) {
    return "Видалити сповіщувач " + std::string(id) + "?";
}

// The ID is shown as given, so the user sees exactly what was refused.
std::string DetectorIdRefusedMessage(std::string_view id) {
    return "Некоректний ID: " + std::string(id) + "!";
}

}  // namespace quorin
