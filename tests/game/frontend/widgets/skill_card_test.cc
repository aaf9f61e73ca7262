// The skill card: the elements a table of records shows on each face (main
// sprite, coloured slots held at their part value, the variant's slots, the
// two-faced slot), the zoom in and out, the flip that changes the face at no
// width with its sound, the effect that starts only with its flag, the overlay
// quads, and the end that leaves no task behind.
#include "game/frontend/widgets/skill_card.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/battle/fighter_core/fighter_skills.h"
#include "game/core/steps/step_watch.h"
#include "game/core/tasks/stub_no_op.h"
#include "game/frontend/widgets/constants.h"
#include "game/scene/flow/records/game_state.h"
#include "game/ui/draw_list/positioned_draw.h"
#include "tests/game/frontend/widget_fixture.h"
#include "tests/game/ui/test_sheets.h"
#include "tests/support/doubles/calls_heard.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/host/log_capture.h"
#include "tests/support/sound/sound_driver_rig.h"

namespace {

using qvr1::testing::StepRecorder;

constexpr uint32_t kCardBase = 0x9100;
// One eighth of the scale a frame: 0.125 after the first frame, 1.0 after the eighth.
constexpr int kCardZoomFrames = 8;

class SkillCardTest : public qvr1::testing::WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    // Each row is an image's index, width and height. The overlay test relies on image 0 being 40
    // by 20 and image 1 being 8 by 6.
    sheet_b_ = qvr1::testing::PoolSheet({{0, 40, 20}, {1, 8, 6}, {2, 8, 6}, {3, 8, 6}, {4, 10, 4}});
    record_.emplace(sizeof(SkillRecord));
    recorder_.otherwise = qvr1::testing::kSkip;
    // The flip's sound is expected at this volume, so it is set to a value other than full.
    gGameState->settings.volumes[1] = 0.5f;
    live_before_ = gTaskList->live_count;
    sound_.emplace(std::initializer_list<int32_t>{0});
  }
  void TearDown() override {
    // The card's tasks are ended and a pass is run while the sound rig and the record still exist;
    // both are released after that.
    SkillCardEnd();
    TaskRunAll();
    sound_.reset();
    record_.reset();
    WidgetTest::TearDown();
  }

  SkillRecord& Record() const { return *rex::GuestPtr<SkillRecord>(record_->address()); }
  // The record is cleared first, so no bits of an earlier case remain in it. A card that already
  // exists is not ended here; a test that wants one card at a time calls SkillCardEnd() before
  // this.
  void Create(uint8_t kind, uint8_t variant_bits, uint8_t card_bits, int32_t effect) {
    Record() = SkillRecord{};
    Record().card_kind = kind;
    Record().variant_bits = variant_bits;
    Record().card_bits = card_bits;
    SkillCardCreate(record_->address(), sheet(), package(), sheet_b_, kCardBase, effect);
  }
  // Reads the work area behind the controller task, so it needs a created card: after an end
  // tasks[0] is 0 and there is no controller to look at.
  static SkillCardControl& Control() {
    return *rex::GuestPtr<SkillCardControl>(gSkillCard->tasks[0] + kSpriteTaskWorkOffset);
  }
  // What one frame draws: the sprites of the card's elements (by texture) and the overlay images.
  struct Drawn {
    std::set<uint32_t> sprites, overlays;
  };
  // A request whose data is sheet B counts as an overlay, and the rest count as sprites. The sets
  // drop duplicates and order, so they tell which images were requested but not how often.
  Drawn FrameDrawn() {
    Frame();
    Drawn d;
    for (int32_t i = 0; i < gDrawList->count; ++i) {
      const PositionedDrawRecord& r = Queued(i);
      (r.data == sheet_b_ ? d.overlays : d.sprites).insert(r.texture_index);
    }
    return d;
  }
  // Runs frames until the controller rests; the scale x of each frame.
  std::vector<float> UntilRest() {
    std::vector<float> scales;
    // At least one frame runs before the mode is looked at, so a card already at rest yields one
    // scale. The limit of 64 frames keeps a controller that does not settle from hanging the test.
    do {
      Frame();
      scales.push_back(gSkillCard->scale_x);
    } while (Control().mode != kSkillCardAtRest && scales.size() < 64);
    return scales;
  }
  // The menu sounds (bank 0) played since the last call, in order.
  std::vector<int32_t> Sounds() const { return sound_->TakeSounds(0); }

  uint32_t sheet_b_ = 0;
  uint32_t live_before_ = 0;
  std::optional<qvr1::testing::GuestRegion> record_;
  std::optional<qvr1::testing::SoundDriverRig> sound_;
  // Declared before calls_heard_, which takes a reference to it when constructed; members are
  // built in this order and destroyed in reverse, so the recorder outlives its user.
  StepRecorder recorder_;
  qvr1::testing::CallsHeard calls_heard_{recorder_};
};

TEST_F(SkillCardTest, RecordsChooseTheElementsOfEachFace) {
  struct Case {
    const char* what;
    uint8_t kind, variant_bits, card_bits;
    std::set<uint32_t> front, back;
    float held_part;  // slots 2 to 5
  };
  // In these rows the front's main sprite is 2 + 2 * kind, the back's is one more, and the held
  // part is kind + 1. The low three bits of the variant choose sprite 15 + variant: 3 gives 18, 5
  // gives 20, 2 gives 17, while 0xF8 has them all clear and shows none. Card bits 0x28 have bit 3
  // set and bit 2 clear, so sprites 14 and 23 both appear; 0x34 is the opposite and shows neither.
  const Case cases[] = {
      {"variant 0 shows none of the variant's slots", 0, 0xF8, 0x1C, {2, 10, 11, 12, 24}, {3, 13, 24}, 1.0f},
      {"bit 3 shows slot 6, bit 2 clear shows slot 8", 1, 3, 0x28, {4, 10, 11, 12, 14, 18, 23, 24}, {5, 13, 24}, 2.0f},
      {"bit 3 clear hides slot 6, bit 2 hides slot 8", 2, 5, 0x34, {6, 10, 11, 12, 20, 24}, {7, 13, 24}, 3.0f},
      {"a one-faced record: sprite 8, the held value, no slot 10", 3, 2, 0x1C, {8, 10, 11, 12, 14, 17}, {}, 4.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // On the first pass there is no card yet, so the end also has to cope with being called on
    // nothing.
    SkillCardEnd();
    Create(c.kind, c.variant_bits, c.card_bits, 0);
    EXPECT_TRUE(FrameDrawn().sprites.empty() == false) << "requests are made at no size";
    EXPECT_EQ(gSkillCard->scale_x, 0.0f);
    SkillCardShow();
    EXPECT_EQ(UntilRest().size(), static_cast<size_t>(kCardZoomFrames));
    const Drawn front = FrameDrawn();
    EXPECT_EQ(front.sprites, c.front);
    EXPECT_EQ(front.overlays, (std::set<uint32_t>{0, 1, 2}));
    // A step of 0 keeps the second clock on its part value, even after the frames of the zoom.
    for (int32_t slot = 2; slot <= 5; ++slot) {
      EXPECT_EQ(Anim(gSkillCard->tasks[slot]).clock_b, c.held_part) << slot;
      EXPECT_EQ(Anim(gSkillCard->tasks[slot]).step_b, 0.0f) << slot;
    }
    // With -1 the card turns to its other face; a face number such as 0 asks for that face.
    SkillCardFlip(-1);
    if (c.kind == kSkillKindOneFaced) {
      EXPECT_TRUE(Sounds().empty()) << "a one-faced card does not flip";
      EXPECT_EQ(Control().mode, kSkillCardAtRest);
    } else {
      EXPECT_EQ(sound_->Volume(0), 0.5f) << "at the settings' effect volume";
      EXPECT_EQ(Sounds(), std::vector<int32_t>{18});
      UntilRest();
      const Drawn back = FrameDrawn();
      EXPECT_EQ(back.sprites, c.back);
      EXPECT_EQ(back.overlays, (std::set<uint32_t>{3, 4}));
    }
  }
  // No extra pass is needed before counting: the frames of the last case have already run after
  // the earlier cards were ended. With effect 0 a card has 26 - 2 = 24 tasks.
  EXPECT_EQ(gTaskList->live_count, live_before_ + 26 - 2) << "the last card's tasks, without the effect's two";
}

TEST_F(SkillCardTest, ASecondCreationLeavesTheFirstCardsTasksUntilTheEnd) {
  Create(0, 0xF8, 0x1C, 0);
  // Kept because the second creation replaces the handle in gSkillCard.
  const uint32_t first_controller = gSkillCard->tasks[0];
  Create(1, 3, 0x28, 0);
  TaskRunAll();
  EXPECT_EQ(gTaskList->live_count, live_before_ + 2 * (26 - 2)) << "the first card's tasks run on";
  EXPECT_NE(gSkillCard->tasks[0], first_controller) << "the globals hold the second card";
  SkillCardEnd();
  TaskRunAll();
  EXPECT_EQ(gTaskList->live_count, live_before_) << "the end takes both cards' tasks";
}

TEST_F(SkillCardTest, AFlipTurnsTheFaceAtNoWidthAndAZoomScalesBothWays) {
  Create(0, 1, 0x10, 0);
  SkillCardShow();
  // Multiples of an eighth are exact in binary floating point, so the scales can be compared for
  // equality.
  EXPECT_EQ(UntilRest(), (std::vector<float>{0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.875f, 1.0f}));
  EXPECT_EQ(gSkillCard->scale_y, 1.0f);

  SkillCardFlip(0);
  EXPECT_EQ(Sounds().size(), 1u) << "the current face still sounds";
  // A flip to the face already shown has no width to run through: one frame at 1.0 and the
  // controller is at rest.
  EXPECT_EQ(UntilRest(), (std::vector<float>{1.0f}));
  EXPECT_EQ(gSkillCard->face, 0) << "and settles the card at full width";

  SkillCardFlip(-1);
  EXPECT_EQ(Sounds().size(), 1u);
  std::vector<int32_t> faces;
  std::vector<float> scales;
  // The width falls by a quarter a frame to 0 and grows back. The face changes in the fourth
  // frame, where the width is 0, so the exchange of sprites is not seen; the height stays at 1.0
  // throughout.
  do {
    Frame();
    scales.push_back(gSkillCard->scale_x);
    faces.push_back(gSkillCard->face);
    EXPECT_EQ(gSkillCard->scale_y, 1.0f);
  } while (Control().mode != kSkillCardAtRest);
  EXPECT_EQ(scales, (std::vector<float>{0.75f, 0.5f, 0.25f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f}));
  EXPECT_EQ(faces, (std::vector<int32_t>{0, 0, 0, 1, 1, 1, 1, 1}));
  EXPECT_EQ(Desc(Anim(gSkillCard->tasks[1]).target).entry, EntryAddress(3)) << "the main sprite moved by one";
  // At rest the controller is parked on the stub until another operation gives it work.
  EXPECT_EQ(rex::GuestPtr<TaskRecord>(gSkillCard->tasks[0])->update, rex::GuestAddressOfFunction<&StubNoOp>());

  SkillCardHide();
  // Called before the first frame of the zoom-out, and still refused. The scales that follow fall
  // evenly from 0.875 to 0, so the zoom is not disturbed by it.
  SkillCardFlip(-1);
  EXPECT_TRUE(Sounds().empty()) << "no flip while zooming";
  EXPECT_EQ(UntilRest(), (std::vector<float>{0.875f, 0.75f, 0.625f, 0.5f, 0.375f, 0.25f, 0.125f, 0.0f}));
  EXPECT_EQ(gSkillCard->scale_y, 0.0f);
}

TEST_F(SkillCardTest, TheEffectStartsAfterTheZoomInOnlyWithItsFlagAndCloses) {
  for (int32_t effect : {0, 1}) {
    SCOPED_TRACE(effect);
    Create(0, 0, 0, effect);
    EXPECT_EQ(gSkillCard->tasks[kSkillCardEffectSlot] != 0, effect != 0);
    SkillCardShow();
    // Seven frames, one short of the zoom's end; the eighth is the first one of the loop below.
    for (int f = 1; f < kCardZoomFrames; ++f) EXPECT_EQ(FrameDrawn().sprites.count(27), 0u);
    std::vector<uint32_t> effect_sprites;
    for (int f = 0; f < 12; ++f) {
      const Drawn d = FrameDrawn();
      // Both sprites are looked for in every frame, so a frame that drew the two together would
      // add two entries and break the expected list of twelve.
      for (uint32_t s : {27u, 28u}) {
        if (d.sprites.count(s) != 0) effect_sprites.push_back(s);
      }
    }
    if (effect == 0) {
      EXPECT_TRUE(effect_sprites.empty());
    } else {
      // From the frame the zoom-in completes, sprite 27 runs its 8 frames once (from clock 1), then 28 loops.
      EXPECT_EQ(effect_sprites, (std::vector<uint32_t>{27, 27, 27, 27, 27, 27, 27, 28, 28, 28, 28, 28}));
    }
    SkillCardHide();
    const Drawn closing = FrameDrawn();
    EXPECT_EQ(closing.sprites.count(29), effect != 0 ? 1u : 0u) << "sprite 29 plays over the shrinking card";
    // More frames than the eight of the zoom-out, so the end is tried on a card that has already
    // closed.
    for (int f = 0; f < 24; ++f) Frame();
    SkillCardEnd();
    TaskRunAll();
    EXPECT_EQ(gTaskList->live_count, live_before_) << "the end leaves no task";
    EXPECT_TRUE(
        std::all_of(std::begin(gSkillCard->tasks), std::end(gSkillCard->tasks), [](uint32_t t) { return t == 0; }));
  }
}

TEST_F(SkillCardTest, OverlaysFollowTheCardsCentreAndScale) {
  Create(0, 0, 0x10, 0);  // main sprite 2: centre (0, 22)
  SkillCardShow();
  for (int f = 0; f < kCardZoomFrames / 2; ++f) Frame();
  ASSERT_EQ(gSkillCard->scale_x, 0.5f);
  // The fifth zoom frame, drawn at 5 / 8 = 0.625, which is the scale used in the sums below.
  Frame();
  std::vector<const PositionedDrawRecord*> overlays;
  for (int32_t i = 0; i < gDrawList->count; ++i) {
    // Pointers into the draw list, good for as long as no further frame refills it.
    if (Queued(i).data == sheet_b_) overlays.push_back(&Queued(i));
  }
  ASSERT_EQ(overlays.size(), 3u);
  // Sorted by image, so index 0 is the centred overlay and index 1 the first corner, whatever
  // order they were posted in.
  std::sort(overlays.begin(), overlays.end(), [](auto* a, auto* b) { return a->texture_index < b->texture_index; });
  const float s = 0.625f;  // the amount in this frame
  const float z = widgets::kSkillCardOverlayDepth + widgets::kSkillCardOverlayZ;
  const PositionedDrawRecord& centred = *overlays[0];
  // The offset is scaled and the card's centre is then added unscaled: y is -40 * 0.625 + 22 = -3.
  EXPECT_EQ((std::vector<float>{centred.position.x, centred.position.y, centred.position.z}),
            (std::vector<float>{0.0f, -40.0f * s + 22.0f, z}));
  // Half the scaled size to either side: 40 * 0.625 = 25 wide gives -12.5 to 12.5, and 20 * 0.625
  // = 12.5 high gives -6.25 to 6.25.
  EXPECT_EQ((std::vector<float>{centred.x0, centred.x1, centred.y0, centred.y1}),
            (std::vector<float>{-40.0f * s / 2, 40.0f * s / 2, -20.0f * s / 2, 20.0f * s / 2}));
  const PositionedDrawRecord& corner = *overlays[1];
  EXPECT_EQ((std::vector<float>{corner.position.x, corner.position.y}),
            (std::vector<float>{-60.0f * s, 10.0f * s + 22.0f}));
  // This one hangs from its top left corner instead of its centre, so the rectangle starts at 0: 8
  // * 0.625 = 5 wide and 3.75 high.
  EXPECT_EQ((std::vector<float>{corner.x0, corner.x1, corner.y0, corner.y1}),
            (std::vector<float>{0.0f, 8.0f * s, 0.0f, 6.0f * s}));
  // The texture coordinates keep the full 8 by 6 image, so a scaled overlay shrinks the picture
  // and does not crop it.
  EXPECT_EQ((std::vector<float>{corner.u_a, corner.u_b, corner.v_a, corner.v_b}),
            (std::vector<float>{0.0f, 8.0f, 0.0f, 6.0f}));
  EXPECT_EQ(corner.parameter, widgets::kSkillCardOverlayParam);
  EXPECT_EQ(gDrawScratch->cursor - gDrawScratch->start, gDrawList->count * 112u) << "112 bytes a drawn request";
}

TEST_F(SkillCardTest, OperationsWithoutACardAreRefusedAndLogged) {
  // Has to exist before the calls whose messages it collects.
  qvr1::testing::LogCapture log;
  SkillCardShow();
  SkillCardHide();
  SkillCardFlip(-1);
  EXPECT_TRUE(log.Contains("SkillCardShow: there is no skill card"));
  EXPECT_TRUE(log.Contains("SkillCardFlip: there is no skill card"));
  EXPECT_TRUE(Sounds().empty());
}

}  // namespace
