/*
 * Maps each journal text to its message, using Pick to choose between the two language versions;
 * only the file filter is one fixed string, the same in both languages.
 */
#include "journal/JournalTexts.h"

namespace quorin {

std::string_view JournalMessage(JournalText text, Language lang) {
    switch (text) {
        case JournalText::ReadQuestion:
            return Pick(lang, "Прочитати журнал?", "Read journal?");
        case JournalText::ReadDone:
            return Pick(lang, "Журнал прочитано успішно", "The log was read successfully");
        case JournalText::ProgressCaption:
            return Pick(lang, "Читання журналу", "Reading a journal");
        case JournalText::ReadCountStart:
            return Pick(lang, "Прочитано подій:", "Events read:");
        case JournalText::StopButton:
            return Pick(lang, "Зупинити", "Stop");
        case JournalText::SaveDialogTitle:
            return Pick(lang, "Збереження журналу", "Saving the journal");
        case JournalText::OpenDialogTitle:
            return Pick(lang, "Відкривання журналу", "Opening a journal");
        case JournalText::FileFilter:
            return "QUORIN Journal.zlg|*.zlg";
        case JournalText::Saved:
            return Pick(lang, "Збережено", "Saved");
        case JournalText::Opened:
            return Pick(lang, "Відкрито", "Opened");
    }
    // Reached only for a value outside the enumeration, such as one cast from an integer; the
    // caller then gets an empty view.
    return {};
}

}  // namespace quorin
