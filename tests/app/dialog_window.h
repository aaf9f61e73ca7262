// The save dialog's window on the test game data as a captured window shows
// it: the band of its body between its top edge and a message of its second
// sheet, which the dialog draws 424 x 70 about the window's middle (480, 300
// of the layout), so that only the body stands there; and the gold frames of
// the plates its messages stand on (the first sheet's the window's size, the
// second sheet's the width of its message).
#pragma once

#include <algorithm>
#include <array>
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

// The plates the dialog's messages stand on: the first sheet's covers the window, the second sheet's stands at the
// top of its 424 x 70 image, a unit above the one-image choice's panel.
inline constexpr LayoutBox kWindowPlate{480.0f, 300.0f, 480.0f, 180.0f};
inline constexpr LayoutBox kSecondSheetPlate{480.0f, 294.0f, 424.0f, 58.0f};

// The window fully open: its outline, a pale gold line, stands along the window's top edge (210 of the layout).
inline constexpr LayoutBox kOpenWindowTopEdge{480.0f, 211.0f, 400.0f, 1.0f};
inline bool TheWindowIsOpen(const rex::ui::FrameImage& picture) {
  constexpr double kEdgeShown = 0.9;
  return PixelShare(picture, kOpenWindowTopEdge, [](const uint8_t* p) { return p[0] >= 200 && p[1] >= 190; }) >=
         kEdgeShown;
}

// A line along the middle of each side of the plate's frame, which is 3 units wide, short of the corners.
inline std::array<LayoutBox, 4> PlateFrameEdges(const LayoutBox& plate) {
  constexpr float kMiddle = 1.5f, kShortX = 40.0f, kShortY = 20.0f;
  const float left = plate.x - plate.width / 2.0f, top = plate.y - plate.height / 2.0f;
  return {{
      {plate.x, top + kMiddle, plate.width - kShortX, 1.0f},
      {plate.x, top + plate.height - kMiddle, plate.width - kShortX, 1.0f},
      {left + kMiddle, plate.y, 1.0f, plate.height - kShortY},
      {left + plate.width - kMiddle, plate.y, 1.0f, plate.height - kShortY},
  }};
}

// The plate's gold frame shows along all four sides.
inline bool PlateFrameShown(const rex::ui::FrameImage& picture, const LayoutBox& plate) {
  constexpr double kFrameShown = 0.8;
  const std::array<LayoutBox, 4> edges = PlateFrameEdges(plate);
  return std::all_of(edges.begin(), edges.end(),
                     [&](const LayoutBox& edge) { return GoldShare(picture, edge) >= kFrameShown; });
}

// The window fully open over a screen, its message one of the second sheet's: nothing of the screen shows through the
// body, and the message stands on its plate in a gold frame. `gone` is a line after which the message no longer
// stands.
inline PictureWatch TheDialogWindowHidesTheScreenBehind(std::string gone) {
  return {"the dialog window's body hiding the screen behind it, its message on its framed plate",
          [](const rex::ui::FrameImage& picture) {
            return ChannelSpread(picture, kDialogBodyBand) <= kFlatBodySpread &&
                   PlateFrameShown(picture, kSecondSheetPlate);
          },
          std::move(gone)};
}

}  // namespace qvr1::testing
