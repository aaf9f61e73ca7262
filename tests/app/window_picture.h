// What the whole-program picture tests share: pixels of a captured window,
// where the game's 2D screen lands in it, the frame's colours as the display's
// gamma ramp shows them, which pixels show a fighter's model, and a hold on the
// frames read until each was read back.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>

#include "game/platform/device/gamma_ramp.h"
#include "game/scene/flow/records/game_state.h"
#include "rex/ui/frame_image.h"

namespace qvr1::testing {

using Rgb = std::array<int, 3>;

inline Rgb At(const rex::ui::FrameImage& shot, int x, int y) {
  const uint8_t* p = shot.Pixel(x, y);
  return {p[0], p[1], p[2]};
}

// Where a point of the game's 2D screen (after the indicator's centring offset)
// lands in the captured window: the 2D screen covers the picture, which the
// presenter scales to the window.
struct ScreenMapping {
  float offset_x, scale_x, scale_y, width, height;
  int window_width, window_height;
  int X(float x) const { return static_cast<int>(std::floor((x * scale_x + offset_x) / width * window_width)); }
  int Y(float y) const { return static_cast<int>(std::floor(y * scale_y / height * window_height)); }
};

// A colour of the frame as the window shows it: through the display's gamma
// ramp (the game's sRGB-like encode), whose entries are 10-bit values.
inline int Shown(int byte) {
  const uint16_t word = GammaToRampWord(GammaCurveEncode(static_cast<float>(byte) / 255.0f));
  return static_cast<int>(std::lround(static_cast<float>(word & 0x3FF) * 255.0f / 1023.0f));
}
inline Rgb Shown(const Rgb& c) { return {Shown(c[0]), Shown(c[1]), Shown(c[2])}; }

// Whether the pixel shows a fighter's model: the strongest channel of a
// scheme's colour (red for scheme 0, blue for scheme 1) well above the other
// two, whatever the light.
inline bool ShowsScheme(const Rgb& c, uint32_t scheme) {
  const int strong = scheme == 0 ? c[0] : c[2];
  const int other = std::max(c[1], scheme == 0 ? c[2] : c[0]);
  return strong >= 48 && strong >= 2 * other;
}
// Holds the guest's thread in the present of the frames a test reads until the
// UI thread has read each back: while a frame is held, the window's next paint
// shows that frame, and the game's records hold the state it was drawn from.
class FrameHold {
 public:
  // `wanted` runs on the guest's thread as each frame reaches the presenter,
  // and says whether to hold that frame.
  explicit FrameHold(std::function<bool()> wanted) : wanted_(std::move(wanted)) {}

  // On the guest's thread, as a frame reaches the presenter.
  void OnFrame() {
    std::unique_lock lock(mutex_);
    if (stopped_ || !wanted_()) return;
    held_ = true;
    changed_.wait(lock, [&] { return !held_ || stopped_; });
  }
  bool held() {
    std::lock_guard lock(mutex_);
    return held_ && !stopped_;
  }
  // Lets the held frame go on.
  void Release() {
    {
      std::lock_guard lock(mutex_);
      held_ = false;
    }
    changed_.notify_all();
  }
  // Lets the game run on with no hold to come (before the program ends).
  void Stop() {
    {
      std::lock_guard lock(mutex_);
      stopped_ = true;
    }
    changed_.notify_all();
  }

 private:
  std::function<bool()> wanted_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool held_ = false;
  bool stopped_ = false;
};

// For FrameHold: the boot frame (the first frame the boot state drew), once.
inline std::function<bool()> TheBootFrame() {
  return [taken = false]() mutable {
    if (taken || gGameState->boot_frames == 0) return false;
    taken = true;
    return true;
  };
}

}  // namespace qvr1::testing
