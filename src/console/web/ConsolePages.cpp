#include "ConsolePages.h"

#include <QtGlobal>

// Q_INIT_RESOURCE may not be used inside a namespace.
static void InitConsolePagesResource() {
    Q_INIT_RESOURCE(console_pages);
}

namespace quorin::console {

void InitPages() {
    InitConsolePagesResource();
}

}  // namespace quorin::console
