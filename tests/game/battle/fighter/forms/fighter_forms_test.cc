// The fighter's forms: setting one (model, report, event), the upward search
// of a rise and the downward search of a change over the character's form
// entries and the gauge, and the form-change task's flash, form and sound
// frame by frame (the sound read from the sound rig), one task per fighter.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/battle/fighter/forms/fighter_forms.h"
#include "game/battle/fighter_core/constants.h"
#include "game/battle/fighter_core/fighter_energy.h"
#include "game/battle/fighter_core/fighter_skills.h"
#include "game/core/tasks/task_manager.h"
#include "rex/memory/guest_access.h"
#include "tests/game/battle/battle_event_recorder.h"
#include "tests/game/battle/battle_task_list.h"
#include "tests/game/battle/fighter_motion_data.h"
#include "tests/game/battle/fighter_sound_banks.h"
#include "tests/support/guest/guest_region.h"

namespace {

using qvr1::testing::HeardEvents;

// Each form k is taken with skill 40 + k, which costs 10 x k gauge units.
constexpr int16_t kFormSkillBase = 40;
constexpr float kFormPhase = 2.0f;

// The sound rig is optional so that it can be built after the base SetUp and destroyed before the
// base TearDown; keep that order when adding to either.
class FighterFormsTest : public qvr1::testing::FighterMotionTest {
 protected:
  void SetUp() override {
    FighterMotionTest::SetUp();
    // One cost unit is 10 gauge units here, so the cost byte 3 of form 3 asks for 3 x 10 = 30 of
    // the gauge.
    rex::Store<float>(kEnergyUnitAddress, 10.0f);
    rex::Store<float>(0x8201B6D4, kFormPhase);
    rex::Store<float>(0x8201CB88, 0.5f);
    rex::Store<float>(0x8201D4F8, 0.5f);
    TaskSystemInit(16, 64);
    qvr1::testing::HearEveryEvent();
    // A zeroed table makes each form's cost byte 0; a test that depends on costs has to call
    // Costs() first.
    std::memset(rex::GuestPtr<uint8_t>(skills_.address()), 0, kSkillTableEntries * sizeof(SkillRecord));
    *gSkillTable = skills_.address();
    FighterWork& f = Fighter(0);
    f.character_row = row_.address();
    f.energy_max = 100.0f;
    for (int32_t k = 0; k < kFighterForms; ++k) {
      rex::Store<int16_t>(Entry(k), static_cast<int16_t>(kFormSkillBase + k));
      rex::Store<int8_t>(Entry(k) + kFormEntryModel, static_cast<int8_t>(k % kFighterModelSlots));
    }
    sound_.emplace();
  }
  void TearDown() override {
    sound_.reset();
    *gSkillTable = 0u;
    FighterMotionTest::TearDown();
  }
  uint32_t Entry(int32_t form) const { return FighterFormEntry(row_.address(), form); }
  // Flag 1 marks the top of a chain, where a rise stops; flag 2 marks a form that a change neither
  // leaves nor passes on its way down.
  void Flag(int32_t form, uint8_t flag) { rex::Store<uint8_t>(Entry(form) + kFormEntryFlag, flag); }
  // The form's cost byte: 10 x form gauge units.
  void Costs() {
    for (int32_t k = 0; k < kFighterForms; ++k) {
      auto* record = rex::GuestPtr<uint8_t>(skills_.address() + (kFormSkillBase + k) * sizeof(SkillRecord));
      record[11] = static_cast<uint8_t>(k);
    }
  }
  // The target form of the one live form-change task, or -1 without one.
  static int32_t TaskTarget() {
    int32_t target = -1;
    int32_t live = 0;
    // Walks the guest list from the head to the address of its tail node. Dead records can still
    // be linked, so they are skipped, and the work of a live one is read as FormChangeWork without
    // a check: no other kind of task may be running when this is called.
    for (uint32_t task = gTaskList->head.next; task != gTaskList.address() + offsetof(TaskList, tail);
         task = rex::GuestPtr<TaskRecord>(task)->next) {
      const TaskRecord& record = *rex::GuestPtr<TaskRecord>(task);
      if (record.update == kTaskDead) continue;
      ++live;
      target = rex::GuestPtr<FormChangeWork>(rex::GuestAddressOf(&record.work[0]))->target_form;
    }
    EXPECT_LE(live, 1);
    return target;
  }

  qvr1::testing::GuestRegion skills_{kSkillTableEntries * sizeof(SkillRecord)};
  qvr1::testing::GuestRegion row_{kCharParamsFormSkills + kFighterForms * kCharParamsFormSkillStride};
  std::optional<qvr1::testing::FighterSoundRig> sound_;
};

// Form and model are separate: the form is taken and reported even when its model is not loaded.
// Form 3 with slots 0b0011 has no slot 3, so model_slot and model_set stay 0 while the form and
// the report become 3.
TEST_F(FighterFormsTest, SettingAFormSwitchesToAPresentModelAndReportsIt) {
  struct Case {
    const char* what;
    int16_t character, variant;
    int32_t form;
    uint32_t loaded;  // model slots present (bits)
    int32_t model, reported;
  };
  const Case cases[] = {
      {"form 2 with its model", 5, 0, 2, 0b0111, 2, 2},
      {"a missing model keeps the model", 5, 0, 3, 0b0011, 0, 3},
      {"character 23 variant 3 reports one higher", 23, 3, 1, 0b0011, 1, 2},
      {"form 4's model is slot 0", 5, 0, 4, 0b0001, 0, 4},
  };
  FighterWork& f = Fighter(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    f.character = c.character;
    f.variant = c.variant;
    f.model_slot = 0;
    f.model_set = 0;
    for (int32_t k = 0; k < kFighterModelSlots; ++k) f.model_loaded[k] = (c.loaded >> k & 1) != 0 ? 0x100u : 0u;
    HeardEvents().clear();
    FighterSetForm(FighterAddress(0), c.form);
    EXPECT_EQ(f.form, c.form);
    EXPECT_EQ(f.model_slot, c.model);
    EXPECT_EQ(f.model_set, c.model);
    EXPECT_EQ(Work().player_records[0].player_form, c.reported);
    ASSERT_EQ(HeardEvents().size(), 1u);
    EXPECT_EQ(HeardEvents()[0].id, 2);
    EXPECT_EQ(HeardEvents()[0].words[0], 0u);
  }
  HeardEvents().clear();
  // The valid forms are 0 to 4. The refused call leaves the form of the last case and raises no
  // event.
  FighterSetForm(FighterAddress(0), 5);
  EXPECT_EQ(f.form, 4) << "a form past the entries is refused";
  EXPECT_TRUE(HeardEvents().empty());
}

// A rise climbs while the next form is available and affordable and stops at one flagged 1: with
// 25 units form 2 (20) fits and form 3 (30) does not, so the target is 2. A change tests the
// current form first and then goes down: with 15 units forms 3 (30) and 2 (20) are too dear and
// form 1 (10) is the target.
TEST_F(FighterFormsTest, TheSearchesFindTheTargetForm) {
  Costs();
  struct Case {
    const char* what;
    bool raise;
    uint8_t form;
    std::vector<uint8_t> available;  // forms 0..4
    std::vector<uint8_t> flags;      // forms 0..4
    float energy;
    int32_t target;  // -1: no change started
  };
  // An exact match is enough to keep a form: 30 units hold form 3. Form 0 costs nothing and is the
  // floor of a change, and a form flagged 2 is taken on the way down even when it is too dear, as
  // form 2 is at 0 units.
  const Case cases[] = {
      {"a rise stops at the top of its chain", true, 1, {1, 1, 1, 1, 1}, {0, 0, 0, 1, 0}, 100.0f, 3},
      {"a rise stops below a form not available", true, 0, {1, 1, 0, 1, 1}, {0, 0, 0, 0, 1}, 100.0f, 1},
      {"a rise stops below a form too dear", true, 0, {1, 1, 1, 1, 1}, {0, 0, 0, 0, 1}, 25.0f, 2},
      {"a rise never passes form 4", true, 2, {1, 1, 1, 1, 1}, {0, 0, 0, 0, 0}, 100.0f, 4},
      {"the top of a chain does not rise", true, 3, {1, 1, 1, 1, 1}, {0, 0, 0, 1, 0}, 100.0f, -1},
      {"nothing affordable does not rise", true, 1, {1, 1, 1, 1, 1}, {0, 0, 0, 1, 0}, 10.0f, -1},
      {"a change keeps an affordable form", false, 3, {1, 1, 1, 1, 1}, {0, 0, 0, 1, 0}, 30.0f, -1},
      {"a change drops to the form it can afford", false, 3, {1, 1, 1, 1, 1}, {0, 0, 0, 1, 0}, 15.0f, 1},
      {"a change drops to 0 when none is affordable", false, 3, {1, 1, 1, 1, 1}, {0, 0, 0, 1, 0}, 5.0f, 0},
      {"a change passes forms not available", false, 3, {1, 1, 0, 0, 1}, {0, 0, 0, 1, 0}, 50.0f, 1},
      {"a form flagged 2 is never left", false, 3, {1, 1, 1, 1, 1}, {0, 0, 0, 2, 0}, 0.0f, -1},
      {"a form flagged 2 stops the way down", false, 3, {1, 1, 1, 1, 1}, {0, 0, 2, 0, 0}, 0.0f, 2},
      {"form 0 does not change", false, 0, {1, 1, 1, 1, 1}, {0, 0, 0, 0, 0}, 0.0f, -1},
  };
  FighterWork& f = Fighter(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs a new task list; a task left by the case before would be found by
    // TaskTarget() where -1 is expected.
    TaskSystemInit(16, 64);
    HeardEvents().clear();
    f.form = c.form;
    f.energy = c.energy;
    for (int32_t k = 0; k < kFighterForms; ++k) {
      f.form_available[k] = c.available[k];
      Flag(k, c.flags[k]);
    }
    if (c.raise) {
      FighterStartFormRaise(FighterAddress(0));
    } else {
      FighterStartFormChange(FighterAddress(0));
    }
    EXPECT_EQ(TaskTarget(), c.target);
    EXPECT_EQ(f.form, c.form) << "the form changes only in the task";
    EXPECT_EQ(float{f.energy}, c.energy) << "the searches only test the costs";
    if (c.raise && c.target >= 0) {
      ASSERT_EQ(HeardEvents().size(), 1u);
      EXPECT_EQ(HeardEvents()[0].id, 5);
      EXPECT_EQ(HeardEvents()[0].words[0], 0u);
      EXPECT_EQ(HeardEvents()[0].words[1], static_cast<uint32_t>(kFormSkillBase + c.target));
    } else {
      EXPECT_TRUE(HeardEvents().empty()) << "only a started rise is announced";
    }
  }
}

TEST_F(FighterFormsTest, TheTaskFlashesChangesAtThePeakAndEnds) {
  Costs();
  FighterWork& f = Fighter(0);
  f.energy = 100.0f;
  f.form = 1;
  f.motion_speed = 1.0f;
  for (int32_t k = 0; k < kFighterForms; ++k) f.form_available[k] = 1;
  // Form 2 becomes the top of the chain, so the rise ends there although 100 units would reach
  // form 4, which costs 40.
  Flag(2, 1);
  FighterStartFormRaise(FighterAddress(0));
  // Phase 0 rises by 0.5 a frame and changes once the progress passes 2.0;
  // phase 1 falls from 1.0 and ends after the same length.
  const float flash[] = {0.0f, 0.5f, 1.0f, 1.0f, 1.0f, 0.5f, 0.0f, 0.0f};
  const uint8_t form[] = {1, 1, 1, 2, 2, 2, 2, 2};
  // Entry 0 is the state after the first run. The form turns on the fourth run, while the flash
  // still stands at 1.0, so the switch falls under the full flash.
  for (size_t frame = 0; frame < std::size(flash); ++frame) {
    SCOPED_TRACE(frame);
    TaskRunAll();
    EXPECT_EQ(float{f.flash_level}, flash[frame]);
    EXPECT_EQ(f.form, form[frame]);
  }
  EXPECT_EQ(f.flash_color, 0xFFCFCFCFu);
  EXPECT_EQ(TaskTarget(), -1) << "the task ended itself";
  EXPECT_EQ(sound_->Sounds(qvr1::testing::kFighterCommonBank), std::vector<int32_t>{20});

  // A fall plays sound 21; a paused battle holds the task.
  sound_->Clear();
  f.energy = 0.0f;
  FighterStartFormChange(FighterAddress(0));
  Work().pause_owner = 1;
  // Six runs would be enough to pass the change on the fourth; the form staying 2 shows that
  // paused runs do not bring it nearer.
  for (int32_t frame = 0; frame < 6; ++frame) TaskRunAll();
  EXPECT_EQ(f.form, 2);
  Work().pause_owner = 0;
  for (int32_t frame = 0; frame < 4; ++frame) TaskRunAll();
  EXPECT_EQ(f.form, 0);
  EXPECT_EQ(sound_->Sounds(qvr1::testing::kFighterCommonBank), std::vector<int32_t>{21});
}

TEST_F(FighterFormsTest, ASecondChangeEndsTheFirstAndTheEndStopsEveryFlash) {
  Costs();
  FighterWork& f = Fighter(0);
  f.energy = 100.0f;
  f.form = 0;
  for (int32_t k = 0; k < kFighterForms; ++k) f.form_available[k] = 1;
  Flag(1, 1);
  FighterStartFormRaise(FighterAddress(0));
  TaskRunAll();
  // The form is moved by hand while the first task is still live. From form 3 with 15 units the
  // second search passes 3 (30) and 2 (20) and settles on 1 (10).
  f.form = 3;
  f.energy = 15.0f;
  Flag(1, 0);
  Flag(3, 1);
  FighterStartFormChange(FighterAddress(0));
  EXPECT_EQ(TaskTarget(), 1) << "one task, the newer";
  TaskRunAll();
  TaskRunAll();
  // Fighter 1 has no task of its own; its level is set by hand to show that the end clears both
  // fighters, not just one with a task.
  Fighter(1).flash_level = 0.5f;
  EXPECT_GT(float{f.flash_level}, 0.0f);
  FighterEndFormTasks();
  EXPECT_FALSE(qvr1::testing::BattleTaskAlive(kFighterFormChangeTask));
  EXPECT_EQ(float{f.flash_level}, 0.0f);
  EXPECT_EQ(float{Fighter(1).flash_level}, 0.0f);
}

}  // namespace
