// The open configuration's unsaved mark and its hold: what a write sent counts as saved, an edit
// made while it ran does not; a hold is announced once when taken and once when released.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/editor/OpenConfiguration.h"

namespace quorin::app::test {
namespace {

// Each row says when the comment was edited relative to the write's snapshot, and whether the
// configuration should still be unsaved afterwards.
struct SavedCase {
    const char* name;
    bool editBeforeWrite;  // typed before the write took its snapshot
    bool editDuringWrite;  // typed after the snapshot, before the write ended
    bool unsaved;
};

// Only an edit made after the snapshot leaves unsaved changes, because an edit made before it is
// part of what was sent.
const SavedCase kSavedCases[] = {
    {"NothingTyped", false, false, false},
    {"TypedBeforeTheSnapshot", true, false, false},
    {"TypedWhileTheWriteRan", false, true, true},
    {"TypedBeforeAndWhileItRan", true, true, true},
};

class OpenConfigurationSaved : public ::testing::TestWithParam<SavedCase> {};

TEST_P(OpenConfigurationSaved, AWriteMarksSavedOnlyWhatItSent) {
    const SavedCase& c = GetParam();
    OpenConfiguration open;
    open.document().SetText("EeAdr_ConfComent", "site");
    // markUnchanged makes the current document the saved state, so each case starts with no
    // unsaved changes.
    open.markUnchanged();
    ASSERT_FALSE(open.hasUnsavedChanges());
    if (c.editBeforeWrite)
        open.document().SetText("EeAdr_ConfComent", "site, north gate");
    // This copy plays the part of the document that a write sends to the panel.
    const config::ConfigDocument snapshot = open.document();
    if (c.editDuringWrite)
        open.document().SetText("EeAdr_ConfComent", "typed meanwhile");
    QSignalSpy title(&open, &OpenConfiguration::titleChanged);
    // markSaved receives the snapshot rather than the live document, so text typed after the
    // snapshot still differs and keeps the mark.
    open.markSaved(snapshot);
    EXPECT_EQ(open.hasUnsavedChanges(), c.unsaved);
    // titleChanged fires exactly once in every case, including those where the mark ends up
    // unchanged.
    EXPECT_EQ(title.count(), 1);  // the caption follows the mark
}

// The case's name field becomes the gtest parameter name, so each name must contain only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, OpenConfigurationSaved, ::testing::ValuesIn(kSavedCases),
                         [](const auto& c) { return std::string(c.param.name); });

struct HoldCase {
    const char* name;
    // A step of 0 to 2 holds with that entry of kOperations, and -1 releases the hold.
    std::vector<int> steps;  // an operation's index to hold, -1 to release
    std::vector<bool> announced;
    bool heldAtEnd;
};

const OpenConfiguration::Operation kOperations[] = {OpenConfiguration::Operation::Read,
                                                    OpenConfiguration::Operation::Write,
                                                    OpenConfiguration::Operation::ClearMemory};

// holdChanged fires only when the held state actually flips, so releasing while nothing is held,
// or releasing a second time, emits nothing.
const HoldCase kHoldCases[] = {
    {"ReadThenRelease", {0, -1}, {true, false}, false},
    {"ReleaseWhenNotHeldSaysNothing", {-1}, {}, false},
    {"WriteHeld", {1}, {true}, true},
    {"ClearThenReleaseTwice", {2, -1, -1}, {true, false}, false},
};

class OpenConfigurationHold : public ::testing::TestWithParam<HoldCase> {};

TEST_P(OpenConfigurationHold, TheHoldIsAnnouncedWhenItChanges) {
    const HoldCase& c = GetParam();
    OpenConfiguration open;
    QSignalSpy spy(&open, &OpenConfiguration::holdChanged);
    for (int step : c.steps) {
        if (step < 0) {
            open.release();
        } else {
            open.hold(kOperations[step]);
            // heldBy reports the operation that was just passed to hold.
            EXPECT_EQ(open.heldBy(), kOperations[step]);
        }
    }
    std::vector<bool> announced;
    // The first argument of each holdChanged emission is the new held state.
    for (const QList<QVariant>& args : spy)
        announced.push_back(args.at(0).toBool());
    EXPECT_EQ(announced, c.announced);
    EXPECT_EQ(open.held(), c.heldAtEnd);
}

INSTANTIATE_TEST_SUITE_P(Cases, OpenConfigurationHold, ::testing::ValuesIn(kHoldCases),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(OpenConfigurationBaseline, AWriteBuildsOnTheBaselineAndAnOtherOperationForgetsIt) {
    OpenConfiguration open;
    EXPECT_FALSE(open.panelBaseline().has_value());
    // updatePanelBaseline creates the baseline when there is none and returns it for writing.
    open.updatePanelBaseline().memory.Put(0x0100, "\x01\x02");
    ASSERT_TRUE(open.panelBaseline().has_value());
    // A second call returns the existing baseline, so bytes 0x0100 to 0x0102 form one run of three
    // bytes.
    open.updatePanelBaseline().memory.Put(0x0102, "\x03");  // the same baseline, grown
    EXPECT_EQ(open.panelBaseline()->memory.Bytes(0x0100, 3), std::string("\x01\x02\x03"));
    // After forgetPanelBaseline, panelBaseline is empty again.
    open.forgetPanelBaseline();
    EXPECT_FALSE(open.panelBaseline().has_value());
}

}  // namespace
}  // namespace quorin::app::test
