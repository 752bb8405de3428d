// The real transmitter staged for a test: Carrowind in the test's program folder, sending to the
// local gateway playing the state's service, with the waits' 2-second steps lasting only as long as
// the transmitter really needs.
#pragma once

#include "platform/Clock.h"
#include "support/TestFolder.h"
#include "support/gateway/TestGateway.h"

namespace vesk::test {

// Puts the real Carrowind into `folder`'s program folder, set to send to `gateway` playing the state's
// service, and makes each 2-second step of `clock` last until the transmitter under way has ended
// (at most *limitMs of real time).
void stageTransmitter(const TestFolder& folder, TestGateway& gateway, FixedClock& clock, const int* limitMs);

}  // namespace vesk::test
