#pragma once
// The book's rows as JSON, one shape for every reader: `quorin book … --json` and the office
// console's API give a snapshot alike.

#include <QJsonObject>

#include "book/BookEntries.h"

namespace quorin::book {

// A snapshot's facts, without its file and raw bytes.
QJsonObject SnapshotJson(const SnapshotRow& s);

}  // namespace quorin::book
