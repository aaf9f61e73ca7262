// A file device "TST" for the read-stream tests: every name opens one file
// of `bytes` bytes (the names opened are kept), every read is accepted whole and settles with `status`,
// the reads asked for are kept, and a failed read may always be tried again. Its server operation keeps
// the step of the server pass that calls it and runs a server pass from inside that one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qvr1::testing {

struct TestDeviceState {
  int64_t bytes = 100 * 2048;
  int32_t status = 1;                 // the device status of every read: 1 complete, 2 running, 3 failed
  std::vector<int32_t> reads;         // the sectors of each read asked for
  std::vector<std::string> opened;    // the names opened, in order
  std::vector<int32_t> server_steps;  // the server pass's step at each call of the server operation
};

// The device's state, reset by AddTestDevice.
TestDeviceState& TestDevice();
// Registers the device with the media file layer (which must be set up).
void AddTestDevice();

}  // namespace qvr1::testing
