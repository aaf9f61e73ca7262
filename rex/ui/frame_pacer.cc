/*
 * Sleeps to a due time that advances by whole intervals.
 */
#include "rex/ui/frame_pacer.h"

#include <thread>

namespace rex::ui {

void FramePacer::SetRate(double frames_per_second) {
  const double rate = frames_per_second > 0 ? frames_per_second : 0;
  if (rate == rate_) return;
  rate_ = rate;
  interval_ = rate > 0 ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate))
                       : Clock::duration{};
  next_due_ = {};
}

void FramePacer::WaitForNextFrame() {
  if (rate_ <= 0) return;
  const Clock::time_point now = Clock::now();
  // At 60 frames per second a frame over about 50 ms late restarts the grid.
  if (next_due_ == Clock::time_point{} || now > next_due_ + kCatchUpIntervals * interval_) {
    next_due_ = now;
  } else {
    std::this_thread::sleep_until(next_due_);
  }
  // Counted from the due time, not from now, so oversleeping does not add up.
  next_due_ += interval_;
}

}  // namespace rex::ui
