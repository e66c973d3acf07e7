#pragma once
// Frames of the panel protocol: "p" + payload (hex pairs) + two-digit checksum + ";".
// Answers: "p" + four digits ("0000") + echoed opcode + data bytes + checksum + ";".
// Pure functions over ASCII text; positions are 1-based.

#include <string>
#include <string_view>

namespace quorin {

// Sum of the character codes of every character except "p" and ";", as the last two of at
// least two upper-case hex digits. Empty text gives an empty checksum.
std::string FrameChecksum(std::string_view text);

// "p" + payload + FrameChecksum(payload) + ";".
std::string BuildFrame(std::string_view payload);

// Drops noise before the first "p" and everything after the first ";". Texts shorter than five
// characters stay unchanged; a text without "p" becomes empty.
std::string CleanAnswer(std::string_view received);

// The text ends with ";" and the two characters before it equal the checksum of positions
// 2 to L-3.
bool AnswerChecksumOk(std::string_view answer);

// Read-exchange acceptance: not empty, checksum right, opcode echoed at positions 6-7.
bool AnswerMatches(std::string_view answer, std::string_view requestFrame);

// Write-exchange acceptance: checksum right and positions 1-7 are "p0000" + the request's opcode.
bool AnswerMatchesStrict(std::string_view answer, std::string_view requestFrame);

// The two characters of data byte k (k from 1): positions 8+2(k-1) and 9+2(k-1).
std::string AnswerByte(std::string_view answer, int k);

// Number of data bytes an accepted answer carries (between position 8 and the checksum).
int AnswerDataByteCount(std::string_view answer);

// Whether cleaned text holds a whole frame: starts with "p" and ends with ";".
bool HoldsCompleteFrame(std::string_view cleaned);

}  // namespace quorin
