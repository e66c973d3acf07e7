#pragma once
// Which boxes of the user page a user's type and action call for. The type decides the box of
// its data (password, key, zone, telephone, schedule) and whether the action box shows and takes
// part; the action decides between the groups/outputs box with the options, the box of the
// channel it creates (action 8) and neither (poll, arrival, fire reset, access level 2, reset
// alert). Types 0 (not used) and 1 (disconnected) show nothing.

#include <bitset>
#include <cstdint>

namespace quorin::app::editor {

// The page's boxes, in page order.
enum class UserBox {
    Password,  // `sGroupBox_Pass`
    Key,       // `sGroupBox_U_KLUCH`
    Zone,      // `sGroupBox_USER_ZONE`
    Schedule,  // `sGroupBox_USER_SHE`
    Phone,     // `sGroupBox_USER_SIM`
    Action,    // `sGroupBox_UsAction`
    Targets,   // `sGroupBox_UsGr`
    Channel,   // `sGroupBox_CreatNomCh`
    Options,   // `sGroupBox_Spilne`
};
inline constexpr int kUserBoxCount = 9;

using UserBoxes = std::bitset<kUserBoxCount>;

constexpr std::size_t BoxBit(UserBox box) {
    return static_cast<std::size_t>(box);
}

// Type and action as the page's lists hold them; a type outside 0-8 shows nothing.
UserBoxes VisibleUserBoxes(int type, int action);

}  // namespace quorin::app::editor
