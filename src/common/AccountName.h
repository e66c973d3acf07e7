#pragma once
// Who runs this program: the name a write's author stamp and a printed report carry.

#include <string>

namespace quorin {

// USER, LOGNAME or USERNAME as the session set them, else the name of the account the process
// runs under as the system's user database gives it (a service, a cron job or a container often
// has no USER); empty only where neither knows one.
std::string AccountName();

}  // namespace quorin
