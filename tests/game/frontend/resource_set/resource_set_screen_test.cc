// The resource-set screen: its start and the rules switch; the load states
// (the bank cue from files 451 and 452, file 453 to the secondary-bank hook,
// the wait for the bank, the buffers taken and the six requests closed); the
// entries made on the 50th frame in display order, dimmed but for the
// selection and shifted for an even level; and the selection's moves, wraps,
// toggles and confirms by the pads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "game/core/data/prepared_blocks.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/records/front_menu_block.h"
#include "game/frontend/resource_set/front_set_leave.h"
#include "game/frontend/resource_set/front_set_screen.h"
#include "game/frontend/resource_set/front_set_select.h"
#include "game/frontend/resource_set/front_set_states.h"
#include "game/render/resources/pool.h"
#include "game/render/view/view_setup.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/signals/flow_words.h"
#include "game/services/input/pads.h"
#include "game/sound/sound_commands.h"
#include "game/ui/sprite/sprite_setters.h"
#include "tests/game/frontend/resource_set/resource_set_models_fixture.h"
#include "tests/game/services/loader_counts.h"
#include "tests/support/guest/drive_until.h"
#include "tests/support/host/log_capture.h"

namespace {

using qvr1::testing::LoaderPools;
using Sounds = std::vector<std::pair<int32_t, int32_t>>;
// The entries for variants 0 to 8 sit at elements 10 to 18 (10 plus the variant), so the cursor is
// the element right after them.
constexpr int32_t kCursorElementForTest = 19;

// The tests move the screen on in two ways: Frame() runs a whole task pass, while calling a state
// function with ScreenTask() runs just that state once, outside any pass. The state reached is
// then read back from the task's update word.
class FrontSetScreenTest : public qvr1::testing::FrontSetModelsTest {
 protected:
  void TearDown() override {
    // The set goes first, while the fixture that owns the borrowed sheet is still set up.
    ReleaseSet();
    FrontSetModelsTest::TearDown();
  }
  // The set's release; the fixture's sheet, which stands in for the set's sheets, is not the set's to free.
  void ReleaseSet() const {
    // Several buffers can hold the same sheet, since FilesIn hands it out for three files, so each
    // one is compared. A buffer holding anything else stays in place for the release to free.
    for (rex::be<uint32_t>& buffer : gFrontResourceSet->buffers) {
      if (buffer == sheet()) buffer = 0u;
    }
    FrontResourceSetRelease();
  }
  uint32_t ScreenTask() const { return gFrontResourceSet->tasks[kFrontSetScreenTask]; }
  uint32_t State() const { return rex::GuestPtr<TaskRecord>(ScreenTask())->update; }
  template <auto S>
  bool In() const {
    // A state is the guest address of its function, so comparing addresses tells which state runs
    // next. ScreenTask() must name a task, so this is only asked after the start.
    return State() == rex::GuestAddressOfFunction<S>();
  }
  // A finished request whose data is a pool block of `bytes` bytes.
  static uint32_t FinishedBlock(uint32_t bytes) {
    const uint32_t request = LoaderPools::FinishedOwning(PoolAlloc(bytes, 0, 0, 0));
    // The size set here is what the bank load passes on: 64 and 128 come back as the cue's bank
    // and key map sizes.
    LoadRequestAt(request).total_bytes = static_cast<int32_t>(bytes);
    return request;
  }
  // The six files as finished requests; the sheets are the fixture's, as their preparation leaves them.
  void FilesIn() {
    // Records the sheet as a prepared block, so that taking the files accepts it. A block that
    // only carries the mark byte is refused, as the test with file 917 shows.
    PreparedBlockRecord(sheet());
    rex::be<uint32_t>* requests = gFrontResourceSet->requests;
    // The sizes 64, 128 and 192 differ, so a swap of the bank and the key map would show in the
    // cue.
    for (int32_t i = 0; i < 3; ++i) requests[i] = FinishedBlock(64u * static_cast<uint32_t>(i + 1));
    for (int32_t i = 3; i < kFrontSetFiles; ++i) {
      requests[i] = LoaderPools::FinishedOwning(sheet());
      // All three sheet requests point at one block; with allocate cleared, closing one of them
      // does not take the sheet from the others.
      LoadRequestAt(requests[i]).allocate = 0;
    }
  }
  // Runs the screen from its start to the entries, with the draw-list task (which would draw) ended.
  void RunToEntries() {
    FilesIn();
    ResourceSetScreenStart();
    // One frame for each load state: the bank load, the extra bank, then the taking of the files,
    // which passes at once unless the sound load state says a bank is still loading.
    for (int frame = 0; frame < 3; ++frame) Frame();
    ASSERT_TRUE(In<&FrontSetStateSprites>());
    FrontSetStateSprites(ScreenTask());  // outside a task pass, so that the draw-list task never runs
    ASSERT_TRUE(In<&FrontSetStateEntries>());
    TaskKill(gFrontResourceSet->tasks[kFrontSetDrawListTask]);
    // The word is cleared along with the kill, so the set no longer names an ended task.
    gFrontResourceSet->tasks[kFrontSetDrawListTask] = 0u;
  }
  // Runs the screen on to its selection, once the opening animations have run through.
  void RunToSelect() {
    RunToEntries();
    qvr1::testing::DriveUntil(
        Frame, [this] { return In<&FrontSetStateSelect>(); }, "the selection");
  }
  static void Pads(uint16_t pressed, uint16_t direction) {
    // The player map picks the record, so the pads are set for the first player whichever pad that
    // is. The values stay until the next call, so a test that goes on running frames clears them
    // with Pads(0, 0).
    PadRecord& pad = gPadBlock->records[gPadBlock->player_map[0]];
    pad.pressed = pressed;
    pad.repeat = direction;
  }
  SpriteSlot& Element(int32_t element) const {
    return SpriteSlotAt(SpriteSlotOf(gFrontResourceSet->sprite_group, element, "resource set screen test"));
  }
};

TEST_F(FrontSetScreenTest, TheStartCreatesTheTaskAndTheRulesSwitchSkipsToTheMenusScene) {
  struct Case {
    int32_t rules;
    uint8_t entry_mode;
    uint8_t skip;
    int32_t stage;
    int32_t scene;
  };
  // With the rules at 0 the stage stays 7 and no scene is requested. With the rules at 1 the stage
  // becomes -1 and the entry mode picks the scene: 2 gives 14, 4 gives 20, and 3 requests none.
  const Case cases[] = {{0, 2, 0, 7, -1}, {1, 2, 1, -1, 14}, {1, 4, 1, -1, 20}, {1, 3, 1, -1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE("rules " + std::to_string(c.rules) + ", entry mode " + std::to_string(c.entry_mode));
    gGameState->settings.rules_switch = c.rules;
    gGameState->stage_id = 7;
    gFrontMenu->variant = c.entry_mode;
    *gSceneRequest = -1;
    gFrontResourceSet->skip_flag = 0;
    ResourceSetScreenStart();
    // The switch does not change the first state: the task starts on the bank load in the skipped
    // cases too.
    EXPECT_TRUE(In<&FrontSetStateLoadBank>());
    EXPECT_EQ(gFrontResourceSet->skip_flag, c.skip);
    EXPECT_EQ(gGameState->stage_id, c.stage);
    EXPECT_EQ(*gSceneRequest, c.scene);
    // Each case starts a task of its own, so the last one is ended before the next start.
    TaskKill(ScreenTask());
  }
}

TEST_F(FrontSetScreenTest, TheLoadStatesLoadTheBankWaitForItAndTakeTheBuffers) {
  FilesIn();
  // The addresses are read before the start, because the load states close the requests they are
  // read from. Request 1 is the key map and request 0 the bank.
  const uint32_t key_map = LoadRequestAt(gFrontResourceSet->requests[1]).data;
  const uint32_t bank = LoadRequestAt(gFrontResourceSet->requests[0]).data;
  ResourceSetScreenStart();
  *gSoundLoadState = 3;
  Frame();
  EXPECT_TRUE(In<&FrontSetStateExtraBank>());
  ASSERT_TRUE(loaded_bank_.has_value());
  const SoundCue& loaded = *loaded_bank_;
  EXPECT_EQ(loaded.slot, 1);
  EXPECT_EQ(loaded.key_map_size, 128u);
  EXPECT_EQ(loaded.bank_size, 64u);
  EXPECT_EQ(loaded.key_map_or_sound, key_map);
  EXPECT_EQ(loaded.bank_address, bank);
  // The extra bank state does not wait for the sound load; only the taking of the files does, and
  // it holds for as long as the load state is not 0.
  Frame();
  EXPECT_TRUE(In<&FrontSetStateTakeFiles>());
  Frame();
  Frame();
  EXPECT_TRUE(In<&FrontSetStateTakeFiles>()) << "the bank is still loading";
  *gSoundLoadState = 0;
  Frame();
  EXPECT_TRUE(In<&FrontSetStateSprites>());
  EXPECT_EQ(gFrontResourceSet->done_flag, 1);
  for (rex::be<uint32_t>& buffer : gFrontResourceSet->buffers) EXPECT_EQ(buffer, sheet());
  EXPECT_EQ(qvr1::testing::RequestsTaken(), 0) << "the six requests closed";
}

TEST_F(FrontSetScreenTest, ASheetItsPreparationRefusedIsFreedAndTheScreenGoesOnWithoutIt) {
  FilesIn();
  // Request 4 ends up in buffers[2], not buffers[1]: the buffers do not follow the order of the
  // requests.
  rex::be<uint32_t>& sheet_request = gFrontResourceSet->requests[4];  // file 917
  // The request made by FilesIn is closed before its word is reused. The shared sheet survives
  // this, since its requests had allocate cleared, and still serves requests 3 and 5.
  LoaderClose(sheet_request, 0);
  sheet_request = FinishedBlock(256);
  rex::Store<uint8_t>(LoadRequestAt(sheet_request).data, kFilePrepared);  // marked, though this run never prepared it
  const int32_t blocks = gPoolState->live_blocks;
  qvr1::testing::LogCapture log;
  ResourceSetScreenStart();
  for (int frame = 0; frame < 3; ++frame) Frame();
  EXPECT_TRUE(In<&FrontSetStateSprites>());
  EXPECT_EQ(gFrontResourceSet->buffers[2], 0u);
  // Four blocks go: those of requests 0 to 2 and the refused 256-byte sheet. The count is taken
  // after that sheet was allocated, so it is included.
  EXPECT_EQ(gPoolState->live_blocks, blocks - 4) << "the bank files closed with their blocks, the sheet freed";
  EXPECT_TRUE(log.Contains("resource set: file 917 was not prepared; the screen goes on without it"));
}

TEST_F(FrontSetScreenTest, TheEntriesComeOnTheFiftiethFrameInDisplayOrderDimmedButTheSelection) {
  struct Case {
    int32_t level;
    std::vector<int32_t> shown;
    bool shifted;
  };
  const float shift = 12.0f;
  // The screen reads its shift for even levels from this guest address; the test writes a value of
  // its own there to recognise it in the positions.
  rex::Store<float>(0x8201CF98, shift);
  // The order works outwards from variant 4, lower side first: 4, 3, 5, 2, 6, 1, 7, 0, 8. A level
  // shows that many from the front, so level 4 shows 4, 3, 5 and 2.
  const Case cases[] = {{4, {4, 3, 5, 2}, true}, {3, {4, 3, 5}, false}, {9, {4, 3, 5, 2, 6, 1, 7, 0, 8}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    gFrontResourceSet->level = c.level;
    // Variant 3 is on show at each of the three levels, so there is a selected entry to check in
    // each case.
    gFrontResourceSet->variant = 3;
    RunToEntries();
    // RunToEntries stops with the entries state set but not yet run by a frame, so these are its
    // frames 1 to 49. Element 13, the entry of variant 3, must still be empty then.
    for (int frame = 1; frame < 50; ++frame) Frame();
    EXPECT_EQ(Element(13).task, 0u) << "not on the 49th frame";
    Frame();
    EXPECT_TRUE(In<&FrontSetStateView>());
    for (int32_t v = 0; v < kFrontSetAltVariant; ++v) {
      const bool shown = std::find(c.shown.begin(), c.shown.end(), v) != c.shown.end();
      EXPECT_EQ(Element(10 + v).task != 0, shown) << "variant " << v;
      if (!shown) continue;
      // Compares two truths: the entry is at exactly half strength if and only if it is not the
      // selected variant 3.
      EXPECT_EQ(Element(10 + v).colour[0] == 0.5f, v != 3) << "variant " << v << " dimmed unless selected";
      EXPECT_EQ(Element(10 + v).position_x, c.shifted ? shift : 0.0f) << "variant " << v;
    }
    // The view state sets the renderer's projection up from the screen's view description.
    *gPlatformProjMatrix = Matrix44{};
    Frame();
    const Matrix44 projection = *gPlatformProjMatrix;
    *gPlatformProjMatrix = Matrix44{};
    // The expected matrix is made by the same call on the same view description, into a matrix
    // cleared first, so nothing left from the frame can make the two agree.
    ViewSetProjection(gFrontSetLightSet.address(), 0.0f, 0.0f);
    EXPECT_EQ(std::memcmp(&projection, &*gPlatformProjMatrix, sizeof(Matrix44)), 0);
    const Matrix44 cleared{};
    // Two untouched matrices would also compare equal; this makes sure the view state wrote one.
    EXPECT_NE(std::memcmp(&projection, &cleared, sizeof(Matrix44)), 0);
    ReleaseSet();
  }
}

}  // namespace

namespace {

TEST_F(FrontSetScreenTest, TheSelectionMovesWrapsTogglesAndConfirmsByThePads) {
  enum class Next { kSelect, kCursor, kConfirm };
  struct Case {
    const char* what;
    int32_t level, variant;
    uint8_t alt_mode;
    uint16_t pressed, direction;
    int32_t variant_after, alt_variant_after;
    uint8_t alt_mode_after;
    Next next;
    Sounds sounds;  // on bank 0
    // -1 stands for a choice the state must leave alone: the 5 stored before the call has to be
    // there afterwards.
    int8_t sub_choice = -1;
  };
  const Sounds kMove{{1, -1}, {0, 2}};  // the variants' bank silenced ({1, -1}), then the move sound
  // The level sets the range that wraps: 2 to 5 at level 4, 3 to 5 at level 3, 0 to 8 at level 9.
  // A move stores the variant it left in alt_variant, so right from 5 at level 4 gives variant 2
  // and alt_variant 5.
  const Case cases[] = {
      {"right wraps to the lowest", 4, 5, 0, 0, PadBtnRight, 2, 5, 0, Next::kCursor, kMove},
      {"left wraps to the highest", 4, 2, 0, 0, PadBtnLeft, 5, 2, 0, Next::kCursor, kMove},
      {"level 3 wraps within 3 to 5", 3, 5, 0, 0, PadBtnRight, 3, 5, 0, Next::kCursor, kMove},
      {"level 9 right from 8", 9, 8, 0, 0, PadBtnRight, 0, 8, 0, Next::kCursor, kMove},
      {"level 9 left from 0", 9, 0, 0, 0, PadBtnLeft, 8, 0, 0, Next::kCursor, kMove},
      {"right and up together do nothing", 9, 6, 0, 0, PadBtnRight | PadBtnUp, 6, 0, 0, Next::kSelect, {}},
      {"up enters the alternate entry", 9, 6, 0, 0, PadBtnUp, 9, 6, 1, Next::kSelect, kMove},
      {"down leaves it", 9, 9, 1, 0, PadBtnDown, 6, 9, 0, Next::kCursor, kMove},
      {"right in the alternate entry does nothing", 9, 9, 1, 0, PadBtnRight, 9, 6, 1, Next::kSelect, {}},
      {"A confirms on column 0", 9, 6, 0, PadBtnBottom, PadBtnRight, 6, 0, 0, Next::kConfirm, {{0, 3}}, 0},
      {"B confirms on column 1", 9, 6, 0, PadBtnRightFace, 0, 6, 0, 0, Next::kConfirm, {{0, 3}}, 1},
      {"Start confirms the alternate entry", 9, 6, 0, PadBtnStart, 0, 9, 6, 1, Next::kConfirm, {{0, 3}}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gFrontResourceSet->level = c.level;
    // The screen is brought up on variant 6 when a case begins on the alternate entry; the words
    // for that entry are written once the selection is reached.
    gFrontResourceSet->variant = static_cast<int8_t>(c.variant == kFrontSetAltVariant ? 6 : c.variant);
    RunToSelect();
    FrontResourceSet& set = *gFrontResourceSet;
    set.variant = static_cast<int8_t>(c.variant);
    // In the alternate mode alt_variant holds the entry to go back to, so down from 9 gives 6.
    set.alt_variant = static_cast<int8_t>(c.alt_mode != 0 ? 6 : 0);
    set.alt_mode = c.alt_mode;
    set.sub_choice = 5;
    ForgetSounds();
    constexpr int32_t kSounding = 5;  // a variant's sound still playing when the pads are read
    // Something must be sounding for the silencing to be seen: after the call an empty variants'
    // bank means the state stopped it.
    SoundCommandPlay(kVariantBank, 0, kSounding, 0);
    Pads(c.pressed, c.direction);
    // Called directly so the state reads the pads exactly once; a direction still set on later
    // frames could move the selection again.
    FrontSetStateSelect(ScreenTask());
    Pads(0, 0);
    Sounds played;
    for (const int32_t sound : sound_->Sounds(kMenuBank)) played.emplace_back(kMenuBank, sound);
    // The silencing is not in the list of menu sounds, so it is added as {1, -1} at the front, the
    // place it has in kMove.
    if (sound_->Sounding(kVariantBank).empty()) played.insert(played.begin(), {kVariantBank, -1});
    EXPECT_EQ(set.variant, c.variant_after);
    EXPECT_EQ(set.alt_variant, c.alt_variant_after);
    EXPECT_EQ(set.alt_mode, c.alt_mode_after);
    EXPECT_EQ(set.sub_choice, c.sub_choice == -1 ? 5 : c.sub_choice);
    const uint32_t next[] = {rex::GuestAddressOfFunction<&FrontSetStateSelect>(),
                             rex::GuestAddressOfFunction<&FrontSetStateCursor>(),
                             rex::GuestAddressOfFunction<&FrontSetStateConfirm>()};
    EXPECT_EQ(State(), next[static_cast<int>(c.next)]);
    EXPECT_EQ(played, c.sounds);
    ReleaseSet();
  }
}

TEST_F(FrontSetScreenTest, TheAlternateEntryDimsTheEntryItLeavesAndBringsTheCursorBackToIt) {
  gFrontResourceSet->level = 9;
  gFrontResourceSet->variant = 6;
  RunToSelect();
  Pads(0, PadBtnUp);
  FrontSetStateSelect(ScreenTask());
  EXPECT_EQ(Element(16).colour[0], 0.5f);
  EXPECT_EQ(Element(kCursorElementForTest).task, 0u) << "no cursor on the alternate entry";
  // Up is still set from the first call, and in the alternate mode it leads back out just as down
  // does: variant 6 is selected again and element 16 returns to full strength.
  FrontSetStateSelect(ScreenTask());
  EXPECT_EQ(gFrontResourceSet->variant, 6);
  EXPECT_EQ(Element(16).colour[0], 1.0f);
  Pads(0, 0);
  // Entering the alternate entry stays in the selection state, while leaving it goes on to the
  // cursor state, so this call stands for the frame that would follow.
  FrontSetStateCursor(ScreenTask());
  EXPECT_NE(Element(kCursorElementForTest).task, 0u);
  EXPECT_EQ(Element(kCursorElementForTest).position_x, Element(16).position_x) << "the cursor on entry 16";
}

}  // namespace
