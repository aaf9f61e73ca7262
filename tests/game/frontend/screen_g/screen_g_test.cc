// Screen G: its files and the opening's length, the ending with scene 25 or
// the reveal's phases, sounds and dialog for the game-state words, openings
// and phases of no frames, refused files, the release and reset, and the
// test game data's sheet.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "game/core/tasks/stub_no_op.h"
#include "game/frontend/scene_join.h"
#include "game/scene/flow/records/scene_modules.h"
#include "game/scene/flow_control/scene_go.h"
#include "tests/game/frontend/screen_g/screen_g_fixture.h"
#include "tests/game/services/loader_counts.h"
#include "tests/support/front_menu/screen_g_pictures.h"
#include "tests/support/host/log_capture.h"

namespace qvr1::testing {
namespace {

// Opening images 1 to 8: the longest count is image 5's part count, 12. Images 0 and 9 (40 frames) are not part
// of the opening.
constexpr std::array<std::array<int32_t, 2>, 8> kOpening = {
    {{3, 2}, {5, 9}, {2, 3}, {7, 1}, {4, 12}, {6, 4}, {1, 2}, {11, 3}}};
// Each opening image plays for the larger of its two counts, and the longest image sets the
// length: image 5 has 4 and 12, so 12 frames, ahead of image 8 with 11. Change this number
// together with kOpening, because the tests count their frames from it.
constexpr int32_t kOpeningFrames = 12;

// One pair of game-state words and the outcome expected from it. The mode goes into game_mode and
// the word into fighters[0] before the load.
struct GameStateCase {
  int32_t mode, word;
  int32_t extra_image;  // -1: the ending with scene 25
};

// The same word can lead either way depending on the mode: word 3 gives image 14 in modes 0 and 1,
// but the ending in mode 5. Words -1 and 25 check that values at the outer ends also fall to the
// ending.
TEST_F(ScreenGTest, TheGameStateWordChoosesTheEndingOrTheExtraImageAndTheOpeningsLength) {
  const GameStateCase cases[] = {
      {0, 0, 10},  {0, 1, 11}, {0, 2, 12},  {0, 3, 14}, {0, 6, 13}, {0, 11, 18}, {0, 15, 15}, {0, 20, 16},
      {0, 23, 17}, {0, 4, -1}, {0, 24, -1}, {5, 0, -1}, {5, 3, -1}, {1, 3, 14},  {0, 25, -1}, {0, -1, -1},
  };
  for (const GameStateCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode << ", word " << c.word);
    // The cases share one recorder, so covers heard in an earlier case would otherwise satisfy or
    // spoil the checks below.
    steps_.heard.clear();
    OpeningLengths(kOpening);
    gGameState->game_mode = c.mode;
    gGameState->fighters[0] = c.word;
    LoadAndStart();
    EXPECT_EQ(*gScreenGExtraImage, c.extra_image);
    // The first frame takes the files in and starts the opening; the opening ends on its last frame.
    const int32_t opening = c.extra_image < 0 ? kOpeningFrames : kOpeningFrames + screen_g::kExtraOpeningFrames;
    // The ending comes after 1 + 12 = 13 frames, the reveal after 1 + 12 + 30 = 43. A failed count
    // stops the test here, since the checks below describe the state right after the request.
    ASSERT_EQ(FramesUntilRequest(), 1 + opening);
    EXPECT_EQ(*gScenePending, kNoScene) << "one request";
    if (c.extra_image < 0) {
      EXPECT_EQ(*gSceneRequest, screen_g::kEndingScene);
      ASSERT_FALSE(FlowCoversHeard(steps_).empty());
      EXPECT_EQ(FlowCoversHeard(steps_).back().first, screen_g::kEndingCoverType);
      EXPECT_TRUE(In<&StubNoOp>());
      EXPECT_TRUE(Sounds().empty());
      // Slot k holds image k + 1, because image 0 has no place in the opening. On the way to the
      // ending the eight sprites stay in their slots.
      for (int32_t k = 0; k < screen_g::kOpeningSprites; ++k) EXPECT_EQ(SlotEntry(k), EntryOf(k + 1));
    } else {
      EXPECT_EQ(*gSceneRequest, screen_g::kRevealScene);
      EXPECT_TRUE(FlowCoversHeard(steps_).empty());
      EXPECT_TRUE(In<&ScreenGStateReveal>());
      // The reveal needs the opening sprites gone: their slots must be zero by the frame that
      // makes the request, when the two images and their circles are already in place.
      for (int32_t k = 0; k < screen_g::kOpeningSprites; ++k) EXPECT_EQ(Slot(k), 0u) << "opening sprite " << k;
      EXPECT_EQ(SlotEntry(screen_g::kSecondImageSlot), EntryOf(screen_g::kSecondImage));
      EXPECT_EQ(SlotEntry(screen_g::kExtraImageSlot), EntryOf(c.extra_image));
      EXPECT_EQ(Circle(screen_g::kExtraCircleSlot).centre.x, ImagePosition(c.extra_image).x);
      EXPECT_EQ(Sounds(), std::vector<int32_t>{screen_g::kRevealSound});
    }
    // Ends this case's tasks and lets go of its files, so that the next load starts from empty
    // slots.
    ScreenGRelease();
  }
}

// Word 4 leads to the ending, so the opening is the plain 12 frames without the extra image's
// time. The checks up to the uncover all describe the state after one single frame.
TEST_F(ScreenGTest, TheOpeningStopsTheSoundAndUncoversOnItsFifthFrame) {
  OpeningLengths(kOpening);
  gGameState->fighters[0] = 4;
  gSceneParams->save_index = 7;
  *gFlowSignal = 0;
  LoadAndStart();
  Frame();
  EXPECT_TRUE(In<&ScreenGStatePlay>());
  EXPECT_EQ(*gFlowSignal, 1);
  EXPECT_EQ(gGameState->progress_committed, 1) << "the scene's parameters are saved";
  EXPECT_EQ(gGameState->params_saved.save_index, 7);
  for (const char* step : {"StreamStop", "SoundCommandKillBank", "SoundCommandStopSound", "SoundCommandStopBank"}) {
    EXPECT_EQ(Count(step), 1) << step;
  }
  EXPECT_EQ(std::get<int32_t>(LastArgumentsOf("StreamStop")[0]), -1);
  EXPECT_EQ(std::get<int32_t>(LastArgumentsOf("SoundCommandKillBank")[0]), 15);
  // A request word goes back to zero once its file is taken, so that a later load or release does
  // not close the same request again.
  for (const rex::be<uint32_t>& request : *gScreenGRequests) EXPECT_EQ(request, 0u);
  EXPECT_EQ(RequestsTaken(), 0) << "every request is closed once its data is taken";
  // The sheet is not among these three blocks, so the indices are one behind those of the
  // requests: files 1328 and 2572 are data 1 and 2 but requests 2 and 3.
  EXPECT_EQ((*gScreenGData)[0], blocks_[535]);
  EXPECT_EQ((*gScreenGData)[1], blocks_[1328]);
  EXPECT_EQ((*gScreenGData)[2], blocks_[2572]);
  // Eight sprites, the two draw-list tasks and the main task.
  EXPECT_EQ(ModuleTasks(), 2 * screen_g::kOpeningSprites + 3);
  // Two steps lead to the descriptor: the slot holds the animation task, whose work names the draw
  // task as its target, and that task's work begins with the SpriteDesc.
  const SpriteDesc& desc = *rex::GuestPtr<SpriteDesc>(
      rex::GuestPtr<SpriteAnimWork>(Slot(0) + kSpriteTaskWorkOffset)->target + kSpriteTaskWorkOffset);
  EXPECT_EQ(desc.package, blocks_[535]);
  EXPECT_EQ(desc.package_param, screen_g::kSetDataParam);
  // One frame has already passed in taking the files, so these are the opening's own frames 1 to
  // 5. The request follows 12 - 5 = 7 frames later.
  EXPECT_EQ(FramesUntil("TransitionStartUncoverFull"), 5);
  EXPECT_EQ(FramesUntilRequest(), kOpeningFrames - 5);
  EXPECT_EQ(Count("TransitionStartUncoverFull"), 1);
}

// With phases of 3, 2 and 4 frames the progress climbs by thirds to 1, stays there for two frames
// and falls by quarters to 0, nine frames in all. Both circles must follow the same values.
TEST_F(ScreenGTest, TheRevealsPhasesGrowHoldAndShrinkTheCirclesWithTheirSoundsThenOpenTheDialog) {
  OpeningLengths(kOpening);
  LoadAndStart();
  (*gScreenGPhaseFrames)[0] = 3;
  (*gScreenGPhaseFrames)[1] = 2;
  (*gScreenGPhaseFrames)[2] = 4;
  // The bank's volume is compared with this at the end; 0.5 has an exact float form, so plain
  // equality works.
  gGameState->settings.volumes[1] = 0.5f;
  int32_t flow_flag_at_dialog = -1;
  // Notes the flow flag at the moment of the call. Returning no value lets the real DialogOpen run
  // afterwards, so the order of clearing and opening can be seen without replacing the dialog.
  steps_.stand_ins["DialogOpen"] = [&flow_flag_at_dialog](StepArguments) -> std::optional<StepValue> {
    flow_flag_at_dialog = gGameState->flow_flag;
    return std::nullopt;
  };
  // Neither 0 nor 1, so a 0 seen at the dialog must have been written during the run.
  gGameState->flow_flag = -1;
  ASSERT_GT(FramesUntilRequest(), 0);
  // Compared without a tolerance, so the screen's progress has to come to these very floats,
  // thirds included.
  const std::vector<float> expected = {1.0f / 3.0f, 2.0f / 3.0f, 1.0f, 1.0f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f};
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "reveal frame " << i + 1);
    Frame();
    EXPECT_EQ(Circle(screen_g::kSecondCircleSlot).progress, expected[i]);
    EXPECT_EQ(Circle(screen_g::kExtraCircleSlot).progress, expected[i]);
    // Sound 22 starts on the frame phase 1 ends; the dialog opens on the frame phase 2 ends.
    EXPECT_EQ(Sounds().size(), i >= 4 ? 2u : 1u);
    EXPECT_EQ(Count("DialogOpen"), i == 8 ? 1 : 0);
  }
  EXPECT_EQ(Sounds().back(), screen_g::kShrinkSound);
  EXPECT_EQ(sound_->Volume(screen_g::kSoundBank), 0.5f) << "at the sound effects' volume";
  EXPECT_EQ(Circle(screen_g::kSecondCircleSlot).radius, screen_g::kSecondRadius);
  EXPECT_EQ(Circle(screen_g::kExtraCircleSlot).radius, screen_g::kExtraRadius);
  EXPECT_EQ(flow_flag_at_dialog, 0) << "the flow flag is cleared before the dialog opens";
  const auto open = LastArgumentsOf("DialogOpen");
  EXPECT_EQ(std::get<int32_t>(open[0]), screen_g::kDialogKind);
  EXPECT_EQ(std::get<uint32_t>(open[1]), blocks_[1328]);
  EXPECT_EQ(std::get<uint32_t>(open[2]), blocks_[2572]);
  EXPECT_EQ(std::get<uint32_t>(open[8]), gGameState.address() + 0xD0u);
  EXPECT_EQ(std::get<int32_t>(open[9]), screen_g::kDialogQuestion);
  steps_.stand_ins.erase("DialogOpen");  // it reads this test's local
}

struct DialogCase {
  std::optional<int32_t> opened;  // DialogOpen's result; none: the real dialog (no save user: it refuses)
  // Of the results tried, 1 alone leaves the screen waiting; 0, -1 and the real dialog's refusal
  // report done in the frame of the call.
  bool waits;
};

TEST_F(ScreenGTest, TheScreenReportsDoneWhenTheDialogFinishesOrAtOnceWhenItDidNotOpen) {
  const DialogCase cases[] = {{1, true}, {0, false}, {-1, false}, {std::nullopt, false}};
  for (const DialogCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "dialog result " << c.opened.value_or(99));
    // FramesUntil and Count go by the heard steps, so a DialogOpen left from the case before would
    // end the wait too early.
    steps_.heard.clear();
    if (c.opened) {
      steps_.stand_ins["DialogOpen"] = Gives(*c.opened);
    } else {
      steps_.stand_ins.erase("DialogOpen");
    }
    // The first case leaves its outcome, a flag of 1 and a done word of 1 behind. Without new
    // starting values the later cases could pass on those leftovers.
    gDialog->outcome = 0;
    gGameState->flow_flag = -1;
    *gFlowTransitionDone = 0;
    OpeningLengths(kOpening);
    LoadAndStart();
    // One frame for each phase brings the dialog up three frames after the opening's end.
    for (rex::be<int16_t>& frames : *gScreenGPhaseFrames) frames = 1;
    ASSERT_GT(FramesUntil("DialogOpen"), 0);
    if (c.waits) {
      EXPECT_TRUE(In<&ScreenGStateDialogWait>());
      for (int32_t i = 0; i < 5; ++i) Frame();
      EXPECT_EQ(gGameState->flow_flag, 0) << "the screen waits while the dialog is open";
      EXPECT_EQ(*gFlowTransitionDone, 0);
      // Stands for the player's answer; the wait state sees it in the next frame, closes the
      // dialog and reports done.
      gDialog->outcome = kDialogFirst;
      Frame();
      EXPECT_EQ(Count("DialogClose"), 1);
    } else {
      EXPECT_EQ(Count("DialogClose"), 0);
    }
    EXPECT_TRUE(In<&StubNoOp>());
    EXPECT_EQ(gGameState->flow_flag, 1);
    EXPECT_EQ(*gFlowTransitionDone, 1);
    ScreenGRelease();
  }
  DialogClose();
}

struct LengthsCase {
  // Frames of growing, holding and shrinking, in that order; zero and negative counts are allowed.
  std::array<int16_t, 3> phases;
  int32_t reveal_frames;  // from the opening's end to the dialog
};

// A phase takes at least one frame, whatever its count: 0, 5, 0 gives 1 + 5 + 1 = 7 frames, and
// -2, 1, 1 gives 3.
TEST_F(ScreenGTest, PhasesOfNoFramesEndOnTheirFirstFrameWithoutDividing) {
  const LengthsCase cases[] = {{{3, 2, 4}, 9}, {{0, 0, 0}, 3}, {{0, 5, 0}, 7}, {{-2, 1, 1}, 3}, {{2, 0, 1}, 4}};
  for (const LengthsCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "phases " << c.phases[0] << " " << c.phases[1] << " " << c.phases[2]);
    steps_.heard.clear();
    OpeningLengths(kOpening);
    LoadAndStart();
    std::copy(c.phases.begin(), c.phases.end(), std::begin(*gScreenGPhaseFrames));
    ASSERT_GT(FramesUntilRequest(), 0);
    std::vector<float> progress;
    // The loop is bounded on both sides: a dialog that comes early leaves too few progress values,
    // and one that comes late leaves DialogOpen unheard.
    for (int32_t i = 0; i < c.reveal_frames && Count("DialogOpen") == 0; ++i) {
      Frame();
      progress.push_back(Circle(screen_g::kSecondCircleSlot).progress);
    }
    EXPECT_EQ(static_cast<int32_t>(progress.size()), c.reveal_frames);
    EXPECT_EQ(Count("DialogOpen"), 1);
    // A division of zero by zero would give NaN, which fails both comparisons and so is caught
    // here too.
    for (float p : progress) EXPECT_TRUE(p >= 0.0f && p <= 1.0f) << p;
    EXPECT_EQ(progress.back(), 0.0f);
    EXPECT_EQ(Sounds(), (std::vector<int32_t>{screen_g::kRevealSound, screen_g::kShrinkSound}));
    ScreenGRelease();
  }
}

TEST_F(ScreenGTest, AnOpeningOfNoFramesEndsOnItsFirstFrame) {
  for (int32_t image = 0; image < kImages; ++image) Lengths(image, 0, 0);
  gGameState->fighters[0] = 4;
  LoadAndStart();
  // One frame takes the files and one ends the opening. Word 4 keeps the extra image's 30 frames
  // out of the count.
  EXPECT_EQ(FramesUntilRequest(5), 2);
  EXPECT_EQ(Count("TransitionStartUncoverFull"), 0) << "an opening shorter than five frames never uncovers";
  EXPECT_TRUE(In<&StubNoOp>());
}

TEST_F(ScreenGTest, RefusedFilesAreNeitherWaitedOnNorClosed) {
  // These are the two files handed to the dialog, so the pictures still load and the screen can
  // run through to its end.
  refused_ = {1328, 2572};
  OpeningLengths(kOpening);
  LogCapture log;
  LoadAndStart();
  EXPECT_EQ((*gScreenGRequests)[2], 0u);
  EXPECT_EQ((*gScreenGRequests)[3], 0u);
  EXPECT_EQ(RequestsTaken(), 2);
  Frame();
  EXPECT_TRUE(In<&ScreenGStatePlay>()) << "the files are taken on the first frame";
  EXPECT_EQ(RequestsTaken(), 0);
  // The empty data words are passed on as they are: the dialog is still opened, with 0 in place of
  // both blocks.
  EXPECT_EQ((*gScreenGData)[1], 0u);
  EXPECT_EQ((*gScreenGData)[2], 0u);
  for (rex::be<int16_t>& frames : *gScreenGPhaseFrames) frames = 1;
  ASSERT_GT(FramesUntil("DialogOpen"), 0);
  const auto open = LastArgumentsOf("DialogOpen");
  EXPECT_EQ(std::get<uint32_t>(open[1]), 0u);
  EXPECT_EQ(std::get<uint32_t>(open[2]), 0u);
  EXPECT_TRUE(log.Contains("screen G: file 1328 could not be requested; it stays empty"));
}

TEST_F(ScreenGTest, AMissingSheetShowsNothingAndEndsAtOnce) {
  refused_ = {534};
  gGameState->fighters[0] = 0;
  LogCapture log;
  LoadAndStart();
  // No sprite: the opening lasts only the 30 frames the extra image adds.
  EXPECT_EQ(FramesUntilRequest(), 1 + screen_g::kExtraOpeningFrames);
  // The fade's slot is left out of the check because it does not depend on the sheet; every other
  // slot must stay empty.
  for (int32_t slot = 0; slot < screen_g::kTaskSlots; ++slot) {
    if (slot != screen_g::kFadeSlot) {
      EXPECT_EQ(Slot(slot), 0u) << slot;
    }
  }
  EXPECT_TRUE(In<&ScreenGStateReveal>());
  EXPECT_TRUE(log.Contains("screen G: the sheet of set 0 lacks image 1; the sprite is not shown"));
  EXPECT_TRUE(log.Contains("screen G: image 9 has no frame record to centre a circle on"));
}

TEST_F(ScreenGTest, ReleaseEndsEveryTaskAndLetsGoOfTheFilesAndResetForgetsWithoutKilling) {
  OpeningLengths(kOpening);
  LoadAndStart();
  ASSERT_GT(FramesUntilRequest(), 0);
  const int32_t live = ModuleTasks();
  // Guards the next check: a count that falls to 0 says something only if tasks were running
  // before.
  ASSERT_GT(live, 1);
  ScreenGRelease();
  EXPECT_EQ(ModuleTasks(), 0);
  for (const rex::be<uint32_t>& slot : *gScreenGTasks) EXPECT_EQ(slot, 0u);
  for (const rex::be<uint32_t>& data : *gScreenGData) EXPECT_EQ(data, 0u);
  EXPECT_EQ((*gScreenGSpriteSets)[0], 0u);
  ScreenGRelease();  // a second release finds nothing to let go of

  // A load without a release closes the requests the first left open.
  ScreenGLoad();
  // Four files make four open requests. After the second load the count must still be 4; 8 would
  // mean that the first four were left open.
  EXPECT_EQ(RequestsTaken(), 4);
  ScreenGLoad();
  EXPECT_EQ(RequestsTaken(), 4);

  // Word 3 selects image 14, the value that has to outlast the reset below.
  gGameState->fighters[0] = 3;
  ScreenGLoad();
  ScreenGStart();
  Frame();
  const int32_t running = ModuleTasks();
  ScreenGReset();
  EXPECT_EQ(*gScreenGExtraImage, 14) << "the reset keeps the extra image";
  for (const rex::be<uint32_t>& slot : *gScreenGTasks) EXPECT_EQ(slot, 0u);
  for (const rex::be<uint32_t>& data : *gScreenGData) EXPECT_EQ(data, 0u);
  EXPECT_EQ(ModuleTasks(), running) << "the reset kills nothing";
}

TEST_F(ScreenGTest, TheSceneFlowsModuleTableHoldsTheScreensEntriesAndScene12StartsIt) {
  FrontendJoinSceneFlow();
  EXPECT_EQ(uint32_t{gSceneModules->slots[kModuleScreenGLoad]}, rex::GuestAddressOfFunction<&ScreenGLoad>());
  EXPECT_EQ(uint32_t{gSceneModules->slots[kModuleScreenGStart]}, rex::GuestAddressOfFunction<&ScreenGStart>());
  EXPECT_EQ(uint32_t{gSceneModules->slots[kModuleScreenGRelease]}, rex::GuestAddressOfFunction<&ScreenGRelease>());
  EXPECT_EQ(uint32_t{gSceneModules->slots[kModuleScreenGReset]}, rex::GuestAddressOfFunction<&ScreenGReset>());
  // The load comes first, since starting the scene uses the files already asked for. One frame
  // later the play state shows that the main task was started.
  ScreenGLoad();
  SceneGoScreenG();
  Frame();
  EXPECT_TRUE(In<&ScreenGStatePlay>());
}

// The test game data's sheet: the opening's eight sprites play for its longest image and the extra image's time,
// then every fighter the reveal can show has its image, whose circle lies below the wide one without touching it
// (the screen shows the two images only inside their circles).
TEST_F(ScreenGTest, TheTestGameDataSheetPlaysTheOpeningThenRevealsEachFighterInACircleOfItsOwn) {
  constexpr int32_t kTestDataOpeningFrames = 150;
  // Has to be set before LoadAndStart, which hands the sheet out to the screen.
  sheet_file_ = ScreenGPictureSheet();
  for (size_t fighter = 0; fighter < screen_g::kExtraImages.size(); ++fighter) {
    const int32_t image = screen_g::kExtraImages[fighter];
    // A fighter without an extra image goes to the ending and has no circles to compare.
    if (image < 0) continue;
    SCOPED_TRACE(::testing::Message() << "fighter " << fighter);
    gGameState->fighters[0] = static_cast<int32_t>(fighter);
    LoadAndStart();
    Frame();
    for (int32_t k = 0; k < screen_g::kOpeningSprites; ++k) EXPECT_NE(SlotEntry(k), 0u) << "opening sprite " << k;
    // The frame that takes the files has been run above, so the count has no extra 1 here: 150 +
    // 30 = 180.
    ASSERT_EQ(FramesUntilRequest(), kTestDataOpeningFrames + screen_g::kExtraOpeningFrames);
    EXPECT_EQ(SlotEntry(screen_g::kSecondImageSlot), EntryOf(screen_g::kSecondImage));
    EXPECT_EQ(SlotEntry(screen_g::kExtraImageSlot), EntryOf(image));
    ASSERT_NE(Slot(screen_g::kSecondCircleSlot), 0u);
    ASSERT_NE(Slot(screen_g::kExtraCircleSlot), 0u);
    const Vec4 wide = Circle(screen_g::kSecondCircleSlot).centre, narrow = Circle(screen_g::kExtraCircleSlot).centre;
    EXPECT_EQ(narrow.x, wide.x);
    // With equal x the circles can meet only along the vertical, so it is enough that their
    // centres lie apart by both radii, scaled to the rim's height.
    EXPECT_GE(narrow.y - wide.y, (screen_g::kSecondRadius + screen_g::kExtraRadius) * screen_g::kRimVerticalScale);
    ScreenGRelease();
  }
}

}  // namespace
}  // namespace qvr1::testing
