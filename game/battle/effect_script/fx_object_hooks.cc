/*
 * Keeps motion waits and per-frame drawing going between script frames by storing their state in
 * the interpreter task's work. A start command checks its record, saves a hook address, the record
 * and the count there, then calls the hook at once, so the first advance happens inside the
 * command itself. Later calls find everything in the work and ignore the thread. Waits use
 * pre_hook_b and motion_slot while drawing uses post_hook and object_slot, so a task can wait on
 * one record and draw another. The two kinds of wait share their fields, so a task holds one wait
 * at a time.
 */
#include "game/battle/effect_script/fx_object_hooks.h"

#include "game/battle/battle_log.h"
#include "game/battle/effect/fx_records.h"
#include "game/core/constants.h"
#include "game/script/command_helpers/command_arguments.h"
#include "game/script/engine/constants.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"

namespace {

constexpr int32_t kLoopAtEnd = 1;

// One channel of a record: how it selects, places and advances its motion.
struct MotionChannel {
  void (*select)(int32_t, uint32_t);
  void (*set_time)(int32_t, float);
  int32_t (*advance)(int32_t, int32_t);
};
// A start command and its hook must name the same channel, or the motion advanced would not be the
// one selected.
constexpr MotionChannel kInstanceChannel{&FxRecordSelectModelMotion, &FxRecordSetModelTime, &FxRecordAdvanceModel};
constexpr MotionChannel kBindingChannel{&FxRecordSelectBindMotion, &FxRecordSetBindTime, &FxRecordAdvanceBind};

// One frame of a wait: the motion advanced, and the count of ends lowered when it passed its end.
uint32_t WaitFrame(uint32_t work, const MotionChannel& channel) {
  ScriptTaskWork& w = ScriptWorkAt(work);
  if (channel.advance(w.motion_slot, kLoopAtEnd) == 0) return kScriptWaitResume;
  // With a count of 2, the first end leaves 1 and the wait goes on; the second leaves 0 and the
  // script continues. A count of 0 becomes -1 and finishes at the first end, just as 1 does.
  w.play_count = static_cast<int8_t>(w.play_count - 1);
  if (w.play_count > 0) return kScriptWaitResume;
  // Empties the hook slot so that the finished wait does not keep advancing the motion.
  w.pre_hook_b = 0u;
  return kScriptContinue;
}

bool RecordIndex(int32_t n) { return n >= 0 && n < kFxRecords; }

uint32_t WaitStart(uint32_t work, uint32_t thread, const MotionChannel& channel, uint32_t hook, const char* command) {
  const int32_t record = CommandWord(thread, 2);
  // Checked before the work is touched, so a refused command leaves the task's hook and count as
  // they were.
  if (!RecordIndex(record)) {
    BattleLog().error("effects: the {} command has no effect record {}; the script goes on", command, record);
    return kScriptContinue;
  }
  ScriptTaskWork& w = ScriptWorkAt(work);
  w.pre_hook_b = hook;
  // Held in a signed byte, which sets the upper limit of 127.
  w.play_count = static_cast<int8_t>(CommandWord(thread, 0));
  w.motion_slot = static_cast<int8_t>(record);
  channel.select(record, static_cast<uint32_t>(CommandWord(thread, 1)));
  channel.set_time(record, qvr1::core::ImageZero());
  // The hook's result becomes the command's, so a motion that passes its last awaited end on this
  // first advance does not hold the script.
  return rex::GuestCall<uint32_t>(hook, work, thread);
}

uint32_t DrawSwitch(uint32_t work, uint32_t thread, uint32_t hook) {
  ScriptTaskWork& w = ScriptWorkAt(work);
  if (CommandWord(thread, 0) != 0) {
    w.object_slot = static_cast<int8_t>(CommandWord(thread, 1));
    w.post_hook = hook;
  } else if (w.post_hook == hook) {
    // Off clears the slot only while it holds this command's own hook, so switching instance
    // drawing off leaves binding drawing running. On replaces whichever hook was there.
    w.post_hook = 0u;
  }
  return kScriptContinue;
}

}  // namespace

uint32_t FxCmdHookWaitInst(uint32_t work, uint32_t /*thread*/) { return WaitFrame(work, kInstanceChannel); }
uint32_t FxCmdHookWaitBind(uint32_t work, uint32_t /*thread*/) { return WaitFrame(work, kBindingChannel); }

uint32_t FxCmdHookDrawBind(uint32_t work, uint32_t /*thread*/) {
  FxRecordDraw(ScriptWorkAt(work).object_slot);
  return 0u;
}
uint32_t FxCmdHookDrawInst(uint32_t work, uint32_t /*thread*/) {
  FxRecordDrawModel(ScriptWorkAt(work).object_slot);
  return 0u;
}

uint32_t FxCmdObjPlayInstWait(uint32_t work, uint32_t thread) {
  return WaitStart(work, thread, kInstanceChannel, rex::GuestAddressOfFunction<&FxCmdHookWaitInst>(), "instance wait");
}
uint32_t FxCmdObjPlayBindWait(uint32_t work, uint32_t thread) {
  return WaitStart(work, thread, kBindingChannel, rex::GuestAddressOfFunction<&FxCmdHookWaitBind>(), "binding wait");
}
uint32_t FxCmdObjDrawBind(uint32_t work, uint32_t thread) {
  return DrawSwitch(work, thread, rex::GuestAddressOfFunction<&FxCmdHookDrawBind>());
}
uint32_t FxCmdObjDrawInst(uint32_t work, uint32_t thread) {
  return DrawSwitch(work, thread, rex::GuestAddressOfFunction<&FxCmdHookDrawInst>());
}

REX_FUNC_AT(FxCmdHookWaitInst, 0x821093E8);
REX_FUNC_AT(FxCmdHookWaitBind, 0x82109458);
REX_FUNC_AT(FxCmdHookDrawBind, 0x821094C8);
REX_FUNC_AT(FxCmdHookDrawInst, 0x821094F8);
REX_FUNC_AT(FxCmdObjPlayInstWait, 0x8210A8B0);
REX_FUNC_AT(FxCmdObjPlayBindWait, 0x8210A938);
REX_FUNC_AT(FxCmdObjDrawBind, 0x8210A9C0);
REX_FUNC_AT(FxCmdObjDrawInst, 0x8210AA10);
