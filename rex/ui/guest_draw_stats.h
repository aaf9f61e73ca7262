// The figures of the guest's last presented frame that the GPU back end
// publishes for the debug overlay: the CPU time its calls took and the draws.
#pragma once

#include <cstdint>

namespace rex::ui {

struct GuestDrawStats {
  double draw_ms = 0;   // the back end's CPU time for the frame's calls, its present included
  uint32_t draws = 0;   // the draws it issued in the frame
  uint64_t frames = 0;  // the frames published so far; 0 while no back end has published one
};

// Called by the back end once per present, on the guest's thread.
void PublishGuestDrawStats(double draw_ms, uint32_t draws);
// The figures last published. Any thread.
GuestDrawStats LatestGuestDrawStats();

}  // namespace rex::ui
