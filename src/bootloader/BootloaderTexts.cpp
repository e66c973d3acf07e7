/*
 * Returns the bootloader window's fixed Ukrainian texts, built anew on each call. Messages of
 * several lines are joined with CR LF, with no break after the last line. Leading blanks roughly
 * centre short lines under longer ones in a message box. Callers use these for the status label,
 * message boxes, the rate list, the open dialog's filter and the about window's link.
 */
#include "bootloader/BootloaderTexts.h"

namespace quorin::bootloader {

namespace {

// The break every multi-line text uses, including the three added by IdentifiedMessage.
const QString kBreak = QStringLiteral("\r\n");

// Puts a break only between lines: three lines give two breaks and no trailing one.
QString Lines(const QStringList& lines) {
    return lines.join(kBreak);
}

// Indented(4, "x") gives "    x": a run of spaces, then the text unchanged.
QString Indented(int blanks, const QString& text) {
    return QString(blanks, QLatin1Char(' ')) + text;
}

}  // namespace

QString ProgramTitle() {
    return QStringLiteral("Zephyra WiFi Bootloader (від 15.09.26)");
}

QString IdentifyFirstStatus() {
    return QStringLiteral("Визначте прилад");
}

QString ReadyToWriteStatus() {
    return QStringLiteral("Мікропрограма готова до запису");
}

QString OpenHexStatus() {
    return QStringLiteral("Відкрийте мікропрограму з розширенням - HEX");
}

// The name is inserted as given; for "a.hex" the text reads "Мікропрограма : a.hex - відкрита.
// Запишіть в прилад".
QString FileOpenedStatus(const QString& fileName) {
    return QStringLiteral("Мікропрограма : ") + fileName + QStringLiteral(" - відкрита") +
           QStringLiteral(". Запишіть в прилад");
}

QString WritingStatus() {
    return QStringLiteral("Йде запис! Заборонено переривати!");
}

// The time is shown as passed; WriteFirmware supplies it as hh:mm:ss, such as "09:41:07".
QString WrittenStatus(const QString& timeOfDay) {
    return QStringLiteral("Мікропрограма : успішно завантажена в ") + timeOfDay;
}

QString WriteFailedStatus(const QString& fileName) {
    return QStringLiteral("Мікропрограма : ") + fileName + QStringLiteral(" - помилка");
}

QString StoppedStatus() {
    return QStringLiteral("Зупинено користувачем");
}

QString IdentifyFailedAdvice() {
    return Lines({QStringLiteral("Не визначино, для усунення причин:"),
                  QStringLiteral("- прилад повинен бути включеним;"),
                  QStringLiteral("- ввести пароль;"),
                  QStringLiteral("- перевірити вибір немеру СОМ;"),
                  QStringLiteral("- перевірити швидкість (більшість 115200).")});
}

// At least four lines: the heading, the description (which may hold breaks of its own), the
// stopped-device line indented 14 blanks, and OpenHexStatus as the last line.
QString IdentifiedMessage(const QString& description) {
    return QStringLiteral("Визначино:") + kBreak + description + kBreak +
           Indented(14, QStringLiteral("Робота приладу призупинена!")) + kBreak + OpenHexStatus();
}

QString UnknownDeviceDescription() {
    return QStringLiteral("Невідомий прилад (без текстового опису)");
}

QString FileOpenedMessage() {
    return Lines(
        {QStringLiteral("Мікропрограма відкрита,"), QStringLiteral("   запишіть її в прилад")});
}

// Five lines, where the indents of 19, 9, 4 and 13 blanks centre each line roughly against the
// longest, unindented one.
QString StopMessage() {
    return Lines({Indented(19, QStringLiteral("Зупинено користувачем!")),
                  Indented(9, QStringLiteral("Мікропрограма записана частково!")),
                  QStringLiteral("Необхідно повторно вибрати файл прошивки,"),
                  Indented(4, QStringLiteral("і провести запис, інакще в подальшому")),
                  Indented(13, QStringLiteral("прилад буде не працездатний!"))});
}

QString PortsRefreshedMessage() {
    return QStringLiteral("Порти оновлено!");
}

QString DeviceResetMessage() {
    return QStringLiteral("Скинуто прилад!!!");
}

// Fifteen rates as text in ascending order. "115200" is among them, so kDefaultBaudRate can be
// found and selected at start.
QStringList BaudRates() {
    return {QStringLiteral("110"),    QStringLiteral("300"),    QStringLiteral("600"),
            QStringLiteral("1200"),   QStringLiteral("2400"),   QStringLiteral("4800"),
            QStringLiteral("9600"),   QStringLiteral("14400"),  QStringLiteral("19200"),
            QStringLiteral("38400"),  QStringLiteral("56000"),  QStringLiteral("57600"),
            QStringLiteral("115200"), QStringLiteral("128000"), QStringLiteral("256000")};
}

// Qt's form is the label followed by patterns in parentheses. Both spellings of the extension are
// listed for case-sensitive file systems.
QString HexFileFilter() {
    // The Windows filter "Файли: I8HEX, I16HEX, I32HEX|*.hex" in Qt's form.
    return QStringLiteral("Файли: I8HEX, I16HEX, I32HEX (*.hex *.HEX)");
}

// The same text serves as the link's caption and as its target.
QString MakerSite() {
    return QStringLiteral("https://quorin.example");
}

}  // namespace quorin::bootloader
