// The tournament bracket screen over the real loader, task manager, draw list
// and a recording renderer: an archive written at test time holds the
// screen's files, the match announcement's, the points pop-up's and the save dialog's (the images as image sets of 80
// images of 16 x 16 without textures, their sheets as stored layout sheets of
// kSheetImages images, image i at (4i, 2i)), and every step but the loader's
// is heard and skipped, so streams and the match services are read from the
// recorder; the transitions are read from a parked transition, the scene
// requests from the flow's words, and the sounds from the sound rig's slot 0,
// whose driver ticks once a frame as the main loop's does. The renderer's depth
// clears (a screen fade clears the depth) are noted in the recorder's list as
// ClearDepthStencil(depth), in their place among the steps.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/core/data/run_once.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/steps/step_watch.h"
#include "game/frontend/tournament/bracket_screen.h"
#include "game/frontend/tournament/bracket_work.h"
#include "game/platform/renderer/renderer_slots.h"
#include "game/platform/resources/shared_registry.h"
#include "game/platform/system/system_object.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/signals/flow_words.h"
#include "game/services/input/pads.h"
#include "game/services/loader/file_words.h"
#include "game/sound/stream_channels.h"
#include "media/player/player_handle.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "tests/game/frontend/options/options_fixture.h"
#include "tests/game/frontend/parked_transition.h"
#include "tests/game/render/batch_fixture.h"
#include "tests/game/services/loader_rig.h"
#include "tests/game/ui/test_sheets.h"
#include "tests/support/doubles/calls_heard.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/files/lzx_file.h"
#include "tests/support/guest/drive_until.h"
#include "tests/support/sound/sound_driver_rig.h"

namespace qvr1::testing {

void BracketTestPrepare(uint32_t file);
// The renderer's depth clear of the suite's renderer table: noted in the recorder given to NoteDepthClearsIn.
void BracketTestClearDepth(uint32_t renderer, float depth);
void NoteDepthClearsIn(StepRecorder* recorder);
// An image set as a file of the suite's own type, prepared by BracketTestPrepare.
std::vector<uint8_t> BracketTestImages();

class BracketScreenTest : public OptionsFixture<BatchTest> {
 protected:
  static constexpr int32_t kArchiveEntries = 2573;  // up to the save dialog's file 2572
  // The loader's room for an archive: the suite's, or the test game data's, which a test may open instead.
  static constexpr int32_t kArchiveRoom = 4096;
  static constexpr int32_t kSheetImages = 205;            // the entrants' portraits reach image 204
  static constexpr int32_t kStreamArchiveEntries = 1456;  // up to the announcer's line 1455

  // Room for the test game data's front-end pictures, which a test over those files loads at once.
  uint32_t PoolBytes() const override { return 0x2000000; }

  void SetUp() override {
    OptionsFixture<BatchTest>::SetUp();
    rig_.Start(16, 16, kArchiveRoom, false);
    // The registry the render resources of a resource package join.
    registry_ = SharedRegistryInit(MemAlloc(sizeof(SharedRegistry)));
    gSystem->resource_holder.object = registry_;
    RunOnceTable& table = *gRunOnceTable;
    table = RunOnceTable{};
    table.count = -1;
    table.entries[0].function = rex::GuestAddressOfFunction<&BracketTestPrepare>();
    std::copy_n("TST", 3, table.entries[0].tag);
    for (uint32_t p = 0; p < kPadCount; ++p) gPadBlock->player_map[p] = static_cast<int32_t>(p);
    *gBracketWork = BracketWork{};
    *gBracketDialogFiles = BracketDialogFiles{};
    for (int i = 0; i < 16; ++i) gMatrixIdentity->m[i] = i % 5 == 0 ? 1.0f : 0.0f;  // the image's identity
    constexpr uint32_t kTableBytes = kRenderSlotCount * 4;
    const uint32_t slots = MemAlloc(kTableBytes);
    std::copy_n(rex::GuestPtr<uint8_t>(render().table), kTableBytes, rex::GuestPtr<uint8_t>(slots));
    rex::Store(slots + kRenderSlotClearDepthStencil * 4, rex::GuestAddressOfFunction<&BracketTestClearDepth>());
    render().table = slots;
    NoteDepthClearsIn(&steps_);
    steps_.otherwise = kSkip;
    // Guards for the paths the bracket's tests take. The rig has no stream channels unless a test opens them
    // (OpenFailingStreams): until then the recorder answers the streams, a channel's status as the stream layer
    // gives it for a channel without a player, so that the announcer's lines wait in their queue. The loads and the
    // transitions and the banks' silencing run: a test reads the transition record and the sounding voices.
    steps_.stand_ins.IfAsked("StreamPlay") = Gives(int32_t{0});
    steps_.stand_ins.IfAsked("StreamRefreshStatus") = Gives(int32_t{kMediaPlayerNoHandle});
    steps_.stand_ins.IfAsked("StreamFailed") = Gives(int32_t{0});
    steps_.stand_ins.IfAsked({"LoaderRequest", "TransitionStartCover", "TransitionStartUncoverFull",
                              "SoundCommandKillBank", "SoundCommandStopSound", "SoundCommandStopBank"},
                             kLetRun);
    ForgetSceneRequests();
    transition_.emplace();
    sound_.emplace(std::initializer_list<int32_t>{0});
  }
  void TearDown() override {
    {
      qvr1::testing::CallsHeard calls_heard(steps_);
      SceneScreenBRelease();
    }
    NoteDepthClearsIn(nullptr);
    transition_.reset();
    sound_.reset();
    if (streams_open_) StreamChannelsShutdown();
    rig_.Stop();
    gSystem->resource_holder.object = 0u;
    SharedRegistryDestroy(registry_, 1);
    OptionsFixture<BatchTest>::TearDown();
  }

  // The archive, written at the first visit; entry `failed_file_` (when set)
  // a compressed file whose blocks are missing, so that its load fails.
  void OpenArchive() {
    if (archive_open_) return;
    archive_open_ = true;
    std::vector<std::vector<uint8_t>> entries(kArchiveEntries);
    for (const int32_t id : {899, 927, 929, 931, 1104, 1328, 2572}) entries[id] = BracketTestImages();
    for (const int32_t id : {898, 926, 928, 930, 1103}) entries[id] = BlockBytes(StoredLayoutSheet(kSheetImages));
    if (failed_file_ >= 0) {
      entries[failed_file_] = TruncatedCompressedFile();
    }
    rig_.OpenArchive(0, "data.afs", entries);
  }
  // Stream channels 0 and 1 over a stream archive whose entries up to the
  // announcer's last line are empty: every stream the screen starts fails.
  // The stream calls run on them from then on, where a test's path makes them (guards).
  void OpenFailingStreams() {
    rex::GuestLocal<std::array<StreamChannelFormat, 2>> formats;
    formats->fill({2, 48000});
    StreamChannelsInit(2, 4, formats.address());
    streams_open_ = true;
    rig_.OpenArchive(1, "voices.afs", std::vector<std::vector<uint8_t>>(kStreamArchiveEntries));
    steps_.stand_ins.IfAsked(
        {"StreamPlay", "StreamRefreshStatus", "StreamFailed", "StreamSetVolume", "StreamPause", "StreamStop"}, kLetRun);
  }
  static std::vector<uint8_t> BlockBytes(uint32_t block) {
    std::vector<uint8_t> bytes(rex::GuestPtr<uint8_t>(block), rex::GuestPtr<uint8_t>(block) + PoolBlockSize(block));
    PoolFree(block);
    return bytes;
  }

  // The scene flow's request 16: the load with the scene argument, then the
  // start; `rounds` is the game state's rounds-played word.
  void Visit(int32_t rounds, int32_t argument) {
    OpenArchive();
    gGameState->short_list_word = rounds;
    qvr1::testing::CallsHeard calls_heard(steps_);
    SceneFilesLoadB(argument);
    SceneVoiceScreenStart();
  }
  // One frame of the tasks (under the recorder) and of the loader; its draws stay in `drawn_`.
  void Frame() {
    {
      qvr1::testing::CallsHeard calls_heard(steps_);
      auto& arena = render().frame_arena[render().frame_index & 1];
      arena.top = arena.base;
      gDrawScratch->cursor = gDrawScratch->start;
      TaskRunAll();
      drawn_ = TakeDrawnBatches();
    }
    sound_->Tick(1);
    LoaderRig::Frame();
  }
  // The state of the task in `task` (0 for none); the bracket screen's state task by default.
  static uint32_t UpdateOf(const rex::be<uint32_t>& task) {
    return task == 0 ? 0 : static_cast<uint32_t>(rex::GuestPtr<TaskRecord>(task)->update);
  }
  static uint32_t MainUpdate() { return UpdateOf(gBracketWork->main_task); }
  template <auto State>
  static bool In(const rex::be<uint32_t>& task = gBracketWork->main_task) {
    return UpdateOf(task) == rex::GuestAddressOfFunction<State>();
  }
  // Runs frames until the load step is over.
  void RunLoad() {
    DriveUntil([this] { Frame(); }, [] { return !In<&BracketLoadState>(); }, "the bracket screen's files");
  }
  // Runs frames until the state task is in `State`; the frames it took.
  template <auto State>
  int32_t FramesUntil(const rex::be<uint32_t>& task = gBracketWork->main_task, int32_t limit = 1000) {
    int32_t frames = 0;
    while (!In<State>(task) && frames < limit) {
      Frame();
      ++frames;
    }
    EXPECT_TRUE(In<State>(task));
    return frames;
  }
  // Runs frames until the state task is in `State`, waiting on a deadline for files still loading.
  template <auto State>
  void DriveTo(const char* what) {
    DriveUntil([this] { Frame(); }, [] { return In<State>(); }, what);
  }
  void FrameWith(uint16_t pressed, uint16_t held = 0) {
    PadRecord& pad = gPadBlock->records[PadGetPort(static_cast<uint32_t>(gGameState->screen_param.Get()))];
    pad.pressed = pressed;
    pad.held = held;
    Frame();
    pad.pressed = 0;
    pad.held = 0;
  }
  // The scenes requested since ForgetSceneRequests, as (scene, argument): the
  // flow keeps a request and one pending behind it, and the last argument.
  static std::vector<std::pair<int32_t, int32_t>> SceneRequests() {
    std::vector<std::pair<int32_t, int32_t>> requests;
    for (const int32_t scene : {gSceneRequest->Get(), gScenePending->Get()}) {
      if (scene != kNoScene) requests.emplace_back(scene, *gSceneArg);
    }
    return requests;
  }
  static void ForgetSceneRequests() {
    *gSceneRequest = kNoScene;
    *gScenePending = kNoScene;
  }
  // The transition covers through the scene flow's word with this type and the drawing it had.
  void ExpectFlowCover(int32_t type) const {
    EXPECT_TRUE(transition_->Covering());
    EXPECT_EQ(transition_->Record().type, type);
    EXPECT_EQ(transition_->Record().done_callback, ParkedTransition::FlowDone());
    EXPECT_EQ(transition_->Record().draw_callback, 0u) << "no drawing of its own";
  }
  // Forgets the steps heard and cuts the sounds played.
  void ForgetHeard() {
    steps_.heard.clear();
    sound_->Clear();
  }
  // The sounds slot 0 played since the last ForgetHeard, in order; the last of them, or -1.
  std::vector<int32_t> Played() const { return sound_->Sounds(0); }
  int32_t LastPlayed() const {
    const std::vector<int32_t> played = Played();
    return played.empty() ? -1 : played.back();
  }
  // The heard steps named `name`, as name(arguments).
  std::vector<std::string> Heard(const std::string& name) const {
    return HeardLines(steps_, [&](std::string_view heard) { return heard == name; });
  }

  LoaderRig rig_;
  StepRecorder steps_;
  std::optional<ParkedTransition> transition_;
  std::optional<SoundDriverRig> sound_;
  bool archive_open_ = false;
  bool streams_open_ = false;
  int32_t failed_file_ = -1;
  uint32_t registry_ = 0;
  std::vector<DrawnBatch> drawn_;  // the last frame's draws
};

}  // namespace qvr1::testing
