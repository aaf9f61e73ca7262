/*
 * Runs one frame of a script thread and carries out the result word that ends it. Run calls the
 * pre hooks, may stop at a pause or a wait, and otherwise lets Execute step opcodes and commands;
 * Finish turns the last word into a wait, a saved pc, or the end or restart of tasks. During the
 * frame the pc lives in a guest local, which goes back to the thread's registers before a command
 * and on a resumable wait.
 */
#include "game/script/engine/interpreter.h"

#include "game/core/tasks/task_manager.h"
#include "game/script/engine/constants.h"
#include "game/script/engine/dispatch.h"
#include "game/script/engine/script_context.h"
#include "game/script/engine/script_records.h"
#include "game/script/engine/script_stack.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

namespace {

// One interpreter frame of one task.
class Frame {
 public:
  // Opcode handlers move the pc through a guest address, so the saved register is copied into a
  // guest local.
  explicit Frame(uint32_t task)
      : task_(task),
        work_address_(task + kScriptTaskWorkOffset),
        work_(ScriptWorkAt(work_address_)),
        thread_address_(work_.thread),
        thread_(ScriptThreadAt(thread_address_)),
        context_(ScriptContextAt(work_.context)) {
    *pc_ = thread_.v[kRegSavedPc];
  }

  void Run() {
    if (const uint32_t hook = work_.pre_hook_a; hook != 0) CallHook(hook);
    if (const uint32_t hook = work_.pre_hook_b; hook != 0) {
      const uint32_t result = CallHook(hook);
      // A result other than 1 bypasses the pause and wait checks below. With code 7 the command
      // runs, and if that gives 1, opcodes follow.
      if (result != kScriptContinue) return Finish(Execute(result));
    }
    if (context_.state == kScriptStatePaused) return RunPostHook();
    if (const int16_t wait = work_.wait; wait > 0) {
      work_.wait = static_cast<int16_t>(wait - 1);
      return RunPostHook();
    }
    Finish(Execute(kScriptContinue));
  }

 private:
  uint32_t CallHook(uint32_t hook) { return ScriptCallHook(hook, work_address_, thread_address_); }

  // Fetches and dispatches while the result is 1 and calls commands for code 7.
  uint32_t Execute(uint32_t result) {
    for (;;) {
      if (result == kScriptContinue) {
        result = ScriptStep(work_address_, thread_address_, pc_.address());
      } else if ((result & 0xFF) == kScriptCallCommand) {
        // A command gets no pc address, so this register is where it can see the pc. After a
        // result of 1 the loop goes on from the local, not from the register.
        thread_.v[kRegSavedPc] = *pc_;
        result = ScriptCallCommand(work_address_, thread_address_, result);
      } else {
        return result;
      }
    }
  }

  void Finish(uint32_t result) {
    switch (result & 0xFF) {
      case kScriptWaitRestart:
        work_.wait = static_cast<int16_t>(result >> 8);
        // Puts the stack pointer back at the top end, which drops return addresses still on the
        // stack.
        thread_.v[kRegStack] = thread_.v[kRegStackBase] + kScriptStackBytes;
        thread_.v[kRegSavedPc] = thread_.v[kRegStartPc];
        break;
      case kScriptWaitResume:
        work_.wait = static_cast<int16_t>(result >> 8);
        thread_.v[kRegSavedPc] = *pc_;
        break;
      case kScriptEndThread:
        TaskKill(task_);
        break;
      case kScriptRestartContext:
        return RestartContext();
      case kScriptEndContext:
        TaskKillGroup(kScriptTaskGroup, kScriptTaskClassContext0 >> context_.slot, 1);
        break;
      case kScriptEndFrameNow:
        // Skips the post hook and stores no pc, so the next frame starts at the last one saved:
        // just past the command, when a command gave this result.
        return;
      default:
        break;
    }
    RunPostHook();
  }

  void RestartContext() {
    // The kill below takes in this thread too, so what the restart needs is read first. The spawn
    // comes after the kill so that the new thread is not ended with the old ones.
    const uint32_t pc = thread_.v[0];
    const int32_t priority_offset = static_cast<int32_t>(static_cast<uint32_t>(thread_.v[1]));
    const uint32_t context_address = work_.context;
    context_.state = kScriptStateRestarting;
    TaskKillGroup(kScriptTaskGroup, kScriptTaskClassContext0 >> context_.slot, 1);
    context_.state = kScriptStateRunning;
    const uint32_t spawned = ScriptTaskSpawn(context_address, pc, priority_offset);
    if (const uint32_t hook = context_.end_hook; hook != 0 && spawned != 0) {
      rex::GuestCall(hook, spawned + kScriptTaskWorkOffset, thread_address_);
    }
  }

  // The post hook's result is not used, but for a restart of the context
  // (5), obeyed while the task still lives and the context is not paused.
  void RunPostHook() {
    const uint32_t hook = work_.post_hook;
    if (hook == 0) return;
    const uint32_t result = rex::GuestCall<uint32_t>(hook, work_address_, thread_address_);
    if ((result & 0xFF) != kScriptRestartContext || context_.state == kScriptStatePaused) return;
    // The hook still runs after a result of 4 or 6 has killed the task; a restart it asks for is
    // then dropped.
    if (rex::GuestPtr<TaskRecord>(task_)->update == kTaskDead) return;
    RestartContext();
  }

  uint32_t task_;
  uint32_t work_address_;
  ScriptTaskWork& work_;
  uint32_t thread_address_;
  ScriptThread& thread_;
  ScriptContext& context_;
  rex::GuestLocal<rex::be<uint32_t>> pc_;
};

}  // namespace

void ScriptInterpret(uint32_t task) { Frame(task).Run(); }
REX_FUNC_AT(ScriptInterpret, 0x8214AE68);

uint32_t ScriptOpReturn(uint32_t, uint32_t thread, uint32_t pc_address) {
  ScriptThread& record = ScriptThreadAt(thread);
  if (ScriptStackEmpty(record)) return kScriptWaitRestart;
  rex::Store<uint32_t>(pc_address, ScriptPopWord(record));
  return kScriptContinue;
}
REX_FUNC_AT(ScriptOpReturn, 0x8214A8B0);

uint32_t ScriptOpStopContext() {
  rex::Store<int32_t>(kScriptBattleWordA, -1);
  rex::Store<int32_t>(kScriptBattleWordB, -1);
  return kScriptEndContext;
}
REX_FUNC_AT(ScriptOpStopContext, 0x8214A8E8);
