/*
 * Answers the media file layer's calls for a file device without touching a real file. How the
 * callbacks behave comes from the one state object behind TestDevice(), which tests change
 * beforehand and inspect afterwards. AddTestDevice resets that state and hands over the guest
 * address of TestDeviceInterface, which fills the operation table with the callbacks.
 */
#include "tests/media/read_stream/test_device.h"

#include "media/device/fs_device.h"
#include "media/read_stream/server_run.h"
#include "media/server/media_server.h"
#include "rex/cpu/operation_table.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "tests/sdk/guest_text.h"

using qvr1::testing::TestDevice;

namespace {
constexpr uint32_t kTestFile = 7;
}  // namespace

uint32_t TestDeviceOpen(uint32_t path, uint32_t, uint32_t) {
  TestDevice().opened.push_back(rex::ReadGuestString(path));
  return kTestFile;
}
void TestDeviceExecServer() {
  // The step is noted before the nested pass starts, since that pass works on the same server
  // state.
  TestDevice().server_steps.push_back(gMediaServer->run_step);
  MediaServerRun();
}
void TestDeviceClose(uint32_t) {}
int32_t TestDeviceSeek(uint32_t, int32_t, int32_t) { return 0; }
// The length is counted in sectors of 2048 bytes: the default 100 * 2048 bytes give 100, and a
// partial last sector is dropped.
int32_t TestDeviceTell(uint32_t) { return static_cast<int32_t>(TestDevice().bytes / 2048); }
int32_t TestDeviceRead(uint32_t, int32_t sectors, uint32_t) {
  TestDevice().reads.push_back(sectors);
  return sectors;
}
int32_t TestDeviceStatus(uint32_t) { return TestDevice().status; }
int32_t TestDeviceControl(uint32_t, int32_t command, uint32_t, uint32_t) {
  switch (command) {
    case kMediaFsIsReady:
    case kMediaFsCanRetry:
      return 1;
    // The 64-bit length does not fit the 32-bit result, so it is asked for in halves: the default
    // 204800 bytes give 0 here and 204800 as the low half.
    case kMediaFsSizeHigh:
      return static_cast<int32_t>(TestDevice().bytes >> 32);
    case kMediaFsSizeLow:
      return static_cast<int32_t>(TestDevice().bytes & 0xFFFFFFFF);
    default:
      return 0;
  }
}
REX_FUNC(TestDeviceExecServer);
REX_FUNC(TestDeviceOpen);
REX_FUNC(TestDeviceClose);
REX_FUNC(TestDeviceSeek);
REX_FUNC(TestDeviceTell);
REX_FUNC(TestDeviceRead);
REX_FUNC(TestDeviceStatus);
REX_FUNC(TestDeviceControl);
REX_GLOBAL(rex::OperationTable<kMediaFsEntryCount>, gTestDeviceTable);
uint32_t TestDeviceInterface() {
  return rex::FillOperationTable(
      gTestDeviceTable,
      {rex::Operation<&TestDeviceExecServer>(kMediaFsExecServer), rex::Operation<&TestDeviceOpen>(kMediaFsOpen),
       rex::Operation<&TestDeviceClose>(kMediaFsClose), rex::Operation<&TestDeviceSeek>(kMediaFsSeek),
       rex::Operation<&TestDeviceTell>(kMediaFsTell), rex::Operation<&TestDeviceRead>(kMediaFsRead),
       rex::Operation<&TestDeviceStatus>(kMediaFsGetStatus), rex::Operation<&TestDeviceControl>(kMediaFsControl)});
}
REX_FUNC(TestDeviceInterface);

namespace qvr1::testing {

TestDeviceState& TestDevice() {
  static TestDeviceState state;
  return state;
}

void AddTestDevice() {
  TestDevice() = {};
  MediaFsAddDevice(GuestBuffer("TST"), rex::GuestAddressOfFunction<&TestDeviceInterface>());
}

}  // namespace qvr1::testing
