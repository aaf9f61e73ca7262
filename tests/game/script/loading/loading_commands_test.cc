// The loading commands through the real loader: each command of a pair queues
// its file (by a path in the script's data or by file id), reads its slot from
// the right word and parks the thread on its kind's wait function; the wait
// completes in the poll that finds the file in, continuing the script in that
// frame; loaded files fill their records with one reference each, which the
// release commands drop; a file that fails to load ends the wait with its slot
// left as it was; refused paths and loader refusals park nothing, and held
// requests are closed before they are replaced.
#include <gtest/gtest.h>

#include <string>

#include "game/core/tasks/task_manager.h"
#include "game/script/engine/constants.h"
#include "game/script/engine/script_context.h"
#include "game/script/loading/load_commands.h"
#include "game/script/loading/release_commands.h"
#include "game/script/resources/slot_tables.h"
#include "game/services/loader/loader.h"
#include "rex/cpu/guest_call.h"
#include "rex/memory/guest_access.h"
#include "tests/game/script/loading/loading_fixture.h"
#include "tests/game/script/script_assembler.h"
#include "tests/support/host/log_capture.h"

namespace qvr1::testing {
namespace {

using Command = uint32_t (*)(uint32_t, uint32_t);

// The by-name commands receive this offset as their source word, not an address; the path is
// looked up relative to the start of the script's data.
constexpr uint32_t kPathOffset = 0x10;
constexpr int32_t kFileId = 1;  // entry 1 of archive slot 0

// The two flags describe the stack layout a command expects: `by_name` says whether the source
// word is a path offset or a file id, and `motion` says that a motion entry comes before it,
// moving the later words up by one.
struct CommandCase {
  Command command;
  const char* name;
  bool by_name;
  bool motion;
  uint32_t wait;  // guest address of the kind's wait function
};

// Rows come in pairs, by name and then by id, and both rows of a pair must name the same wait
// address, since the wait depends on the kind of file and not on how the file was asked for.
const CommandCase kCommandCases[] = {
    {EventCmdLoadModelTrackedNamed, "ModelTrackedNamed", true, false, 0x82153518},
    {EventCmdLoadModelTracked, "ModelTracked", false, false, 0x82153518},
    {EventCmdLoadModelNamed, "ModelNamed", true, false, 0x821535A0},
    {EventCmdLoadModel, "Model", false, false, 0x821535A0},
    {EventCmdLoadModelExtraNamed, "ModelExtraNamed", true, false, 0x82153620},
    {EventCmdLoadModelExtra, "ModelExtra", false, false, 0x82153620},
    {EventCmdLoadModelMotionNamed, "ModelMotionNamed", true, true, 0x821536A0},
    {EventCmdLoadModelMotion, "ModelMotion", false, true, 0x821536A0},
    {EventCmdLoadBindingMotionNamed, "BindingMotionNamed", true, true, 0x82153728},
    {EventCmdLoadBindingMotion, "BindingMotion", false, true, 0x82153728},
    {EventCmdLoadPictureNamed, "PictureNamed", true, false, 0x821537B0},
    {EventCmdLoadPicture, "Picture", false, false, 0x821537B0},
    {EventCmdLoadCameraNamed, "CameraNamed", true, false, 0x82153830},
    {EventCmdLoadCamera, "Camera", false, false, 0x82153830},
    {EventCmdLoadLightNamed, "LightNamed", true, false, 0x821538B0},
    {EventCmdLoadLight, "Light", false, false, 0x821538B0},
    {EventCmdLoadDataNamed, "DataNamed", true, false, 0x82153978},
    {EventCmdLoadData, "Data", false, false, 0x82153978},
    {EventCmdLoadExtraFileNamed, "ExtraFileNamed", true, false, 0x82153A28},
    {EventCmdLoadExtraFile, "ExtraFile", false, false, 0x82153A28},
    {EventCmdLoadSequenceNamed, "SequenceNamed", true, false, 0x82153AB0},
    {EventCmdLoadSequence, "Sequence", false, false, 0x82153AB0},
    {EventCmdLoadBankFirstNamed, "BankFirstNamed", true, false, 0x82153B38},
    {EventCmdLoadBankFirst, "BankFirst", false, false, 0x82153B38},
    {EventCmdLoadBankSecondNamed, "BankSecondNamed", true, false, 0x82153BC0},
    {EventCmdLoadBankSecond, "BankSecond", false, false, 0x82153BC0},
};

class LoadingCommandsTest : public LoadingTest {
 protected:
  // The archive gives file ids 0 and 1, so kFileId picks the 100-byte "DAT" file. The loose file
  // is written with a forward slash for the host but asked for with a backslash, as a script path
  // would spell it.
  void SetUp() override {
    LoadingTest::SetUp();
    OpenFiles({PreparedFile("AAA"), PreparedFile("DAT", 100)});
    WriteFile("event/file.bin", PreparedFile("NAM", 80));
    PutPath(kPathOffset, "event\\file.bin");
  }
  // Loads file kFileId by id with `command` (word 0 the id, word 2 the slot) and completes it.
  void LoadById(Command command, int32_t slot) {
    // This word order suits the by-id commands without a motion entry; a motion command would take
    // the id for its entry.
    SetWords({kFileId, 0, slot});
    ASSERT_EQ(Run(command), kScriptWaitResume);
    ASSERT_EQ(LoadAndPoll(), kScriptContinue);
  }
};

// The request of one pass is deliberately left pending, so that the next command has to close it
// before storing its own. No poll runs here, which lets the slot words be markers instead of real
// slots.
TEST_F(LoadingCommandsTest, EachCommandQueuesItsFileReadsItsSlotWordAndParksOnItsKindsWait) {
  for (const CommandCase& c : kCommandCases) {
    // Words 0-4: the motion entry first for the motion pairs, then the name or id,
    // then the slot (by name) or an unread word and the slot (by id).
    const int32_t source = c.by_name ? static_cast<int32_t>(kPathOffset) : kFileId;
    // A filler word is 0x100 plus its own index, so the value that ends up in v0 tells which word
    // the command read as its slot.
    if (c.motion) {
      SetWords({5, source, 0x102, 0x103, 0x104});
    } else {
      SetWords({source, 0x101, 0x102, 0x103});
    }
    Work().second_request = 0;
    EXPECT_EQ(Run(c.command), kScriptWaitResume) << c.name;
    // By name the slot follows the source directly, by id one unread word lies between, and a
    // motion entry adds one more. ModelNamed gives 0 + 1 = word 1 and v0 = 0x101; ModelMotion
    // gives 1 + 2 = word 3 and v0 = 0x103.
    const uint32_t slot_word = (c.motion ? 1u : 0u) + (c.by_name ? 1u : 2u);
    EXPECT_EQ(ThreadRecord().v[0], 0x100u + slot_word) << c.name;
    EXPECT_EQ(Work().pre_hook_b, c.wait) << c.name;
    EXPECT_EQ(Work().second_request, 0u) << c.name;
    const uint32_t request = Work().pending_request;
    ASSERT_NE(request, 0u) << c.name;
    // A request made by path carries the marker kLoaderByPath in place of an id.
    EXPECT_EQ(LoadRequestAt(request).file_id, c.by_name ? kLoaderByPath : kFileId) << c.name;
    // The count stays at 1 from the first pass to the last; a request that was overwritten without
    // being closed would make it grow by one per command.
    EXPECT_EQ(RequestsTaken(), 1) << c.name << ": the request it replaced was closed";
  }
}

TEST_F(LoadingCommandsTest, LoadedFilesFillTheirRecordsWithOneReferenceEachAndReleaseDropsThem) {
  // The three tables have different record types, so each case brings accessors for its handle and
  // its data field. They must return references to match these pointer types, hence the explicit
  // return types on the lambdas.
  struct Case {
    const char* name;
    Command load;
    Command release;
    rex::be<uint32_t>& (*handle)(int32_t c, int32_t s);
    rex::be<uint32_t>& (*data)(int32_t c, int32_t s);
  };
  const Case cases[] = {
      {"data", EventCmdLoadData, EventCmdDataSlotRelease,
       [](int32_t c, int32_t s) -> rex::be<uint32_t>& { return (*gEventDataSlots)[c][s].handle; },
       [](int32_t c, int32_t s) -> rex::be<uint32_t>& { return (*gEventDataSlots)[c][s].data; }},
      {"camera", EventCmdLoadCamera, EventCmdCameraSlotRelease,
       [](int32_t c, int32_t s) -> rex::be<uint32_t>& { return (*gEventCameraSlots)[c][s].handle; },
       [](int32_t c, int32_t s) -> rex::be<uint32_t>& { return (*gEventCameraSlots)[c][s].track; }},
      {"picture", EventCmdLoadPicture, EventCmdPictureRelease,
       [](int32_t c, int32_t s) -> rex::be<uint32_t>& { return (*gPictureRecords)[c][s].handle; },
       [](int32_t c, int32_t s) -> rex::be<uint32_t>& { return (*gPictureRecords)[c][s].image; }},
  };
  // The reference count follows the records that hold the file: slot 1 makes it 1, slot 2 makes it
  // 2, a second load into slot 2 keeps it at 2, releasing slot 1 brings it to 1, and releasing
  // slot 2 frees the data.
  for (const Case& c : cases) {
    LoadById(c.load, 1);
    // The handle is copied out of the record, because the release clears the field while the count
    // behind it still has to be read.
    const uint32_t handle = c.handle(slot_, 1);
    ASSERT_NE(handle, 0u) << c.name;
    EXPECT_EQ(c.data(slot_, 1), LoadedDataAt(handle).data) << c.name;
    EXPECT_EQ(c.handle(0, 1), 0u) << c.name << ": the other context's table is untouched";
    EXPECT_EQ(LoadedDataAt(handle).count, 1) << c.name << ": the request is closed, the record holds the data";
    EXPECT_EQ(RequestsTaken(), 0) << c.name;

    LoadById(c.load, 2);
    EXPECT_EQ(c.handle(slot_, 2), handle) << c.name << ": the same file shares its handle";
    EXPECT_EQ(LoadedDataAt(handle).count, 2) << c.name;
    // The new reference and the dropped one cancel out. Without the drop the count would reach 3
    // and the two releases below could not free the data.
    LoadById(c.load, 2);
    EXPECT_EQ(LoadedDataAt(handle).count, 2) << c.name << ": a reload drops the reference it replaces";

    SetWords({1});
    EXPECT_EQ(Run(c.release), kScriptContinue);
    EXPECT_EQ(c.handle(slot_, 1), 0u) << c.name;
    EXPECT_EQ(LoadedDataAt(handle).count, 1) << c.name;
    SetWords({2});
    Run(c.release);
    // The record may no longer be read through the handle here, so the pool's total is asked
    // instead. It must be 0 for the next case too, which loads the same file and expects to start
    // again from one reference.
    EXPECT_EQ(HandlesTaken(), 0) << c.name << ": the last release frees the data";
  }
}

// The three commands fill the separate entries a, b and c of the same sound slot 3, so a command
// that wrote to a neighbour's entry would leave its own without the expected handle.
TEST_F(LoadingCommandsTest, SoundFilesKeepTheSizeWordOfTheirRequest) {
  struct Case {
    Command load;
    EventFileEntry& (*entry)(int32_t c);
  };
  const Case cases[] = {
      {EventCmdLoadExtraFile, [](int32_t c) -> EventFileEntry& { return (*gEventSoundFiles)[c][3].a; }},
      {EventCmdLoadBankFirst, [](int32_t c) -> EventFileEntry& { return (*gEventSoundFiles)[c][3].b; }},
      {EventCmdLoadBankSecond, [](int32_t c) -> EventFileEntry& { return (*gEventSoundFiles)[c][3].c; }},
  };
  for (const Case& c : cases) {
    SetWords({kFileId, 0, 3});
    ASSERT_EQ(Run(c.load), kScriptWaitResume);
    const uint32_t request = Work().pending_request;
    LoadUntilIn(request);
    // Size and handle are taken between the load and the poll: before the load they are not final,
    // and the poll closes the request they are read from.
    const int32_t size = LoadRequestAt(request).total_bytes;
    const uint32_t handle = LoadRequestAt(request).handle;
    ASSERT_EQ(Poll(), kScriptContinue);
    const EventFileEntry& entry = c.entry(slot_);
    EXPECT_EQ(entry.handle, handle);
    EXPECT_EQ(entry.data, LoadedDataAt(handle).data);
    EXPECT_EQ(entry.size, static_cast<uint32_t>(size));
  }
}

// A script that loads data file kFileId into data slot 3 by a command of
// extension set 1, then sets v5 = 7.
class LoadingScriptTest : public LoadingCommandsTest {
 protected:
  static constexpr uint32_t kSetTable = 0x82309DC8;
  static constexpr uint32_t kGroupTable = 0x82309E00;

  void SetUp() override {
    LoadingCommandsTest::SetUp();
    // Three guest words lead to the command: word 1 of the extension tables (+4) points to set 1,
    // word 0 of that set points to its group 0, and word 0 of the group holds the function. The
    // script's command number 0x000 therefore reaches EventCmdLoadData.
    rex::Store<uint32_t>(kScriptExtTablesAddress + 4, kSetTable);
    rex::Store<uint32_t>(kSetTable, kGroupTable);
    rex::Store<uint32_t>(kGroupTable, rex::GuestAddressOfFunction<&EventCmdLoadData>());
  }
};

TEST_F(LoadingScriptTest, AFileAlreadyInCompletesInTheFirstPollAndTheScriptGoesOnInThatFrame) {
  ScriptAssembler code;
  // The last push becomes word 0, so the command sees the id as word 0, an unread 0 as word 1 and
  // slot 3 as word 2, the same layout that LoadById uses.
  code.Op("ScriptOpPush", {I8(3)}).Op("ScriptOpPush", {I8(0)}).Op("ScriptOpPush", {I8(kFileId)});
  code.Op("ScriptOpCommand", {I16(0x000)}).Op("ScriptOpMove", {I8(7), R(5)}).Op("ScriptOpWait", {I16(1000)});
  ScriptTasksEnd();  // the fixture's own thread gives way to the script's, in the same context 1
  ScriptContextsInit();
  // This allocation takes context 0, so the script started next lands in context 1 and slot_ still
  // names the right row of the tables. The task is looked up afresh below, as work_ and thread_
  // belong to the fixture's former thread.
  ScriptContextAlloc(-1);
  ASSERT_EQ(Start(MakeScriptBank(code)), slot_);
  ScriptContextSetParam44(slot_, 1);
  const uint32_t task = TaskOf(slot_, 0);
  ASSERT_NE(task, 0u);
  ScriptTaskWork& work = ScriptWorkAt(task + kScriptTaskWorkOffset);
  const ScriptThread& thread = ScriptThreadAt(work.thread);

  Frames();
  EXPECT_EQ(work.pre_hook_b, 0x82153978u) << "the command parks the thread on EventWaitData";
  const uint32_t request = work.pending_request;
  ASSERT_NE(request, 0u);
  Frames(2);
  EXPECT_EQ(thread.v[5], 0u) << "no opcode runs while the file is not in";
  EXPECT_EQ((*gEventDataSlots)[slot_][3].handle, 0u);

  // The test plants a second request itself, so that the completing poll has two to close. The
  // wait below watches the first one, which is what the thread is parked on.
  work.second_request = LoaderRequestByName(Data() + kPathOffset, 0, 1);
  LoadUntilIn(request);
  // Exactly one frame is run: the poll, the end of the wait and the move into v5 all have to fit
  // into it.
  Frames();
  EXPECT_EQ(thread.v[5], 7u) << "the script goes on in the frame whose poll found the file in";
  EXPECT_EQ(work.pre_hook_b, 0u);
  EXPECT_EQ(work.pending_request, 0u);
  EXPECT_EQ(work.second_request, 0u);
  EXPECT_EQ(RequestsTaken(), 0) << "both requests are closed";
  EXPECT_NE((*gEventDataSlots)[slot_][3].handle, 0u);
}

// The by-id rows are skipped because their file exists in the archive; the by-name rows all read
// the path that is replaced here by one without a file.
TEST_F(LoadingCommandsTest, AFileThatFailsToLoadEndsEachKindsWaitLeavingItsSlotAndTheScriptGoesOn) {
  PutPath(kPathOffset, "event\\missing.bin");
  for (const CommandCase& c : kCommandCases) {
    if (!c.by_name) continue;
    LogCapture log;
    if (c.motion) {
      SetWords({5, static_cast<int32_t>(kPathOffset), 1});
    } else {
      SetWords({static_cast<int32_t>(kPathOffset), 1});
    }
    ASSERT_EQ(Run(c.command), kScriptWaitResume) << c.name;
    // The address is kept in a local because the poll clears pending_request, while the request's
    // state is still checked before that.
    const uint32_t request = Work().pending_request;
    // LoadUntilIn would not do here, as it waits for the done state, which a failed load does not
    // reach.
    LoadUntilOver(request);
    ASSERT_EQ(LoadRequestAt(request).state, kLoadFailed) << c.name;
    EXPECT_EQ(Poll(), kScriptContinue) << c.name << ": the wait ends with the failed load";
    EXPECT_EQ(Work().pre_hook_b, 0u) << c.name;
    EXPECT_EQ(Work().pending_request, 0u) << c.name;
    EXPECT_EQ(RequestsTaken(), 0) << c.name << ": the failed request is closed";
    EXPECT_EQ(HandlesTaken(), 0) << c.name << ": no record took a handle";
    EXPECT_TRUE(LogHas(log, "its file did not load; slot 1 stays as it was")) << c.name;
  }
  EXPECT_EQ((*gEventDataSlots)[slot_][1].handle, 0u);
  EXPECT_EQ((*gPictureRecords)[slot_][1].handle, 0u);
}

// Each pass starts with a request already held and v0 cleared, so the checks show that a refusal
// still closes the old request and still writes the slot word, yet installs no hook.
TEST_F(LoadingCommandsTest, RefusedLoadsParkNothingAndTheScriptGoesOn) {
  struct Case {
    const char* what;
    Command command;
    int32_t source;
    const char* path;
    const char* logged;
  };
  // Id 3 << 16 is 0x30000, which names archive slot 3 while the fixture opened slot 0 alone.
  // Offset kDataBytes, 256, is one past the last data byte, so no path can begin there. An empty
  // path means that the data is left as it is.
  const Case cases[] = {
      {"an archive slot that does not exist", EventCmdLoadData, 3 << 16, "",
       "the loader took no request for file id 0x30000"},
      {"a path leaving the game data", EventCmdLoadDataNamed, kPathOffset, "..\\outside.bin", "leaves the game data"},
      {"a path with a device", EventCmdLoadModelNamed, kPathOffset, "hdd:\\outside.bin", "leaves the game data"},
      {"a path not ending inside the data", EventCmdLoadPictureNamed, static_cast<int32_t>(kDataBytes), "",
       "no path ends inside the script's data"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    if (c.path[0] != '\0') PutPath(kPathOffset, c.path);
    // The slot is 1 in both word 1 and word 2, so by-name and by-id commands alike must leave 1 in
    // v0.
    SetWords({c.source, 1, 1});
    // File 0 is requested just to have something held; the count of 0 below proves that it was
    // closed.
    Work().pending_request = LoaderRequest(0, 0, 1);
    ThreadRecord().v[0] = 0;
    EXPECT_EQ(Run(c.command), kScriptContinue) << c.what;
    EXPECT_EQ(Work().pre_hook_b, 0u) << c.what;
    EXPECT_EQ(Work().pending_request, 0u) << c.what;
    EXPECT_EQ(RequestsTaken(), 0) << c.what << ": the held request is closed and no new one is made";
    EXPECT_EQ(ThreadRecord().v[0], 1u) << c.what << ": v0 holds the slot word as before the request";
    EXPECT_TRUE(LogHas(log, c.logged)) << c.what;
  }
}

}  // namespace
}  // namespace qvr1::testing
