// What the tests of script commands and their draw objects share: the test
// image of the script engine, a command run with words on a thread's stack,
// and the steps a recorder heard, written as lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/doubles/step_recorder.h"

namespace qvr1::testing {

using ScriptCommand = uint32_t (*)(uint32_t, uint32_t);

// Writes the image's 1.0 and 0.0 and the script engine's tables and constants.
void WriteScriptTestImage();
// Runs the command of the work's thread with the words on the thread's stack
// (word 0 the last pushed) and takes them off again; the command's result.
uint32_t RunCommand(ScriptCommand command, uint32_t work, const std::vector<int32_t>& words);
// A step argument as the lines write it: floats in decimal, words in hex.
std::string StepText(const StepValue& value);
// The heard steps of these names, each "Name argument argument ...", in order;
// then forgets every heard step.
Steps TakeSteps(StepRecorder& recorder, const std::vector<std::string>& names);

}  // namespace qvr1::testing
