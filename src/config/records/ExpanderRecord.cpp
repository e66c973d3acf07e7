/*
 * Decodes, encodes, checks and describes an expander's two one-byte records, the type and the
 * options, each read from its own hex text. Decoding relabels each record's reader problems with
 * that record's control and then adds the type's list check. Encode hands back the two bytes
 * separately, one per store. Describe pairs the option controls from ExpanderOptionControl with
 * bits 0-7 of the options byte.
 */
#include "config/records/ExpanderRecord.h"

#include "config/records/ValueTables.h"

namespace quorin::config {

namespace {

constexpr std::string_view kType = "sComboBox_TypeExtender";
// One name covers the whole options byte, so any problem in that byte points at the full range of
// option controls.
constexpr std::string_view kOptions = "EeAdr_SLAVE_OPT_ACT..EeAdr_SLAVE_8";

constexpr std::string_view kOptionControls[8] = {
    "EeAdr_SLAVE_OPT_ACT", "EeAdr_SLAVE_OPT_POW", "EeAdr_SLAVE_OPT_BELL", "EeAdr_SLAVE_OPT_TAMP",
    "EeAdr_SLAVE_5",       "EeAdr_SLAVE_6",       "EeAdr_SLAVE_7",        "EeAdr_SLAVE_8",
};

// One byte of its own record; a wrong length is reported against the record's control.
std::uint8_t ReadOneByte(std::string_view hex, std::string_view field,
                         std::vector<RecordProblem>& problems) {
    // Problems are first gathered in a local list so that each one, whatever field the reader or
    // Finish gave it, carries this record's control before it joins the caller's list.
    std::vector<RecordProblem> found;
    RecordReader in(hex, 1, found);
    const std::uint8_t value = in.Byte(0, field);
    in.Finish();
    for (RecordProblem& problem : found) {
        problem.field = field;
        problems.push_back(problem);
    }
    return value;
}

std::string OneByte(std::uint8_t value) {
    RecordWriter out(1);
    out.Byte(0, value);
    return out.Text();
}

}  // namespace

Decoded<ExpanderRecord> DecodeExpander(std::string_view typeHex, std::string_view optionsHex) {
    Decoded<ExpanderRecord> result;
    result.fields.type = ReadOneByte(typeHex, kType, result.problems);
    result.fields.options = ReadOneByte(optionsHex, kOptions, result.problems);
    // The list check runs on the decoded values after both length checks, so an out-of-list type
    // is reported even when both records have the right length.
    AddListProblems(result.problems, Check(result.fields));
    return result;
}

ExpanderHex Encode(const ExpanderRecord& expander) {
    return {OneByte(expander.type), OneByte(expander.options)};
}

std::vector<RecordProblem> Check(const ExpanderRecord& expander) {
    std::vector<RecordProblem> problems;
    // The Ukrainian list is used here only to ask whether the type has an item. A type without one
    // is reported NotInList at position 1 of the type control.
    if (!ItemText(ValueList::ExpanderType, expander.type, Language::Ukrainian))
        problems.push_back({ProblemKind::NotInList, kType, 1});
    return problems;
}

std::string_view ExpanderOptionControl(int option) {
    // Option numbers count from 1, so 0 or 9 returns an empty view and never indexes the table.
    if (option < 1 || option > 8)
        return {};
    return kOptionControls[option - 1];
}

std::string ExpanderNumberLabel(int index) {
    // Index 0 gives n = 1 and the channels 8*1+1 = 9 to 8*1+8 = 16; each further index moves the
    // range up by eight.
    const int n = index + 1;
    return std::to_string(n) + " (channels " + std::to_string(8 * n + 1) + "-" +
           std::to_string(8 * n + 8) + ")";
}

std::vector<FieldText> Describe(const ExpanderRecord& expander, int, Language lang) {
    std::vector<FieldText> fields = {
        {kType, ValueText(ValueList::ExpanderType, expander.type, lang)},
    };
    // Option n reads bit n-1, so option 1 is the lowest bit and option 8 is bit 7.
    for (int option = 1; option <= 8; ++option)
        fields.push_back(
            {ExpanderOptionControl(option), FlagText(Bit(expander.options, option - 1))});
    return fields;
}

}  // namespace quorin::config
