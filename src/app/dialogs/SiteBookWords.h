#pragma once
// The site book keeps its own words in one language, the one `quorin book` prints and scripts
// read ("read", "done", "all", "300 events read, 0 new"). The window shows them in the language
// chosen; a word it does not know is shown as kept.

#include <QString>

#include "common/Language.h"

namespace quorin::app {

// "read", "write", "journal", "import", "firmware", "clear-memory", "service".
QString OperationWords(const QString& stored, Language lang);
// "done", "failed", "stopped", "declined", "bad-input".
QString OutcomeWords(const QString& stored, Language lang);
// "all" or the groups' codes ("grzn,users"), as the groups' captions.
QString SectionsWords(const QString& stored, Language lang);
// An activity row's detail: the sections of a read or a write, with the frames a write sent
// before it ended, or what a journal read brought; anything else as kept.
QString DetailWords(const QString& stored, Language lang);

}  // namespace quorin::app
