// The event-scene loaders over the real loader and an AFS archive of small
// banks: a scene's script starts only in the frame its bank's request is
// loaded, the bank file chosen by the game mode, the two slots ending, loading
// and releasing in turn, the bank's one loader reference dropped once, and the
// refusals (no free context, a game mode without event scenes, a short bank, a
// failed load, no request), which the flow hears once it has started the scene.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/core/tasks/task_manager.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/signals/flow_words.h"
#include "game/script/engine/script_context.h"
#include "game/script/engine/script_stack.h"
#include "game/script/scenes/event_scenes.h"
#include "game/script/scenes/scene_bank.h"
#include "game/script/scenes/scene_hooks.h"
#include "game/script/scenes/scene_tables.h"
#include "game/script/scenes/script_start_wait.h"
#include "game/services/loader/loader.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "tests/game/script/scenes/scene_bank_files.h"
#include "tests/game/script/script_fixture.h"
#include "tests/game/services/loader_rig.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/files/lzx_file.h"
#include "tests/support/guest/drive_until.h"
#include "tests/support/host/log_capture.h"
#include "tests/support/sound/sound_driver_rig.h"
#include "tests/support/sound/stream_channels_rig.h"

namespace {

using qvr1::testing::LogCapture;
using qvr1::testing::LogHas;

// Both numbers are positions in the archive that SetUp builds: files 0 to 13 are good banks, 14 is
// the empty file and 15 the truncated one. Changing the order of the entries there means changing
// these.
constexpr int32_t kShortBankFile = 14;
constexpr int32_t kFailingBankFile = 15;
// The sound slot opened for the volume test, whose volume the context end hook is expected to set.
constexpr int32_t kEventSoundSlot = 15;
// SetUp writes these into the guest's file tables. Their numbers differ from their positions, so a
// scene id used directly as a file number shows up; they all stay within the good banks 0 to 13.
constexpr int32_t kMode0Files[] = {9, 10, 11, 12};
constexpr int32_t kMode5Files[] = {13, 3, 4};

// Runs the scene loaders over a real loader and a small archive. Tests start in game mode 1, where
// a scene id is itself the file number, so only the tests about the mode have to think of the
// tables.
class EventScenesTest : public qvr1::testing::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    rig_.Start();
    std::vector<std::vector<uint8_t>> entries;
    // The good banks are all made by the same call, so tests tell them apart by the requested file
    // number and not by their contents.
    for (int32_t file = 0; file < kShortBankFile; ++file) entries.push_back(qvr1::testing::WaitingBankFile());
    entries.push_back({});  // an empty file
    entries.push_back(qvr1::testing::TruncatedCompressedFile());
    rig_.OpenArchive(0, "event.afs", entries);
    // The table entries are 32-bit words, hence the step of 4 bytes.
    for (uint32_t i = 0; i < 4; ++i) rex::Store<int32_t>(kEventSceneMode0FilesAddress + 4 * i, kMode0Files[i]);
    for (uint32_t i = 0; i < 3; ++i) rex::Store<int32_t>(kEventSceneMode5FilesAddress + 4 * i, kMode5Files[i]);
    EventSceneReset();
    SetMode(1);
  }
  void TearDown() override {
    // The loader is stopped while the script fixture beneath it is still set up.
    rig_.Stop();
    ScriptTest::TearDown();
  }
  static void SetMode(int32_t mode) { gGameState->game_mode = mode; }
  // One frame: the loader's service, then the tasks.
  static void Frame() {
    // The loader goes first, so that a load finishing in this frame is seen by the scene's task in
    // the same frame. With the order turned round, the script would start a frame late.
    qvr1::testing::LoaderRig::Frame();
    Frames();
  }
  // Frames until the loader task has gone.
  static void LoadScene() {
    // The task goes away whether the scene started or was refused, so a caller still has to check
    // Running() or the log. With no task at all the condition holds from the start.
    qvr1::testing::DriveUntil([] { Frame(); }, [] { return *gEventSceneTask == 0; }, "the event scene's load");
  }
  static uint32_t Handle(int32_t slot) { return (*gEventSceneBankHandles)[slot]; }
  // Reads the request record behind the stored address, so a test must first know that a request
  // was made.
  static int32_t RequestedFile() { return LoadRequestAt(*gEventSceneRequest).file_id; }
  static bool Running(int32_t context) {
    // Both conditions are needed: a context can be marked as running without having a task in slot
    // 0, and that does not count as a running script.
    return Context(context).state == kScriptStateRunning && TaskOf(context, 0) != 0;
  }

  qvr1::testing::LoaderRig rig_;
};

// Follows one load from its request to the running script, then checks what the start left in the
// slot, the bank and the context.
TEST_F(EventScenesTest, TheScriptStartsInTheFrameItsBankIsLoaded) {
  EventSceneStart(2);
  ASSERT_NE(*gEventSceneTask, 0u);
  const TaskRecord& task = *rex::GuestPtr<TaskRecord>(*gEventSceneTask);
  EXPECT_EQ(task.priority, 0x3000u);
  EXPECT_EQ(task.group_bits, 2u);
  EXPECT_EQ(task.class_bits, 2u);
  EXPECT_EQ(RequestedFile(), 2);
  // Runs the tasks without the loader's service, so the request cannot advance and the loader task
  // has to keep waiting.
  Frames();  // the request is still queued
  EXPECT_FALSE(Running(0));
  EXPECT_NE(*gEventSceneTask, 0u) << "the loader task waits";
  // Every frame until the bank is in: the script runs from the frame the request reaches state 3, never before.
  int frames = 0;
  bool loaded = false;
  // The frame is split by hand to read the request's state between the loader's service and the
  // tasks. After the tasks it would be too late, since the loader task clears the request once it
  // is done. A failed ASSERT leaves only the lambda, so the stop condition looks for fatal
  // failures as well.
  qvr1::testing::DriveUntil(
      [&] {
        qvr1::testing::LoaderRig::Frame();
        loaded = LoadRequestAt(*gEventSceneRequest).state == kLoadDone;
        Frames();
        ASSERT_EQ(Running(0), loaded) << "frame " << frames++;
      },
      [&] { return loaded || ::testing::Test::HasFatalFailure(); }, "the bank's load");
  // Ends the test itself if an assertion inside the lambda failed, as the checks below need a
  // loaded bank.
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  EXPECT_EQ(*gEventSceneTask, 0u) << "the loader task removes itself";
  EXPECT_EQ(*gEventSceneRequest, 0u);
  EXPECT_EQ(gLoader->requests.taken, 0) << "the request is closed";

  const uint32_t bank = (*gEventSceneBanks)[0];
  const ScriptContext& context = Context(0);
  EXPECT_EQ(context.bank, bank);
  // The good banks have identical contents, so the owner must come from the requested file number:
  // 2 here, and 5 where another test loads file 5.
  EXPECT_EQ(context.owner, 2) << "the bank's archive id";
  const uint32_t loaded_bytes = static_cast<uint32_t>(LoadedDataAt(Handle(0)).bytes_done.Get());
  // The loader's byte count may be larger than the file, so the context's end is checked against
  // that count and not against the file's size.
  EXPECT_GE(loaded_bytes, qvr1::testing::WaitingBankFile().size());
  EXPECT_EQ(context.data_end, bank + loaded_bytes);
  EXPECT_EQ(rex::Load<uint32_t>(bank + 12), 2u);
  EXPECT_EQ(rex::Load<uint32_t>(bank + 28), loaded_bytes) << "the request's byte count";
  EXPECT_EQ(LoadedDataAt(Handle(0)).data, bank);
  EXPECT_EQ(LoadedDataAt(Handle(0)).count, 1) << "the slot holds the bank's one reference";
  EXPECT_EQ((*gEventSceneContexts)[0], 0);
  EXPECT_EQ((*gEventSceneDoneFlags)[0], 0);
  EXPECT_EQ(context.start_hook, rex::GuestAddressOfFunction<&EventSceneHookStart>());
  EXPECT_EQ(context.end_hook, rex::GuestAddressOfFunction<&EventSceneHookEnd>());
  EXPECT_EQ(context.context_end_hook, rex::GuestAddressOfFunction<&EventSceneHookContextEnd>());
  EXPECT_EQ(context.thread_exit_hook, rex::GuestAddressOfFunction<&EventSceneHookThreadExit>());
  // The hooks are checked by their effects as well as by their addresses, because a hook that was
  // stored but not called would pass the comparisons above.
  EXPECT_EQ(rex::Load<int32_t>(context.context_block), 0) << "the start hook wrote the context's slot";
  EXPECT_EQ(rex::Load<uint32_t>(context.context_block + 4), 0u);
  EXPECT_EQ(ScriptWorkAt(TaskOf(0, 0) + kScriptTaskWorkOffset).motion_step, 1.0f) << "the end hook ran";
}

TEST_F(EventScenesTest, TheGameModeChoosesTheBankFile) {
  struct Case {
    int32_t mode;
    int32_t id;
    int32_t file;
  };
  // Mode 0 maps id 2 to file 11 and id 3, the last of its table, to file 12, while id 7 lies past
  // the four entries and is used as it stands. Mode 1 has no table here, so 5 stays 5. Mode 5 maps
  // id 1 to file 3.
  for (const Case c : {Case{0, 2, kMode0Files[2]}, Case{0, 7, 7}, Case{0, 3, kMode0Files[3]}, Case{1, 5, 5},
                       Case{5, 1, kMode5Files[1]}}) {
    SetMode(c.mode);
    EventSceneStart(c.id);
    ASSERT_NE(*gEventSceneRequest, 0u) << "mode " << c.mode << " id " << c.id;
    EXPECT_EQ(RequestedFile(), c.file) << "mode " << c.mode << " id " << c.id;
  }
  // Five scenes were started without one load being finished, yet a single request record is in
  // use.
  EXPECT_EQ(gLoader->requests.taken, 1) << "each start closes the request of the one before";

  LogCapture log;
  // The request of the last good case is still open here. The refused start must close it too,
  // which is why the count below is 0 and not 1.
  SetMode(3);
  EventSceneStart(1);
  EXPECT_EQ(*gEventSceneRequest, 0u);
  EXPECT_EQ(*gEventSceneTask, 0u) << "no loader task polls a request that was never made";
  EXPECT_EQ(gLoader->requests.taken, 0);
  EXPECT_TRUE(LogHas(log, "game mode 3 has no event scenes"));
}

TEST_F(EventScenesTest, TheSceneRequestChoosesTheScene) {
  // The demo ids are single bytes, so index 2 is two bytes into the table.
  rex::Store<uint8_t>(kEventSceneDemoIdsAddress + 2, 6);
  struct Case {
    int32_t request;
    int32_t selector;  // gGameState +0x40
    int32_t demo_index;
    int32_t file;  // 0: nothing is started
  };
  // Request 1 takes its scene from the demo index: index 2 gives the 6 stored above. Request 7
  // goes by the selector, where 0 and 7 give file 521, 17 gives 522 and 3 gives nothing. Request 4
  // starts nothing. Files 521 and 522 lie outside the small archive, which does no harm because no
  // frame is run.
  for (const Case c : {Case{1, 0, 2, 6}, Case{7, 0, 0, 521}, Case{7, 7, 0, 521}, Case{7, 17, 0, 522}, Case{7, 3, 0, 0},
                       Case{4, 0, 0, 0}}) {
    EventSceneReset();
    *gSceneRequest = c.request;
    gGameState->save_index = c.selector;
    gGameState->demo_event_index = c.demo_index;
    EventSceneStartForMode();
    if (c.file == 0) {
      EXPECT_EQ(*gEventSceneRequest, 0u) << "request " << c.request << " selector " << c.selector;
    } else {
      ASSERT_NE(*gEventSceneRequest, 0u) << "request " << c.request << " selector " << c.selector;
      EXPECT_EQ(RequestedFile(), c.file) << "request " << c.request << " selector " << c.selector;
      // The request is closed by hand, so that no case leaves a record in use for the next.
      LoaderClose(*gEventSceneRequest, 0);
    }
  }
}

TEST_F(EventScenesTest, RequestNextPostsTheFollowingSceneAndEndsTheLoadSlot) {
  // The arguments are signed 16-bit words, so entry 5 lies 10 bytes in, and its -3 must arrive as
  // -3 and not as 65533.
  rex::Store<int16_t>(kEventSceneFollowArgsAddress + 2 * 5, -3);
  // A marker just behind the last entry: if selector 18 were read from the table, the posted
  // argument would be 77 instead of 0.
  rex::Store<int16_t>(kEventSceneFollowArgsAddress + 2 * kEventSceneFollowArgCount, 77);  // past the table
  struct Case {
    int32_t request;
    int32_t selector;
    int32_t scene;  // posted behind the request in force, kNoScene: nothing posted
    int32_t argument;
  };
  // A value that no case expects to be posted, so an argument left alone can be told from one
  // written as 0.
  constexpr int32_t kUntouched = 99;
  // A selector outside the table's 18 entries gets argument 0.
  const Case cases[] = {{1, 5, 3, 0},  {7, 5, 8, -3}, {4, 5, kNoScene, kUntouched},
                        {7, 18, 8, 0}, {7, -1, 8, 0}, {7, 0x7FFFFFFF, 8, 0}};
  // Request 1 posts argument 0 although selector 5 has -3 in the table, so the table counts for
  // request 7 alone. Request 4 posts nothing but still ends the slot.
  for (const Case& c : cases) {
    EventSceneReset();
    *gSceneRequest = c.request;
    *gScenePending = kNoScene;
    *gSceneArg = kUntouched;
    gGameState->save_index = c.selector;
    EventSceneRequestNext();
    EXPECT_EQ(*gScenePending, c.scene) << "request " << c.request;
    EXPECT_EQ(*gSceneArg, c.argument) << "request " << c.request;
    EXPECT_EQ((*gEventSceneEnded)[0], 1) << "request " << c.request;
    // The reset put the load slot back to 0, so one call moves it to 1 in each case.
    EXPECT_EQ(*gEventSceneLoadSlot, 1) << "request " << c.request;
  }
}

// The end of a scene is kept in two places: the ended flag of its slot, set at once, and the done
// byte that its script reads, set once the slot has a context. Here the end comes first, so the
// later start has to carry the flag over.
TEST_F(EventScenesTest, ASceneEndedBeforeItsBankLoadedStartsWithItsDoneByteSet) {
  EventSceneStart(1);
  EventSceneSwapSlot();
  EXPECT_EQ((*gEventSceneEnded)[0], 1);
  EXPECT_EQ((*gEventSceneDoneFlags)[0], 0) << "no context is the scene's yet";
  EXPECT_EQ(*gEventSceneLoadSlot, 1);
  LoadScene();
  ASSERT_TRUE(Running(0));
  EXPECT_EQ((*gEventSceneDoneFlags)[0], 1);

  // The load slot is now 1, so this start leaves slot 0 and its script alone.
  EventSceneStart(3);  // the next scene loads into the other slot while the ended one runs
  LoadScene();
  EXPECT_TRUE(Running(0));
  EXPECT_TRUE(Running(1));
  EXPECT_EQ((*gEventSceneContexts)[1], 1);
  EXPECT_EQ((*gEventSceneDoneFlags)[1], 0);
  // Slot 1 already has a context, so this time the done byte is set by the swap itself and not by
  // a later start.
  EventSceneSwapSlot();
  EXPECT_EQ((*gEventSceneDoneFlags)[1], 1) << "a running scene sees that it has ended";
}

// Scenes 1 and 2 fill slots 0 and 1, then the play slot is released, which moves it from 0 to 1.
// Scene 4 goes into slot 0 again and is still loading when the rest is ended.
TEST_F(EventScenesTest, TwoReleasesStopBothScenesAndDropEachBankOnce) {
  EventSceneStart(1);
  LoadScene();
  EventSceneRequestNext();
  EventSceneStart(2);
  LoadScene();
  // The handles are copied now because a release zeroes the slots, and the references have to be
  // checked afterwards.
  const uint32_t handles[] = {Handle(0), Handle(1)};
  EventSceneRelease();
  EXPECT_EQ(*gEventScenePlaySlot, 1);
  EXPECT_EQ(LoadedDataAt(handles[0]).count, -1);
  EXPECT_EQ(LoadedDataAt(handles[1]).count, 1) << "only the play slot's bank is dropped";
  EventSceneRequestNext();
  EventSceneStart(4);  // into the released slot 0, still loading when the other scene is released
  EventSceneEnd();
  EXPECT_EQ(*gEventSceneRequest, 0u) << "the pending load is ended";
  EXPECT_EQ(*gEventSceneTask, 0u);
  // The tasks run once more before the contexts are checked for running scripts.
  Frames();
  EXPECT_EQ(*gEventScenePlaySlot, 0) << "the play slot is back where it started";
  for (int32_t slot : {0, 1}) {
    EXPECT_FALSE(Running(slot)) << slot;
    EXPECT_EQ((*gEventSceneBanks)[slot], 0u) << slot;
    EXPECT_EQ(Handle(slot), 0u) << slot;
    // A freed handle's count reads -1. The count is read through the saved handle, as the slot
    // itself holds 0 by now.
    EXPECT_EQ(LoadedDataAt(handles[slot]).count, -1) << "dropped once and freed, slot " << slot;
  }
  EXPECT_EQ(gLoader->handles.taken, 0);
  EXPECT_EQ(gLoader->requests.taken, 0);
}

TEST_F(EventScenesTest, StartingTheSlotOverDropsItsBankAndResetForgetsWithoutFreeing) {
  EventSceneStart(1);
  LoadScene();
  const uint32_t first = Handle(0);
  *gEventSceneLoadSlot = 0;
  // With the load slot still at 0, this start reuses the slot of the running scene. It drops the
  // old bank and clears the slot before the new bank has loaded.
  EventSceneStart(2);
  EXPECT_EQ(LoadedDataAt(first).count, -1) << "the slot's old bank is dropped";
  EXPECT_EQ((*gEventSceneBanks)[0], 0u);
  EXPECT_EQ((*gEventSceneEnded)[0], 0);
  // The first scene's script is stopped and the tasks are run, so that the second bank's script is
  // the one seen in context 0.
  ScriptContextStop(0);
  Frames();
  LoadScene();
  const uint32_t second = Handle(0);
  EventSceneReset();
  Frames();
  EXPECT_FALSE(Running(0)) << "the script tasks are ended";
  EXPECT_EQ((*gEventSceneBanks)[0], 0u);
  EXPECT_EQ(Handle(0), 0u);
  // The slot has forgotten its handle while the loader still counts its reference. A reset is
  // therefore no replacement for a release.
  EXPECT_EQ(LoadedDataAt(second).count, 1) << "nothing is freed: the dispatcher resets the pools itself";
}

TEST_F(EventScenesTest, ALoadedBankThatCannotStartIsReleased) {
  LogCapture log;
  // Two allocations use up the contexts, so the bank loads well and then has nowhere to run.
  ScriptContextAlloc(-1);
  ScriptContextAlloc(-1);
  (*gEventSceneContexts)[0] = 0;
  EventSceneStart(1);
  LoadScene();
  EXPECT_TRUE(LogHas(log, "no script context is free"));
  EXPECT_EQ((*gEventSceneBanks)[0], 0u);
  EXPECT_EQ(Handle(0), 0u);
  EXPECT_EQ(gLoader->handles.taken, 0) << "the bank is released";
  EXPECT_EQ(gLoader->requests.taken, 0);

  // Frees the contexts again, so that the next refusal can come only from the bank.
  ScriptContextsInit();
  // The empty file loads without a failure. It is the start that refuses it, by comparing the
  // loaded size with the size of a bank's header.
  EventSceneStart(kShortBankFile);
  LoadScene();
  EXPECT_TRUE(LogHas(log, "is shorter than a bank's header"));
  EXPECT_FALSE(Running(0));
  EXPECT_EQ((*gEventSceneBanks)[0], 0u);
  EXPECT_EQ(gLoader->handles.taken, 0);
}

// A refusal is first noted for the scene's slot and reaches the flow's record only when the flow
// has started that scene. Both orders are run: started before the load is over, and after it.
TEST_F(EventScenesTest, ASceneThatCannotStartIsToldToTheFlowOnceTheFlowHasStartedIt) {
  struct Case {
    const char* what;
    int32_t file;
    bool started_first;  // the flow starts the scene before its load is over
    // Uses up what the case needs to be missing. It runs after the clean-up and before the scene's
    // start, and is null where the file alone causes the refusal.
    void (*before)();
    const char* line;
  };
  const auto no_context = [] {
    ScriptContextAlloc(-1);
    ScriptContextAlloc(-1);
  };
  const auto no_request = [] {
    // Takes request records until the loader has none left, whatever their number.
    while (LoaderRequest(1, 0, 1) != kLoaderNoRecord) {
    }
  };
  const Case cases[] = {
      {"a short bank", kShortBankFile, true, nullptr, "is shorter than a bank's header"},
      {"a short bank, started after its load", kShortBankFile, false, nullptr, "is shorter than a bank's header"},
      {"a failed load", kFailingBankFile, false, nullptr, "failed to load; the scene is not started"},
      {"no free context", 2, true, no_context, "no script context is free"},
      {"no request", 3, false, no_request, "the loader took no request for bank file 0x3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    // Undoes what the case before left behind: the slots, the contexts and the loader's requests.
    // The contexts and requests matter because some cases use them up on purpose.
    EventSceneReset();
    ScriptContextsInit();
    LoaderCloseAll(1);
    *gFlowSceneRefusal = FlowSceneRefusal{};
    if (c.before != nullptr) c.before();
    EventSceneStart(c.file);
    // The flow starts the scene while its bank is still loading, so the refusal has to reach the
    // flow during LoadScene, without another call.
    if (c.started_first) EventSceneSwapSlot();
    LoadScene();
    EXPECT_TRUE(LogHas(log, c.line));
    if (!c.started_first) {
      EXPECT_EQ(gFlowSceneRefusal->refused, 0) << "the flow has not started the scene yet";
      EventSceneSwapSlot();
    }
    EXPECT_EQ(gFlowSceneRefusal->refused, 1);
    EXPECT_EQ(gFlowSceneRefusal->file, c.file);
    // The slot's own note is cleared as it is passed on, so the same refusal cannot be reported a
    // second time.
    EXPECT_EQ((*gEventSceneRefusals)[0].refused, 0) << "told once";
  }
  // A scene that starts tells the flow nothing.
  EventSceneReset();
  // The last case took all the request records, so without this the good scene could not load
  // either.
  LoaderCloseAll(1);
  ScriptContextsInit();
  *gFlowSceneRefusal = FlowSceneRefusal{};
  EventSceneStart(2);
  EventSceneSwapSlot();
  LoadScene();
  EXPECT_TRUE(Running(0));
  EXPECT_EQ(gFlowSceneRefusal->refused, 0);
}

// Calls the hooks directly, without a scene: first the end hook with a good and a bad stack, then
// the thread exit hook with two open requests, then the context end hook with its volumes.
TEST_F(EventScenesTest, TheSceneHooksKeepTheThreadsRequestsAndTheVolumes) {
  // The long wait keeps the script's thread alive while the hooks are called on its work record.
  const int32_t slot = Start(
      qvr1::testing::MakeScriptBank(qvr1::testing::ScriptAssembler().Op("ScriptOpWait", {qvr1::testing::I16(30000)})));
  const uint32_t task = TaskOf(slot, 0);
  ScriptTaskWork& work = ScriptWorkAt(task + kScriptTaskWorkOffset);
  // A second thread in the same context, standing for the restarted one. The end hook must copy
  // its top stack word into the thread block of the first.
  const uint32_t restarted = ScriptTaskSpawn(ScriptContextAddress(slot), 0, 0) + kScriptTaskWorkOffset;
  ScriptPushWord(ScriptThreadAt(ScriptWorkAt(restarted).thread), 0xABCD);
  // Not a real request, just a value other than 0, so that the cleared field can be seen.
  work.second_request = 0x55;
  EXPECT_EQ(EventSceneHookEnd(task + kScriptTaskWorkOffset, ScriptWorkAt(restarted).thread), 0u);
  EXPECT_EQ(work.second_request, 0u);
  EXPECT_EQ(work.motion_step, 1.0f);
  EXPECT_EQ(rex::Load<uint32_t>(Thread(slot, 0).v[kRegThreadBlock]), 0xABCDu) << "the restarted thread's stack top";
  {
    LogCapture log;
    // A 4-byte read from here would run past the 32-bit address range. The hook must store 0 and
    // log the address, and still return 0 as in the good case.
    ScriptThreadAt(ScriptWorkAt(restarted).thread).v[kRegStack] = 0xFFFFFFFE;  // the script's to set
    EXPECT_EQ(EventSceneHookEnd(task + kScriptTaskWorkOffset, ScriptWorkAt(restarted).thread), 0u);
    EXPECT_EQ(rex::Load<uint32_t>(Thread(slot, 0).v[kRegThreadBlock]), 0u) << "a stack top outside guest memory";
    EXPECT_TRUE(LogHas(log, "stack top 0xFFFFFFFE is outside guest memory"));
  }

  // Real requests this time, since the exit hook has to close them as well as clear the fields.
  // The loader's count of records in use shows whether it did.
  work.second_request = LoaderRequest(1, 0, 1);
  work.pending_request = LoaderRequest(2, 0, 1);
  EventSceneHookThreadExit(task);
  EXPECT_EQ(work.second_request, 0u);
  EXPECT_EQ(work.pending_request, 0u);
  EXPECT_EQ(gLoader->requests.taken, 0) << "both requests are closed";

  // Three different volumes, so that a mixed-up index shows: 0.5 belongs to the event bank, 0.75
  // to the streams, and 0.25 must turn up in neither.
  gGameState->settings.volumes[0] = 0.25f;
  gGameState->settings.volumes[1] = 0.5f;
  gGameState->settings.volumes[2] = 0.75f;
  const qvr1::testing::SoundDriverRig sound({kEventSoundSlot});
  const qvr1::testing::StreamChannelsRig streams(rig_, 4, 0);
  qvr1::testing::StepRecorder recorder;
  recorder.otherwise = qvr1::testing::kSkip;
  // Calls that the recorder watches are skipped by default. This one has to run, or the volumes
  // would never reach the stream channels that are checked below.
  recorder.LetRun({"StreamSetVolume"});
  StepWatchScope watch(recorder);
  qvr1::testing::SoundCallsNoted sound_calls(recorder);
  EXPECT_EQ(EventSceneHookContextEnd(ScriptContextAddress(slot), 0), 0u);
  EXPECT_EQ(sound.Volume(kEventSoundSlot), 0.5f) << "the event bank at the effect volume";
  EXPECT_EQ(streams.Volumes(), (std::vector<float>(4, 0.75f))) << "every stream at the stream volume";
}

// Adds a calling script in context 0 whose thread waits for a requested bank. Its context gets the
// scene hooks and a parameter, so that a test can see what the started context takes over.
class ScriptStartWaitTest : public EventScenesTest {
 protected:
  void SetUp() override {
    EventScenesTest::SetUp();
    caller_ = Start(qvr1::testing::MakeScriptBank(
        qvr1::testing::ScriptAssembler().Op("ScriptOpWait", {qvr1::testing::I16(30000)})));
    // The started context must show this 7 again as its extension_set.
    ScriptContextSetParam44(caller_, 7);
    ScriptContextSetStartHook(caller_, rex::GuestAddressOfFunction<&EventSceneHookStart>());
    ScriptContextSetParam52(caller_, rex::GuestAddressOfFunction<&EventSceneHookContextEnd>());
    ScriptContextSetEndHook(caller_, rex::GuestAddressOfFunction<&EventSceneHookEnd>());
    ScriptContextSetParam60(caller_, rex::GuestAddressOfFunction<&EventSceneHookThreadExit>());
    work_ = TaskOf(caller_, 0) + kScriptTaskWorkOffset;
    thread_ = ScriptWorkAt(work_).thread;
    // The word stays on the stack over repeated calls of the wait, which takes from it the number
    // of the script to start.
    ScriptPushWord(ScriptThreadAt(thread_), 1);  // the script to start
  }
  // Requests the bank file as the file request command does, and waits until it is loaded.
  uint32_t LoadedRequest(int32_t file) {
    // The request is stored as the work record's pending request, which is where
    // EventWaitScriptStart looks for it. By the time this returns the load is over, so the next
    // call does not have to wait.
    const uint32_t request = LoaderRequest(file, 0, 1);
    ScriptWorkAt(work_).pending_request = request;
    qvr1::testing::LoaderRig::FramesUntilOut(request);
    return request;
  }

  int32_t caller_ = 0;
  uint32_t work_ = 0;
  uint32_t thread_ = 0;
};

TEST_F(ScriptStartWaitTest, TheLoadedBankStartsInASecondContextWithTheCallersHooks) {
  const uint32_t request = LoaderRequest(5, 0, 1);
  ScriptWorkAt(work_).pending_request = request;
  // A result of 3 means that the wait goes on, and the command has put itself in pre_hook_b to be
  // called again. A result of 1 means that it is over and the hook is cleared.
  EXPECT_EQ(EventWaitScriptStart(work_, thread_), 3u) << "the request is still queued";
  EXPECT_EQ(ScriptWorkAt(work_).pre_hook_b, rex::GuestAddressOfFunction<&EventWaitScriptStart>());
  qvr1::testing::LoaderRig::FramesUntilOut(request);
  // Read before the next call, which closes the request that leads to the handle.
  const uint32_t handle = LoadRequestAt(request).handle.address();
  EXPECT_EQ(EventWaitScriptStart(work_, thread_), 1u);
  EXPECT_EQ(ScriptWorkAt(work_).pre_hook_b, 0u);
  EXPECT_EQ(ScriptWorkAt(work_).pending_request, 0u) << "the closed request is not kept";
  EXPECT_EQ(Thread(caller_, 0).v[0], handle);
  // The script's register and the context block both receive the handle.
  EXPECT_EQ(rex::Load<uint32_t>(Context(caller_).context_block + 4), handle);
  EXPECT_EQ(gLoader->requests.taken, 0);
  EXPECT_EQ(LoadedDataAt(handle).count, 1) << "the data stays; the script holds its reference";

  // The caller occupies context 0, so the new script gets context 1.
  const ScriptContext& started = Context(1);
  const ScriptContext& caller = Context(caller_);
  ASSERT_TRUE(Running(1));
  EXPECT_EQ(started.bank, LoadedDataAt(handle).data);
  EXPECT_EQ(started.data_end, started.bank + LoadedDataAt(handle).bytes_done);
  EXPECT_EQ(started.owner, 5);
  // The pushed word was 1, so the thread must begin at script 1's offset from the bank's code
  // base.
  EXPECT_EQ(Thread(1, 0).v[kRegStartPc], started.code_base + qvr1::testing::kWaitingBankScript1) << "script 1";
  EXPECT_EQ(started.extension_set, 7);
  EXPECT_EQ(started.start_hook, caller.start_hook);
  EXPECT_EQ(started.context_end_hook, caller.context_end_hook);
  EXPECT_EQ(started.end_hook, caller.end_hook);
  EXPECT_EQ(started.thread_exit_hook, caller.thread_exit_hook);
}

TEST_F(ScriptStartWaitTest, ABankThatFailsToLoadStartsNothingAndTheWaitEnds) {
  LogCapture log;
  // The loader takes the name as a guest address, so the path has to lie in guest memory.
  rex::GuestLocal<char[32]> path;
  rex::WriteGuestString(path.address(), "dvd:\\none.bin", 32);
  const uint32_t request = LoaderRequestByName(path.address(), 0, 1);
  ScriptWorkAt(work_).pending_request = request;
  qvr1::testing::LoaderRig::FramesUntilOut(request);
  // Makes sure that the request has ended as a failure, so that the result of 1 below is not that
  // of a normal start.
  ASSERT_EQ(LoadRequestAt(request).state, kLoadFailed);
  EXPECT_EQ(EventWaitScriptStart(work_, thread_), 1u) << "the failed load ends the wait";
  EXPECT_TRUE(LogHas(log, "failed to load; no script is started"));
  EXPECT_EQ(ScriptWorkAt(work_).pre_hook_b, 0u);
  EXPECT_EQ(ScriptWorkAt(work_).pending_request, 0u);
  // The result is 1 for success and failure alike. The 0 in the register is what tells the calling
  // script that it has no bank.
  EXPECT_EQ(Thread(caller_, 0).v[0], 0u);
  EXPECT_FALSE(Running(1));
  EXPECT_EQ(gLoader->requests.taken, 0);
  EXPECT_EQ(gLoader->handles.taken, 0);
}

TEST_F(ScriptStartWaitTest, WithNoFreeContextOrNoRequestNothingStartsAndNothingLeaks) {
  LogCapture log;
  // The caller holds one context and this takes the other, so the bank loads but cannot be
  // started.
  ScriptContextAlloc(-1);
  LoadedRequest(5);
  EXPECT_EQ(EventWaitScriptStart(work_, thread_), 1u);
  EXPECT_TRUE(LogHas(log, "no script context is free"));
  EXPECT_EQ(Thread(caller_, 0).v[0], 0u) << "no handle is left to the script";
  EXPECT_EQ(rex::Load<uint32_t>(Context(caller_).context_block + 4), 0u);
  // With no context to use the data, the wait has to give back the bank's reference itself, or the
  // handle would stay taken.
  EXPECT_EQ(gLoader->handles.taken, 0) << "the bank's data is released";
  EXPECT_EQ(gLoader->requests.taken, 0);

  // The first call cleared the pending request, so this one finds none. It must end the wait with
  // 1, since a result of 3 would keep the thread waiting for a load that nobody asked for.
  EXPECT_EQ(EventWaitScriptStart(work_, thread_), 1u);
  EXPECT_TRUE(LogHas(log, "no file request is pending"));
  EXPECT_EQ(ScriptWorkAt(work_).pre_hook_b, 0u);
}

}  // namespace
