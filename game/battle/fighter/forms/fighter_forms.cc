/*
 * Moves a fighter between its forms, at once or behind a flash. The two start functions only
 * search: they weigh the character's form entries, the available forms and the energy gauge, then
 * hand a target to FormStartTask, which ends any earlier change of that fighter.
 * FighterFormChangeTask raises the flash in phase 0, calls FighterSetForm when that phase runs
 * out, and fades the flash in phase 1. The gauge is only tested here, so a search spends no
 * energy. The form byte is read as signed throughout.
 */
#include "game/battle/fighter/forms/fighter_forms.h"

#include <algorithm>

#include "game/battle/battle_by_value.h"
#include "game/battle/battle_log.h"
#include "game/battle/battle_tasks.h"
#include "game/battle/fighter_core/constants.h"
#include "game/battle/fighter_core/fighter_energy.h"
#include "game/battle/fighter_core/fighter_sounds.h"
#include "game/battle/state/battle_events.h"
#include "game/battle/state/battle_work.h"
#include "game/battle/state/fighter_work.h"
#include "game/core/math/guest_float.h"
#include "game/core/tasks/task_manager.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

using qvr1::fighter::ImageFloat;

constexpr int32_t kFormLast = kFighterForms - 1;
// The events of a set form and of a started rise.
constexpr int32_t kFormSetEvent = 2;
constexpr int32_t kFormRaiseEvent = 5;
// The character whose variant 3 reports its forms one higher.
constexpr int16_t kFormShiftedCharacter = 23;
constexpr int16_t kFormShiftedVariant = 3;
// The image's constants: the length of each flash phase, the rising and falling
// flash factors, and the task's name; the flash colour and the sounds of a rise and a fall.
constexpr uint32_t kFormPhaseLength = 0x8201B6D4;
constexpr uint32_t kFormFlashRise = 0x8201CB88;
constexpr uint32_t kFormFlashFall = 0x8201D4F8;
constexpr uint32_t kFormTaskName = 0x82024068;
constexpr uint32_t kFormFlashColour = 0xFFCFCFCF;
constexpr int32_t kFormRiseSound = 20;
constexpr int32_t kFormFallSound = 21;

FighterWork& FormFighter(uint32_t fighter) { return *rex::GuestPtr<FighterWork>(fighter); }

FormChangeWork& FormWorkOf(uint32_t task) {
  return *rex::GuestPtr<FormChangeWork>(rex::GuestAddressOf(&rex::GuestPtr<TaskRecord>(task)->work[0]));
}

// A flag of 0 lets a rise continue past this form, and another value ends the chain there. The
// value kFormFlagKept also stops the fighter from falling out of the form.
uint8_t FormFlag(const FighterWork& f, int32_t form) {
  return rex::Load<uint8_t>(FighterFormEntry(f.character_row, form) + kFormEntryFlag);
}

// 1 when the gauge holds the unscaled cost of taking `form`.
bool FormAffordable(uint32_t fighter, int32_t form) {
  // The first halfword of a form entry is the id of the skill whose energy cost stands for the
  // form.
  const int16_t skill = rex::Load<int16_t>(FighterFormEntry(FormFighter(fighter).character_row, form));
  return FighterSpendEnergy(fighter, FighterSkillEnergyCost(skill), kEnergyTestOnly | kEnergyUnscaled) != 0;
}

// A fighter's current form when it lies in 0..4 and the fighter has a character row; else -1, logged.
int32_t FormCurrent(const FighterWork& f) {
  // The signed read turns a byte such as 0xFF into -1, which the range test then refuses.
  const int32_t form = static_cast<int8_t>(f.form);
  if (f.character_row == 0u || form < 0 || form > kFormLast) {
    BattleLog().error("fighter: form {} of player {} has no entry; no form change", form, int32_t{f.player_index});
    return -1;
  }
  return form;
}

// Ends the form-change task the fighter already has, so that only one writes its flash and form.
void FormEndTaskOf(uint32_t fighter) {
  const uint32_t update = rex::GuestAddressOfFunction<&FighterFormChangeTask>();
  const uint32_t tail = rex::GuestAddressOf(&gTaskList->tail);
  for (uint32_t task = gTaskList->head.next.address(); task != tail && task != 0u;) {
    const TaskRecord& record = *rex::GuestPtr<TaskRecord>(task);
    // The update function is compared first because the work words have this layout only in a
    // form-change task. The fighter test leaves the other fighter's change running.
    if (record.update == update && FormWorkOf(task).fighter == fighter) TaskKill(task);
    task = record.next.address();
  }
}

void FormStartTask(uint32_t fighter, int32_t target) {
  FormEndTaskOf(fighter);
  const uint32_t task =
      TaskCreate(rex::GuestAddressOfFunction<&FighterFormChangeTask>(), 0, kFighterFormChangeTask.priority,
                 kFighterFormChangeTask.group_bits, kFighterFormChangeTask.class_bits, kFormTaskName);
  if (task == 0u) return;  // logged by the task manager
  FormChangeWork& w = FormWorkOf(task);
  w.fighter = fighter;
  w.target_form = target;
  w.phase = 0;
  w.progress = 0.0f;
  // The step is stored now because the sound is chosen after FighterSetForm has run, when the
  // current form already equals the target and the difference would be lost.
  w.form_step = target - static_cast<int8_t>(FormFighter(fighter).form);
}

}  // namespace

void FighterSetForm(uint32_t fighter, int32_t form) {
  FighterWork& f = FormFighter(fighter);
  // Only the low byte counts: 255 becomes -1 and is refused, while 260 becomes 4 and is accepted.
  const int32_t value = static_cast<int8_t>(form);
  if (value < 0 || value > kFormLast || f.character_row == 0u) {
    BattleLog().error("fighter: form {} of player {} has no entry; the form stays", value, int32_t{f.player_index});
    return;
  }
  f.form = static_cast<uint8_t>(value);
  const int32_t model = rex::Load<int8_t>(FighterFormEntry(f.character_row, value) + kFormEntryModel);
  if (model < 0 || model >= kFighterModelSlots) {
    BattleLog().error("fighter: form {} names model slot {}, which does not exist; the model stays", value, model);
  } else if (f.model_loaded[model] != 0u && f.model_slot != model) {
    // Reached only when the slot holds a loaded model and is not yet the active one. Otherwise the
    // fighter keeps its model although the form has already changed.
    f.model_slot = model;
    f.model_set = model;
  }
  const bool shifted = f.character == kFormShiftedCharacter && f.variant == kFormShiftedVariant;
  const int32_t player = f.player_index;
  if (BattleWork* work = BattleWorkGet(); work != nullptr && (player == 0 || player == 1)) {
    // For character 23 in variant 3, form 2 is reported as 3; the fighter's own form byte stays 2.
    work->player_records[player].player_form = static_cast<int16_t>(value + (shifted ? 1 : 0));
  }
  // An accepted form raises the event even when the model stayed or the form was already set.
  BattleRaiseEvent(kFormSetEvent, ByValueWords(static_cast<uint32_t>(player)), 0);
}

void FighterStartFormRaise(uint32_t fighter) {
  const FighterWork& f = FormFighter(fighter);
  const int32_t form = FormCurrent(f);
  // A non-zero flag marks the top of the chain, so there is nothing to rise to.
  if (form < 0 || FormFlag(f, form) != 0) return;
  // The search stops at the top of the chain, and never passes the last form
  // (whose flag a character's data may leave 0).
  int32_t target = form;
  for (int32_t t = form + 1; t <= kFormLast; ++t) {
    // Each form on the way must be available and affordable by itself; the costs are not added up.
    // One gap ends the search: from form 1, with 2 open and 3 not, the target is 2 even if 4 is
    // open.
    if (f.form_available[t] == 0 || !FormAffordable(fighter, t)) break;
    target = t;
    if (FormFlag(f, t) != 0) break;
  }
  if (target == form) return;
  const int16_t skill = rex::Load<int16_t>(FighterFormEntry(f.character_row, target));
  BattleRaiseEvent(kFormRaiseEvent,
                   ByValueWords(static_cast<uint32_t>(int32_t{f.player_index}), static_cast<uint32_t>(int32_t{skill})),
                   0);
  FormStartTask(fighter, target);
}

void FighterStartFormChange(uint32_t fighter) {
  const FighterWork& f = FormFighter(fighter);
  // The base form leaves here quietly, before FormCurrent could log a negative form.
  if (static_cast<int8_t>(f.form) <= 0) return;
  const int32_t form = FormCurrent(f);
  if (form < 0 || FormFlag(f, form) == kFormFlagKept) return;
  int32_t target = 0;
  // The search begins with the current form, so a fighter that can still hold it starts no task.
  // Form 0 is the fallback and is tested for neither availability nor cost: from form 3, with 3
  // and 2 too dear and 1 unavailable, the target is 0.
  for (int32_t t = form; t >= 1; --t) {
    if (f.form_available[t] != 0 && (FormFlag(f, t) == kFormFlagKept || FormAffordable(fighter, t))) {
      target = t;
      break;
    }
  }
  if (target != form) FormStartTask(fighter, target);
}

void FighterFormChangeTask(uint32_t task) {
  const BattleWork* work = BattleWorkGet();
  // A pause holds the change where it is; the task stays alive and its progress does not move.
  if (work == nullptr || work->pause_owner != 0) return;
  FormChangeWork& w = FormWorkOf(task);
  FighterWork& f = FormFighter(w.fighter);
  const float length = ImageFloat(kFormPhaseLength);
  const float level = w.phase == 0 ? float{w.progress} * ImageFloat(kFormFlashRise)
                                   : (length - float{w.progress}) * ImageFloat(kFormFlashFall);
  // The level comes from the progress before this frame's step, and only its upper end is capped.
  f.flash_level = std::min(level, 1.0f);
  f.flash_color = kFormFlashColour;
  if (!(w.progress > length)) {
    // The step is scaled by the fighter's own motion speed, so a slowed fighter also flashes more
    // slowly.
    w.progress = qvr1::gf::Fma(work->time_step, f.motion_speed, w.progress);
    return;
  }
  // The overshoot of the first phase is dropped, so the falling phase starts from 0.
  w.progress = 0.0f;
  if (w.phase == 0) {
    FighterSetForm(w.fighter, w.target_form);
    FighterPlaySound(0, w.form_step > 0 ? kFormRiseSound : kFormFallSound);
    w.phase = 1;
    return;
  }
  // Progress is past the phase length on this frame, so the level written above does not end on 0
  // by itself.
  f.flash_level = 0.0f;
  TaskKill(task);
}

void FighterEndFormTasks() {
  BattleTaskKillRun(kTeardownFormKill);
  if (BattleWork* work = BattleWorkGet(); work != nullptr) {
    // A killed task never reaches its own last clear, so the flash is reset here after the kill.
    for (FighterWork& f : work->fighters) f.flash_level = 0.0f;
  }
}

REX_FUNC(FighterSetForm);
REX_FUNC(FighterStartFormRaise);
REX_FUNC(FighterStartFormChange);
REX_FUNC_AT(FighterFormChangeTask, 0x820EE900);
REX_FUNC(FighterEndFormTasks);
