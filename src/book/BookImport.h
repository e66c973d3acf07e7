#pragma once
// Existing files into the book: a configuration file (.zor) becomes a snapshot of the panel it
// names by IMEI or MAC address; a journal file (.zlg), which names no panel (only object numbers,
// which two sites may share), adds its events to the panel given, or else to an "unidentified"
// panel of its own named by the file. A file's facts are as old as its save: they never replace
// what the book learnt later. Each file is one operation: its snapshot or events and an activity
// row naming the file are kept together or not at all.

#include <QString>

#include "book/SiteBook.h"

namespace quorin::book {

struct ImportResult {
    bool ok = false;
    QString panelKey;
    qint64 snapshotId = 0;  // a .zor
    int eventsAdded = 0;    // a .zlg
    int eventsInFile = 0;
    QString error;  // when not ok
};

// By the file's extension: .zlg is a journal, anything else a configuration. panel: a reference
// FindPanel takes ("#12", an IMEI) that the file is filed under; empty for the file's own.
ImportResult ImportFile(SiteBook& book, const QString& path, const QString& panel = {});

}  // namespace quorin::book
