// Holds shown frames to a rate: each frame is due one interval after the one
// before, on a fixed grid, so the time a frame takes to draw and show does not
// lower the rate. Late frames are shown at once, so a short stall is made up
// by the frames after it; after a stall of more than kCatchUpIntervals the grid
// starts again from the late frame (no long burst of catch-up frames).
#pragma once

#include <chrono>

namespace rex::ui {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr int kCatchUpIntervals = 3;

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
