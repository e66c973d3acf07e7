#pragma once
// What every typed record codec shares: the problem list of a decode or a check, the decoded
// result, and the byte reader and writer over a record's hex text.
//
// Records come from files and panels, so a decode never fails outright: a record of the wrong
// length or with characters that are not hex digits decodes what it can (a byte that cannot be
// read counts as 0) and lists what it could not read. An encode always rebuilds the record from
// an all-zero text of its full length, as the editor's store does, so every byte that the record
// layout leaves unset comes out 0.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorin::config {

enum class ProblemKind {
    WrongLength,  // the record text is not exactly twice its byte count long
    NotHex,       // characters that are not hex digits, in a field or in a byte no field reads
    NotInList,    // a value has no item in the field's list (an algorithm code without a position)
    TooLong,      // a typed text is longer than its field; the encode cuts it
    OutOfRange,   // a count the record cannot hold (a password length past the record's end)
};

struct RecordProblem {
    ProblemKind kind;
    // Component name of the control that carries the field ("sComboBox_TY_SH"), so that a write
    // refused for it can select its page; empty for the record as a whole or a byte no control
    // carries.
    std::string_view field;
    int position = 0;  // 1-based character position in the record; 0 for the whole record
    bool operator==(const RecordProblem&) const = default;
};

template <class Fields>
struct Decoded {
    Fields fields;
    std::vector<RecordProblem> problems;
    bool ok() const { return problems.empty(); }
};

// One line of a record as the CLI's show and diff print it: the control that carries the field
// and the field's text as the editor shows it.
struct FieldText {
    std::string_view field;
    std::string text;
    bool operator==(const FieldText&) const = default;
};

// Reads fields out of a record's hex text without ever reading past its end.
class RecordReader {
public:
    RecordReader(std::string_view hex, int bytes, std::vector<RecordProblem>& problems);

    // Byte `index` (from 0); 0 when it is missing or not hex (the latter is reported).
    std::uint8_t Byte(int index, std::string_view field);

    // `count` characters from 1-based position `pos` as stored (digit text); a short record gives
    // fewer. Characters that are not hex digits are kept and reported.
    std::string Chars(int pos, int count, std::string_view field);

    // Reports the first character that is not a hex digit among those no field has read (bytes
    // the layout leaves unset, the tail after a number's end): the record would still fail when
    // it is sent. Called once, after the fields are read.
    void Finish();

private:
    void MarkRead(std::size_t from, std::size_t count);

    std::string_view hex_;
    std::size_t length_;  // characters the record should have
    std::vector<bool> read_;
    std::vector<RecordProblem>& problems_;
};

// Builds a record from all-zero hex text of its full length.
class RecordWriter {
public:
    explicit RecordWriter(int bytes) : hex_(static_cast<std::size_t>(bytes) * 2, '0') {}

    void Byte(int index, std::uint8_t value);
    void Bit(int index, int bit, bool set);

    // Copies at most `width` characters of `text` from 1-based position `pos`, upper-cased and cut
    // at the record's end. A shorter text leaves the rest of the field "0".
    void Chars(int pos, std::string_view text, int width);

    const std::string& Text() const { return hex_; }

private:
    std::string hex_;
};

// The problems an encode of `text` into a field of `width` characters at `pos` would have:
// characters that are not hex digits, a text longer than the field.
void CheckTyped(std::string_view text, int width, int pos, std::string_view field,
                std::vector<RecordProblem>& problems);

// Appends the NotInList problems of an encode check to a decode's problems: a decode reports
// the values no list offers, besides what it could not read.
void AddListProblems(std::vector<RecordProblem>& problems,
                     const std::vector<RecordProblem>& checked);

// A channel or number field where 0 means "the entity's own number": zone channel, user number,
// detector number. `index` counts from 0.
int ShownNumber(std::uint8_t stored, int index);

// The numbers (from 1) of the set bits of a mask, "1, 3, 8"; empty when none is set.
std::string MaskText(std::uint64_t mask, int bits);

bool Bit(std::uint8_t byte, int bit);

// A check box as show and diff print it: "1" ticked, "0" not.
std::string FlagText(bool set);

}  // namespace quorin::config
