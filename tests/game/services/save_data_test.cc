/*
 * Drives the save operations through device choice, writing and reading, with files in a temporary
 * folder and a clock that moves only when a test moves it. A Begin call returns 1 when it accepts
 * an operation, and RunFrames then steps it and gives its result, or nullopt while it is still
 * busy. The operations share gSaveState, so one has to finish before the next can begin. Failure
 * cases are reached by changing the device or the active user in that state, or the files on disk.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "game/services/save/save_services.h"
#include "sdk/sys/content.h"
#include "sdk/test_seams.h"
#include "tests/game/services/save_fixture.h"
#include "tests/sdk/guest_text.h"
#include "tests/support/host/log_capture.h"

namespace {

using qvr1::testing::GuestBuffer;

class SaveData : public qvr1::testing::SaveFixture {
 protected:
  void SetUp() override {
    SaveFixture::SetUp();
    // Slot 0 holds the profile that the fixture signs in; with no active user the device selector
    // would end with -1.
    gSaveState->active_user = 0;
  }

  // A failed ASSERT here leaves only this helper, not the test that called it.
  void SelectDevice() {
    ASSERT_EQ(SaveBeginDeviceSelect(kSaveDataSize), 1u);
    ASSERT_EQ(RunFrames(), 1);
  }
  uint32_t BeginWrite(uint8_t fill, int32_t check_creator = 0) {
    // Byte i holds fill + i cut to 8 bits, so fill 7 gives 7, 8, 9 and wraps from 255 to 0. Two
    // different fills differ at every byte, which shows up any remains of an older save.
    for (int32_t i = 0; i < kSaveDataSize; ++i) rex::Store<uint8_t>(data_ + i, static_cast<uint8_t>(fill + i));
    return SaveBeginWrite(file_name_, display_name_, data_, kSaveDataSize, check_creator, 0);
  }
  uint32_t BeginRead(int32_t check_creator = 0) {
    return SaveBeginRead(file_name_, display_name_, kSaveDataSize, check_creator);
  }
  // Copies the bytes out of guest memory, so call it only after a read has finished with result 1.
  std::vector<uint8_t> ReadBuffer() const {
    const auto* bytes = rex::GuestPtr<uint8_t>(gSaveState->read_buffer);
    return {bytes, bytes + kSaveDataSize};
  }
  // Has to use the same formula as BeginWrite, because the tests compare the two byte for byte.
  static std::vector<uint8_t> Pattern(uint8_t fill) {
    std::vector<uint8_t> bytes(kSaveDataSize);
    for (int32_t i = 0; i < kSaveDataSize; ++i) bytes[i] = static_cast<uint8_t>(fill + i);
    return bytes;
  }
  // The folder name has to match file_name_. The profile pointer is used unchecked, so slot 0 must
  // be signed in.
  std::filesystem::path SaveFile() const {
    return sdk::sys::ContentFolder(sdk::sys::SignedInProfile(0)->xuid) / "SAVE0001" / "savedata";
  }
  // Runs until done while the clock stands still, then moves it past the hold.
  void ExpectHeldUntil(uint32_t hold_ms, int32_t result) {
    // With a start of 50000 and a hold of 2000, the operation must still be busy at 52000 and end
    // in a single frame at 52001. The clock must not move between the Begin call and this line.
    const uint32_t start = Now();
    EXPECT_EQ(RunFrames(), std::nullopt) << "finished before its hold";
    Now() = start + hold_ms;
    EXPECT_EQ(RunFrames(), std::nullopt) << "a hold ends only once it has fully passed";
    Now() = start + hold_ms + 1;
    EXPECT_EQ(RunFrames(1), result);
  }

  GuestBuffer file_name_{"SAVE0001"};
  GuestBuffer display_name_{4};  // an empty wide name
  GuestBuffer data_{static_cast<uint32_t>(kSaveDataSize)};
};

TEST_F(SaveData, DeviceSelectorNeedsAnActiveUserAndThenChoosesTheUserDataFolder) {
  gSaveState->active_user = kNoActiveUser;
  // The begin is accepted even without a user; the failure shows only as the result after the
  // first frame.
  ASSERT_EQ(SaveBeginDeviceSelect(kSaveDataSize), 1u);
  Frame();
  EXPECT_EQ(gSaveState->state, kSaveStateDone);
  EXPECT_EQ(gSaveState->result, -1);

  gSaveState->active_user = 0;
  SelectDevice();
  EXPECT_EQ(SaveGetDevice(), sdk::sys::kContentDeviceId);
  ASSERT_EQ(SaveBeginDeviceCheck(), 1u);
  EXPECT_EQ(RunFrames(), 1);
}

TEST_F(SaveData, WrittenSaveReadsBackWholeAfterTheTwoSecondHold) {
  // Created before the device is selected, so that the selector's line is captured as well.
  qvr1::testing::LogCapture log;
  SelectDevice();
  ASSERT_EQ(BeginWrite(7), 1u);
  EXPECT_EQ(RunFrames(), 1) << "a write without the creator check is not held";
  ASSERT_TRUE(std::filesystem::exists(SaveFile()));

  // The creator check is asked for here because SaveGetUserIsCreator is tested below.
  ASSERT_EQ(BeginRead(1), 1u);
  ExpectHeldUntil(2000, 1);
  EXPECT_EQ(ReadBuffer(), Pattern(7));
  EXPECT_EQ(SaveGetUserIsCreator(), 1u);
  const std::vector<std::string> ends = {"save data: the device selector ended with result 1",
                                         "save data: writing the save ended with result 1",
                                         "save data: reading the save ended with result 1"};
  EXPECT_EQ(log.messages(), ends) << "each operation's end is logged once, with its result";
}

TEST_F(SaveData, WriteWithTheCreatorCheckIsHeldThreeSecondsAndReplacesTheOldSave) {
  SelectDevice();
  ASSERT_EQ(BeginWrite(1), 1u);
  ASSERT_EQ(RunFrames(), 1);
  ASSERT_EQ(BeginWrite(2, 1), 1u);
  ExpectHeldUntil(3000, 1);
  ASSERT_EQ(BeginRead(), 1u);
  // The clock jumps before the first frame, so the read can finish only if its hold counts from
  // the begin call.
  Now() += 2001;
  ASSERT_EQ(RunFrames(), 1);
  EXPECT_EQ(ReadBuffer(), Pattern(2));
  // The finished writes must leave no temporary file beside the save.
  for (const auto& entry : std::filesystem::directory_iterator(SaveFile().parent_path())) {
    EXPECT_FALSE(entry.path().filename().string().ends_with(".tmp")) << entry.path();
  }
}

TEST_F(SaveData, ReadFailuresReportTheirCodes) {
  struct Case {
    const char* name;
    std::function<void()> prepare;
    int32_t result;
    bool held;  // only a read that reached its package waits out the 2 seconds
  };
  const Case cases[] = {
      {"no device selected", [] {}, 2, false},
      {"no save yet", [this] { SelectDevice(); }, 0, false},
      {"save shorter than its size",
       [this] {
         // Selecting the device first matters: the loop has set it to 0, which alone would give
         // result 2.
         SelectDevice();
         std::filesystem::create_directories(SaveFile().parent_path());
         std::ofstream(SaveFile()) << std::string(100, 'x');
       },
       3, true},
      {"empty save file",
       [this] {
         SelectDevice();
         std::filesystem::create_directories(SaveFile().parent_path());
         std::ofstream{SaveFile()};
       },
       3, true},
      {"package without its file",
       [this] {
         SelectDevice();
         std::filesystem::create_directories(SaveFile().parent_path());
       },
       0, true},
      {"device no longer there",
       [this] {
         SelectDevice();
         // A read from an unknown device ends with 0, while a write to the same device ends with
         // 2.
         gSaveState->device = 7;
       },
       0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts without a package or a device, so nothing prepared by an earlier case leaks
    // in. Removing a folder that does not exist is no error.
    std::filesystem::remove_all(SaveFile().parent_path());
    gSaveState->device = 0;
    c.prepare();
    ASSERT_EQ(BeginRead(), 1u);
    if (c.held) {
      ExpectHeldUntil(2000, c.result);
    } else {
      EXPECT_EQ(RunFrames(), c.result);
    }
  }
}

TEST_F(SaveData, WriteFailuresReportTheirCodesAndKeepTheOldSave) {
  SelectDevice();
  ASSERT_EQ(BeginWrite(3), 1u);
  ASSERT_EQ(RunFrames(), 1);

  sdk::sys::SetContentFreeSpaceForTesting(0);
  ASSERT_EQ(BeginWrite(4), 1u);
  EXPECT_EQ(RunFrames(), 4) << "a full device";
  sdk::sys::SetContentFreeSpaceForTesting(std::nullopt);

  gSaveState->device = 7;
  ASSERT_EQ(BeginWrite(5), 1u);
  EXPECT_EQ(RunFrames(), 2) << "a device that is not there";

  gSaveState->device = sdk::sys::kContentDeviceId;
  ASSERT_EQ(BeginRead(), 1u);
  Now() += 2001;
  ASSERT_EQ(RunFrames(), 1);
  // The pattern of fill 3 shows that neither failed write, with fills 4 and 5, touched the stored
  // bytes.
  EXPECT_EQ(ReadBuffer(), Pattern(3));

  // The file has to go first, since a directory cannot be created over it. The directory then
  // blocks the path that the new save needs.
  std::filesystem::remove(SaveFile());
  std::filesystem::create_directory(SaveFile());
  ASSERT_EQ(BeginWrite(6), 1u);
  EXPECT_EQ(RunFrames(), -1) << "a save whose file cannot take its place";
  EXPECT_TRUE(std::filesystem::is_directory(SaveFile()));
}

TEST_F(SaveData, ASecondBeginWhileBusyIsRefusedAndTheFirstFinishes) {
  SelectDevice();
  ASSERT_EQ(BeginWrite(9), 1u);
  // One frame starts the write but does not finish it, which leaves the busy state that the
  // refusals need.
  Frame();
  ASSERT_EQ(gSaveState->state, kSaveStateBusy);
  EXPECT_EQ(BeginRead(), 0u);
  EXPECT_EQ(SaveBeginDeviceCheck(), 0u);
  // This result belongs to the write: the refused calls must not have replaced the running
  // operation.
  EXPECT_EQ(RunFrames(), 1);
  EXPECT_EQ(gSaveState->op.step_function, 0u);
  EXPECT_EQ(BeginRead(), 1u) << "a finished operation does not block the next";
}

}  // namespace
