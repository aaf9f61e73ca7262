// Access to the event pictures: the record of a context's picture number, the
// layout of its corners from its size and anchor, and the picture flags.
#pragma once

#include <cstdint>

#include "game/script/resources/slot_tables.h"

// Bits of a picture's flags (PictureRecord +20).
inline constexpr uint32_t kPictureCentreX = 0x01;
inline constexpr uint32_t kPictureCentreY = 0x02;
inline constexpr uint32_t kPictureDrawFlag800 = 0x04;
inline constexpr uint32_t kPictureDrawFlag1000 = 0x08;
inline constexpr uint32_t kPictureStateB48 = 0x10;
inline constexpr uint32_t kPictureStateC5 = 0x20;
inline constexpr uint32_t kPictureStateFlag = 0x40;
inline constexpr uint32_t kPictureCopies = 0x80;

// Picture `number` of the context in `slot`; null (logged with the caller's
// name) when the number is not one of the context's 48 pictures.
PictureRecord* PictureRecordOf(int32_t slot, int32_t number, const char* caller);

// Places the corners from the size and the anchor: a centred axis spreads the
// size half either side of the anchor, any other keeps corner 0 and puts
// corner 1 one size further.
void PictureLayout(PictureRecord& picture);
// Places the corners after the anchor moved: an axis that is not centred
// starts corner 0 at the anchor, then the layout above.
void PicturePlaceAtAnchor(PictureRecord& picture);
