// What the whole-program picture tests share: pixels of a captured window,
// where the game's 2D screen lands in it, the frame's colours as the display's
// gamma ramp shows them, which pixels show a fighter's model, and a hold on the
// boot frame until it was read back.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <mutex>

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
// Holds the guest's thread in its present of the boot frame (the first frame
// the boot state drew) until the UI thread has read that frame back.
class BootFrameHold {
 public:
  // On the guest's thread, as a frame reaches the presenter.
  void OnFrame() {
    std::unique_lock lock(mutex_);
    if (released_ || gGameState->boot_frames == 0) return;
    held_ = true;
    changed_.wait(lock, [&] { return released_; });
  }
  bool held() {
    std::lock_guard lock(mutex_);
    return held_ && !released_;
  }
  void Release() {
    {
      std::lock_guard lock(mutex_);
      released_ = true;
    }
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool held_ = false;
  bool released_ = false;
};

}  // namespace qvr1::testing
