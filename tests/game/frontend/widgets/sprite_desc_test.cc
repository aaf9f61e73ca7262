// Sprite elements: the descriptor filled from a sheet's image, the animation
// clocks in each mode (loop to frame 1, hold, switch to the queued image), and
// the draw tasks posting an element at the clocks of the same frame.
#include <gtest/gtest.h>

#include <vector>

#include "game/core/tasks/stub_no_op.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/frontend/widgets/sprite_draw_tasks.h"
#include "game/ui/draw_list/positioned_draw.h"
#include "rex/cpu/registration.h"
#include "tests/game/frontend/widget_fixture.h"

namespace {
// Kept outside the fixture because the two callbacks below are plain functions, reached by guest
// address, with no way to the test object.
uint32_t g_sprite_desc_test_sets = 0;
std::vector<uint32_t> g_sprite_desc_test_drawn;
}  // namespace

// A draw-list callback that records its first argument.
void SpriteDescTestDrawn(uint32_t a, uint32_t /*b*/) { g_sprite_desc_test_drawn.push_back(a); }
// The draw list and the task records hold guest addresses, so the function is registered to have
// one for GuestAddressOfFunction.
REX_FUNC(SpriteDescTestDrawn);

// A screen file's animation task over the test's sprite-set table.
void SpriteDescTestAnim(uint32_t task) { SpriteAnimTaskOver(g_sprite_desc_test_sets, task); }
REX_FUNC(SpriteDescTestAnim);

namespace {

using qvr1::testing::WidgetTest;

// The clocks an animation task shows over `frames` frames, driving an element of `image`.
struct ClockRun {
  std::vector<float> a, b;
};

class SpriteDescTest : public WidgetTest {
 protected:
  // Steps the animation by direct calls and no task pass; the anim tasks given to it run StubNoOp,
  // so a pass does not advance them a second time. The clocks are sampled after the step, which is
  // why a run starts with 1 and not 0.
  ClockRun Run(uint32_t anim, uint32_t element, int frames) {
    ClockRun run;
    for (int f = 0; f < frames; ++f) {
      SpriteAnimTaskOver(sets(), anim);
      EXPECT_EQ(Desc(element).clock_a, Anim(anim).clock_a) << "the descriptor follows the first clock";
      EXPECT_EQ(Desc(element).clock_b, Anim(anim).clock_b) << "the descriptor follows the second clock";
      run.a.push_back(Desc(element).clock_a);
      run.b.push_back(Desc(element).clock_b);
    }
    return run;
  }
};

TEST_F(SpriteDescTest, InitFillsTheImageAndKeepsTheOwnersWords) {
  Lengths(2, 7, 3);
  const uint32_t element = Task<&SpriteDescDrawTask>(0x9200);
  SpriteDesc& d = Desc(element);
  // These fields all get values other than 0, so the checks can tell a field the initialisation
  // clears from one it leaves to the owner.
  d.owner_word = 0x00FF0001;
  d.package = package();
  d.package_param = kPackageParam;
  d.flags = 0x4;
  d.clock_a = 5.0f;
  d.clock_b = 2.0f;
  d.tail = 0x1234;
  // Takes the address of the descriptor in the task's work area, not the task's own. The last two
  // arguments are the set and the image.
  SpriteDescInitOver(sets(), element + kSpriteTaskWorkOffset, 1, 2);

  const ShapeEntry& entry = *rex::GuestPtr<ShapeEntry>(d.entry);
  // Entries lie one after another in the sheet's table, so image 2 is two entry sizes from its
  // start.
  EXPECT_EQ(d.entry, rex::GuestPtr<SpriteSheet>(sheet())->image_table + 2 * sizeof(ShapeEntry));
  EXPECT_EQ(d.track_a, entry.frame_keys);
  EXPECT_EQ(d.track_b, entry.part_keys);
  EXPECT_EQ(d.length_a, 7.0f);
  EXPECT_EQ(d.length_b, 3.0f);
  EXPECT_EQ(d.clock_a, 0.0f);
  EXPECT_EQ(d.clock_b, 0.0f);
  EXPECT_EQ(d.flags, 0u);
  EXPECT_EQ(d.tail, 0u);
  EXPECT_EQ(d.owner_word, 0x00FF0001u);
  EXPECT_EQ(d.package, package());
  EXPECT_EQ(d.package_param, kPackageParam);
}

TEST_F(SpriteDescTest, AnImageTheSheetLacksDrawsNothing) {
  // A modded sheet of fewer images than the screen names, and a set without a sheet.
  rex::GuestPtr<SpriteSheet>(sheet())->image_count = 30;
  // The table holds four-byte addresses, so this empties set 1.
  rex::Store<uint32_t>(sets() + 4, 0);
  struct Case {
    int32_t set, image;
  };
  // With 30 images the last one is 29: 30 is the first past the end, 63 is well past it and -1
  // lies before the table. In the last case the set has no sheet, so even image 0 cannot be found.
  for (const Case c : {Case{0, 30}, Case{0, 63}, Case{0, -1}, Case{1, 0}}) {
    SCOPED_TRACE(c.image);
    const uint32_t element = Element<&SpriteDescDrawTask>(0x9200, c.set, c.image);
    EXPECT_EQ(Desc(element).entry, 0u);
    EXPECT_EQ(Desc(element).track_a, 0u);
    EXPECT_EQ(Desc(element).length_a, 0.0f);
    const uint32_t anim = Task<&StubNoOp>(0x9100);
    // The animation takes its lengths from the element, so an element without an image leaves it a
    // length of 0, and the frame after this has to cope with that.
    SpriteAnimWorkSet(anim, element, 1, 0, 0);
    EXPECT_EQ(Anim(anim).length_a, 0.0f);
    Frame();
    EXPECT_EQ(gDrawList->count, 0);
    TaskKill(anim);
    TaskKill(element);
  }
  // A queued image past the sheet's images: the element switches to nothing.
  Lengths(0, 2, 2);
  const uint32_t element = Element<&SpriteDescDrawTask>(0x9200, 0, 0);
  const uint32_t anim = Task<&StubNoOp>(0x9100);
  // Image 0 has a first track of 2 frames, so the clock shows 1 in the first step and the second
  // step switches to image 40, which the sheet lacks.
  SpriteAnimWorkSet(anim, element, -1, 0, 40);
  Run(anim, element, 2);
  EXPECT_EQ(Desc(element).entry, 0u);
  Frame();
  EXPECT_EQ(gDrawList->count, 0);
}

TEST_F(SpriteDescTest, ClocksLoopHoldOrStand) {
  struct Case {
    const char* what;
    int32_t mode;
    float step_a, step_b;
    std::vector<float> a, b;
  };
  // Image 0: first track 4 frames, second track 3 frames.
  const Case cases[] = {
      {"a loop goes on at frame 1", 1, 1.0f, 1.0f, {1, 2, 3, 1, 2, 3, 1}, {1, 2, 1, 2, 1, 2, 1}},
      {"a hold stops on the last frame", 0, 1.0f, 1.0f, {1, 2, 3, 3, 3, 3, 3}, {1, 2, 2, 2, 2, 2, 2}},
      {"a step of 0 stands in a loop", 1, 0.0f, 0.0f, {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}},
      {"a step of 0 stands in a hold", 0, 0.0f, 0.0f, {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}},
      {"a step of 0 stands before a switch", -1, 0.0f, 0.0f, {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}},
      {"a second track of step 0 stands while the first loops",
       1,
       1.0f,
       0.0f,
       {1, 2, 3, 1, 2, 3, 1},
       {0, 0, 0, 0, 0, 0, 0}},
      {"a half step loops by the length minus one",
       1,
       1.5f,
       1.0f,
       {1.5f, 3.0f, 1.5f, 3.0f, 1.5f, 3.0f, 1.5f},
       {1, 2, 1, 2, 1, 2, 1}},
  };
  Lengths(0, 4, 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const uint32_t element = Element<&SpriteDescDrawTask>(0x9200, 0, 0);
    const uint32_t anim = Task<&StubNoOp>(0x9100);
    SpriteAnimWorkSet(anim, element, c.mode, 0, 2);
    // The steps are written after SpriteAnimWorkSet, which fills in steps of its own; the other
    // way round the case's values would be lost.
    Anim(anim).step_a = c.step_a;
    Anim(anim).step_b = c.step_b;
    const ClockRun run = Run(anim, element, static_cast<int>(c.a.size()));
    EXPECT_EQ(run.a, c.a);
    EXPECT_EQ(run.b, c.b);
    EXPECT_EQ(Anim(anim).mode, c.mode) << "only a switch changes the mode";
    TaskKill(anim);
    TaskKill(element);
    // Lets a pass run after the kills before the next case makes its own pair of tasks.
    TaskRunAll();
  }
}

TEST_F(SpriteDescTest, ARunOnceSwitchesToTheQueuedImageAndLoopsIt) {
  Lengths(0, 4, 3);
  Lengths(2, 6, 5);
  const uint32_t element = Element<&SpriteDescDrawTask>(0x9200, 0, 0);
  // An owner's word that must survive the switch, and flags that must not.
  Desc(element).owner_word = 7;
  Desc(element).flags = 0x4;
  const uint32_t anim = Task<&StubNoOp>(0x9100);
  SpriteAnimWorkSet(anim, element, -1, 1, 2);

  // The second track, of 3 frames, loops by itself meanwhile (1, 2, 1); the end of the first track
  // is what brings the switch, not the end of the second.
  const ClockRun before = Run(anim, element, 3);
  EXPECT_EQ(before.a, (std::vector<float>{1, 2, 3}));
  EXPECT_EQ(before.b, (std::vector<float>{1, 2, 1}));
  EXPECT_EQ(Anim(anim).mode, -1);

  // The step after clock 3 makes the switch. The first clock shows 0 in that frame, while the
  // second is set back and then still advanced, so it shows 1 and runs to 4, the last frame of its
  // 5, before it loops.
  const ClockRun after = Run(anim, element, 6);
  EXPECT_EQ(after.a, (std::vector<float>{0, 1, 2, 3, 4, 5})) << "the queued image starts at frame 0";
  EXPECT_EQ(after.b, (std::vector<float>{1, 2, 3, 4, 1, 2})) << "its second clock has run once already";
  const SpriteAnimWork& w = Anim(anim);
  // The switch turns the run into a loop and clears the queued set and image, so it happens once.
  EXPECT_EQ(w.mode, 1);
  EXPECT_EQ(w.queued_set, 0);
  EXPECT_EQ(w.queued_image, 0);
  EXPECT_EQ(w.length_a, 6.0f);
  EXPECT_EQ(w.length_b, 5.0f);
  EXPECT_EQ(w.step_a, 1.0f);
  EXPECT_EQ(w.step_b, 1.0f);
  EXPECT_EQ(w.entry, rex::GuestPtr<SpriteSheet>(sheet())->image_table + 2 * sizeof(ShapeEntry));
  EXPECT_EQ(Desc(element).entry, w.entry);
  EXPECT_EQ(Desc(element).length_a, 6.0f);
  EXPECT_EQ(Desc(element).flags, 0u) << "the descriptor is rebuilt";
  EXPECT_EQ(Desc(element).owner_word, 7u);
  EXPECT_EQ(Desc(element).package, package());
}

// The screens' frame order: list emptied, clocks advanced, elements posted at those clocks.
TEST_F(SpriteDescTest, AnElementIsPostedAtTheClocksOfItsFrame) {
  // Fifty frames are far more than the test runs, so the first clock does not loop and the x
  // position can be counted straight up.
  Lengths(1, 50, 8);
  // Priorities set the order within a pass: clear at 0x9010, animation at 0x9101, element at
  // 0x9201. The animation is created after the element yet runs before it; otherwise the first
  // frame would be drawn at clock 0.
  const uint32_t clear = Task<&DrawListClearTask>(0x9010);
  const uint32_t element = Element<&SpriteDescDrawTask>(0x9201, 0, 1);
  SpriteElementWork& work = *rex::GuestPtr<SpriteElementWork>(element + kSpriteTaskWorkOffset);
  work.position = Vec4{100.0f, 200.0f, 0.0f, 0.0f};
  work.desc.flags = kPositionedGradient;
  // Set before the first pass, because the animation task reads its sprite sets from this global.
  g_sprite_desc_test_sets = sets();
  const uint32_t anim = Task<&SpriteDescTestAnim>(0x9101);
  SpriteAnimWorkSet(anim, element, 1, 0, 0);

  for (int frame = 1; frame <= 3; ++frame) {
    ScratchReset();
    TaskRunAll();  // the clear task empties the list
    ASSERT_EQ(gDrawList->count, 1) << frame;
    EXPECT_EQ(gDrawList->entries[0].callback, rex::GuestAddressOfFunction<&DrawListPositionedDraw>());
    const PositionedDrawRecord& r = Queued(0);
    // The clock shows in x: position 100 plus 1, 2 and 3 over the three frames.
    EXPECT_EQ(r.position.x, 100.0f + static_cast<float>(frame)) << "drawn at this frame's clock, offset";
    EXPECT_EQ(r.position.y, 221.0f);
    EXPECT_EQ(r.data, package());
    EXPECT_EQ(r.parameter, kPackageParam);
    EXPECT_EQ(r.flags & kPositionedGradient, kPositionedGradient);
  }

  // Hidden with StubNoOp, shown again with the descriptor as it was.
  rex::GuestPtr<TaskRecord>(element)->update = rex::GuestAddressOfFunction<&StubNoOp>();
  ScratchReset();
  TaskRunAll();
  EXPECT_EQ(gDrawList->count, 0);
  // Restoring the update function is enough to show the element again; its descriptor is not
  // filled anew.
  rex::GuestPtr<TaskRecord>(element)->update = rex::GuestAddressOfFunction<&SpriteDescDrawTask>();
  ScratchReset();
  TaskRunAll();
  ASSERT_EQ(gDrawList->count, 1);
  // The animation ran on while the element was hidden: three frames, one hidden and this one make
  // clock 5, so x is 100 + 5.
  EXPECT_EQ(Queued(0).position.x, 105.0f);

  // With the clear task alive, the two requests added by hand would be gone before the draw task
  // at 0x9300 got to them; with the element alive, its own request would join them.
  TaskKill(clear);
  TaskKill(element);
  DrawListClear();
  // Added with the nearer depth first, so the order of drawing, 22 and then 11, must come from the
  // depths and not from the order of adding.
  DrawListAdd(rex::GuestAddressOfFunction<&SpriteDescTestDrawn>(), 11, 0, 1.0f);
  DrawListAdd(rex::GuestAddressOfFunction<&SpriteDescTestDrawn>(), 22, 0, 2.0f);
  Task<&DrawListDrawTask>(0x9300);
  TaskRunAll();
  EXPECT_EQ(g_sprite_desc_test_drawn, (std::vector<uint32_t>{22, 11})) << "the deeper request first";
  EXPECT_EQ(gDrawList->count, 0) << "the draw task draws and empties the list";
}

}  // namespace
