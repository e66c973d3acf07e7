// ShowStudioVersion's text from the version stamp of the configuration file last opened.

#include <gtest/gtest.h>

#include "monitor/StudioVersion.h"

namespace quorin {
namespace {

TEST(StudioVersion, TextFromTheStamp) {
    struct Case {
        StudioVersionStamp stamp;
        const char* text;
    };
    const Case cases[] = {
        {{"2.1.7", "08", "06", "25"}, "QUORIN Studio v.2.1.7, Bootloader 08.06.25"},
        {{}, "QUORIN Studio v.-, Bootloader -.-.-"},
        {{"2.1.7", std::nullopt, "06", std::nullopt}, "QUORIN Studio v.2.1.7, Bootloader -.06.-"},
        // A value that is there but empty is shown empty.
        {{"", "", "", ""}, "QUORIN Studio v., Bootloader .."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StudioVersionText(c.stamp), c.text);
}

}  // namespace
}  // namespace quorin
