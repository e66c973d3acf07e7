#pragma once
// The state every device operation shares with the command exchange.

#include <string>

namespace quorin {

struct LinkState {
    std::string RequestText;  // the payload before a read exchange frames it; the frame sent after
    std::string AnswerText;   // the last received text after clean-up
    bool LinkFailed = false;  // set by a failed exchange and by a stop request
    bool LinkBusy = false;    // an operation is talking to the device
};

}  // namespace quorin
