#pragma once
// The read/write selection: seven groups of configuration data, each transferred by a read or a
// write only when its box is ticked. The identity and header blocks go on every read and the
// head and end of a write go on every write, whatever is ticked.

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace quorin::config {

enum class DataGroup {
    GroupsZones,   // Check_GRZN
    Outputs,       // Check_OUTS
    Users,         // Check_USERS
    Communicator,  // Check_COMMUN
    Gprs,          // Check_GPRS
    Wireless,      // Check_RADIO
    Other,         // Check_ANO
};
inline constexpr std::size_t kDataGroupCount = 7;

struct DataGroupInfo {
    DataGroup id;
    std::string_view checkBox;  // component name of its box in the selection dialog
    std::string_view captionUk;
    std::string_view captionEn;
    std::string_view covers;  // what the group transfers
};

// In the order the dialog shows them and the read and write transfer them.
std::span<const DataGroupInfo> AllDataGroups();
const DataGroupInfo& GroupInfo(DataGroup group);

// Captions of the dialog that presents the choice.
inline constexpr std::string_view kSelectAllUk = "Всі";
inline constexpr std::string_view kSelectAllEn = "All";
inline constexpr std::string_view kReadingCaptionUk = "Читання";
inline constexpr std::string_view kReadingCaptionEn = "Reading";
inline constexpr std::string_view kWritingCaptionUk = "Запис";
inline constexpr std::string_view kWritingCaptionEn = "Writing";

class Selection {
public:
    // Every operation starts with all seven groups ticked; a choice is never carried over.
    Selection() { ticks_.fill(true); }

    static Selection All() { return Selection(); }
    static Selection None() {
        Selection s;
        s.SetAll(false);
        return s;
    }

    bool Ticked(DataGroup group) const { return ticks_[static_cast<std::size_t>(group)]; }
    void SetTicked(DataGroup group, bool ticked) {
        ticks_[static_cast<std::size_t>(group)] = ticked;
    }
    // The "all" box: ticks or clears every group.
    void SetAll(bool ticked) { ticks_.fill(ticked); }
    bool AllTicked() const;
    bool NoneTicked() const;

    bool operator==(const Selection&) const = default;

private:
    std::array<bool, kDataGroupCount> ticks_{};
};

}  // namespace quorin::config
