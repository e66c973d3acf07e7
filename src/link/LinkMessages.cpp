/*
 * Looks up the link's fixed messages in a table keyed by LinkText and picks English or Ukrainian
 * per entry. An entry without English text falls back to Ukrainian. The two failure messages gain
 * a checklist in whichever language was chosen.
 */
#include "LinkMessages.h"

namespace quorin {

namespace {

// One table row. Each LinkText should appear only once, because LinkMessage returns the first
// matching row.
struct Entry {
    LinkText id;
    const char* uk;
    const char* en;  // nullptr: the text exists in Ukrainian only
};

// Starts with a line break so the checklist opens on a new line below the failure text.
constexpr const char* kCheckLinesUk =
    "\nНеобхідно перевірити:\n- включення живлення приладу;\n- кабель зв`язку.";
constexpr const char* kCheckLinesEn = "\nNeed to check:\n- power supply;\n- communication cable.";

// Searched linearly, so row order does not affect the lookup as long as each id appears once.
const Entry kEntries[] = {
    {LinkText::ReadFailure, "Помилка читання !", "Error reading !"},
    {LinkText::WriteFailure, "Помилка запису !", "Error writing !"},
    {LinkText::OpenPort, "Відкрийте порт!", "Open port!"},
    {LinkText::StoppedByUser, "Зупинено користувачем!", "Stopped by user"},
    {LinkText::ReadSucceeded, "Прочитано успішно", "Read successfully"},
    {LinkText::WriteSucceeded, "Записано успішно", "Write successfully"},
    {LinkText::LoginTryAgain, "Спробуйте ще раз", nullptr},
    {LinkText::LoginOtherSoftware,
     "Увага!\nВ приладі інша версія програмного забезпечення!\nАбо, Ви всунули кабель не в той "
     "роз`єм!",
     nullptr},
    {LinkText::LoginWrongPassword, "Неправильний пароль інсталятора!", nullptr},
    {LinkText::LoginLeftMessage, "Вам залишили повідомлення:\n", nullptr},
    {LinkText::LoginWrongVersion, "Не та версія! Обновіть прилад BootLoader-ом", nullptr},
    {LinkText::ServerOff, "Сервер відключено", nullptr},
    {LinkText::ServerEnterAddress, "Введіть адресу, порт та натисніть ON", nullptr},
    {LinkText::ServerWaiting, "Створено, очікування об`єкту...", nullptr},
    {LinkText::ServerConnected, "Підключився: ", nullptr},
    {LinkText::ServerDisconnected, "Об`єкт відключився", nullptr},
    {LinkText::DefinedIp, "Визначено IP: ", "Defined IP: "},
    {LinkText::TcpNote,
     "Деякі особливості:\n"
     "1. Після підключення об`єкту більшість функцій приладу будуть не доступні (ППК може видати "
     "несправність);\n"
     "2. Дистанційне програмування повільніше ніж локальне (не спішіть перенатискати кнопки);\n"
     "3. Після запису конфігурації або прошивки об`єктовий прилад проводить Reset з відключенням "
     "від програми;\n"
     "4. Заборонено переривати прошивку, інакше прилад потім тільки програматором можна "
     "відновити.\n",
     nullptr},
    {LinkText::ImeiCopied, "Скопійовано в буфер обміну IMEI: ", nullptr},
    {LinkText::BadServerPort, "Порт сервера має бути числом від 1 до 65535: ",
     "The server port must be a number from 1 to 65535: "},
    {LinkText::BadServerAddress, "Неправильна локальна адреса: ", "Invalid local address: "},
    {LinkText::ServerBindFailed, "Не вдалося запустити сервер: ", "Cannot start the server: "},
};

}  // namespace

QString LinkMessage(LinkText text, Language lang) {
    for (const Entry& e : kEntries) {
        if (e.id != text)
            continue;
        // English is used only when it is both asked for and present. Otherwise the Ukrainian text
        // is returned, so LoginTryAgain is Ukrainian in either language.
        const bool english = lang == Language::English && e.en != nullptr;
        QString s = QString::fromUtf8(english ? e.en : e.uk);
        // The checklist follows the message's language: an English ReadFailure gives "Error
        // reading !" followed by the English lines.
        if (text == LinkText::ReadFailure || text == LinkText::WriteFailure) {
            s += QString::fromUtf8(english ? kCheckLinesEn : kCheckLinesUk);
        }
        return s;
    }
    // An id with no row gives an empty string.
    return {};
}

}  // namespace quorin
