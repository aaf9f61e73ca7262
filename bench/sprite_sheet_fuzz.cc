// libFuzzer target for a sprite sheet as a screen relocates it after loading:
// the input is the sheet's bytes (its first byte taken as '#'), in a memory
// pool block of its size with a guarded block right behind it. A relocated
// sheet must point only inside its block, a refused one must be unchanged,
// and the block behind it must never change.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "bench/guarded_pool_file.h"
#include "game/render/shapes/shape_data.h"
#include "game/ui/draw_list/sprite_sheet.h"
#include "rex/memory/guest_access.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return StartGuestFuzzing<PoolFileHarness>(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::optional<GuardedPoolFile> input = GuardedPoolFile::FromInput(data, size);
  if (!input) return 0;
  const GuardedPoolFile& file = *input;
  const uint32_t sheet = file.address();
  const uint32_t block = file.block();
  rex::Store<uint8_t>(sheet, kSpriteSheetStored);
  const std::vector<uint8_t> before(rex::GuestPtr<uint8_t>(sheet), rex::GuestPtr<uint8_t>(sheet) + block);

  SpriteSheetRelocate(sheet);

  file.CheckGuard();
  if (rex::Load<uint8_t>(sheet) == kSpriteSheetStored) {
    if (!std::equal(before.begin(), before.end(), rex::GuestPtr<uint8_t>(sheet))) __builtin_trap();
    return 0;
  }
  const SpriteSheet& relocated = *rex::GuestPtr<SpriteSheet>(sheet);
  if (!file.Holds(relocated.image_table, 1)) __builtin_trap();
  const int32_t count = relocated.image_count;
  for (int32_t i = 0; i < count; ++i) {
    const uint32_t entry = relocated.image_table + static_cast<uint32_t>(i) * sizeof(ShapeEntry);
    if (!file.Holds(entry, sizeof(ShapeEntry))) __builtin_trap();
    const ShapeEntry& image = *rex::GuestPtr<ShapeEntry>(entry);
    if (!file.Holds(image.frame_keys, 1) || !file.Holds(image.part_keys, 1)) __builtin_trap();
  }
  return 0;
}
