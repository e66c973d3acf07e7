#pragma once
// Acknowledging a connected socket's data at once. A panel's modem runs Nagle's algorithm: when
// it cuts an answer into several segments it holds each later one until the first is
// acknowledged, and a receiver that delays its acknowledgement (about 40 ms on Linux, up to
// 200 ms on Windows) stalls every such answer by that much.
//  - Linux: TCP_QUICKACK. The kernel leaves quick-ack mode on its own after a few segments, so
//    the option is set again before every read.
//  - Windows: SIO_TCP_SET_ACK_FREQUENCY 1 (acknowledge every segment), set once per connection.
//  - elsewhere: nothing is available; answers may stall by the delayed-ACK time.

#include <QtGlobal>

namespace quorin {

// Once, when the connection is accepted. False when the system offers no such switch or
// refused it.
bool AcknowledgeEverySegment(qintptr socketDescriptor);

// Before every read. False when the system offers no such switch or refused it.
bool RearmQuickAck(qintptr socketDescriptor);

}  // namespace quorin
