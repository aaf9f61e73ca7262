// Cue scripts for screen A's show objects, written where the game image holds
// them: each call lays a whole script out, its end marker included.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "game/frontend/menu/constants.h"
#include "game/frontend/menu/screen_a.h"
#include "rex/memory/guest_access.h"

namespace qvr1::testing {

struct LayerCueIn {
  int16_t duration, handler;
};
// The fields are narrow and filled from braces, so a constant that does not fit, such as an image
// of 200 in an int8_t, fails to compile.
struct PictureCueIn {
  int16_t duration;
  uint8_t blink;
  int8_t handler;
  uint8_t anchor;
  int8_t slot, image;
  uint8_t panel;
};
// Leaves out the two bytes after the duration, which ShowLineScript writes as zeros.
struct LineCueIn {
  int16_t duration;
  int8_t handler;
  uint8_t anchor;
  int8_t slot, image;
};

// Writing starts at the script's first entry on each call, so a new script replaces the old one. A
// duration of -1 ends it: two cues put the marker in the third entry, and an empty list puts it in
// the first.
inline void ShowLayerScript(std::initializer_list<LayerCueIn> cues) {
  auto* at = rex::GuestPtr<ScreenALayerCue>(screen_a::kLayerCuesAddress);
  for (const LayerCueIn& c : cues) *at++ = ScreenALayerCue{c.duration, c.handler};
  *at = ScreenALayerCue{-1, 0};
}

inline void ShowPictureScript(std::initializer_list<PictureCueIn> cues) {
  auto* at = rex::GuestPtr<ScreenAPictureCue>(screen_a::kPictureCuesAddress);
  for (const PictureCueIn& c : cues)
    *at++ = ScreenAPictureCue{c.duration, c.blink, c.handler, c.anchor, c.slot, c.image, c.panel};
  *at = ScreenAPictureCue{-1, 0, 0, 0, 0, 0, 0};
}

inline void ShowLineScript(std::initializer_list<LineCueIn> cues) {
  auto* at = rex::GuestPtr<ScreenALineCue>(screen_a::kLineCuesAddress);
  for (const LineCueIn& c : cues) *at++ = ScreenALineCue{c.duration, {0, 0}, c.handler, c.anchor, c.slot, c.image};
  *at = ScreenALineCue{-1, {0, 0}, 0, 0, 0, 0};
}

}  // namespace qvr1::testing
