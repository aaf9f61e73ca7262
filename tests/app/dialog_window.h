// The save dialog's window on the test game data as a captured window shows
// it: the band of its body between its top edge and a message of its second
// sheet, which the dialog draws 424 x 70 about the window's middle (480, 300
// of the layout), so that only the body stands there.
#pragma once

#include <string>
#include <utility>

#include "rex/ui/frame_image.h"
#include "tests/app/key_walk.h"
#include "tests/app/window_layout.h"

namespace qvr1::testing {

inline constexpr LayoutBox kDialogBodyBand{480.0f, 237.0f, 440.0f, 40.0f};
// The band is the body's flat colour when no channel spreads further: what the screen behind it shows (text, a
// panel's edges) spreads further through a body that lets it show, and so does the first sheet's window plate, whose
// ground runs from light to dark.
inline constexpr int kFlatBodySpread = 4;

// The window fully open over a screen, its message one of the second sheet's: nothing of the screen shows through the
// body. `gone` is a line after which the message no longer stands.
inline PictureWatch TheDialogWindowHidesTheScreenBehind(std::string gone) {
  return {"the dialog window's body hiding the screen behind it",
          [](const rex::ui::FrameImage& picture) { return ChannelSpread(picture, kDialogBodyBand) <= kFlatBodySpread; },
          std::move(gone)};
}

}  // namespace qvr1::testing
