// libFuzzer target for the look-ups of a loaded sheet's images, as the flow
// screen and the system dialog make them: the input is the sheet's bytes (its
// first byte is the marker, so stored, relocated and foreign sheets all come
// through), in a memory pool block of its size with a guarded block behind
// it. The sheet is relocated as the flow screen does after loading, then every
// image from -1 to past its counts is looked up: each record and entry found
// must lie inside the sheet's block, the flow screen must find exactly the
// entries the look-up finds, and nothing may write to the block behind it.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "bench/guest_fuzz.h"
#include "game/render/resources/pool.h"
#include "game/scene/flow_screen/flow_screen.h"
#include "game/scene/flow_screen/flow_screen_parts.h"
#include "game/scene/flow_screen/sprite_sheet_lookup.h"
#include "game/scene/flow_screen/sprite_sheet_records.h"
#include "game/ui/draw_list/sprite_sheet.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr uint32_t kPoolBytes = 0x40000;
constexpr size_t kMaxSheet = 0x8000;
constexpr uint32_t kGuardBytes = 64;
constexpr uint8_t kGuard = 0xA5;
constexpr int32_t kLastIndex = 40;

struct Harness {
  Harness() { PoolCreate(kPoolBytes); }
  rex::GuestThreadScope thread;
};

bool Inside(uint32_t address, uint32_t length, uint32_t sheet, uint32_t size) {
  return address >= sheet && address - sheet <= size && length <= size - (address - sheet);
}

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
  std::memset(rex::GuestPtr<uint8_t>(guard), kGuard, kGuardBytes);

  SpriteSheetRelocate(sheet);
  gFlowScreen->sheets[0] = sheet;
  for (int32_t index = -1; index <= kLastIndex; ++index) {
    const uint32_t record = SpriteSheetImageRecordOf(sheet, index);
    if (record != 0 && !Inside(record, sizeof(SpriteImageRecord), sheet, block)) __builtin_trap();
    const uint32_t entry = SpriteSheetImageEntryOf(sheet, index);
    if (entry != 0 && !Inside(entry, sizeof(SpriteImageEntry), sheet, block)) __builtin_trap();
    if (FlowScreenImageOf(0, index).entry != entry) __builtin_trap();
  }
  gFlowScreen->sheets[0] = 0;

  const uint8_t* guard_bytes = rex::GuestPtr<uint8_t>(guard);
  if (std::any_of(guard_bytes, guard_bytes + kGuardBytes, [](uint8_t b) { return b != kGuard; })) __builtin_trap();
  return 0;
}
