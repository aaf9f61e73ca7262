/*
 * Prepares the guest image for script command tests, runs a command directly without the
 * interpreter, and turns recorded steps into strings a test can compare. RunCommand finds the
 * thread through the work record, so both must be set up before it is called. TakeSteps picks
 * steps by name and lets StepText write each argument.
 */
#include "tests/game/script/command_test_support.h"

#include <algorithm>

#include <fmt/format.h>

#include "game/core/constants.h"
#include "game/script/engine/script_records.h"
#include "game/script/engine/script_stack.h"
#include "tests/support/guest/test_image.h"
#include "tests/support/image_tables/script_image_tables.h"

namespace qvr1::testing {

void WriteScriptTestImage() {
  TestImage image;
  image.Float(core::kImageOneAddress, 1.0f).Float(core::kImageZeroAddress, 0.0f);
  for (const ImageWord& word : ScriptImageWords()) image.Word(word.address, word.value);
}

uint32_t RunCommand(ScriptCommand command, uint32_t work, const std::vector<int32_t>& words) {
  const uint32_t thread_address = ScriptWorkAt(work).thread;
  ScriptThread& thread = ScriptThreadAt(thread_address);
  // Pushing from the back leaves the first word on top of the stack.
  for (auto word = words.rbegin(); word != words.rend(); ++word) ScriptPushWord(thread, static_cast<uint32_t>(*word));
  const uint32_t result = command(work, thread_address);
  // Assumes the command left the stack pointer where it found it.
  for (size_t i = 0; i < words.size(); ++i) ScriptPopWord(thread);
  return result;
}

std::string StepText(const StepValue& value) {
  if (const float* f = std::get_if<float>(&value)) return fmt::format("{}", *f);
  // The sign is kept: int32_t -10 becomes "-A", but the same bits as uint32_t become "FFFFFFF6".
  if (const int32_t* i = std::get_if<int32_t>(&value)) return fmt::format("{:X}", *i);
  return fmt::format("{:X}", std::get<uint32_t>(value));
}

Steps TakeSteps(StepRecorder& recorder, const std::vector<std::string>& names) {
  Steps picked;
  for (const HeardStep& step : recorder.heard) {
    if (std::find(names.begin(), names.end(), step.name) == names.end()) continue;
    std::string line = step.name;
    for (const StepValue& argument : step.arguments) line += " " + StepText(argument);
    picked.push_back(line);
  }
  // Steps whose names were not asked for are dropped here too, so a later call cannot find them.
  recorder.heard.clear();
  return picked;
}

}  // namespace qvr1::testing
