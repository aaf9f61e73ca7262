// The pad vibration, port and file commands: the vibration request built from
// the stack words and the calling context's data slot, the port service
// handed its word, the data release's reference dropped, and the file request:
// held requests closed before they are replaced, a loader refusal not kept as a request, and paths
// that are not terminated inside the script's data or would leave the game data refused.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>

#include "game/render/resources/loader_records.h"
#include "game/script/engine/script_context.h"
#include "game/script/engine/script_stack.h"
#include "game/script/loading/port_file_commands.h"
#include "game/script/resources/slot_tables.h"
#include "game/services/input/vibration.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "tests/game/script/script_fixture.h"
#include "tests/game/services/loader_pools.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/host/log_capture.h"

namespace {

using qvr1::testing::Gives;
using qvr1::testing::HandleReferences;
using qvr1::testing::HandlesTaken;
using qvr1::testing::LoaderPools;
using qvr1::testing::RequestsTaken;
using qvr1::testing::StepRecorder;
using qvr1::testing::Steps;

constexpr uint32_t kDataBytes = 128;
constexpr uint32_t kNewRequest = 0x1234;

class PortFileCommandsTest : public qvr1::testing::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    data_.emplace();
    recorder_.otherwise = qvr1::testing::kSkip;
    ScriptContextAlloc(-1);
    slot_ = ScriptContextAlloc(-1);  // context 1, so that context 0's tables show what must not be read
    work_ = ScriptTaskSpawn(ScriptContextAddress(slot_), 0, 0) + kScriptTaskWorkOffset;
    thread_ = ScriptWorkAt(work_).thread;
    ScriptThread& thread = ScriptThreadAt(thread_);
    thread.v[kRegDataStart] = Data();
    thread.data_end = Data() + kDataBytes;
  }
  void TearDown() override {
    data_.reset();
    ScriptTest::TearDown();
  }
  uint32_t Data() const { return data_->address(); }
  // Runs the command with the words pushed so that the first is word 0.
  void Run(uint32_t (*command)(uint32_t, uint32_t), std::initializer_list<int32_t> words) {
    ScriptThread& thread = ScriptThreadAt(thread_);
    for (auto word = std::rbegin(words); word != std::rend(words); ++word)
      ScriptPushWord(thread, static_cast<uint32_t>(*word));
    // Steps heard earlier are dropped right before the call, so Names() lists what this one
    // command did.
    recorder_.heard.clear();
    // Refused commands are expected to return 1 as well, so the tests tell a refusal from a
    // success by the recorded steps, the log and the work words.
    EXPECT_EQ(command(work_, thread_), 1u);
    for (size_t i = 0; i < words.size(); ++i) ScriptPopWord(thread);
  }
  void PutPath(uint32_t offset, const std::string& path) {
    std::memcpy(rex::GuestPtr<char>(Data() + offset), path.c_str(), path.size() + 1);
  }
  // Reads the task's work by byte offset; the file request test uses 24 for the second request and
  // 28 for the pending one.
  rex::be<uint32_t>& WorkWord(uint32_t offset) { return *rex::GuestPtr<rex::be<uint32_t>>(work_ + offset); }
  uint32_t FirstArgument(const char* step) { return std::get<uint32_t>(recorder_.ArgumentsOf(step).front()); }

  StepRecorder recorder_;
  // Declared after recorder_, which it takes by reference: members are built in declaration order
  // and destroyed in reverse, so the recorder outlives its users.
  StepWatchScope watch_{recorder_};
  qvr1::testing::SoundCallsNoted sound_calls_{recorder_};
  std::optional<rex::GuestLocal<char[kDataBytes]>> data_;  // the script's own data
  int32_t slot_ = 0;
  uint32_t work_ = 0;
  uint32_t thread_ = 0;
};

TEST_F(PortFileCommandsTest, PadVibrateBuildsTheRequestFromTheWordsAndTheContextsDataSlot) {
  PortInit();
  // A bank of six programs without keys; program 5 repeats 12 times unless told otherwise.
  constexpr uint32_t kProgram = 5;
  // The array has kProgram + 1 = 6 programs, making index 5 the last valid one.
  rex::GuestLocal<VibrationProgram[kProgram + 1]> programs;
  (*programs)[kProgram].default_repeat = 12;
  rex::GuestLocal<VibrationBank> bank;
  bank->programs = programs.address();
  (*gEventDataSlots)[slot_][2].data = bank.address();
  (*gEventDataSlots)[0][2].data = 0x99;
  struct Case {
    int32_t duration;
    int32_t repeat;
  };
  // The words are duration, program, data slot and player. A duration of -1 takes the program's
  // own repeat of 12, while 30 becomes 29, one less than the word.
  for (const Case c : {Case{-1, 12}, Case{30, 29}}) {
    Run(EventCmdPadVibrate, {c.duration, 5, 2, 3});
    EXPECT_EQ(recorder_.Names(), Steps{});
    // The newest request leads player 3's list.
    const PortRecord& port = (*gPorts)[3];
    // The first pass's request stays in the list, so the second pass has to find its own at the
    // head; that is also why the count is 2 after the loop.
    const VibrationRequest& added = *rex::GuestPtr<VibrationRequest>(port.head.next);
    EXPECT_EQ(added.repeat, c.repeat) << "duration word " << c.duration;
    EXPECT_EQ(added.bank.address(), bank.address());
    EXPECT_EQ(added.player, 3u);
    EXPECT_EQ(added.program_index, kProgram);
    EXPECT_EQ(added.program.address(), programs.address() + kProgram * sizeof(VibrationProgram));
    EXPECT_EQ(added.key, 0);
    EXPECT_EQ(added.hold, 0u);
    EXPECT_EQ(added.step, 1.0f);
    EXPECT_EQ(added.state, kVibrationRunning);
  }
  EXPECT_EQ((*gPorts)[3].count, 2u);
  qvr1::testing::LogCapture log;
  // Player 0 has had no request so far, so a count of 0 shows that the bad slot word 4 queued
  // nothing.
  Run(EventCmdPadVibrate, {-1, 0, 4, 0});
  EXPECT_EQ((*gPorts)[0].count, 0u) << "a data slot outside the table is refused";
  EXPECT_TRUE(qvr1::testing::LogHas(log, "data slot 4 does not exist"));
}

TEST_F(PortFileCommandsTest, PortResetHandsItsWordToTheServiceAndDataReleaseDropsAReference) {
  Run(EventCmdPortReset, {static_cast<int32_t>(kPortAllPlayers)});
  EXPECT_EQ(FirstArgument("PortReset"), kPortAllPlayers);
  LoaderPools loader;
  // The handle starts with two references, so one release leaves it alive with 1 and the count can
  // still be read.
  const uint32_t handle = LoaderPools::Handle(2);
  Run(EventCmdDataRelease, {static_cast<int32_t>(handle)});
  EXPECT_EQ(HandleReferences(handle), 1);
  qvr1::testing::LogCapture log;
  Run(EventCmdDataRelease, {0});
  EXPECT_EQ(HandleReferences(handle), 1) << "a 0 word (a script start that found no context) is no handle";
  EXPECT_TRUE(qvr1::testing::LogHas(log, "the handle word is 0"));
}

TEST_F(PortFileCommandsTest, FileRequestClosesHeldRequestsAndKeepsTheNewOne) {
  LoaderPools loader;
  PutPath(0x40, "event\\next.bin");
  // Three finished requests are taken, each with a file. Closing the two held ones leaves one
  // request and one handle, those of `next`, which the loader call is set up to return.
  const uint32_t second = LoaderPools::Finished(), pending = LoaderPools::Finished(), next = LoaderPools::Finished();
  recorder_.stand_ins["LoaderRequestByName"] = Gives(next);
  WorkWord(24) = second;
  WorkWord(28) = pending;
  Run(EventCmdFileRequest, {0x40});
  EXPECT_EQ(RequestsTaken(), 1) << "both held requests are closed";
  EXPECT_EQ(HandlesTaken(), 1) << "with their files";
  const auto request = recorder_.ArgumentsOf("LoaderRequestByName");
  // The loader gets the guest address of the path, data start plus offset, and not the bare stack
  // word.
  EXPECT_EQ(std::get<uint32_t>(request[0]), Data() + 0x40);
  EXPECT_EQ(std::get<int32_t>(request[2]), 1);
  EXPECT_EQ(WorkWord(24), 0u);
  EXPECT_EQ(WorkWord(28), next);

  recorder_.stand_ins["LoaderRequestByName"] = Gives(kLoaderNoRecord);
  // The request stored by the first run is the one held now, so this run must close it even though
  // it gets no replacement.
  Run(EventCmdFileRequest, {0x40});
  EXPECT_EQ(RequestsTaken(), 0) << "the request it held is closed";
  EXPECT_EQ(WorkWord(28), 0u) << "a refusal of the loader is not kept as a request";
}

// Refusal is seen from the loader call that does not happen and from a pending word that stays 0.
TEST_F(PortFileCommandsTest, FileRequestRefusesPathsThatLeaveTheGameDataOrTheScriptData) {
  recorder_.stand_ins["LoaderRequestByName"] = Gives(kNewRequest);
  // The refused forms are climbing above the root (one folder down and two up, or straight after
  // the dvd: device), a leading separator of either kind, other devices, and an empty path.
  for (const char* path : {"..\\outside.bin", "event\\..\\..\\outside.bin", "dvd:\\..\\outside.bin", "\\outside.bin",
                           "/etc/passwd", "c:\\outside.bin", "hdd:\\outside.bin", ""}) {
    PutPath(0, path);
    Run(EventCmdFileRequest, {0});
    EXPECT_EQ(recorder_.Names(), Steps{}) << path;
    EXPECT_EQ(WorkWord(28), 0u) << path;
  }
  // These stay inside: a plain relative path, the dvd: device in front of one, and a "." step with
  // forward slashes.
  for (const char* path : {"event\\inside.bin", "dvd:\\event\\inside.bin", "event/./inside.bin"}) {
    PutPath(0, path);
    Run(EventCmdFileRequest, {0});
    EXPECT_EQ(recorder_.Names(), Steps{"LoaderRequestByName"}) << path;
    // kNewRequest has no request of the pools behind it, so it is cleared before the next run,
    // which would otherwise find it held and close it.
    WorkWord(28) = 0;
  }
  // With all 128 bytes set to 'a' there is no terminator anywhere: offset 0 runs off the end,
  // offset 128 starts past it, and -4 starts before the data.
  std::memset(rex::GuestPtr<char>(Data()), 'a', kDataBytes);
  for (const int32_t offset : {0, static_cast<int32_t>(kDataBytes), -4}) {
    Run(EventCmdFileRequest, {offset});
    EXPECT_EQ(recorder_.Names(), Steps{}) << "a path not terminated inside the script's data, offset " << offset;
  }
}

}  // namespace
