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

void PictureLayout(PictureRecord& picture) {
  const float factor = rex::Load<float>(kPictureFactorAddress);
  const float width = picture.width;
  const float height = picture.height;
  if ((picture.flags & kPictureCentreX) != 0) {
    const float half = width * factor;
    picture.corner0.x = picture.anchor.x - half;
    picture.corner1.x = picture.anchor.x + half;
  } else {
    picture.corner1.x = picture.corner0.x + width;
  }
  if ((picture.flags & kPictureCentreY) != 0) {
    const float half = height * factor;
    picture.corner0.y = picture.anchor.y - half;
    picture.corner1.y = picture.anchor.y + half;
  } else {
    picture.corner1.y = picture.corner0.y + height;
  }
}
