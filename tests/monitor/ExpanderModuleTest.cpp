// The expander board's registers from an option byte and back, and the module payloads.

#include <gtest/gtest.h>

#include "monitor/ExpanderModule.h"

namespace quorin {
namespace {

TEST(ExpanderModule, RegistersFromTheOptionByte) {
    struct Case {
        std::uint8_t option;
        std::uint8_t r1, r2, r3;
    };
    const Case cases[] = {
        {0x00, 0x00, 0x01, 0x00}, {0x01, 0x02, 0x01, 0x00}, {0x08, 0x00, 0x02, 0x00},
        {0x02, 0x00, 0x01, 0x01}, {0x04, 0x00, 0x01, 0x02}, {0x06, 0x00, 0x01, 0x03},
        {0x0F, 0x02, 0x02, 0x03}, {0xF0, 0x00, 0x01, 0x00}, {0x07, 0x02, 0x01, 0x03},
    };
    for (const Case& c : cases) {
        const std::array<ModuleRegisterWrite, 3> expected = {{
            {0x0001, c.r1},
            {0x0002, c.r2},
            {0x0003, c.r3},
        }};
        EXPECT_EQ(OptionRegisterWrites(c.option), expected) << int(c.option);
    }
}

TEST(ExpanderModule, OptionByteFromTheRegisters) {
    struct Case {
        std::uint8_t a, b, c;
        std::uint8_t option;
    };
    const Case cases[] = {
        {2, 1, 3, 0x07}, {0, 2, 0, 0x08},          {0, 0, 0, 0x00},
        {2, 2, 3, 0x0F}, {0xFF, 0xFF, 0xFF, 0x0F},  // bits 4-7 always clear
        {1, 3, 4, 0x08},  // only bit 1 of a and b counts, c is cut to two bits
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OptionByteFromRegisters(c.a, c.b, c.c), c.option)
            << int(c.a) << "," << int(c.b) << "," << int(c.c);
    }
}

// What a write puts into the registers, a read gives back: the low four bits.
TEST(ExpanderModule, EveryOptionByteSurvivesAWriteAndARead) {
    for (int option = 0; option < 256; ++option) {
        const auto writes = OptionRegisterWrites(static_cast<std::uint8_t>(option));
        EXPECT_EQ(OptionByteFromRegisters(writes[0].value, writes[1].value, writes[2].value),
                  option & 0x0F)
            << option;
    }
}

TEST(ExpanderModule, PayloadsAndMessages) {
    EXPECT_EQ(ModuleReadRegisterPayload(0x0029), "0001010029");
    EXPECT_EQ(ModuleReadRegisterPayload(0x0001), "0001010001");
    EXPECT_EQ(ModuleWriteRegisterPayload(0x0029, 3), "0002002903");
    EXPECT_EQ(ModuleWriteRegisterPayload(0x0003, 0x02), "0002000302");
    EXPECT_EQ(ModuleWrittenMessage(3),
              "Записано успішно!\r\nДля плати XRF-6 встановлено адресу - 3");
    EXPECT_EQ(ModuleReadMessage("5"), "Прочитано успішно, фактична адреса - 5");
    EXPECT_EQ(ModuleMessage(ModuleText::WriteQuestionSerial), "Записати в XRF-6?");
    EXPECT_EQ(ModuleMessage(ModuleText::WriteQuestionRemote), "Записати з XRF-6?");
    EXPECT_EQ(ModuleMessage(ModuleText::ReadQuestion), "Прочитати з XRF-6?");
}

}  // namespace
}  // namespace quorin
