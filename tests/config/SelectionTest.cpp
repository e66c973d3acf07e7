/*
 * Checks the fixed list of data groups the operations dialog offers, in its order and with its
 * captions, and the tick states a Selection starts in and moves between. The tests only read
 * AllDataGroups and GroupInfo and build Selections, so they share no state and may run in any
 * order.
 */
#include <gtest/gtest.h>

#include "config/Selection.h"

namespace quorin::config {
namespace {

// Each case pairs a group with its check box name and its Ukrainian and English captions, listed
// in the order AllDataGroups must return them.
TEST(Selection, GroupsInDialogOrder) {
    struct Case {
        DataGroup group;
        std::string_view box;
        std::string_view uk;
        std::string_view en;
    };
    const Case cases[] = {
        {DataGroup::GroupsZones, "Check_GRZN", "Групи/Зони", "Groups/Zones"},
        {DataGroup::Outputs, "Check_OUTS", "Виходи", "Outputs"},
        {DataGroup::Users, "Check_USERS", "Користувачі", "Users"},
        {DataGroup::Communicator, "Check_COMMUN", "Комунікатор", "Communicator"},
        {DataGroup::Gprs, "Check_GPRS", "GPRS", "GPRS"},
        {DataGroup::Wireless, "Check_RADIO", "Безпровідка", "Wireless"},
        {DataGroup::Other, "Check_ANO", "Інше", "Other"},
    };
    const auto groups = AllDataGroups();
    // A group added on one side and not the other fails here, before the loop could index past the
    // end of cases.
    ASSERT_EQ(groups.size(), std::size(cases));
    for (std::size_t i = 0; i < groups.size(); ++i) {
        SCOPED_TRACE(cases[i].box);
        EXPECT_EQ(groups[i].id, cases[i].group);
        // GroupInfo must return a reference into the very table AllDataGroups gives, so the two
        // addresses compare equal.
        EXPECT_EQ(&GroupInfo(cases[i].group), &groups[i]);
        EXPECT_EQ(groups[i].checkBox, cases[i].box);
        EXPECT_EQ(groups[i].captionUk, cases[i].uk);
        EXPECT_EQ(groups[i].captionEn, cases[i].en);
        // Every group must cover something, or ticking its box would select nothing.
        EXPECT_FALSE(groups[i].covers.empty());
    }
}

TEST(Selection, EveryOperationStartsWithAllTicked) {
    // A default-built Selection equals Selection::All(), so an operation that is left untouched
    // acts on every group.
    const Selection start;
    EXPECT_TRUE(start.AllTicked());
    EXPECT_EQ(start, Selection::All());
    for (const DataGroupInfo& g : AllDataGroups())
        EXPECT_TRUE(start.Ticked(g.id));
}

// SetAll(false) gives the same value as Selection::None(); one ticked box then leaves the
// selection neither empty nor full, and SetAll(true) ticks every box again.
TEST(Selection, AllBoxAndSingleBoxes) {
    Selection s;
    s.SetAll(false);
    EXPECT_TRUE(s.NoneTicked());
    EXPECT_EQ(s, Selection::None());
    s.SetTicked(DataGroup::Users, true);
    EXPECT_FALSE(s.NoneTicked());
    EXPECT_FALSE(s.AllTicked());
    EXPECT_TRUE(s.Ticked(DataGroup::Users));
    EXPECT_FALSE(s.Ticked(DataGroup::Outputs));
    s.SetAll(true);
    EXPECT_TRUE(s.AllTicked());
}

}  // namespace
}  // namespace quorin::config
