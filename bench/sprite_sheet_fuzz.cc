// libFuzzer target for a sprite sheet as a screen relocates it after loading:
// the input is the sheet's bytes (its first byte taken as '#'), in a memory
// pool block of its size with a guarded block right behind it. A relocated
// sheet must point only inside its block, a refused one must be unchanged,
// and the block behind it must never change.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "bench/guest_fuzz.h"
#include "game/render/resources/pool.h"
#include "game/ui/draw_list/sprite_sheet.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr uint32_t kPoolBytes = 0x40000;
constexpr size_t kMaxSheet = 0x8000;
constexpr uint32_t kGuardBytes = 64;
constexpr uint8_t kGuard = 0xA5;

struct Harness {
  Harness() { PoolCreate(kPoolBytes); }
  rex::GuestThreadScope thread;
};

bool Inside(uint32_t address, uint32_t sheet, uint32_t size) { return address >= sheet && address - sheet < size; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return StartGuestFuzzing<Harness>(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > kMaxSheet) return 0;
  GuestFuzzHarness<Harness>();
  PoolReset();
  const uint32_t sheet = PoolAlloc(static_cast<uint32_t>(size), 0, 0, 0);
  const uint32_t guard = PoolAlloc(kGuardBytes, 0, 0, 0);
  if (sheet == 0 || guard == 0) __builtin_trap();
  const uint32_t block = PoolBlockSize(sheet);
  std::memset(rex::GuestPtr<uint8_t>(sheet), 0, block);
  std::memcpy(rex::GuestPtr<uint8_t>(sheet), data, size);
  rex::Store<uint8_t>(sheet, kSpriteSheetStored);
  std::memset(rex::GuestPtr<uint8_t>(guard), kGuard, kGuardBytes);
  const std::vector<uint8_t> before(rex::GuestPtr<uint8_t>(sheet), rex::GuestPtr<uint8_t>(sheet) + block);

  SpriteSheetRelocate(sheet);

  const uint8_t* guard_bytes = rex::GuestPtr<uint8_t>(guard);
  if (std::any_of(guard_bytes, guard_bytes + kGuardBytes, [](uint8_t b) { return b != kGuard; })) __builtin_trap();
  if (rex::Load<uint8_t>(sheet) == kSpriteSheetStored) {
    if (!std::equal(before.begin(), before.end(), rex::GuestPtr<uint8_t>(sheet))) __builtin_trap();
    return 0;
  }
  const SpriteSheet& relocated = *rex::GuestPtr<SpriteSheet>(sheet);
  if (!Inside(relocated.image_table, sheet, block)) __builtin_trap();
  const int32_t count = relocated.image_count;
  for (int32_t i = 0; i < count; ++i) {
    const uint32_t entry = relocated.image_table + static_cast<uint32_t>(i) * sizeof(SpriteImageEntry);
    if (!Inside(entry, sheet, block) || !Inside(entry + sizeof(SpriteImageEntry) - 1, sheet, block)) __builtin_trap();
    const SpriteImageEntry& image = *rex::GuestPtr<SpriteImageEntry>(entry);
    if (!Inside(image.frame_table, sheet, block) || !Inside(image.part_table, sheet, block)) __builtin_trap();
  }
  return 0;
}
