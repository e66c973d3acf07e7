#include "journal/JournalTexts.h"

namespace quorin {

std::string_view JournalMessage(JournalText text, Language lang) {
    switch (text) {
        case JournalText::ReadQuestion:
            return Pick(lang, "Прочитати журнал?", "Read jurnal?");
        case JournalText::ReadDone:
            return Pick(lang, "Журнал прочитано успішно", "The log was read successfully");
        case JournalText::ProgressCaption:
            return Pick(lang, "Читання журналу", "Reading a journal");
        case JournalText::ReadCountStart:
            return "Прочитано подій:";
        case JournalText::StopButton:
            return Pick(lang, "Зупинити", "Stop");
        case JournalText::SaveDialogTitle:
            return "Збереження журналу";
        case JournalText::OpenDialogTitle:
            return "Відкривання журналу";
        case JournalText::FileFilter:
            return "QUORIN Jurnal.zlg|*.zlg";
        case JournalText::Saved:
            return "Збережено";
        case JournalText::Opened:
            return "Відкрито";
    }
    return {};
}

}  // namespace quorin
