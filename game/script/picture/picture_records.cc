#include "game/script/picture/picture_records.h"

#include "game/script/engine/constants.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

PictureRecord* PictureRecordOf(int32_t slot, int32_t number, const char* caller) {
  if (number < 0 || number >= kEventPictures) {
    rex::log::Get("script").error("{}: picture {} does not exist (0..{}); nothing is changed", caller, number,
                                  kEventPictures - 1);
    return nullptr;
  }
  return &(*gPictureRecords)[slot][number];
}

namespace {

// One axis of the layout: spread half the size either side of the anchor, or
// keep the low corner and put the high one a size further.
void LayoutAxis(bool centred, float anchor, float size, rex::be<float>& low, rex::be<float>& high) {
  if (centred) {
    const float half = size * rex::Load<float>(kPictureFactorAddress);
    low = anchor - half;
    high = anchor + half;
  } else {
    high = low + size;
  }
}

}  // namespace

void PictureLayout(PictureRecord& picture) {
  LayoutAxis((picture.flags & kPictureCentreX) != 0, picture.anchor.x, picture.width, picture.corner0.x,
             picture.corner1.x);
  LayoutAxis((picture.flags & kPictureCentreY) != 0, picture.anchor.y, picture.height, picture.corner0.y,
             picture.corner1.y);
}

void PicturePlaceAtAnchor(PictureRecord& picture) {
  if ((picture.flags & kPictureCentreX) == 0) picture.corner0.x = picture.anchor.x;
  if ((picture.flags & kPictureCentreY) == 0) picture.corner0.y = picture.anchor.y;
  PictureLayout(picture);
}
