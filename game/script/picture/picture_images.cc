/*
 * Answers whether a texture set holds an image and how large it is, through a record lookup that
 * gives 0 for an image not held.
 */
#include "game/script/picture/picture_images.h"

#include "game/core/tasks/texture_set.h"
#include "game/render/resources/loaded_file.h"
#include "game/scene/flow_screen/sprite_sheet_lookup.h"
#include "game/scene/flow_screen/sprite_sheet_records.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr uint32_t kShiftedSetMark = 0xFBB71BB4;
constexpr uint32_t kShiftedSetImages = 11;
constexpr int32_t kShiftedImage = 11;

}  // namespace

bool PictureSetHoldsImage(uint32_t set, int32_t index, const char* caller) {
  if (SpriteSheetImageRecordOf(set, index) != 0) return true;
  rex::log::Get("script").error("{}: texture set 0x{:08X} holds no image {}; refused", caller, set, index);
  return false;
}

bool PictureImageSizeOf(uint32_t set, int32_t index, const char* caller, PictureImageSize& size) {
  if (!PictureSetHoldsImage(set, index, caller)) return false;
  // The check above must pass first, as a lookup result of 0 must not be dereferenced.
  const SpriteImageRecord& record = *rex::GuestPtr<SpriteImageRecord>(SpriteSheetImageRecordOf(set, index));
  // The dimensions are read as signed 16-bit values: 0xFFFF would become -1.
  size = {static_cast<float>(static_cast<int16_t>(record.width)),
          static_cast<float>(static_cast<int16_t>(record.height))};
  return true;
}

int32_t PictureImageCorrected(uint32_t set, int32_t index) {
  // The bytes left in the file are checked before the header is read, so a missing or short set
  // returns the index unchanged.
  if (index != kShiftedImage || FileBytesFrom(set) < sizeof(TextureSetHeader)) return index;
  const TextureSetHeader& header = *rex::GuestPtr<TextureSetHeader>(set);
  const bool shifted = header.set_mark == kShiftedSetMark && header.count == kShiftedSetImages;
  // Only index 11 is shifted, so 10 and 11 both give 10 in the marked set.
  return shifted ? index - 1 : index;
}
