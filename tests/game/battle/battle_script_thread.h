// A script thread of the battle's kind (its context in extension set 1) and
// the battle's commands run on it by number, as a script's call reaches them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/battle/script_commands/constants.h"
#include "game/script/engine/constants.h"
#include "game/script/engine/dispatch.h"
#include "game/script/engine/script_context.h"
#include "game/script/engine/script_records.h"
#include "game/script/engine/script_stack.h"

namespace qvr1::testing {

class BattleScriptThread {
 public:
  // Clears the script contexts and spawns the thread in a fresh one.
  BattleScriptThread() {
    ScriptContextsInit();
    const int32_t slot = ScriptContextAlloc(-1);
    ScriptContextAt(ScriptContextAddress(slot)).extension_set = kBattleScriptCommandSet;
    task_ = ScriptTaskSpawn(ScriptContextAddress(slot), 0, 0);
    work_ = task_ + kScriptTaskWorkOffset;
    thread_ = ScriptWorkAt(work_).thread;
  }
  // Runs command `number` of extension set 1 with the words, word 0 first; the interpreter's result.
  uint32_t Run(uint32_t number, const std::vector<uint32_t>& words) const {
    ScriptThread& t = ScriptThreadAt(thread_);
    for (auto w = words.rbegin(); w != words.rend(); ++w) ScriptPushWord(t, *w);
    const uint32_t result = ScriptCallCommand(work_, thread_, number << 8 | kScriptCallCommand);
    for (size_t k = 0; k < words.size(); ++k) ScriptPopWord(t);
    return result;
  }
  uint32_t thread() const { return thread_; }
  uint32_t work() const { return work_; }

 private:
  uint32_t task_ = 0;
  uint32_t work_ = 0;
  uint32_t thread_ = 0;
};

}  // namespace qvr1::testing
