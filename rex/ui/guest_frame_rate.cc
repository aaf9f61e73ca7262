/*
 * Keeps the times of the guest's last presents in one ring under a mutex, and works out the
 * counters' rate and intervals from it on demand. A separate atomic count lets a caller see that a
 * frame has passed without taking that mutex.
 */
#include "rex/ui/guest_frame_rate.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <mutex>

namespace rex::ui {
namespace {

double Seconds(FrameRateMeter::Clock::duration d) { return std::chrono::duration<double>(d).count(); }

std::mutex g_guest_meter_mutex;
FrameRateMeter g_guest_meter;
std::atomic<uint64_t> g_guest_frames{0};

}  // namespace

// The count only grows and its remainder picks the slot, so the 129th present overwrites the
// first.
void FrameRateMeter::Note(Clock::time_point presented) { presents_[noted_++ % kKept] = presented; }

double FrameRateMeter::Rate(Clock::time_point now) const {
  // The presents in the window, newest first: k of them, from `first` to `last`.
  const size_t kept = std::min(noted_, kKept);
  size_t k = 0;
  Clock::time_point first{}, last{};
  while (k < kept) {
    const Clock::time_point at = presents_[(noted_ - 1 - k) % kKept];
    if (at <= now - kWindow) break;
    if (k == 0) last = at;
    first = at;
    ++k;
  }
  const double window = Seconds(kWindow);
  // One present has no interval to measure, so it reads as 1 a second, and none as 0.
  if (k < 2) return static_cast<double>(k) / window;
  const double span = Seconds(last - first);
  const double since_first = Seconds(now - first);
  double rate = span > 0 ? static_cast<double>(k - 1) / span : std::numeric_limits<double>::infinity();
  // Presents at 0, 100 and 200 ms give 2 / 0.2 = 10. At 250 ms the cap is 3 / 0.25 = 12 and 10
  // stands; at 400 ms it is 3 / 0.4 = 7.5 and wins.
  if (since_first > 0) rate = std::min(rate, static_cast<double>(k) / since_first);
  return rate == std::numeric_limits<double>::infinity() ? static_cast<double>(k) / window : rate;
}

std::vector<float> FrameRateMeter::IntervalsMs() const {
  const size_t kept = std::min(noted_, kKept);
  std::vector<float> intervals;
  // Starts at the second oldest kept present, since each interval needs the one before it; with
  // fewer than two presents the loop does not run.
  for (size_t i = noted_ - kept + 1; i < noted_; ++i) {
    const auto interval = presents_[i % kKept] - presents_[(i - 1) % kKept];
    intervals.push_back(static_cast<float>(Seconds(interval) * 1000.0));
  }
  return intervals;
}

void NoteGuestFramePresented() {
  const auto now = FrameRateMeter::Clock::now();
  std::lock_guard lock(g_guest_meter_mutex);
  g_guest_meter.Note(now);
  g_guest_frames.fetch_add(1, std::memory_order_release);
}

uint64_t GuestFramesPresented() { return g_guest_frames.load(std::memory_order_acquire); }

double GuestFramesPerSecond() {
  const auto now = FrameRateMeter::Clock::now();
  std::lock_guard lock(g_guest_meter_mutex);
  return g_guest_meter.Rate(now);
}

std::vector<float> GuestFrameIntervalsMs() {
  std::lock_guard lock(g_guest_meter_mutex);
  return g_guest_meter.IntervalsMs();
}

std::string FrameRateText(double frames_per_second, const char* frame_time_unit) {
  if (frames_per_second <= 0) return "0.0 FPS (no game frames)";
  return fmt::format("{:.1f} FPS ({:.2f} {})", frames_per_second, 1000.0 / frames_per_second, frame_time_unit);
}

}  // namespace rex::ui
