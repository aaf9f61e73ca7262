/*
 * Turns script operands into backdrop and skill events, or into direct writes to the shared battle
 * interface block. Scripts learn the backdrop's progress from that same block. Hiding the HUD
 * takes effect at once, while showing it goes through a countdown task kept in
 * status_command_task, so that a later command can restart or cancel it.
 */
#include "game/battle/script_commands/status_commands.h"

#include <bit>

#include "game/battle/battle_by_value.h"
#include "game/battle/battle_log.h"
#include "game/battle/battle_tasks.h"
#include "game/battle/events/backdrop_tasks.h"
#include "game/battle/state/battle_events.h"
#include "game/battle/state/battle_interface.h"
#include "game/battle/state/battle_work.h"
#include "game/core/tasks/task_manager.h"
#include "game/script/command_helpers/command_arguments.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"

REX_GLOBAL(rex::be<int32_t>, gScriptLastSkill);

namespace {

constexpr uint32_t kStatusShowCount = 48;

rex::be<int32_t>& ShowCount(uint32_t task) { return *rex::GuestPtr<rex::be<int32_t>>(task + kStatusShowCount); }

// The battle work of a command that needs one; null, logged, in a scene without a battle (battle mode 6).
BattleWork* StatusCommandWork(const char* command) {
  const uint32_t work = *gBattleWork;
  if (work == 0u) BattleLog().error("battle: the {} command needs a battle; ignored", command);
  return work == 0u ? nullptr : rex::GuestPtr<BattleWork>(work);
}

void RaiseBackdrop(uint32_t mode, float duration) {
  BattleRaiseEvent(kEventTimedBackdrop, ByValueWords(mode, std::bit_cast<uint32_t>(0.0f)),
                   ByValueWords(std::bit_cast<uint32_t>(duration)));
}

}  // namespace

uint32_t StatusCmdBackdropFill(uint32_t /*work*/, uint32_t thread) {
  const BattleWork* battle = StatusCommandWork("backdrop fill");
  if (battle == nullptr) return kScriptContinue;
  // A speed factor of 0 fills at once rather than never.
  const float speed = battle->time_step;
  // The operand is divided by the time step: 30 at a step of 0.5 gives a duration of 60.
  RaiseBackdrop(kBackdropFill, speed == 0.0f ? 0.0f : CommandFloat(thread, 0) / speed);
  return kScriptContinue;
}

uint32_t StatusCmdBackdropDrain(uint32_t /*work*/, uint32_t thread) {
  RaiseBackdrop(kBackdropDrain, CommandFloat(thread, 0));
  return kScriptContinue;
}

uint32_t StatusCmdBackdropState(uint32_t /*work*/, uint32_t thread) {
  const BattleInterface& face = BattleIf();
  ScriptThread& t = ScriptThreadAt(thread);
  // The unsigned cast puts a negative mode above 2, so it leaves the thread's values as they were.
  const uint32_t mode = static_cast<uint32_t>(int32_t{face.banner_mode});
  if (mode == 0u) {
    t.v[0] = 1u;
  } else if (mode <= 2u) {
    if (face.banner_values[0] < face.banner_values[1])
      t.v[0] = 0u;
    else
      t.v[1] = 1u;
  }
  return kScriptContinue;
}

uint32_t StatusCmdSetBackdropColour(uint32_t /*work*/, uint32_t thread) {
  // The operands land in reverse: 1, 2, 3 as operands 0, 1, 2 are stored as (3, 2, 1, 1).
  BattleIf().banner_vector = Vec4{CommandFloat(thread, 2), CommandFloat(thread, 1), CommandFloat(thread, 0), 1.0f};
  return kScriptContinue;
}

uint32_t StatusCmdGiveSkill(uint32_t /*work*/, uint32_t thread) {
  const BattleWork* battle = StatusCommandWork("give skill");
  if (battle == nullptr) return kScriptContinue;
  const int32_t skill = CommandWord(thread, 0);
  *gScriptLastSkill = skill;
  const int32_t player = battle->sequence_player;
  // Battle mode 5 drops this event, yet gScriptLastSkill holds the new skill even then.
  BattleRaiseEvent(kEventEntryPick, ByValueWords(static_cast<uint32_t>(player), static_cast<uint32_t>(skill)), 0);
  return kScriptContinue;
}

uint32_t StatusCmdHudShow(uint32_t /*work*/, uint32_t thread) {
  rex::be<uint32_t>& slot = gBattleInterfaceBlock->status_command_task;
  if (CommandWord(thread, 0) != 0) {
    // A show that comes while another waits reuses its task and restarts the count at 30.
    if (slot == 0u)
      slot = BattleTaskCreate(rex::GuestAddressOfFunction<&StatusHudShowTask>(), kBannerValueTask, "HudShowCommand");
    if (slot != 0u) ShowCount(slot) = kStatusShowDelay;
    return kScriptContinue;
  }
  if (slot != 0u) {
    // A show still waiting would otherwise turn the HUD back on after this hide.
    TaskKill(slot);
    slot = 0u;
  }
  BattleIf().hud_shown = 0;
  return kScriptContinue;
}

void StatusHudShowTask(uint32_t task) {
  if (HudStopped()) return;
  ShowCount(task) = ShowCount(task) - 1;
  // Counting from 30, the 29th unstopped run leaves 1 and returns; the 30th reaches 0 and shows
  // the HUD.
  if (ShowCount(task) > 0) return;
  BattleIf().hud_shown = 1;
  TaskKill(task);
  // With the slot empty, the next show creates a new task and a hide does not kill an ended one.
  gBattleInterfaceBlock->status_command_task = 0u;
}

REX_FUNC(StatusCmdBackdropFill);
REX_FUNC(StatusCmdBackdropDrain);
REX_FUNC(StatusCmdBackdropState);
REX_FUNC(StatusCmdSetBackdropColour);
REX_FUNC(StatusCmdGiveSkill);
REX_FUNC(StatusCmdHudShow);
REX_FUNC(StatusHudShowTask);
