#pragma once
// Direct programming of an XRF-6 expander board ("Прочитати" / "Записати" on the expander page):
// the module login (class 03), then register reads or writes. Works over the serial port and
// the remote link alike. The operations take and give the expander's option byte as plain data;
// the window keeps it in the expander's option record.

#include <cstdint>
#include <optional>
#include <string>

#include "link/CommandExchange.h"
#include "link/LinkSession.h"

namespace quorin {

// Writes bus address `expander` (1..7) into register 0x0029, the three option registers from
// optionByte, and stores them ("0008"). BadInput for an expander outside 1..7 (nothing sent).
OperationStatus WriteExpanderModule(LinkSession& link, int expander, std::uint8_t optionByte);

struct ExpanderModuleRead {
    OperationStatus status = OperationStatus::Failed;
    // Read from registers 0x0001-0x0003 (bits 4-7 zero); the window stores it as the expander's
    // option byte and shows the page again. It is set once the three registers are read, also
    // when the address read after them fails.
    std::optional<std::uint8_t> optionByte;
    // The bus address as the message shows it: the low hex digit of register 0x0029.
    std::string address;
};
ExpanderModuleRead ReadExpanderModule(LinkSession& link);

}  // namespace quorin
