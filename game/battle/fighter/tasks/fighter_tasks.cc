/*
 * Creates the fighter tasks and runs the frame's update of both fighters. FighterStartTasks also
 * ties each FighterWork to its player, whose controller later decides between pad and computer
 * input. FighterUpdateTask goes through stages: previous points, contacts, skills, control and at
 * last commands. A stage handles both fighters before the next begins, so they advance together.
 * Contacts, skills and control follow order_swap, while the copying and command stages run in
 * player order.
 */
#include "game/battle/fighter/tasks/fighter_tasks.h"

#include <cstring>

#include "game/battle/battle_log.h"
#include "game/battle/battle_tasks.h"
#include "game/battle/com/com_ai_life.h"
#include "game/battle/com/com_ai_update.h"
#include "game/battle/command/com_command_step.h"
#include "game/battle/command/command_state.h"
#include "game/battle/command/command_step.h"
#include "game/battle/fighter/contacts/fighter_contacts.h"
#include "game/battle/fighter/contacts/slot_contacts.h"
#include "game/battle/fighter/model/fighter_draw.h"
#include "game/battle/fighter/model/fighter_load.h"
#include "game/battle/fighter/pose/fighter_pose.h"
#include "game/battle/fighter/reactions/fighter_control_step.h"
#include "game/battle/fighter_core/battle_slot_list.h"
#include "game/battle/fighter_core/fighter_skeleton.h"
#include "game/battle/fighter_core/fighter_skills.h"
#include "game/battle/state/battle_work.h"
#include "game/core/constants.h"
#include "game/core/steps/step_watch.h"
#include "game/model/instance/model_instance.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

// The fighter's id base: player index x 4096.
constexpr uint32_t kFighterTaskIdStride = 4096;
// A pad port read as an unsigned 16-bit value below this is a controller.
constexpr uint16_t kFighterTaskFirstNoPad = 0x8000;
// A control mode from this value on plays the command ring instead of the pad's input.
constexpr int8_t kFighterTaskRingControl = 2;

FighterWork& FighterTaskFighter(uint32_t fighter) { return *rex::GuestPtr<FighterWork>(fighter); }

}  // namespace

void FighterStartTasks() {
  BattleWork* work = BattleWorkGet();
  if (work == nullptr) return;
  struct FighterTask {
    uint32_t update;
    const BattleTaskKind& kind;
    const char* name;
  };
  const FighterTask tasks[] = {
      {rex::GuestAddressOfFunction<&FighterDrawTask>(), kFighterDrawTask, "FighterDraw"},
      {rex::GuestAddressOfFunction<&FighterUpdateTask>(), kFighterUpdateTask, "FighterUpdate"},
      {rex::GuestAddressOfFunction<&FighterPoseTask>(), kFighterPoseTask, "FighterPose"},
      {rex::GuestAddressOfFunction<&FighterViewPassTask>(), kFighterViewPassTask, "FighterViewPass"},
  };
  for (const FighterTask& task : tasks) {
    // A result of 0 is a failed task; it is logged and the remaining tasks are still created.
    if (BattleTaskCreate(task.update, task.kind, task.name) == 0) {
      BattleLog().error("battle: the fighter task {} could not be created", task.name);
    }
  }
  for (int32_t p = 0; p < kBattlePlayers; ++p) {
    FighterWork& f = work->fighters[p];
    f.command.fighter_index = static_cast<int16_t>(p);
    // Player 0 gets the base 0 and player 1 gets 4096.
    f.id_base = static_cast<uint32_t>(p) * kFighterTaskIdStride;
    // Narrowed to a signed byte; FighterUpdateTask takes a negative slot as the computer.
    f.command.pad_slot = static_cast<int8_t>(work->params.fighter_params[p].controller);
    FighterUpdateFacing(rex::GuestAddressOf(&f), qvr1::core::ImageOne());
  }
}

void FighterUpdateTask(uint32_t /*task*/) {
  BattleWork* work = BattleWorkGet();
  if (work == nullptr) return;
  FighterWork& f0 = work->fighters[0];
  FighterWork& f1 = work->fighters[1];
  const uint32_t a0 = rex::GuestAddressOf(&f0);
  const uint32_t a1 = rex::GuestAddressOf(&f1);
  // Copied ahead of the pause test, so the previous points catch up with the current ones in a
  // paused frame too.
  std::memcpy(f0.ref_points_prev, f0.ref_points, sizeof(f0.ref_points));
  std::memcpy(f1.ref_points_prev, f1.ref_points, sizeof(f1.ref_points));
  FighterUpdateAttachPoints(a0);
  FighterUpdateAttachPoints(a1);
  if (BattlePaused(*work)) return;

  // The order is compared anew here only while a fighter is in the contest state; otherwise the
  // stored one stands. A nonzero order_swap puts player 1 first.
  if (f0.action_state == kFighterPressContestState || f1.action_state == kFighterPressContestState) {
    work->order_swap = static_cast<uint8_t>(FighterComparePressCounts());
  }
  const bool swapped = work->order_swap != 0;
  const uint32_t first = swapped ? a1 : a0;
  const uint32_t second = swapped ? a0 : a1;
  FighterWork& first_f = FighterTaskFighter(first);
  FighterWork& second_f = FighterTaskFighter(second);

  for (const FighterWork* f : {&first_f, &second_f}) {
    if (f->model_instance != 0u) ModelRestorePose(uint32_t{f->model_instance});
  }
  BattleSlotGroundCheck();
  BattleSlotPairContacts();
  // The tests stop at the first success: a nonzero result for the first fighter skips the second's
  // test and, like a running script, the clash, kind 1 and slot contact steps of this frame.
  if (work->script_active == 0 && FighterCheckKind2Hits(first) == 0 && FighterCheckKind2Hits(second) == 0) {
    FighterClashStep(first);
    FighterClashStep(second);
    // The rule is read again between the two tests: a first test that changes it decides the second.
    if (work->round_phase == 2 || work->round_phase == 3) FighterCheckKind1Hits(first);
    if (work->round_phase == 2 || work->round_phase == 3) FighterCheckKind1Hits(second);
    FighterSlotContacts(first);
    FighterSlotContacts(second);
  }
  BattleSlotListReset();
  FighterSkillBonuses(first);
  FighterSkillBonuses(second);

  // Turn rate and root flags go back to 0, so last frame's values do not carry over into a state
  // that sets none.
  f0.facing_rate = qvr1::core::ImageZero();
  f0.root_motion_flags = 0u;
  f1.root_motion_flags = 0u;
  f1.facing_rate = qvr1::core::ImageZero();

  FighterUpdateViewPosition(first);
  FighterUpdateViewPosition(second);
  // A loop of its own, after both view positions are updated; copying between the two updates
  // would hand one fighter the other's position from before its update.
  for (FighterWork* f : {&f0, &f1}) {
    const FighterWork& opponent = FighterTaskFighter(f->opponent);
    f->command.opponent_view_x = opponent.command.view_x;
    f->command.opponent_view_y = opponent.command.view_y;
  }
  FighterSkillTick(first);
  FighterSkillTick(second);
  FighterControlStep(first);
  FighterControlStep(second);
  // Cleared after both control steps, so neither fighter's level is gone before the other's step
  // has run.
  first_f.hit_level = 0;
  second_f.hit_level = 0;

  FighterKeepAttachPoints(a0);
  FighterKeepAttachPoints(a1);
  FighterSelectModel(a0);
  FighterSelectModel(a1);
  QVR1_STEP(ComAiUpdate, a0);
  QVR1_STEP(ComAiUpdate, a1);
  for (FighterWork* f : {&f0, &f1}) {
    const uint32_t command = rex::GuestAddressOf(&f->command);
    // The slot is sign-extended first: -1 becomes 0xFFFF and goes to the computer's step, while 0
    // and 1 go to the pad's.
    if (static_cast<uint16_t>(int16_t{f->command.pad_slot}) < kFighterTaskFirstNoPad) {
      FighterCommandStep(command);
    } else {
      FighterComCommandStep(command);
    }
  }
  for (FighterWork* f : {&f0, &f1}) {
    // The comparison is signed, so a round_state of -1 resets the commands as 0 and 1 do; from 2
    // on the queue runs.
    if (static_cast<int8_t>(f->round_state) < kFighterTaskRingControl) {
      CommandStateReset(rex::GuestAddressOf(&f->command));
    } else {
      FighterRunComQueue(rex::GuestAddressOf(f));
    }
  }
}

void FighterKeepAttachPoints(uint32_t fighter) {
  // Stores each point's position as its previous one for later comparison. The list ends at
  // address 0, so an empty list does nothing.
  for (uint32_t node = FighterTaskFighter(fighter).motion.attach_head; node != 0u;) {
    AttachPoint& point = *rex::GuestPtr<AttachPoint>(node);
    point.previous = point.position;
    node = point.next;
  }
}

REX_FUNC_AT(FighterUpdateTask, 0x820E9BB8);
REX_FUNC(FighterStartTasks);
REX_FUNC(FighterKeepAttachPoints);
