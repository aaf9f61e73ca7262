// The script engine's fixture: a test image with the opcode table, a task
// manager, both contexts initialised, and helpers that start banks and run frames.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/script/engine/script_records.h"
#include "tests/game/script/script_assembler.h"
#include "tests/support/guest/guest_test.h"
#include "tests/support/host/log_capture.h"

namespace qvr1::testing {

// True when a captured line contains the text.
bool LogHas(const LogCapture& log, std::string_view text);

// Writes the script engine's image words over the image as it is and starts
// the task manager and both contexts: a fixture of another area (which set up
// and cleared the image first) runs scripts over its own set-up with it.
void ScriptEngineSetUp();
// Runs n frames of the task manager.
void RunFrames(int n = 1);
// The interpreter task of context `slot` with the given thread index, 0 when none is live.
uint32_t ScriptTaskOf(int32_t slot, uint32_t index);

class ScriptTest : public GuestTest {
 protected:
  void SetUp() override;

  // Allocates a context, binds the bank and starts script n; the slot.
  int32_t Start(const ScriptBank& bank, int32_t script = 0, int32_t base_priority = -1);
  // Runs n frames of the task manager.
  static void Frames(int n = 1);
  static ScriptContext& Context(int32_t slot);
  // The thread with the given index of a context.
  static ScriptThread& Thread(int32_t slot, uint32_t index = 0);
  // The interpreter task with the given thread index, 0 when none is live.
  static uint32_t TaskOf(int32_t slot, uint32_t index);
};

}  // namespace qvr1::testing
