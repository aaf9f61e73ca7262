// The large menu's shared elements over a real sprite group: the two placers
// (offset between anchors, centring, texture and size, which modes set a
// frame), the animated sprite spawner, and the yes/no question driven through
// the message window's state word.
#include "game/frontend/options/shared/big_menu_elements.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/core/steps/step_watch.h"
#include "game/core/tasks/task_create_named.h"
#include "game/frontend/widgets/anim_sprite.h"
#include "game/scene/flow/records/game_state.h"
#include "game/ui/draw_list/sprite_sheet.h"
#include "game/ui/sprite/sprite_elements.h"
#include "game/ui/sprite/sprite_group.h"
#include "game/ui/sprite/sprite_records.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "tests/game/frontend/options/options_fixture.h"
#include "tests/support/doubles/calls_heard.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/guest/guest_test.h"
#include "tests/support/sound/sound_driver_rig.h"

namespace {

// The three callbacks below are called by guest address and get no pointer to the test, so what
// they report lands in these file-level variables. SetUp clears them, and the question test clears
// them again for each of its cases.
std::vector<uint32_t> gOptionsElementsAnswers;
int gOptionsElementsHookCalls = 0;

}  // namespace

void OptionsElementsTestAnswer(uint32_t yes) { gOptionsElementsAnswers.push_back(yes); }
void OptionsElementsTestHook(uint32_t /*task*/) { ++gOptionsElementsHookCalls; }
void OptionsElementsTestNext(uint32_t /*task*/) {}
REX_FUNC(OptionsElementsTestAnswer);
REX_FUNC(OptionsElementsTestHook);
REX_FUNC(OptionsElementsTestNext);

namespace {

using qvr1::testing::StepRecorder;

class OptionsElementsTest : public qvr1::testing::OptionsFixture<qvr1::testing::GuestTest> {
 protected:
  // The order matters. The base SetUp creates the pool that the sheet and the texture package are
  // allocated from, and the stored sheet still holds offsets, so it is relocated before
  // SpriteGroupCreate receives it. The group is then made current for the placers.
  void SetUp() override {
    OptionsFixture::SetUp();
    BigMenuWork& w = *gBigMenuWork;
    w.layout_sheet = StoredLayoutSheet();
    SpriteSheetRelocate(w.layout_sheet);
    w.texture_package = TexturePackage();
    w.group = SpriteGroupCreate(w.texture_package, w.layout_sheet, 0x7000, 67, 0x6F00);
    SpriteGroupSetCurrent(w.group);
    gOptionsElementsAnswers.clear();
    gOptionsElementsHookCalls = 0;
  }
  static SpriteSlot& Slot(int32_t index) {
    return SpriteSlotAt(SpriteSlotOf(gBigMenuWork->group, index, "options test"));
  }
  // Follows the slot's task handle without testing it for zero, so an element has to be placed
  // before it is looked at.
  static SpriteTask& Element(int32_t index) { return *rex::GuestPtr<SpriteTask>(Slot(index).task); }
  static uint32_t ImageEntry(int32_t image) { return SpriteImageEntryOf(gBigMenuWork->group, image, "options test"); }
};

// With anchors 10 and 30 the layout gives x 40 and 120, so the plain offset is 80. Texture 3 is 16
// wide: align 0 moves it left by half of that to 72, while align 1 leaves it at 80. Texture 0 is
// 10 wide and lands on 75, which also shows that index 0 counts as a real texture.
TEST_F(OptionsElementsTest, PlaceElementOffsetsByTheAnchorsAndCentresOnAlignZero) {
  struct Case {
    int32_t align;
    int32_t texture;
    float x;  // expected offset x
  };
  constexpr int32_t kA = 10, kB = 30, kImage = 40;
  const float dx = LayoutX(kB) - LayoutX(kA);
  for (const Case& c :
       {Case{0, 3, dx - TextureWidth(3) * 0.5f}, Case{1, 3, dx}, Case{0, 0, dx - TextureWidth(0) * 0.5f}}) {
    SCOPED_TRACE(c.align);
    BigMenuPlaceElement(c.align, 12, kA, kB, kImage, c.texture, 0, 0);
    const SpriteTask& e = Element(12);
    EXPECT_EQ(e.entry, ImageEntry(kImage));
    // Masking with both bits checks two things at once: the offset bit is set and the absolute
    // position bit is clear.
    EXPECT_EQ(e.flags & (kSpriteOffset | kSpritePosition), kSpriteOffset);
    EXPECT_FLOAT_EQ(Slot(12).position_x, c.x);
    // Only x is centred. The y offset is 60 - 20 = 40 for both alignments.
    EXPECT_FLOAT_EQ(Slot(12).position_y, LayoutY(kB) - LayoutY(kA));
    EXPECT_EQ(e.texture_index, c.texture);
    EXPECT_FLOAT_EQ(e.width, TextureWidth(c.texture));
    EXPECT_FLOAT_EQ(e.height, 6.0f);
  }
}

// Unlike the other placer, this one uses a single anchor as an absolute position: image 7 stands
// at (28, 14). The level 0.25 goes into the first colour component while the fourth stays at 1.
TEST_F(OptionsElementsTest, ScaledPlacementTakesTheAnchorPositionAndLevel) {
  BigMenuPlaceElementScaled(21, 7, 51, 0, 0, 0.25f);
  const SpriteTask& e = Element(21);
  EXPECT_EQ(e.entry, ImageEntry(51));
  EXPECT_EQ(e.flags & (kSpriteOffset | kSpritePosition | kSpriteTint), kSpritePosition | kSpriteTint);
  EXPECT_FLOAT_EQ(Slot(21).position_x, LayoutX(7));
  EXPECT_FLOAT_EQ(Slot(21).position_y, LayoutY(7));
  EXPECT_FLOAT_EQ(Slot(21).colour[0], 0.25f);
  EXPECT_FLOAT_EQ(Slot(21).colour[3], 1.0f);
}

TEST_F(OptionsElementsTest, OnlyModesTwoToFourSetTheNextFrame) {
  // The modes run from below the accepted range to its upper end. A frame number is passed every
  // time, so -1 in next_image means the placer ignored it; the mode itself is stored in each case,
  // even -1.
  for (int32_t mode : {-1, 0, 1, 2, 3, 4}) {
    SCOPED_TRACE(mode);
    const bool sets = mode >= 2 && mode <= 4;
    BigMenuPlaceElement(0, 20, 1, 2, 50, 1, mode, 55);
    EXPECT_EQ(Element(20).mode, mode);
    EXPECT_EQ(Element(20).next_image, sets ? 55 : -1);
    BigMenuPlaceElementScaled(21, 7, 51, mode, 56, 1.0f);
    EXPECT_EQ(Element(21).next_image, sets ? 56 : -1);
  }
}

TEST_F(OptionsElementsTest, AnimSpritesSpawnAtTheirElementInFrontAndOnlyThree) {
  SpriteCreate(2, 33, 0, 0);  // element 2 carries sprite 1's placement
  BigMenuAnimSpriteSpawn(1);
  const uint32_t sprite = gBigMenuWork->anim_sprites[1];
  ASSERT_NE(sprite, 0u);
  EXPECT_EQ(rex::GuestPtr<TaskRecord>(sprite)->priority, 0x6101u);
  // The sprite's own work starts 48 bytes into its task record.
  const AnimSpriteWork& w = *rex::GuestPtr<AnimSpriteWork>(sprite + 48);
  EXPECT_FLOAT_EQ(w.x, LayoutX(33));
  EXPECT_FLOAT_EQ(w.y, LayoutY(33));
  // Every image of the test layout has z 5, and the spawner takes one off so that the sprite
  // stands in front of its element.
  EXPECT_FLOAT_EQ(w.z, 5.0f - 1.0f);
  EXPECT_EQ(w.sheet_param, 0x8F00u);
  // The index has to be 0 to 2. An unchanged number of live tasks shows that 3 and -1 create
  // nothing.
  const uint32_t live = gTaskList->live_count;
  BigMenuAnimSpriteSpawn(3);
  BigMenuAnimSpriteSpawn(-1);
  EXPECT_EQ(gTaskList->live_count, live);
}

TEST_F(OptionsElementsTest, QuestionAnswersOnceBeforeTheWindowClosesThenResumes) {
  struct Case {
    int32_t choice;
    uint32_t answer;
    int32_t sound;
  };
  const qvr1::testing::SoundDriverRig sound({0});
  // Choice 0 is the yes: the callback receives 1 and sound 3 plays. Choice 1 gives 0 and sound 5.
  for (const Case& c : {Case{0, 1, 3}, Case{1, 0, 5}}) {
    SCOPED_TRACE(c.choice);
    sound.Clear();
    gOptionsElementsAnswers.clear();
    gOptionsElementsHookCalls = 0;
    gBigMenuWork->message_data = Block();
    const uint32_t task = TaskCreateNamed(0, 0, 0x6000, 8, 2, "question");
    BigMenuAskQuestion(task, rex::GuestAddressOfFunction<&OptionsElementsTestAnswer>(),
                       rex::GuestAddressOfFunction<&OptionsElementsTestHook>(),
                       rex::GuestAddressOfFunction<&OptionsElementsTestNext>(), 2);
    // The last argument, 2, reaches the window as the bit mask 1 << 2 = 4.
    EXPECT_EQ(Message().player_mask, 4u);
    EXPECT_EQ(Message().choice_notify, rex::GuestAddressOfFunction<&BigMenuPlayCursorSound>());
    StepRecorder steps;
    qvr1::testing::CallsHeard calls_heard(steps);
    TaskRecord& record = *rex::GuestPtr<TaskRecord>(task);
    // Reads the update address afresh on each call, because the question moves on by replacing it.
    // Only this task runs, so the window's state word changes just where the test writes it.
    const auto frame = [&] { rex::GuestCall(record.update, task); };
    frame();  // still opening
    EXPECT_EQ(record.update, rex::GuestAddressOfFunction<&BigMenuStateQuestionOpen>());
    Message().state = kMessageOpen;
    frame();
    frame();  // open: no answer yet
    EXPECT_TRUE(gOptionsElementsAnswers.empty());
    Message().choice = c.choice;
    Message().state = kMessageClosing;
    // The answer is given in the first update that sees the window closing, without waiting for it
    // to become idle.
    frame();
    EXPECT_EQ(gOptionsElementsAnswers, std::vector<uint32_t>{c.answer});
    EXPECT_EQ(sound.Sounds(0), std::vector<int32_t>{c.sound}) << "the answer's menu sound";
    // A second update in the closing state must not answer again; the size check at the end of the
    // case proves it.
    frame();  // closing
    EXPECT_EQ(record.update, rex::GuestAddressOfFunction<&BigMenuStateQuestionClose>());
    Message().state = kMessageIdle;
    frame();
    EXPECT_EQ(record.update, rex::GuestAddressOfFunction<&OptionsElementsTestNext>());
    EXPECT_EQ(gOptionsElementsAnswers.size(), 1u);
    // The hook runs in every update: one while opening, two open, two closing and the one that
    // finds the window idle, which makes 6.
    EXPECT_EQ(gOptionsElementsHookCalls, 6);
    TaskKill(task);
  }
}

}  // namespace
