/*
 * Decodes, encodes, checks and describes an output record, which holds a type byte, four option
 * bits, two second counts and six typed code fields kept as hex characters. One table of member
 * pointers drives all four functions, so the text fields are read, written, checked and shown at
 * the same positions and widths. The file also supplies the outputs' captions and edits the
 * separate 16-byte events text, in which each output owns a four-character code.
 */
#include "config/records/OutputRecord.h"

#include "common/HexText.h"
#include "config/records/DigitText.h"
#include "config/records/ValueTables.h"

namespace quorin::config {

namespace {

constexpr std::string_view kType = "sComboBox_OUT_TY";
constexpr std::string_view kOptions = "_ee_out_onArmBeep";
constexpr std::string_view kActive = "sComboBox_OUT_D1";
constexpr std::string_view kDelay = "sComboBox_OUT_D2";

// Addresses one text field of OutputRecord through a member pointer. It also carries the field's
// hex position counted from 1, its width in hex characters, and the control its problems are
// reported under.
struct TextField {
    std::string OutputRecord::*member;
    int pos;
    int width;
    std::string_view control;
};

// Activation takes hex characters 17-24: a four-digit event, one group digit and three zone
// digits. Deactivation repeats that layout at 25-32, and each field starts where the previous one
// ends.
constexpr TextField kTextFields[] = {
    {&OutputRecord::activateEvent, 17, 4, "sEdit_CID_ACT_EV"},
    {&OutputRecord::activateGroup, 21, 1, "sEdit_CID_ACT_GR"},
    {&OutputRecord::activateZone, 22, 3, "sEdit_CID_ACT_ZN"},
    {&OutputRecord::deactivateEvent, 25, 4, "sEdit_CID_DEA_EV"},
    {&OutputRecord::deactivateGroup, 29, 1, "sEdit_CID_DEA_GR"},
    {&OutputRecord::deactivateZone, 30, 3, "sEdit_CID_DEA_ZN"},
};

// Indexed by output number minus one; OutputCaption checks the range before indexing.
constexpr std::string_view kCaptions[kOutputCount] = {
    "1 - BELL (Kvt.-6 - S1, Kvt.8 - OUT1)",
    "2 - PG1 (Kvt. - S2, Kvt.8 - OUT2)",
    "3 - PG2 (Kvt. - DET, Kvt.8 - OUT3)",
    "4 - PG3 (Kvt. - FLT, Kvt.8 - OUT4)",
    "5 - RELAY (Kvt. - PG1, Kvt.8 - FIRE)",
    "6 - PGM6 (Kvt. - PG2, Kvt.8 - FAULT)",
    "7 - PGM7 (Kvt. - LED)",
    "8 - PGM8",
};

constexpr int kEventsBytes = 16;
// Each output takes four characters, so output index i owns characters 4i to 4i+3 of the
// 32-character events text.
constexpr int kEventCodeWidth = 4;

}  // namespace

Decoded<OutputRecord> DecodeOutput(std::string_view hex) {
    Decoded<OutputRecord> result;
    RecordReader in(hex, kOutputRecordBytes, result.problems);
    OutputRecord& o = result.fields;
    o.type = in.Byte(0, kType);
    // Bits 0-3 of byte 1 hold the four options, and any problem in that byte is reported under the
    // first option's control.
    const std::uint8_t options = in.Byte(1, kOptions);
    o.briefOnArming = Bit(options, 0);
    o.briefOnCode = Bit(options, 1);
    o.inverted = Bit(options, 2);
    o.pulsing = Bit(options, 3);
    o.activeSeconds = in.Byte(2, kActive);
    o.onDelaySeconds = in.Byte(3, kDelay);
    // o.*f.member binds each pointer to this record, so one loop fills all six strings.
    for (const TextField& f : kTextFields)
        o.*f.member = in.Chars(f.pos, f.width, f.control);
    in.Finish();
    AddListProblems(result.problems, Check(o));
    return result;
}

std::string Encode(const OutputRecord& output) {
    RecordWriter out(kOutputRecordBytes);
    out.Byte(0, output.type);
    out.Bit(1, 0, output.briefOnArming);
    out.Bit(1, 1, output.briefOnCode);
    out.Bit(1, 2, output.inverted);
    out.Bit(1, 3, output.pulsing);
    out.Byte(2, output.activeSeconds);
    out.Byte(3, output.onDelaySeconds);
    // Encoding walks the same table as decoding, so a field moved in kTextFields moves in both
    // directions at once.
    for (const TextField& f : kTextFields)
        out.Chars(f.pos, output.*f.member, f.width);
    return out.Text();
}

std::vector<RecordProblem> Check(const OutputRecord& output) {
    std::vector<RecordProblem> problems;
    if (!ItemText(ValueList::OutputType, output.type, Language::Ukrainian))
        problems.push_back({ProblemKind::NotInList, kType, 1});
    // Each text field is checked against its own width and reported at its own position. For
    // example, the activation group is checked at position 21 and allows at most 1 character.
    for (const TextField& f : kTextFields)
        CheckTyped(output.*f.member, f.width, f.pos, f.control, problems);
    return problems;
}

std::vector<FieldText> Describe(const OutputRecord& output, int index, Language lang) {
    std::vector<FieldText> fields = {
        {"sLabel_NameOut", std::string(OutputCaption(index))},
        {kType, ValueText(ValueList::OutputType, output.type, lang)},
        {"_ee_out_onArmBeep", FlagText(output.briefOnArming)},
        {"_ee_out_PassBeep", FlagText(output.briefOnCode)},
        {"_ee_out_Invert", FlagText(output.inverted)},
        {"_ee_out_Flash", FlagText(output.pulsing)},
        {kActive, std::to_string(output.activeSeconds)},
        {kDelay, std::to_string(output.onDelaySeconds)},
    };
    for (const TextField& f : kTextFields)
        fields.push_back({f.control, output.*f.member});
    return fields;
}

std::string_view OutputCaption(int index) {
    if (index < 0 || index >= kOutputCount)
        return {};
    return kCaptions[index];
}

std::string OutputEventCode(std::string_view eventsHex, int index) {
    if (index < 0 || index >= kOutputCount)
        return {};
    // Mid counts from 1, so index 2 reads characters 9-12: the same span that WithOutputEventCode
    // replaces at the 0-based offset 8.
    return std::string(Mid(eventsHex, index * kEventCodeWidth + 1, kEventCodeWidth));
}

std::string WithOutputEventCode(std::string_view eventsHex, int index, std::string_view code) {
    // The events text is first cut, or padded with '0', to 32 characters, so even a short or empty
    // input becomes a full record and every code lands in its place.
    std::string events(eventsHex.substr(0, kEventsBytes * 2));
    events.resize(kEventsBytes * 2, '0');
    // An index out of range returns the 32-character text without replacing any code.
    if (index < 0 || index >= kOutputCount)
        return events;
    // DigitTextField upper-cases the code and pads or cuts it to 4 characters, so the replace
    // never changes the text's length: "1a" becomes "1A00".
    events.replace(static_cast<std::size_t>(index * kEventCodeWidth), kEventCodeWidth,
                   DigitTextField(code, kEventCodeWidth));
    return events;
}

}  // namespace quorin::config
