#include "UserPageRules.h"

#include <array>
#include <optional>

#include "config/records/UserRecord.h"

namespace quorin::app::editor {

namespace {

struct TypeRule {
    std::optional<UserBox> data;
    bool actionShown;   // the action list is offered
    bool actionRules;   // the action decides the targets, channel and options boxes
    bool targetsFixed;  // targets and options always shown (multi-button keyfob)
};

// By user type 0-8.
constexpr std::array<TypeRule, 9> kTypes = {{
    {std::nullopt, false, false, false},     // 0 not used
    {std::nullopt, false, false, false},     // 1 disconnected
    {UserBox::Password, true, true, false},  // 2 password from the keypad
    {UserBox::Key, true, true, false},       // 3 TM key or keyfob
    {UserBox::Zone, true, true, false},      // 4 pulse control zone
    {UserBox::Phone, true, true, false},     // 5 telephone/CMS
    {UserBox::Schedule, true, true, false},  // 6 schedule
    {UserBox::Key, false, false, true},      // 7 multi-button keyfob
    {UserBox::Zone, false, true, false},     // 8 arming zone
}};

// Actions that work on nothing: no groups, outputs, channel or options.
bool ActsAlone(int action) {
    switch (action) {
        case 6:   // poll
        case 7:   // arrival
        case 12:  // fire reset
        case 13:  // access level 2
        case 14:  // reset alert
            return true;
        default:
            return false;
    }
}

}  // namespace

UserBoxes VisibleUserBoxes(int type, int action) {
    UserBoxes shown;
    if (type < 0 || type >= static_cast<int>(kTypes.size()))
        return shown;
    const TypeRule& rule = kTypes[static_cast<std::size_t>(type)];
    if (rule.data)
        shown.set(BoxBit(*rule.data));
    shown.set(BoxBit(UserBox::Action), rule.actionShown);
    if (rule.targetsFixed) {
        shown.set(BoxBit(UserBox::Targets));
        shown.set(BoxBit(UserBox::Options));
    }
    if (rule.actionRules) {
        if (action >= 0 && config::TargetsIsChannel(static_cast<std::uint8_t>(action))) {
            shown.set(BoxBit(UserBox::Channel));
        } else if (!ActsAlone(action)) {
            shown.set(BoxBit(UserBox::Targets));
            shown.set(BoxBit(UserBox::Options));
        }
    }
    return shown;
}

}  // namespace quorin::app::editor
