/*
 * Gives GoogleTest readable failure text for RecordProblem and FieldText through PrintTo
 * overloads, which it finds in the types' namespace.
 */
#pragma once
// Readable failure messages for the codecs' result types.

#include "config/records/RecordCodec.h"

#include <ostream>

namespace quorin::config {

inline void PrintTo(const RecordProblem& problem, std::ostream* os) {
    // Indexed by the enum's value, so these names must keep ProblemKind's enumerator order.
    constexpr const char* kKinds[] = {"WrongLength", "NotHex", "NotInList", "TooLong",
                                      "OutOfRange"};
    *os << "{" << kKinds[static_cast<int>(problem.kind)] << ", \"" << problem.field << "\", "
        << problem.position << "}";
}

inline void PrintTo(const FieldText& field, std::ostream* os) {
    *os << "{" << field.field << ": \"" << field.text << "\"}";
}

}  // namespace quorin::config
