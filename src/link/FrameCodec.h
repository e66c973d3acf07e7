#pragma once
// Frames of the panel protocol: "p" + payload (hex pairs) + two-digit checksum + ";".
// Answers: "p" + four digits ("0000") + echoed opcode + data bytes + checksum + ";".
// Pure functions over ASCII text; positions are 1-based.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorin {

// Sum of the character codes of every character except "p" and ";", as the last two of at
// least two upper-case hex digits. Empty text gives an empty checksum.
std::string FrameChecksum(std::string_view text);

// "p" + payload + FrameChecksum(payload) + ";".
std::string BuildFrame(std::string_view payload);

// The one memory-read request (0x0A): "000A" + the byte count + the address ("000A400880").
// A panel answers at most opcode::kMaxMemoryRead bytes.
std::string MemoryReadPayload(std::uint16_t address, int bytes);

// The byte count a memory-read request frame asks for; nullopt for any other request.
std::optional<int> MemoryReadLength(std::string_view requestFrame);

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

// The data bytes of an answer as hex text: whole bytes from position 8 up to the checksum. The
// one place an answer's data is taken from.
std::string_view AnswerData(std::string_view answer);

// The two characters of data byte k (k from 1) of AnswerData; empty beyond it.
std::string AnswerByte(std::string_view answer, int k);

// Number of data bytes an answer carries (AnswerData).
int AnswerDataByteCount(std::string_view answer);

// Whether cleaned text holds a whole frame: starts with "p" and ends with ";".
bool HoldsCompleteFrame(std::string_view cleaned);

// The shape every answer to the request has beyond the acceptance tests: a memory read (0x0A)
// is answered with exactly the bytes it asked for (10 + 2n characters), and a frame the panel
// sends of its own accord (0x47, 0x48) answers nothing. Two answers of one request differ only
// in content, so an answer late from an earlier request passes this test only when that
// request had the same shape (see SameAnswerShape).
bool AnswerFitsRequest(std::string_view answer, std::string_view requestFrame);

// Whether answers to the two request frames could be told apart by their form alone: same
// opcode, and for memory reads the same length.
bool SameAnswerShape(std::string_view requestFrame, std::string_view otherFrame);

// Whether the frame is one the panel sends unprompted (touch-memory key, wireless report).
bool IsUnpromptedFrame(std::string_view frame);

// Takes the first whole frame out of received text: from the last "p" before the first ";" up to
// and including that ";" (a frame holds no other "p"). The frame and the noise before it are
// removed from text. nullopt while no ";" has arrived; text without a frame start that grows
// beyond maxNoise characters is dropped.
std::optional<std::string> TakeFrame(std::string& text, std::size_t maxNoise);

}  // namespace quorin
