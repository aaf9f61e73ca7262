// The device interface: path splitting, device lookup and dispatch, with two fake devices.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "media/base/media_error.h"
#include "media/device/fs_device.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/operation_table.h"
#include "rex/cpu/registration.h"
#include "tests/media/media_fixture.h"

namespace {

struct FakeTable {
  rex::be<uint32_t> entries[kMediaFsEntryCount];
};

std::vector<std::string> g_opened;  // "device:path" per open
int g_closed = 0;
uint32_t g_next_handle = 1;

uint32_t Opened(const char* device, uint32_t path) {
  g_opened.push_back(std::string(device) + ">" + rex::ReadGuestString(path));
  return g_next_handle++;
}

}  // namespace

REX_GLOBAL(FakeTable, gFakeTableA);
REX_GLOBAL(FakeTable, gFakeTableB);

uint32_t FakeOpenA(uint32_t path, uint32_t, uint32_t) { return Opened("A", path); }
uint32_t FakeOpenB(uint32_t path, uint32_t, uint32_t) { return Opened("B", path); }
void FakeClose(uint32_t) { ++g_closed; }
uint32_t FakeInterfaceA() {
  rex::WriteOperationSlots(gFakeTableA->entries,
                           {rex::Operation<&FakeOpenA>(kMediaFsOpen), rex::Operation<&FakeClose>(kMediaFsClose)});
  return gFakeTableA.address();
}
uint32_t FakeInterfaceB() {
  rex::WriteOperationSlots(gFakeTableB->entries, {rex::Operation<&FakeOpenB>(kMediaFsOpen)});
  return gFakeTableB.address();
}
REX_FUNC(FakeOpenA);
REX_FUNC(FakeOpenB);
REX_FUNC(FakeClose);
REX_FUNC(FakeInterfaceA);
REX_FUNC(FakeInterfaceB);

namespace {

using qvr1::testing::GuestBuffer;

class MediaFsDevices : public qvr1::testing::MediaTest {
 protected:
  void SetUp() override {
    MediaTest::SetUp();
    g_opened.clear();
    g_closed = 0;
    MediaFsDevInit();
    MediaFsSetErrorHook(rex::GuestAddressOfFunction<&MediaFsErrorRelay>(), 0);
    MediaFsAddDevice(GuestBuffer("data"), rex::GuestAddressOfFunction<&FakeInterfaceA>());
    MediaFsAddDevice(GuestBuffer("GAME1"), rex::GuestAddressOfFunction<&FakeInterfaceB>());
    MediaFsDevSetDefault(GuestBuffer("game1"));
  }
  void TearDown() override {
    MediaFsDevFinish();
    MediaTest::TearDown();
  }
};

TEST_F(MediaFsDevices, SplitsDevicePartsAndDriveLetters) {
  struct Case {
    std::string full, device, path;
  } cases[] = {
      {"DATA:foo/bar", "DATA", "foo/bar"},
      {"data:foo", "DATA", "foo"},
      {"C:\\dir\\file", "", "C:\\dir\\file"},
      {"plain\\file", "", "plain\\file"},
      {std::string(300, 'p'), std::string(297, 'P'), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.full);
    GuestBuffer device(kMediaFsPathBufferSize), path(kMediaFsPathBufferSize), full(c.full);
    MediaFsDevSplitPath(device, path, full);
    EXPECT_EQ(device.Text(), c.device);
    EXPECT_EQ(path.Text(), c.path);
  }
}

TEST_F(MediaFsDevices, OpensOnTheNamedOrTheDefaultDevice) {
  for (const char* path : {"DATA:foo/bar", "data:foo", "C:\\dir\\file", "plain", "XYZ:file"}) {
    EXPECT_NE(MediaFsDevOpen(GuestBuffer(path), 0, 0), 0u) << path;
  }
  EXPECT_EQ(g_opened, (std::vector<std::string>{"A>foo/bar", "A>foo", "B>C:\\dir\\file", "B>plain", "B>XYZ:file"}));
  EXPECT_EQ(MediaFsDevOpen(GuestBuffer(std::string(300, 'p')), 0, 0), 0u);
  EXPECT_EQ(TakeReports().size(), 1u) << "an over-long name leaves an empty path, which is refused";

  EXPECT_EQ(MediaFsDevFind(GuestBuffer("GAME")), gFakeTableB.address());
  EXPECT_EQ(MediaFsDevFind(GuestBuffer("GAMES")), 0u);
  EXPECT_EQ(MediaFsDevRegister(GuestBuffer("DATA"), rex::GuestAddressOfFunction<&FakeInterfaceB>()),
            gFakeTableB.address());
  EXPECT_EQ(MediaFsDevFind(GuestBuffer("DATA")), gFakeTableA.address()) << "the first registration stays";
}

TEST_F(MediaFsDevices, HandleTableHoldsEightyAndFinishClosesThem) {
  std::vector<uint32_t> handles;
  for (int i = 0; i < kMediaFsHandleCount; ++i) handles.push_back(MediaFsDevOpen(GuestBuffer("DATA:x"), 0, 0));
  EXPECT_EQ(std::count(handles.begin(), handles.end(), 0u), 0);
  EXPECT_EQ(MediaFsDevOpen(GuestBuffer("DATA:x"), 0, 0), 0u);
  EXPECT_EQ(TakeReports().size(), 1u);
  MediaFsDevClose(handles[5]);
  EXPECT_EQ(g_closed, 1);
  EXPECT_EQ(MediaFsDevOpen(GuestBuffer("DATA:x"), 0, 0), handles[5]);

  EXPECT_EQ(MediaFsDeviceStatus(0), kMediaFsError);
  EXPECT_EQ(MediaFsDevGetSize(handles[0]), 0x7FFFFFFF) << "a device without control entry";
  TakeReports();
  MediaFsDevFinish();
  EXPECT_EQ(g_closed, 1 + kMediaFsHandleCount);
  MediaFsDevInit();
}

}  // namespace
