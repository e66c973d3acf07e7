#pragma once
// The state every device operation shares with the command exchange.

#include <string>

namespace quorin {

struct LinkState {
    std::string RequestText;  // the last request frame sent (answers leave only as return values)
    bool LinkFailed = false;  // set by a failed exchange and by a stop request
    bool LinkBusy = false;    // an operation is talking to the device
};

}  // namespace quorin
