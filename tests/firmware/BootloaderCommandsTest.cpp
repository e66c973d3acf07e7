// The bootloader's commands and replies as text, the version check and the update's texts.

#include "firmware/BootloaderCommands.h"

#include <gtest/gtest.h>

#include "firmware/BootloaderMessages.h"
#include "firmware/BootloaderParameters.h"

namespace quorin::firmware {
namespace {

// Each fixed command is the prefix letter, its two-digit code, that code again as its own sum,
// then ";". The wake-up text is the prefix five times over.
TEST(BootloaderCommands, FixedCommandsEndWithTheirOwnCode) {
    struct Case {
        char prefix;
        std::string (*make)(char);
        const char* text;
    };
    const Case cases[] = {
        {'w', IdentifyCommand, "w0202;"}, {'a', IdentifyCommand, "a0202;"},
        {'w', DescribeCommand, "w0303;"}, {'a', DescribeCommand, "a0303;"},
        {'w', ProgramCommand, "w0606;"},  {'a', ProgramCommand, "a0606;"},
        {'w', LeaveCommand, "w0101;"},    {'a', LeaveCommand, "a0101;"},
        {'w', WakeUpText, "wwwww"},       {'a', WakeUpText, "aaaaa"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.make(c.prefix), c.text);
}

// Erase carries the three address bytes, high byte first; load carries the block number and then
// its data. The two hex digits before ";" are the low byte of the sum of the code and operands, so
// 04+00+04+00 gives 08.
TEST(BootloaderCommands, EraseAndLoadCarryTheSumOfTheirOperands) {
    EXPECT_EQ(EraseCommand('w', 0x000400), "w0400040008;");  // 04+00+04+00
    EXPECT_EQ(EraseCommand('a', 0x000000), "a0400000004;");
    EXPECT_EQ(EraseCommand('a', 0x01FC00), "a0401FC0001;");          // 04+01+FC+00 = 0x101
    // 05+01+43+EF+01+F0 = 0x229, low byte 29.
    EXPECT_EQ(LoadCommand('w', 1, "43EF01F0"), "w050143EF01F029;");  // 05+01+43+EF+01+F0
    // 05+10+FF+FF = 0x213, low byte 13; block 16 is written as hex 10.
    EXPECT_EQ(LoadCommand('a', 16, "FFFF"), "a0510FFFF13;");
    // A load with no data sums only the code and the block: 05+02 = 07.
    EXPECT_EQ(LoadCommand('a', 2, ""), "a050207;");
}

// A reply is accepted only when it starts with the expected prefix and the reply code of the
// command (84 for erase, 85 for load, 86 for program) and ends with ";". Whatever lies in between
// is ignored.
TEST(BootloaderCommands, AReplyCountsByItsFirstThreeAndItsLastCharacter) {
    struct Case {
        const char* reply;
        PageCommand command;
        bool accepted;
    };
    // Short texts such as "w8;" or ";" are refused, and so are a capital or a different prefix
    // letter and a leading blank. A program reply does not count for a load.
    const Case cases[] = {
        {"w8484;", PageCommand::Erase, true},
        {"w84;", PageCommand::Erase, true},
        {"w84 anything at all;", PageCommand::Erase, true},
        {"w85;", PageCommand::Erase, false},    // the reply of another command
        {"w8484", PageCommand::Erase, false},   // not ended
        {"a8484;", PageCommand::Erase, false},  // another letter
        {"W8484;", PageCommand::Erase, false},
        {" w8484;", PageCommand::Erase, false},  // noise before it
        {"w8;", PageCommand::Erase, false},
        {";", PageCommand::Erase, false},
        {"", PageCommand::Erase, false},
        {"w8585;", PageCommand::Load, true},
        {"w8686;", PageCommand::Program, true},
        {"w8686;", PageCommand::Load, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReplyAccepted(c.reply, 'w', c.command), c.accepted) << c.reply;
}

// Positions count from 1, so "w" is position 1 and the status "82" fills positions 2-3.
TEST(BootloaderCommands, IdentifyReplyGivesTheMemoryGeometry) {
    // "82", version "02", positions 6-9 unused, 10-11 BlocksPerPage, 12-13 BlockSize,
    // 14-17 PageCount, then two characters and ";".
    const IdentifyReply r = ParseIdentifyReply("w8202ABCD10400080XX;");
    ASSERT_EQ(r.status, IdentifyStatus::Identified);
    // Hex 10, 40 and 0080 give 16 blocks a page, 64 bytes a block and 128 pages.
    EXPECT_EQ(r.geometry, (FlashGeometry{16, 64, 128}));
    // 16 × 64 × 128 = 131072 bytes, and 16 blocks × 128 pages = 2048 blocks.
    EXPECT_EQ(r.geometry.TotalBytes(), 131072u);
    EXPECT_EQ(r.geometry.TotalBlocks(), 2048);
    // Pages are numbered from 1, and each starts 16 × 64 = 0x400 bytes after the one before.
    const std::uint32_t firstPages[] = {0x000000, 0x000400, 0x000800, 0x000C00};
    for (int page = 1; page <= 4; ++page)
        EXPECT_EQ(r.geometry.PageAddress(page), firstPages[page - 1]) << page;
    // Page 128 starts at 127 × 0x400 = 0x1FC00.
    EXPECT_EQ(r.geometry.PageAddress(128), 0x1FC00u);
}

// Without status "82" the reply is not accepted and no version is reported. With it, any version
// other than "02" is unknown, even when the rest of the reply is missing. Only version "02" goes
// on to the geometry, where a field that is cut short or not hex refuses the reply again.
TEST(BootloaderCommands, IdentifyReplyRefusals) {
    struct Case {
        const char* reply;
        IdentifyStatus status;
        const char* version;
    };
    // An all-zero geometry is still Identified: this parse does not judge the sizes, and the
    // refusal of an empty memory comes later from CheckGeometry.
    const Case cases[] = {
        {"w0202ABCD10400080XX;", IdentifyStatus::NotAccepted, ""},  // "02" instead of "82"
        {"", IdentifyStatus::NotAccepted, ""},                      // nothing came
        {"w8", IdentifyStatus::NotAccepted, ""},
        {"w8203ABCD10400080XX;", IdentifyStatus::UnknownVersion, "03"},
        {"w82", IdentifyStatus::UnknownVersion, ""},
        {"w8202ABCD1040008", IdentifyStatus::NotAccepted, "02"},      // PageCount cut short
        {"w8202ABCD1G400080XX;", IdentifyStatus::NotAccepted, "02"},  // not hex
        {"w8202ABCD00000000XX;", IdentifyStatus::Identified, "02"},   // nothing to write
        {"w82ab", IdentifyStatus::UnknownVersion, "ab"},
    };
    for (const Case& c : cases) {
        const IdentifyReply r = ParseIdentifyReply(c.reply);
        EXPECT_EQ(r.status, c.status) << c.reply;
        // The version is filled in only once the status is "82" and two characters follow it;
        // "w82" alone leaves it empty.
        EXPECT_EQ(r.version, c.version) << c.reply;
    }
}

// Counting from 1, the description runs from the fourth character up to, but not including, the
// last three. Any reply shorter than seven characters, "a83x;" included, gives an empty text.
TEST(BootloaderCommands, DescriptionIsCutFromPosition4ToTheLastThree) {
    struct Case {
        const char* reply;
        const char* description;
    };
    const Case cases[] = {
        {"a83250608C4;", "250608"},
        {"a8315.09.26xx;", "15.09.26"},
        {"a83xx;", ""},
        {"a83x;", ""},
        {"", ""},
        {"a83Zxx;", "Z"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DescriptionFromReply(c.reply), c.description) << c.reply;
}

// Each "\n" becomes "\r\n ", so every following line starts with one blank, and a trailing newline
// leaves a lone blank. An empty description is replaced by the second argument.
TEST(BootloaderCommands, DescriptionBoxStartsEveryNewLineWithABlank) {
    EXPECT_EQ(DescriptionBoxText("QUORIN\nv2\n", "-"), "QUORIN\r\n v2\r\n ");
    EXPECT_EQ(DescriptionBoxText("250608", "-"), "250608");
    EXPECT_EQ(DescriptionBoxText("", UnknownDeviceText()), "Невідомий прилад/версія");
}

// Length is judged first: the description must be exactly six characters, so "15.09.26" is
// NotSixLong while "-25060" passes on length and is NotANumber. Against the image version, equal
// means SameVersion, greater means NewerInDevice and smaller means Go.
TEST(BootloaderCommands, VersionCheck) {
    struct Case {
        const char* description;
        const char* image;
        VersionVerdict verdict;
    };
    const Case cases[] = {
        {"260915", "260915", VersionVerdict::SameVersion},
        {"260916", "260915", VersionVerdict::NewerInDevice},
        {"991231", "260915", VersionVerdict::NewerInDevice},
        {"260914", "260915", VersionVerdict::Go},
        {"000000", "260915", VersionVerdict::Go},
        {"15.09.26", "260915", VersionVerdict::NotSixLong},
        {"25060", "250608", VersionVerdict::NotSixLong},
        {"", "250608", VersionVerdict::NotSixLong},
        {"Невідомий прилад/версія", "250608", VersionVerdict::NotSixLong},
        {"250608", "250608", VersionVerdict::SameVersion},
        {"2506x8", "250608", VersionVerdict::NotANumber},
        {"-25060", "250608", VersionVerdict::NotANumber},
        {"250609", "250608", VersionVerdict::NewerInDevice},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckVersion(c.description, c.image), c.verdict) << c.description;
}

// The 'w' set belongs to the stand-alone bootloader program and the 'a' set to the configurator.
// They differ in wake-up count, identify attempts, identify read length, image version and whether
// input is drained before the wake-up.
TEST(BootloaderCommands, TheTwoParameterColumns) {
    const BootloaderParameters w = BootloaderProgramParameters();
    const BootloaderParameters a = ConfiguratorParameters();
    EXPECT_EQ(w.prefix, 'w');
    EXPECT_EQ(a.prefix, 'a');
    EXPECT_EQ(std::make_tuple(w.wakeUpTexts, w.identifyAttempts, w.identifyReadLength),
              std::make_tuple(5, 10, 140));
    EXPECT_EQ(std::make_tuple(a.wakeUpTexts, a.identifyAttempts, a.identifyReadLength),
              std::make_tuple(7, 5, 40));
    EXPECT_EQ(w.imageVersion, "260915");
    EXPECT_EQ(a.imageVersion, "250608");
    EXPECT_TRUE(w.drainBeforeWakeUp);
    EXPECT_FALSE(a.drainBeforeWakeUp);
}

TEST(BootloaderCommands, BootloaderVersionReadsDataBytesThreeTwoOne) {
    // The data bytes 25 06 08 are read last first and joined with dots, giving "08.06.25".
    EXPECT_EQ(BootloaderVersionText("p00003D250608C1;"), "08.06.25");
}

// A failure text starts with 30 blanks and a line break, then the verb of the command and the
// address as six hex digits. The leading blanks of the other texts are part of what is expected.
TEST(BootloaderMessages, FailuresHaveTheirBlanksAndLineBreaks) {
    const std::string head = std::string(30, ' ') + "\r\n";
    EXPECT_EQ(FlashFailureMessage(PageCommand::Erase, 0x400), head + "Помилка очистки - 000400");
    EXPECT_EQ(FlashFailureMessage(PageCommand::Load, 0x1FFC0), head + "Помилка запису - 01FFC0");
    EXPECT_EQ(FlashFailureMessage(PageCommand::Program, 0), head + "Помилка прошивки - 000000");
    EXPECT_EQ(
        PartialWriteWarning(),
        std::string(47, ' ') + "Увага!\r\nПри неповному запису можлива некоректна робота приладу!");
    EXPECT_EQ(FlashSuccessMessage("09:05:01"),
              std::string(41, ' ') +
                  "Мікропрограма успішно завантажена в 09:05:01\r\n"
                  "Після запису необхідно провести процедуру встановлення початкових установок "
                  "(при наявності)\r\n" +
                  std::string(18, ' ') +
                  "Після запису необхідно провести встановлення конфігурації (при наявності)");
}

// VersionRefusalMessage returns an empty text for Go. For NotANumber it puts its description
// argument in quotes inside the message, and the other verdicts ignore that argument.
TEST(BootloaderMessages, IdentifyAndVersionTexts) {
    EXPECT_EQ(IdentifyFailedMessage(),
              "Не визначино, для усунення причин:\r\n- прилад повинен бути включеним;\r\n"
              "- розвернути роз`єм програмування;\r\n- ввести пароль;\r\n"
              "- перевірити вибір немеру СОМ.");
    EXPECT_EQ(UnknownBootloaderVersionMessage("03"),
              "03 - невідома версія завантажувача мікроконтролера");
    struct Case {
        VersionVerdict verdict;
        const char* text;
    };
    const Case cases[] = {
        {VersionVerdict::Go, ""},
        {VersionVerdict::NotSixLong, "Невідомо що то є!"},
        {VersionVerdict::SameVersion, "Дана версія вже записана в прилад!"},
        {VersionVerdict::NewerInDevice, "В прилад вже записана новіша версія!"},
        {VersionVerdict::NotANumber, "'2506x8' is not a valid integer value"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VersionRefusalMessage(c.verdict, "2506x8"), c.text);
}

TEST(BootloaderMessages, LabelsLogAndConfirmations) {
    // CalibrationText joins its three numbers with dots, with no padding.
    EXPECT_EQ(CalibrationText(0, 0, 0), "Автокалібровка: 0.0.0");
    EXPECT_EQ(CalibrationText(1, 2, 13), "Автокалібровка: 1.2.13");
    // AttemptLogLine puts the verb straight before the command, with no blank between them.
    EXPECT_EQ(AttemptLogLine(PageCommand::Erase, "w0400040008;"), "Очистивw0400040008;");
    EXPECT_EQ(AttemptLogLine(PageCommand::Load, "w0501FF05;"), "Записавw0501FF05;");
    EXPECT_EQ(AttemptLogLine(PageCommand::Program, "w0606;"), "Прошивw0606;");
    EXPECT_EQ(SerialConfirmation(), "Ви впевнені що хочете прошити?");
    EXPECT_EQ(TcpConfirmation(),
              "Увага! Дистанційна прошивка проходить близько 20 хв. і її не можна "
              "переривати!\r\nВи впевнені що хочете прошити?");
    // The stopped-server label follows the language it is given.
    EXPECT_EQ(ServerStoppedLabel(Language::Ukrainian), "Введіть адресу, порт та натисніть ON");
    EXPECT_EQ(ServerStoppedLabel(Language::English), "Enter the address, port and press ON");
    EXPECT_EQ(BootloaderVersionStatus("08.06.25"), "Ver. BootLoader: 08.06.25");
    EXPECT_EQ(BootloaderVersionMessage("08.06.25"), "Версія прошивки: 08.06.25");
}

}  // namespace
}  // namespace quorin::firmware
