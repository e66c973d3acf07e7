#pragma once

#include "link/CommandExchange.h"

namespace quorin::cli {

enum ExitCode : int {
    kExitDone = 0,
    kExitDeviceFailed = 1,  // no accepted answer, login refused, protocol refusal
    kExitBadInput = 2,      // usage, unreadable file, a field that cannot be encoded
    kExitStopped = 3,       // Ctrl+C
    kExitDeclined = 4,      // a confirmation was declined
};

constexpr int ExitCodeFor(OperationStatus status) {
    switch (status) {
        case OperationStatus::Done:
            return kExitDone;
        case OperationStatus::Stopped:
            return kExitStopped;
        case OperationStatus::Declined:
            return kExitDeclined;
        case OperationStatus::BadInput:
            return kExitBadInput;
        case OperationStatus::Failed:
        case OperationStatus::PortNotOpen:
            break;
    }
    return kExitDeviceFailed;
}

}  // namespace quorin::cli
