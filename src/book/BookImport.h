#pragma once
// Existing files into the book: a configuration file (.zor) becomes a snapshot of the panel it
// names by IMEI or MAC address; a journal file (.zlg) adds its events to the panel of the object
// number its rows carry. Each file is one operation: its snapshot or events and an activity row
// naming the file are kept together or not at all.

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

// By the file's extension: .zlg is a journal, anything else a configuration.
ImportResult ImportFile(SiteBook& book, const QString& path);

}  // namespace quorin::book
