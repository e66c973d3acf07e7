#pragma once
// The API's routes, each with who may call it. The router checks the session or token, the
// CSRF token of a change and the least role before a handler runs; a handler that changes a
// panel checks the installer's groups itself (ApiCall::MayChange).

#include <span>

#include "console/ApiCall.h"

namespace quorin::console {

enum class Access { Anyone, User, Administrator };

struct Route {
    const char* method;
    const char* pattern;  // the path, "{}" for one captured part ([^/]+)
    Access access;
    void (*handle)(ApiCall&);
};

std::span<const Route> SessionRoutes();
std::span<const Route> PanelRoutes();
std::span<const Route> JobRoutes();
std::span<const Route> UserRoutes();

}  // namespace quorin::console
