// The game's own frame rate, for the frame counters (the FPS corner, the
// framework's debug overlay and the in-game menu): the guest's presents are
// noted as the device shows them, whatever the back end. The window shows a
// frame only when its picture changed (rex/ui/gl_presenter.h), so its rate is
// neither the game's nor ImGui's rate of frames run.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace rex::ui {

// Frames a second from the times of the last presents.
class FrameRateMeter {
 public:
  using Clock = std::chrono::steady_clock;
  // The span the rate is taken over, and the presents kept (more than a
  // second's worth at the 60 a second the vertical blank allows).
  static constexpr Clock::duration kWindow = std::chrono::seconds(1);
  static constexpr size_t kKept = 128;

  void Note(Clock::time_point presented);
  // The rate of the kept presents of the last kWindow before `now`: their
  // intervals over their span; once the wait since the last present is longer
  // than their mean interval, that wait counts as one more interval, so a
  // stalled game's rate falls as it waits. 0 with no present in the window.
  double Rate(Clock::time_point now) const;
  // The intervals between the kept presents, oldest first, in milliseconds.
  std::vector<float> IntervalsMs() const;

 private:
  std::array<Clock::time_point, kKept> presents_{};
  size_t noted_ = 0;  // presents noted so far; the last kKept of them are kept
};

// Notes a present of the guest's frame (the device's present, on the guest's thread).
void NoteGuestFramePresented();
// The guest's frames presented so far: a frame has passed between two reads that differ. Any thread.
uint64_t GuestFramesPresented();
// The game's frames a second now, and the intervals of its last frames (ms). Any thread.
double GuestFramesPerSecond();
std::vector<float> GuestFrameIntervalsMs();

// A counter's text: "10.0 FPS (100.00 ms)" with the unit after the frame
// time ("ms", "ms/frame"), or "0.0 FPS (no game frames)" when none came.
std::string FrameRateText(double frames_per_second, const char* frame_time_unit);

}  // namespace rex::ui
