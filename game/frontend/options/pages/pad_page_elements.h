// The controller page's element placers, each placing relative to a side's
// base image (2 for side A, 3 for side B), and the looks built on them.
#pragma once

#include <cstdint>

#include "game/scene/flow/records/game_state.h"
#include "game/services/input/pads.h"

void PadPagePlaceElement(int32_t align, int32_t index, int32_t base, int32_t anchor_a, int32_t anchor_b, int32_t image,
                         int32_t texture, int32_t mode, int32_t frame);
void PadPagePlaceScaled(int32_t index, int32_t base, int32_t anchor, int32_t image, int32_t mode, int32_t frame,
                        float scale);
void PadPagePlacePart(int32_t index, int32_t base, int32_t anchor, int32_t image, int32_t mode, int32_t frame,
                      float tint);
void PadPagePlacePartPlain(int32_t index, int32_t base, int32_t anchor, int32_t image, int32_t mode, int32_t frame);

// The looks of a side s (0 or 1) and its item i (0 control type, 1 vibration).
void PadSideBaseShow(int32_t side);
void PadSideBaseFade(float level);
enum class PadLook { kNormal, kHighlight, kLeave, kChosen, kDim };
void PadItemPlate(int32_t side, int32_t item, PadLook look);
void PadItemValue(int32_t side, int32_t item, PadLook look);
void PadItemArrows(int32_t side, int32_t item, bool shown);
// An arrow of an item in one of the step looks: 0 shown, 1 stepped, 2 stepped onto the bound.
void PadItemArrowStep(int32_t side, int32_t item, bool right, int32_t look);
// The slide of an item's value: the current display (`incoming`) or the outgoing one, up or down.
void PadItemSlide(int32_t side, int32_t item, int32_t value, bool incoming, bool up);
// The custom-type marker of a side: placed or removed.
void PadCustomMarker(int32_t side, bool shown);

// A side's edit configuration, item cursor, and pad words (side B: players 1 to 3 together).
uint8_t* PadEditConfig(int32_t side);
rex::be<int32_t>& PadSideCursor(int32_t side);
bool PadSideConnected(int32_t side);
uint16_t PadSideNavigation(int32_t side);
uint16_t PadSidePressed(int32_t side);
uint16_t PadSideHeld(int32_t side);
// Element indices of a side's items.
inline constexpr int32_t PadItemPlateIndex(int32_t side, int32_t item) { return 4 * side + 2 * item + 5; }
