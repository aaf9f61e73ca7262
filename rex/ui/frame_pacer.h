// Holds shown frames to a rate: each frame is due one interval after the one
// before, on a fixed grid, so the time a frame takes to draw and show does not
// lower the rate. A frame that comes more than one interval late is shown at
// once and the grid starts again from it (no burst of catch-up frames).
#pragma once

#include <chrono>

namespace rex::ui {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  // Frames per second at most; 0 (or less) shows every frame at once.
  void SetRate(double frames_per_second);
  double rate() const { return rate_; }

  // Waits until the next frame is due (returns at once without a rate).
  void WaitForNextFrame();

 private:
  double rate_ = 0;
  Clock::duration interval_{};
  Clock::time_point next_due_{};
};

}  // namespace rex::ui
