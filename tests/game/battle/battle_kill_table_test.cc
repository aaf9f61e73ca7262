// Every kill of the battle ends exactly its own tasks: one task of every kind
// is made, each kill runs, and the survivors are read back.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/battle/battle_camera/battle_camera_life.h"
#include "game/battle/battle_tasks.h"
#include "game/battle/camera/camera_life.h"
#include "game/battle/command/small_effects.h"
#include "game/battle/control/battle_setup.h"
#include "game/battle/effect_sequences/fx_life.h"
#include "game/battle/fighter/forms/fighter_forms.h"
#include "game/battle/fighter/life/fighter_life.h"
#include "game/battle/hud/hud_life.h"
#include "game/battle/state/battle_work.h"
#include "game/core/tasks/stub_no_op.h"
#include "game/core/tasks/task_manager.h"
#include "rex/cpu/guest_call.h"
#include "tests/game/battle/battle_task_list.h"
#include "tests/game/scene/scene_fixture.h"
#include "tests/support/doubles/module_calls_noted.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"

namespace {

using qvr1::testing::kEveryBattleTaskKind;
using qvr1::testing::NamedBattleTaskKind;

class BattleKillTableTest : public qvr1::testing::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    noted_.emplace();
    // These steps are set to be skipped before any kill runs, so the cases look at the task list
    // alone.
    for (const char* skipped : {"PortReset", "PadClearInput", "StreamStop"})
      recorder_.stand_ins[skipped] = qvr1::testing::kSkip;
    std::memset(rex::GuestPtr<uint8_t>(gBattleWorkBlock.address()), 0, sizeof(BattleWork));
  }
  // CreateEveryKind leaves a task's address in the camera task word, which would be stale for the
  // next test if it were not cleared.
  void TearDown() override {
    *gBattleWork = 0u;
    *gBattleFxCameraTask = 0u;
    SceneTest::TearDown();
  }

  // One task of every kind; the camera selection task is also the battle camera's record of it.
  static void CreateEveryKind() {
    for (const NamedBattleTaskKind& kind : kEveryBattleTaskKind) {
      const uint32_t task = BattleTaskCreate(rex::GuestAddressOfFunction<&StubNoOp>(), kind.kind, kind.name);
      // A failed assertion returns from this function only; the test itself goes on with the kinds
      // made so far.
      ASSERT_NE(task, 0u) << kind.name;
      // The kinds are compared by address, not by value, so the table has to refer to
      // kBattleFxCameraTask itself; a copy would never match and the word would stay unset.
      if (&kind.kind == &kBattleFxCameraTask) *gBattleFxCameraTask = task;
    }
  }
  // Reads the live tasks back as names. A set hides how many tasks of a kind there are, which is
  // enough because each case makes one of each.
  static std::set<std::string> Survivors() {
    std::set<std::string> names;
    // The list ends at the tail record embedded in TaskList, not at a null link, so the walk stops
    // at that record's address.
    for (uint32_t task = gTaskList->head.next; task != gTaskList.address() + offsetof(TaskList, tail);
         task = rex::GuestPtr<TaskRecord>(task)->next) {
      const TaskRecord& record = *rex::GuestPtr<TaskRecord>(task);
      // A killed task can still be linked, marked only by its update word, and must not count as a
      // survivor.
      if (record.update == kTaskDead) continue;
      for (const NamedBattleTaskKind& kind : kEveryBattleTaskKind) {
        // A task record carries no table name, so the kind is recognised by priority, group bits
        // and class bits together. Two kinds sharing all three would both be reported for one
        // task.
        if (record.priority == kind.kind.priority && record.group_bits == kind.kind.group_bits &&
            record.class_bits == kind.kind.class_bits) {
          names.insert(kind.name);
        }
      }
    }
    return names;
  }

  qvr1::testing::StepRecorder recorder_;
  StepWatchScope watch_{recorder_};
  qvr1::testing::SoundCallsNoted sound_calls_{recorder_};
  std::optional<qvr1::testing::ModuleCallsNoted> noted_;
};

TEST_F(BattleKillTableTest, EveryKillEndsExactlyItsVictims) {
  struct Case {
    const char* kill;
    std::function<void()> run;
    // Names must match those in the table of kinds, since the expected survivors are worked out
    // from that table.
    std::set<std::string> victims;  // empty: every kind
  };
  const Case cases[] = {
      {"teardown", [] { BattleTeardown(); }, {}},
      {"CameraStop",
       [] { CameraStop(); },
       {"camera view direction", "camera idle", "camera marker", "camera player", "camera node draw", "camera glow"}},
      {"HudKillTasks", [] { HudKillTasks(); }, {"hud", "hud watch", "timed backdrop"}},
      {"FxTerm", [] { FxTerm(); }, {"effect manager", "effect sequence slot"}},
      {"BattleFxKillAll", [] { BattleFxKillAll(); }, {"grow and fade", "shake"}},
      {"BattleFxTerm", [] { BattleFxTerm(); }, {"shake", "camera selection"}},
      {"FighterResetAll", [] { FighterResetAll(); }, {"point"}},
      {"FighterEndFormTasks", [] { FighterEndFormTasks(); }, {"form change"}},
  };
  // Every case starts from a full set, so kills with a common victim, such as the shake, do not
  // affect each other.
  for (const Case& c : cases) {
    *gBattleWork = gBattleWorkBlock.address();
    TaskKillGroup(0, 0, 2);  // every task: none shares a bit with no class
    // The list is run so that the previous case's tasks are dealt with before the new ones are
    // made.
    TaskRunAll();
    CreateEveryKind();
    c.run();
    TaskRunAll();
    std::set<std::string> expected;
    for (const NamedBattleTaskKind& kind : kEveryBattleTaskKind) {
      // With no victims listed nothing is inserted, so teardown must leave no kind alive. For
      // HudKillTasks every kind except its three is expected.
      if (!c.victims.empty() && !c.victims.contains(kind.name)) expected.insert(kind.name);
    }
    // Equality of the sets catches both a victim that lives on and a task that was killed by
    // mistake.
    EXPECT_EQ(Survivors(), expected) << c.kill;
  }
}

}  // namespace
