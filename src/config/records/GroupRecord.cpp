/*
 * Maps the 16-byte group record to GroupRecord and back. Byte 0 splits into five flags, and bytes
 * 1-3 are copied as plain numbers. DecodeGroup and Encode use the same byte and bit positions.
 * Describe lists the fields for display, giving each flag its own control name.
 */
#include "config/records/GroupRecord.h"

namespace quorin::config {

namespace {

constexpr std::string_view kOptions = "sCheckBox_GR_OnArm";
constexpr std::string_view kExit = "sComboBox_GR_OUT";
constexpr std::string_view kEntry = "sComboBox_GR_VHID";
constexpr std::string_view kDepends = "sCheckBox_DEP_GR_1..8";

}  // namespace

Decoded<GroupRecord> DecodeGroup(std::string_view hex) {
    Decoded<GroupRecord> result;
    RecordReader in(hex, kGroupRecordBytes, result.problems);
    GroupRecord& g = result.fields;
    // Only bits 0-4 of byte 0 become fields. Bits 5-7 and bytes 4-15 have no field to hold them,
    // so Encode writes only what the struct carries.
    const std::uint8_t options = in.Byte(0, kOptions);
    g.armAfterWrite = Bit(options, 0);
    g.dependent = Bit(options, 1);
    g.dependencyAnd = Bit(options, 2);
    g.entryDelayWhenPartial = Bit(options, 3);
    g.imHomeMode = Bit(options, 4);
    g.exitSeconds = in.Byte(1, kExit);
    g.entrySeconds = in.Byte(2, kEntry);
    g.dependsOn = in.Byte(3, kDepends);
    in.Finish();
    return result;
}

std::string Encode(const GroupRecord& group) {
    RecordWriter out(kGroupRecordBytes);
    // Byte 0 is built from five Bit calls at bits 0-4, the same positions DecodeGroup reads them
    // from.
    out.Bit(0, 0, group.armAfterWrite);
    out.Bit(0, 1, group.dependent);
    out.Bit(0, 2, group.dependencyAnd);
    out.Bit(0, 3, group.entryDelayWhenPartial);
    out.Bit(0, 4, group.imHomeMode);
    out.Byte(1, group.exitSeconds);
    out.Byte(2, group.entrySeconds);
    out.Byte(3, group.dependsOn);
    return out.Text();
}

std::vector<RecordProblem> Check(const GroupRecord&) {
    return {};
}

// Each flag is shown under its own control name, whereas every decode problem in byte 0 is
// reported under sCheckBox_GR_OnArm.
std::vector<FieldText> Describe(const GroupRecord& group, int, Language) {
    // dependsOn is shown as an 8-position mask: the value 0x05 stands for groups 1 and 3, because
    // bit k is group k+1.
    return {
        {"sCheckBox_GR_OnArm", FlagText(group.armAfterWrite)},
        {"_ee_gr_EnDep", FlagText(group.dependent)},
        {"_ee_gr_DepAND", FlagText(group.dependencyAnd)},
        {"_ee_gr_InStayDel", FlagText(group.entryDelayWhenPartial)},
        {"_ee_gr_i_home", FlagText(group.imHomeMode)},
        {kExit, std::to_string(group.exitSeconds)},
        {kEntry, std::to_string(group.entrySeconds)},
        {kDepends, MaskText(group.dependsOn, 8)},
    };
}

}  // namespace quorin::config
