#pragma once
// The one-shot service commands as device operations on the link thread: `SetClock`,
// `StoreZoneResistance`, `DeleteAllDetectors`, `DeleteDetector`, `AddDetector`,
// `WriteDetectorParameters`, `ServiceRead` and `ServiceWrite`.
//
// Each checks the link, asks its confirmation, sends one command and shows its success message
// through the host. Those that change configuration memory (a raw write, adding or deleting
// detectors) then set the panel's last-write date to the computer's clock, so that a file read
// from the panel before is no longer taken for what it holds; a failed exchange has reported itself
// and the command changes nothing. The operations take the values of the window's fields as plain
// data and hand back what the window has to change, so they do not depend on the configuration
// document.

#include <string>
#include <string_view>

#include "link/CommandExchange.h"
#include "link/FieldEncoding.h"
#include "link/LinkSession.h"
#include "monitor/ServicePayloads.h"

namespace quorin {

// now: the computer's local time, taken once by the caller. BadInput for a date that does not
// exist (nothing sent).
OperationStatus SetClock(LinkSession& link, const DateTime& now);

// zonePosition: 0 all zones, 1..64 one zone; valuePosition: position in ResistanceValues().
OperationStatus StoreZoneResistance(LinkSession& link, int zonePosition, int valuePosition);

struct DeleteAllDetectorsResult {
    OperationStatus status = OperationStatus::Failed;
    // The panel has forgotten every detector: the window sets the 64 wireless detector records
    // (`RAM_WIRELESS`) to 32 "0" each.
    bool wirelessRecordsCleared = false;
};
DeleteAllDetectorsResult DeleteAllDetectors(LinkSession& link);

// id: `sEdit_SENSOR_ID` as typed. An ID beginning with "0000" is refused after the confirmation
// ("Некоректний ID: ...!", BadInput) and never sent. Done: the window resets the detector editor.
OperationStatus DeleteDetector(LinkSession& link, std::string_view id);

OperationStatus AddDetector(LinkSession& link);

// BadInput for a list position the detector type does not have (nothing sent).
OperationStatus WriteDetectorParameters(LinkSession& link, const DetectorParameters& parameters);

struct ServiceReadResult {
    OperationStatus status = OperationStatus::Failed;
    std::string data;  // for `Edit_Data`: the answer's data bytes as hex text
};
// count and address as typed in `Edit_Qty` and `Edit_Adr`; the panel judges them.
ServiceReadResult ServiceRead(LinkSession& link, std::string_view count, std::string_view address);
// address and data as typed in `Edit_Adr` and `Edit_Data`.
OperationStatus ServiceWrite(LinkSession& link, std::string_view address, std::string_view data);

}  // namespace quorin
