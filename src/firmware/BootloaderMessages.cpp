/*
 * Builds the UTF-8 texts the firmware update shows, as free functions with no shared state. Three
 * private helpers supply leading blanks, concatenation of string views and a six-digit hex
 * address. Multi-line messages join their lines with kLineBreak and never end with one. Most texts
 * are Ukrainian; the NotANumber refusal, the bootloader version status and the English server
 * label are the exceptions.
 */
#include "firmware/BootloaderMessages.h"

#include <cstdio>
#include <initializer_list>
#include <string>

namespace quorin::firmware {

namespace {

// A run of spaces placed before the first line of some messages, e.g. 30 before a flash failure.
std::string Blanks(std::size_t count) {
    return std::string(count, ' ');
}

// Built by appending: GCC 12 warns wrongly (-Wrestrict) about a literal + std::string at -O3.
std::string Join(std::initializer_list<std::string_view> parts) {
    std::string text;
    // Parts are appended in list order; an empty part adds nothing, so Join({"a", "", "b"}) gives
    // "ab".
    for (const std::string_view part : parts)
        text.append(part);
    return text;
}

// "%06X" pads with zeros to at least six upper-case digits, e.g. 4096 gives "001000"; an address
// above 0xFFFFFF prints more digits, and the 16-byte buffer holds all eight a uint32 can need.
std::string SixHexDigits(std::uint32_t address) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%06X", static_cast<unsigned>(address));
    return digits;
}

}  // namespace

std::string IdentifyFailedMessage() {
    // The heading is followed by four hint lines, each after its own CR LF, so the text has five
    // lines and no trailing break.
    std::string text = "Не визначино, для усунення причин:";
    for (const char* line :
         {"- прилад повинен бути включеним;", "- розвернути роз`єм програмування;",
          "- ввести пароль;", "- перевірити вибір немеру СОМ."}) {
        text += kLineBreak;
        text += line;
    }
    return text;
}

std::string UnknownBootloaderVersionMessage(std::string_view version) {
    return Join({version, " - невідома версія завантажувача мікроконтролера"});
}

std::string UnknownDeviceText() {
    return "Невідомий прилад/версія";
}

std::string VersionRefusalMessage(VersionVerdict verdict, std::string_view description) {
    // Go yields an empty string, which the header treats as "no refusal"; the return after the
    // switch is reached only for a value outside the enumerators.
    switch (verdict) {
        case VersionVerdict::Go:
            return {};
        case VersionVerdict::NotSixLong:
            return "Невідомо що то є!";
        case VersionVerdict::SameVersion:
            return "Дана версія вже записана в прилад!";
        case VersionVerdict::NewerInDevice:
            return "В прилад вже записана новіша версія!";
        case VersionVerdict::NotANumber:
            // Only this case quotes the description, between single quotes.
            return Join({"'", description, "' is not a valid integer value"});
    }
    return {};
}

std::string GeometryRefusalMessage(GeometryVerdict verdict, const FlashGeometry& geometry,
                                   std::uint64_t imageBytes) {
    switch (verdict) {
        case GeometryVerdict::Fits:
            return {};
        case GeometryVerdict::ZeroField:
            // All three fields are printed so the reader can see which of them is zero.
            return Join({"Завантажувач повідомив неможливу розмітку пам`яті (сторінок: ",
                         std::to_string(geometry.pageCount),
                         ", блоків на сторінці: ", std::to_string(geometry.blocksPerPage),
                         ", розмір блоку: ", std::to_string(geometry.blockSize), ").", kLineBreak,
                         "Прошивку не розпочато, прилад не змінено."});
        case GeometryVerdict::ImageTooLarge:
            // Both sizes are in bytes: the image's byte count against geometry.TotalBytes().
            return Join({"Мікропрограма (", std::to_string(imageBytes),
                         " байт) більша за пам`ять приладу (",
                         std::to_string(geometry.TotalBytes()), " байт).", kLineBreak,
                         "Прошивку не розпочато, прилад не змінено."});
    }
    return {};
}

std::string FlashFailureMessage(PageCommand command, std::uint32_t address) {
    // The result is 30 blanks, CR LF, then the phase text and address, e.g. Load at 4096 gives the
    // blanks, CR LF, "Помилка запису - 001000".
    std::string text = Blanks(30);
    text += kLineBreak;
    switch (command) {
        case PageCommand::Erase:
            text += "Помилка очистки - ";
            break;
        case PageCommand::Load:
            text += "Помилка запису - ";
            break;
        case PageCommand::Program:
            text += "Помилка прошивки - ";
            break;
    }
    return text + SixHexDigits(address);
}

std::string PartialWriteWarning() {
    // 47 blanks, the heading, CR LF, then the warning line.
    std::string text = Blanks(47) + "Увага!";
    text += kLineBreak;
    text += "При неповному запису можлива некоректна робота приладу!";
    return text;
}

std::string FlashSuccessMessage(std::string_view timeOfDay) {
    // Three lines: the success line ending with timeOfDay, then two reminders, the last one
    // indented by 18 blanks.
    std::string text = Blanks(41) + "Мікропрограма успішно завантажена в ";
    text += timeOfDay;
    text += kLineBreak;
    text +=
        "Після запису необхідно провести процедуру встановлення початкових установок (при "
        "наявності)";
    text += kLineBreak;
    text += Blanks(18);
    text += "Після запису необхідно провести встановлення конфігурації (при наявності)";
    return text;
}

// The three delays are joined with dots, e.g. (3, 0, 12) gives "Автокалібровка: 3.0.12".
std::string CalibrationText(int eraseDelay, int loadDelay, int programDelay) {
    return Join({"Автокалібровка: ", std::to_string(eraseDelay), ".", std::to_string(loadDelay),
                 ".", std::to_string(programDelay)});
}

std::string AttemptLogLine(PageCommand command, std::string_view commandText) {
    std::string line;
    switch (command) {
        case PageCommand::Erase:
            line = "Очистив";
            break;
        case PageCommand::Load:
            line = "Записав";
            break;
        case PageCommand::Program:
            line = "Прошив";
            break;
    }
    // The command text follows the verb with no separator.
    return line.append(commandText);
}

std::string SerialConfirmation() {
    return "Ви впевнені що хочете прошити?";
}

std::string TcpConfirmation() {
    std::string text =
        "Увага! Дистанційна прошивка проходить близько 20 хв. і її не можна переривати!";
    text += kLineBreak;
    // The TCP text is the duration warning, CR LF, then the same question as over the serial port.
    return text + SerialConfirmation();
}

std::string ServerStoppedLabel(Language lang) {
    // Pick chooses between the Ukrainian and English label by lang.
    return std::string(
        Pick(lang, "Введіть адресу, порт та натисніть ON", "Enter the address, port and press ON"));
}

// The short form for the status bar; BootloaderVersionMessage below is the form shown as a
// message.
std::string BootloaderVersionStatus(std::string_view version) {
    return Join({"Ver. BootLoader: ", version});
}

std::string BootloaderVersionMessage(std::string_view version) {
    return Join({"Версія прошивки: ", version});
}

}  // namespace quorin::firmware
