// The screen filter pass and the radial line burst over the real render core:
// script context 1 with one interpreter task (context 0 is allocated first so
// that its records show what must not change), the test image's tables and
// constants, and the device's record of each frame.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "tests/game/render/batch_fixture.h"

namespace qvr1::testing {

class ScreenEffectsTest : public BatchTest {
 protected:
  using Command = uint32_t (*)(uint32_t, uint32_t);

  void SetUp() override;

  // Runs the command with the words pushed so that the first is word 0; checks its result 1.
  void Run(Command command, std::initializer_list<uint32_t> words);
  // One frame of the thread's hooks as the interpreter calls them: pre hook A
  // and the post hook, where set, queue their objects; then the event object
  // list runs them. Returns what the device drew.
  std::vector<DrawnBatch> Frame();
  // The packed colour the render core gives a vertex colour.
  static uint32_t Packed(float r, float g, float b, float a);

  int32_t slot_ = 0;
  uint32_t script_work_ = 0;
  uint32_t thread_ = 0;
};

}  // namespace qvr1::testing
