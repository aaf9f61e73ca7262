#include "game/script/engine/interpreter.h"

#include "game/core/tasks/task_manager.h"
#include "game/script/engine/constants.h"
#include "game/script/engine/script_context.h"
#include "game/script/engine/script_memory.h"
#include "game/script/engine/script_records.h"
#include "game/script/engine/script_stack.h"
#include "rex/cpu/function_table.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

namespace {

// One interpreter frame of one task.
class Frame {
 public:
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
  uint32_t CallHook(uint32_t hook) { return Checked(rex::GuestCall<uint32_t>(hook, work_address_, thread_address_)); }

  // Fetches and dispatches while the result is 1 and calls commands for code 7.
  uint32_t Execute(uint32_t result) {
    for (;;) {
      if (result == kScriptContinue) {
        result = Dispatch();
      } else if ((result & 0xFF) == kScriptCallCommand) {
        thread_.v[kRegSavedPc] = *pc_;
        result = CallCommand(result);
      } else {
        return result;
      }
    }
  }

  uint32_t Dispatch() {
    const uint32_t at = *pc_;
    *pc_ = at + 1;
    const uint32_t op = ScriptLoadByte(at);
    uint32_t handler = 0;
    if (op >> 4 < static_cast<uint32_t>(kScriptOpTableRows)) {
      const uint32_t row = rex::Load<uint32_t>(kScriptOpTablesAddress + 4 * (op >> 4));
      if (row != 0 && ScriptCheckAccess(row + 4 * (op & 15), 4, "the opcode table")) {
        handler = rex::Load<uint32_t>(row + 4 * (op & 15));
      }
    }
    if (!Callable(handler)) {
      return Fail(fmt::format("opcode 0x{:02X} at 0x{:08X} has no handler", op, at));
    }
    return Checked(rex::GuestCall<uint32_t>(handler, work_address_, thread_address_, pc_.address()));
  }

  uint32_t CallCommand(uint32_t result) {
    const uint32_t group = (result >> 12) & 0xFFF;
    const uint32_t index = (result >> 8) & 15;
    uint32_t handler = 0;
    const uint32_t set_entry = kScriptExtTablesAddress + 4 * static_cast<uint32_t>(context_.extension_set);
    if (ScriptCheckAccess(set_entry, 4, "the command tables")) {
      const uint32_t groups = rex::Load<uint32_t>(set_entry);
      if (groups != 0 && ScriptCheckAccess(groups + 4 * group, 4, "the command tables")) {
        const uint32_t table = rex::Load<uint32_t>(groups + 4 * group);
        if (table != 0 && ScriptCheckAccess(table + 4 * index, 4, "the command tables")) {
          handler = rex::Load<uint32_t>(table + 4 * index);
        }
      }
    }
    ScriptTakeFault();  // a missing table is reported as the missing command below
    if (!Callable(handler)) {
      return Fail(fmt::format("command 0x{:X} of extension set {} has no handler", (group << 4) | index,
                              static_cast<int32_t>(context_.extension_set)));
    }
    return Checked(rex::GuestCall<uint32_t>(handler, work_address_, thread_address_));
  }

  static bool Callable(uint32_t address) {
    return address != 0 && rex::FunctionTable::Instance().Find(address) != nullptr;
  }

  // The result, or the end of the thread when the script faulted.
  uint32_t Checked(uint32_t result) {
    if (const auto fault = ScriptTakeFault()) {
      return Fail(fmt::format("{} at 0x{:08X}", fault->what, fault->address));
    }
    return result;
  }

  uint32_t Fail(const std::string& what) {
    rex::log::Get("script").error("script context {} thread {}: {}; the thread ends", static_cast<int32_t>(context_.slot),
                                  static_cast<uint32_t>(work_.index), what);
    return kScriptEndThread;
  }

  void Finish(uint32_t result) {
    switch (result & 0xFF) {
      case kScriptWaitRestart:
        work_.wait = static_cast<int16_t>(result >> 8);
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
        return;
      default:
        break;
    }
    RunPostHook();
  }

  void RestartContext() {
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

  void RunPostHook() {
    if (const uint32_t hook = work_.post_hook; hook != 0) rex::GuestCall(hook, work_address_, thread_address_);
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
