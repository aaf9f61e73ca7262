// Screen K over its fixture: the ring's places while the items fly in and
// when they stand, for six and seven items, and the turns of 15 frames that
// take the item crossing the join the short way, each against the ring
// formulas evaluated independently (make_ring_reference.py); the scene each
// item posts, the back button, the direction inputs, the opening's stored
// selection, and what the screen does with a timeline or a mode word the
// data gets wrong; the files' order, the cover lifted on the intro's fifth
// run with the music, and a refused picture file.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "fmt/format.h"
#include "game/core/tasks/stub_no_op.h"
#include "game/frontend/screen_k/screen_k.h"
#include "game/render/resources/pool.h"
#include "game/scene/flow_screen/sprite_sheet_lookup.h"
#include "tests/game/frontend/screen_k/screen_k_fixture.h"
#include "tests/support/host/log_capture.h"
#include "tests/support/references/reference_lines.h"

namespace {

using qvr1::testing::ScreenKTest;

// Gives the raw 32 bits of a float as eight hex digits, 1.0f as "3f800000", so comparing the
// strings compares the floats exactly. A difference in the last bit fails, and so does 0.0 against
// -0.0.
std::string Bits(float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof(bits));
  return fmt::format("{:08x}", bits);
}

// The reference lines of one kind, by what stands before their "--".
std::map<std::string, std::string> Reference(const char* kind) {
  std::map<std::string, std::string> lines;
  for (const std::string& line : qvr1::testing::ReferenceLines(QVR1_RING_REFERENCE, kind)) {
    // The separator is four characters with its two spaces, so a line "6 0 1 -- rest" is filed as
    // "rest" under "6 0 1". If a key comes twice, the later line replaces the earlier.
    const size_t split = line.find(" -- ");
    lines[line.substr(0, split)] = line.substr(split + 4);
  }
  return lines;
}

// Ties the ring tests to the reference: Placed writes an item's live values in the reference
// lines' own format, so a test compares whole strings. The order of the fields and the single
// spaces between them are part of that format.
class ScreenKRingTest : public ScreenKTest {
 protected:
  // Where item i stands now: x, y, depth, scale (and its shade when asked).
  static std::string Placed(int32_t i, bool with_shade) {
    const SpriteElementWork& element = Element(Item(i).element);
    const Vec4& at = element.position;
    // The scale is not held in the element itself but in the first frame key its descriptor points
    // to. Only scale_x is compared.
    const ShapeFrameKey& frame = *rex::GuestPtr<ShapeFrameKey>(element.desc.track_a);
    std::string placed = fmt::format("{} {} {} {}", Bits(at.x), Bits(at.y), Bits(at.z), Bits(frame.scale_x));
    if (with_shade) {
      // The shade comes from the first part key, and its x channel stands for the whole colour.
      const ShapePartKey& part = *rex::GuestPtr<ShapePartKey>(element.desc.track_b);
      placed += " " + Bits(part.colour.x);
    }
    return placed;
  }
};

// Each reference line is keyed by item count, slot and frame. An item's slot is its distance from
// the stored item around the ring, so one set of lines serves whichever item is stored.
TEST_F(ScreenKRingTest, ItemsFlyInAndStandOnTheRingForSixAndSevenItems) {
  const auto approach = Reference("APPROACH");
  ASSERT_FALSE(approach.empty()) << "no reference at " << QVR1_RING_REFERENCE;
  // A stored item other than 0 keeps slot and item number apart: among six items, item 2 gets slot
  // 0 and item 0 gets slot (0 - 2 + 6) % 6 = 4. Adding n keeps the remainder from going negative.
  constexpr int32_t kStored = 2;
  for (const int32_t n : {6, 7}) {
    SCOPED_TRACE(n);
    Visit(n - 6, kStored);
    // The ring is built on the frame its key is reached, and its items take their first step at once.
    for (int32_t frame = 0; frame < kTimelineFrames && Slot(screen_k::kFirstItemSlot) == 0; ++frame) Frame();
    // The loop above also ends when the timeline runs out, so this check tells a ring that was
    // built from one that never came.
    ASSERT_NE(Slot(screen_k::kFirstItemSlot), 0u);
    if (n == 6) {
      EXPECT_EQ(Slot(screen_k::kFirstItemSlot + 6), 0u) << "six items, six item tasks";
    }
    // Frame 1 is compared before any further Frame() call, because the frame that built the ring
    // already moved the items once. The loop therefore steps after comparing, and leaves the items
    // one frame past the twentieth.
    for (int32_t frame = 1; frame <= 20; ++frame) {
      for (int32_t i = 0; i < n; ++i) {
        const int32_t slot = (i - kStored + n) % n;
        EXPECT_EQ(Placed(i, false), approach.at(fmt::format("{} {} {}", n, slot, frame)))
            << "item " << i << " frame " << frame;
      }
      Frame();
    }
    // Standing, an item stays where the flight left it.
    for (int32_t i = 0; i < n; ++i) {
      EXPECT_EQ(State(Slot(screen_k::kFirstItemSlot + i)), rex::GuestAddressOfFunction<&ScreenKItemPlace>());
      // Compared with the line for frame 20 although a 21st frame has run, which shows that the
      // standing state does not move the item on.
      EXPECT_EQ(Placed(i, false), approach.at(fmt::format("{} {} 20", n, (i - kStored + n) % n))) << "item " << i;
    }
    EXPECT_EQ(Item(kStored).slot, 0) << "the stored item in front";
    ScreenKRelease();
  }
}

// A turn moves each item by one slot. For the item at the join the slot number jumps from n - 1 to
// 0 or back, so plain interpolation between the two angles would run round the whole ring. The
// direction in the reference key picks the short way.
TEST_F(ScreenKRingTest, TurnsTakeFifteenFramesAndTheJoinIsCrossedTheShortWay) {
  const auto turn = Reference("TURN");
  const auto place = Reference("PLACE");
  struct Case {
    const char* what;
    uint16_t repeat, stick;  // the direction, on the digital pad or the stick
    // Two items are followed: the one whose slot number wraps and a neighbour whose number changes
    // by one. From and to are slots, and direction is 1 when slot numbers grow, -1 when they
    // shrink.
    int32_t crossing, crossing_from, crossing_to, other, other_from, other_to, direction;
    int32_t selection;  // after the turn
  };
  for (const int32_t n : {6, 7}) {
    // The table is built inside the loop because its slots depend on n. With six items, "previous"
    // takes item 5 from slot 5 to slot 0 and item 0 from slot 0 to slot 1, which leaves item 5
    // selected.
    const Case cases[] = {
        {"previous", screen_k::kPreviousDirection, 0, n - 1, n - 1, 0, 0, 0, 1, 1, n - 1},
        {"next on the stick", 0, screen_k::kNextDirection, 0, 0, n - 1, 1, 1, 0, -1, 1},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(fmt::format("{} items, {}", n, c.what));
      Visit(n - 6, 0);
      RunToMenu();
      ForgetHeard();
      // The tap runs the first frame of the turn itself, so the loop compares frame 1 before it
      // calls Frame().
      Tap(0, c.repeat, c.stick);
      for (int32_t frame = 1; frame <= screen_k::kTurnFrames; ++frame) {
        // The lookup uses at(), so a combination the reference lacks throws and fails the test
        // instead of comparing with an empty string.
        const auto expected = [&](int32_t from, int32_t to) {
          return turn.at(fmt::format("{} {} {} {} {}", n, from, to, c.direction, frame));
        };
        EXPECT_EQ(Bits(Item(c.crossing).angle) + " " + Placed(c.crossing, false),
                  expected(c.crossing_from, c.crossing_to))
            << "the crossing item, frame " << frame;
        EXPECT_EQ(Bits(Item(c.other).angle) + " " + Placed(c.other, false), expected(c.other_from, c.other_to))
            << "frame " << frame;
        EXPECT_FALSE(InMenu()) << "the input is held during the turn, frame " << frame;
        Frame();
      }
      // The input comes back on the frame after the fifteenth: the loop found it still held at
      // frame 15 and then ran one more.
      EXPECT_TRUE(InMenu());
      // Every item has reached its slot's angle: the one in front stands at full size and colour.
      for (int32_t i = 0; i < n; ++i) {
        // The slots are counted from the new selection. After "previous" with six items, item 5 is
        // at (5 - 5 + 6) % 6 = 0 and item 0 at slot 1.
        EXPECT_EQ(Placed(i, true), place.at(fmt::format("{} {}", n, (i - c.selection + n) % n))) << "item " << i;
      }
      EXPECT_EQ(Main(main_).selection, c.selection);
      EXPECT_EQ(Item(c.crossing).slot, c.crossing_to);
      EXPECT_EQ(State(Slot(screen_k::kFirstItemSlot + c.crossing)), rex::GuestAddressOfFunction<&ScreenKItemPlace>());
      EXPECT_EQ(MenuSounds(), std::vector<int32_t>{screen_k::kTurnSound});
      ScreenKRelease();
    }
  }
}

TEST_F(ScreenKTest, ATurnFadesTheLabelsAndSwapsThePreviewAndTheDetail) {
  Visit(1, 0);
  RunToMenu();
  // The label's task is looked up before the tap and kept, so the later checks follow this same
  // task through its fade and back to plain drawing.
  const uint32_t label = Target(screen_k::kLabelSlot);
  const uint32_t preview = Slot(screen_k::kPreviewSlot);
  // Returns a copy, read anew at each call, so every check sees the preview's work as it stands on
  // that frame.
  const auto preview_of = [&] { return *rex::GuestPtr<ScreenKPreviewWork>(preview + offsetof(TaskRecord, work)); };
  ASSERT_EQ(preview_of().shown, -1) << "the first picture fades in as the one wanted";
  ASSERT_EQ(preview_of().wanted, 0);
  // The baseline for the overlay: one task more while the new label fades in, and the same number
  // again once the overlay has ended.
  const uint32_t live_before = gTaskList->live_count;
  Tap(0, screen_k::kNextDirection);  // to item 1
  EXPECT_EQ(gTaskList->live_count, live_before + 1) << "the overlay that fades the new label in";
  EXPECT_EQ(State(label), rex::GuestAddressOfFunction<&ScreenKLabelFadeOut>());
  EXPECT_EQ(State(Slot(screen_k::kLabelSlot)), rex::GuestAddressOfFunction<&StubNoOp>());
  // The detail sprite leaves on the old item's picture.
  EXPECT_EQ(Element(Target(screen_k::kDetailSlot)).desc.entry, ImageEntry(screen_k::kFirstDetailImage));
  // Starts at 2 because the tap ran frame 1. The shown picture reads -1 through frame 9 and 1 from
  // frame 10 on. The live count is checked at frame 14, with the overlay still there, and again
  // after frame 16.
  for (int32_t frame = 2; frame <= 16; ++frame) {
    Frame();
    EXPECT_EQ(preview_of().shown, frame < 10 ? -1 : 1) << "the pictures swap on the tenth frame, frame " << frame;
    if (frame == 14) {
      EXPECT_EQ(gTaskList->live_count, live_before + 1);
    }
  }
  EXPECT_EQ(gTaskList->live_count, live_before) << "the overlay ended after 15 frames";
  EXPECT_EQ(State(label), rex::GuestAddressOfFunction<&ScreenKSpriteDescDrawTask>());
  // Label images are numbered one above their items: item 0 uses image 1, item 1 image 2.
  EXPECT_EQ(Element(label).desc.entry, ImageEntry(2)) << "the label of item 1";
  // The detail sprite came back on the new item's picture.
  EXPECT_EQ(Element(Target(screen_k::kDetailSlot)).desc.entry, ImageEntry(screen_k::kFirstDetailImage + 1));
  // Five more frames reach frame 21, which is past the ten fade frames that follow the swap on
  // frame 10.
  for (int32_t frame = 17; frame <= 21; ++frame) Frame();
  EXPECT_EQ(preview_of().fade, 0) << "steady ten frames after the swap";
}

TEST_F(ScreenKTest, TheFilesComeInOrderAndTheIntroLiftsTheCoverOnItsFifthRun) {
  // Set before the visit so that the intro finds it when it starts the stream. The value is
  // checked again at the end of the test, as the volume passed on.
  gGameState->settings.volumes[0] = 0.75f;
  Visit(0, 0);
  std::vector<int32_t> files;
  // The visit makes the requests, so they are read here before ForgetHeard drops them. The first
  // argument is the file number.
  for (const auto& request : Heard("LoaderRequest")) files.push_back(std::get<int32_t>(request[0]));
  EXPECT_EQ(files, (std::vector<int32_t>{541, 542, 539, 540, 545}));
  ForgetHeard();
  *gFlowSignal = 0;
  Frame();
  EXPECT_EQ(*gFlowSignal, 1);
  const std::vector<std::string> first_state = {"StreamStop", "SoundCommandKillBank", "SoundCommandStopSound",
                                                "SoundCommandStopBank", "TransitionStartCoverSound"};
  // The whole list is compared, so an extra call or a changed order fails as well as a missing
  // one.
  EXPECT_EQ(steps_.Names(), first_state);
  EXPECT_EQ(std::get<int32_t>(steps_.ArgumentsOf("TransitionStartCoverSound")[0]), screen_k::kCoverType);
  for (int32_t run = 1; run <= 5; ++run) {
    // Forgetting before each run makes the counts below belong to that run alone. It also leaves
    // the fifth run's calls in place for the stream checks after the loop.
    ForgetHeard();
    Frame();
    // The timeline's key at frame 3 plays the set-1 sound and brings its sprite in.
    EXPECT_EQ(MenuSounds().size(), run == 3 ? 1u : 0u) << "run " << run;
    EXPECT_EQ(Slot(screen_k::kSet1Slot) != 0, run >= 3) << "run " << run;
    EXPECT_EQ(Heard("TransitionStartUncoverFull").size(), run == 5 ? 1u : 0u) << "run " << run;
  }
  EXPECT_EQ(std::get<float>(steps_.ArgumentsOf("StreamSetVolume")[1]), 0.75f);
  EXPECT_EQ(std::get<uint32_t>(steps_.ArgumentsOf("StreamPlay")[1]), screen_k::kIntroStream);
}

TEST_F(ScreenKTest, ARefusedPictureFileLeavesTheMenuWithoutAPreview) {
  // Refuses the last of the five files and must be set before the visit, which is when the files
  // are requested.
  refused_file_ = 545;
  Visit(0, 0);
  RunToMenu();
  EXPECT_EQ((*gScreenKData)[2], 0u);
  // Taken before the turn, while item 0 stands in front, so that it compares with the second
  // visit, which also stops at item 0.
  const size_t with_preview_missing = drawn_;
  Tap(0, screen_k::kNextDirection);
  EXPECT_EQ(Main(main_).selection, 1) << "the menu turns all the same";
  refused_file_ = -1;
  ScreenKRelease();
  Visit(0, 0);
  RunToMenu();
  EXPECT_EQ(drawn_, with_preview_missing + 1) << "the preview is one draw of its own";
}

TEST_F(ScreenKTest, EachItemPostsItsScene) {
  struct Case {
    int32_t extra, item, variants, mode, language;
    int32_t scene, argument;
    bool screen_param;
  };
  // Item 0 depends on three words. Variants on gives scene 6. Otherwise language 1 with mode 0, 7
  // or 17 gives scene 7, and the remaining rows give scene 8, where mode 7 passes 107 and mode 3
  // passes 103. The other items have one row each.
  const Case cases[] = {
      {0, 0, 1, 7, 1, 6, 0, true},    // fighter variants on
      {0, 0, 0, 7, 1, 7, 0, true},    // the event scene of mode 7
      {0, 0, 0, 17, 1, 7, 0, true},   //
      {0, 0, 0, 0, 1, 7, 0, true},    //
      {0, 0, 0, 7, 0, 8, 107, true},  // another language: scene 8 with the mode's argument
      {0, 0, 0, 3, 1, 8, 103, true},  //
      {0, 0, 0, 40, 1, 8, 0, true},   // a mode word outside the table gets argument 0
      {0, 1, 0, 0, 0, 13, 0, false},  //
      {0, 2, 0, 0, 0, 15, 0, true},   //
      {0, 3, 0, 0, 0, 19, 0, true},   //
      {0, 4, 0, 0, 0, 21, 0, false},  //
      {0, 5, 0, 0, 0, 32, 0, false},  //
      {1, 6, 0, 0, 0, 25, 0, false},  // the extra item
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("item {} mode {}", c.item, c.mode));
    gGameState->variants_enabled = c.variants;
    gGameState->save_index = c.mode;
    gGameState->language_flag = c.language;
    Visit(c.extra, c.item);
    RunToMenu();
    ForgetHeard();
    // Cleared once the menu stands, so the scene words read below come from this tap and not from
    // the opening.
    ClearRequests();
    Tap(screen_k::kConfirmButton | screen_k::kBackButton, screen_k::kNextDirection);
    EXPECT_EQ(*gScenePending, kNoScene) << "confirm wins over back and the direction: one request";
    EXPECT_EQ(*gSceneRequest, c.scene);
    EXPECT_EQ(*gSceneArg, c.argument);
    EXPECT_EQ(gGameState->screen_param, c.screen_param ? 0 : kUntouchedScreenParam);
    EXPECT_EQ(MenuSounds().at(0), screen_k::kConfirmSound);
    EXPECT_EQ(gGameState->screen_k_item, c.item);
    // The cover starts once the closing sprites have played, its type the item plus one.
    for (int32_t frame = 1; frame <= kClosingFrames; ++frame) Frame();
    EXPECT_TRUE(qvr1::testing::FlowCoversHeard(steps_).empty());
    Frame();
    const auto covers = qvr1::testing::FlowCoversHeard(steps_);
    ASSERT_EQ(covers.size(), 1u);
    EXPECT_EQ(covers[0].first, c.item + 1);
    EXPECT_EQ(State(main_), kTaskDead);
    ScreenKRelease();
  }
}

TEST_F(ScreenKTest, BackPostsSceneFourAndCoversAtOnce) {
  // Item 4 and not 0, so that the last check can tell a selection that was kept from one that was
  // reset. The direction given with the tap must not move it either.
  Visit(0, 4);
  RunToMenu();
  ForgetHeard();
  ClearRequests();
  Tap(screen_k::kBackButton, screen_k::kNextDirection);
  EXPECT_EQ(*gScenePending, kNoScene) << "one request";
  EXPECT_EQ(*gSceneRequest, screen_k::kBackScene);
  // No Frame() stands between the tap and this check: unlike a confirmed item, back has no closing
  // sprites to wait for.
  const auto covers = qvr1::testing::FlowCoversHeard(steps_);
  ASSERT_EQ(covers.size(), 1u);
  EXPECT_EQ(covers[0].first, screen_k::kCoverType);
  EXPECT_TRUE(MenuSounds().empty()) << "back plays no sound";
  EXPECT_EQ(State(main_), kTaskDead);
  EXPECT_EQ(gGameState->screen_k_item, 4);
}

TEST_F(ScreenKTest, BothDirectionsAtOnceTurnNothing) {
  Visit(0, 3);
  RunToMenu();
  ForgetHeard();
  // The two directions come from different inputs, one from the pad and one from the stick, so
  // they cancel only if the screen joins both before it decides.
  Tap(0, screen_k::kNextDirection, screen_k::kPreviousDirection);
  EXPECT_TRUE(InMenu());
  EXPECT_EQ(Main(main_).selection, 3);
  EXPECT_TRUE(MenuSounds().empty());
}

TEST_F(ScreenKTest, TheOpeningLabelShowsTheStoredItemWithinTheRing) {
  struct Case {
    int32_t extra, stored, kept;
  };
  // A stored item outside the ring becomes 0, not the nearest end: 6 among six items gives 0, not
  // 5. An extra count of 5 still makes seven items, so 6 is kept there.
  for (const Case& c : {Case{0, 6, 0}, Case{1, 6, 6}, Case{0, 3, 3}, Case{0, -2, 0}, Case{5, 6, 6}}) {
    SCOPED_TRACE(fmt::format("extra {} stored {}", c.extra, c.stored));
    Visit(c.extra, c.stored);
    Frame();
    EXPECT_EQ(gGameState->screen_k_item, c.kept);
    EXPECT_EQ(Element(Target(screen_k::kLabelSlot)).desc.entry, ImageEntry(c.kept + 1));
    EXPECT_EQ(Main(main_).item_count, c.extra == 0 ? 6 : 7);
    ScreenKRelease();
  }
}

TEST_F(ScreenKTest, TheDescriptorFillKeepsTheScreensCounter) {
  Visit(0, 0);
  Frame();
  const uint32_t label = Target(screen_k::kLabelSlot);
  // A mark for the fill to leave alone. The changed entry below shows that the fill did run.
  Element(label).desc.flags = 15u;
  ScreenKSpriteDescInit(label + offsetof(TaskRecord, work), 0, 5);
  EXPECT_EQ(Element(label).desc.flags, 15u);
  EXPECT_EQ(Element(label).desc.entry, ImageEntry(5));
}

TEST_F(ScreenKTest, ATimelineWithoutTheTemplatesKeyStandsTheRingAtOnce) {
  // Replaced before the visit, since the screen reads its timeline from there. The log capture
  // also has to exist before the screen can report the absent key.
  timeline_ = {{0, -1.0f}, {3, 0.0f}, {10, 1.0f}, {40, -1.0f}};
  qvr1::testing::LogCapture log;
  Visit(0, 0);
  for (int32_t frame = 0; frame < kTimelineFrames && Slot(screen_k::kFirstItemSlot) == 0; ++frame) Frame();
  ASSERT_NE(Slot(screen_k::kFirstItemSlot), 0u);
  for (int32_t i = 0; i < 6; ++i) {
    // Checked on the very frame the ring appears: the items already stand at the full radius, so
    // there was no flight.
    EXPECT_EQ(State(Slot(screen_k::kFirstItemSlot + i)), rex::GuestAddressOfFunction<&ScreenKItemPlace>());
    EXPECT_EQ(Item(i).radius, screen_k::kRingRadius);
  }
  EXPECT_TRUE(log.ContainsPrefix("screen K: the timeline has no key that brings the template in"));
  RunToMenu();
  EXPECT_EQ(Slot(screen_k::kTemplateSlot), 0u);
}

TEST_F(ScreenKTest, TheReleaseEndsTheTasksAndFreesTheFiles) {
  const int32_t blocks_before = gPoolState->live_blocks;
  Visit(1, 0);
  RunToMenu();
  // Shows that the visit did take blocks. Without this, the equal counts after the release would
  // prove nothing.
  EXPECT_GT(gPoolState->live_blocks, blocks_before);
  ScreenKRelease();
  for (const rex::be<uint32_t>& slot : *gScreenKTasks) EXPECT_EQ(slot, 0u);
  EXPECT_EQ(gPoolState->live_blocks, blocks_before);
  Frame();
  EXPECT_EQ(drawn_, 0u) << "nothing of the screen draws any more";
}

}  // namespace
