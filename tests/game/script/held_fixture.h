// The fixture of the held commands: the model slot commands' fixture (an
// interpreter task of context 1 with script data) whose model slot kModelSlot
// has a motion binding over one node, whose motion slot kMotionSlot holds the
// motion of one_node_binding.h (entries of 10 and 4 frames).
#pragma once

#include <cstdint>
#include <vector>

#include "tests/game/script/model_slot_fixture.h"
#include "tests/game/script/one_node_binding.h"

namespace qvr1::testing {

class HeldTest : public ModelSlotTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // What the binding's node shows; kNotSampled until the next sample.
  int32_t Sampled() const;
  void ForgetSample() const;
  // Calls the installed hook again (the next frame of the held thread).
  uint32_t NextFrame();
  // The same with the command's words on the stack, the first as word 0, as
  // the held thread keeps them.
  uint32_t NextFrameWith(const std::vector<uint32_t>& words);
  // The thread's time cursor and its set flag.
  int32_t Cursor();
  uint32_t CursorSet();
  void Pause(bool paused);
  void SetClock(float frames);

  static constexpr int32_t kModelSlot = 6;
  static constexpr int32_t kMotionSlot = 2;
  static constexpr int32_t kLongEntry = 0;   // 10 frames
  static constexpr int32_t kShortEntry = 1;  // 4 frames
  static constexpr int32_t kNotSampled = -100;

 private:
  uint32_t block_ = 0;
  OneNodeBinding parts_{};
};

}  // namespace qvr1::testing
