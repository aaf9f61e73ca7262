// libFuzzer target for the 2D elements over a loaded sprite sheet: the input
// is eight control bytes (for each of four elements its image, playback mode
// and next image, then a frame count, the slot of a line element and a
// big-endian frame key each element's key position is read at every frame),
// then the sheet's bytes. The sheet is relocated in its memory pool block; a
// group over it creates the elements, which run their frames and post to the
// draw list, whether or not the relocation took the sheet (a refused sheet
// holds no image for them). Elements read the sheet and never write to it,
// and the guarded block behind the sheet must never change.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "bench/guest_fuzz.h"
#include "game/core/constants.h"
#include "game/core/tasks/task_manager.h"
#include "game/render/resources/pool.h"
#include "game/render/work/system_work.h"
#include "game/ui/draw_list/draw_list.h"
#include "game/ui/draw_list/sprite_sheet.h"
#include "game/ui/sprite/sprite_elements.h"
#include "game/ui/sprite/sprite_group.h"
#include "game/ui/sprite/sprite_records.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"

namespace {

constexpr uint32_t kPoolBytes = 0x40000;
constexpr size_t kControl = 8;
constexpr size_t kMaxSheet = 0x4000;
constexpr uint32_t kGuardBytes = 64;
constexpr uint8_t kGuard = 0xA5;
constexpr int32_t kElements = 4;
constexpr int32_t kMaxFrames = 64;

struct Harness {
  Harness() {
    const uint32_t work = sdk::crt::malloc(sizeof(SystemWork));
    std::memset(rex::GuestPtr<uint8_t>(work), 0, sizeof(SystemWork));
    *gSystemWork = work;  // empty resource lists, for PoolFree
    rex::Store<float>(qvr1::core::kImageOneAddress, 1.0f);
    PoolCreate(kPoolBytes);
    TaskSystemInit(64, 64);
  }
  rex::GuestThreadScope thread;
};

// An image number around the sheet's count: -1, the images, and one past them.
int32_t Image(uint8_t byte, int32_t count) {
  return static_cast<int32_t>(byte % (int64_t{std::max(count, 0)} + 2)) - 1;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return StartGuestFuzzing<Harness>(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size <= kControl || size - kControl > kMaxSheet) return 0;
  GuestFuzzHarness<Harness>();
  const uint8_t* control = data;
  const size_t sheet_size = size - kControl;
  PoolReset();
  const uint32_t sheet = PoolAlloc(static_cast<uint32_t>(sheet_size), 0, 0, 0);
  const uint32_t guard = PoolAlloc(kGuardBytes, 0, 0, 0);
  if (sheet == 0 || guard == 0) __builtin_trap();
  const uint32_t block = PoolBlockSize(sheet);
  std::memset(rex::GuestPtr<uint8_t>(sheet), 0, block);
  std::memcpy(rex::GuestPtr<uint8_t>(sheet), data + kControl, sheet_size);
  rex::Store<uint8_t>(sheet, kSpriteSheetStored);
  std::memset(rex::GuestPtr<uint8_t>(guard), kGuard, kGuardBytes);
  SpriteSheetRelocate(sheet);
  const std::vector<uint8_t> relocated(rex::GuestPtr<uint8_t>(sheet), rex::GuestPtr<uint8_t>(sheet) + block);

  const int32_t count = rex::GuestPtr<SpriteSheet>(sheet)->image_count;
  const uint32_t group = SpriteGroupCreate(0, sheet, 0, kElements + 1, 0x6F00);
  if (group == 0) __builtin_trap();
  SpriteGroupSetCurrent(group);
  for (int32_t e = 0; e < kElements; ++e) {
    const uint8_t choice = control[e];
    SpriteCreate(e, Image(choice, count), static_cast<int32_t>(choice >> 5) - 1, choice & 0x10 ? kSpriteScale : 0);
    SpriteSetFrame(e, Image(static_cast<uint8_t>(choice >> 3), count));
  }
  rex::GuestLocal<Vec4[3]> points;
  std::memset(points.get(), 0, sizeof(Vec4[3]));
  SpriteCreateLine(control[5] % (kElements + 2), points.address(), points.address() + 16, points.address() + 32, 0);
  const int32_t frames = control[4] % kMaxFrames;
  const auto key = static_cast<int16_t>(control[6] << 8 | control[7]);
  rex::GuestLocal<Vec4> key_position;
  for (int32_t f = 0; f < frames; ++f) {
    TaskRunAll();
    DrawListClear();
    for (int32_t e = 0; e < kElements; ++e) SpriteGetFramePos(key_position.address(), e, key);
  }
  SpriteGroupDestroy(group);
  TaskRunAll();  // returns the killed records

  const uint8_t* guard_bytes = rex::GuestPtr<uint8_t>(guard);
  if (std::any_of(guard_bytes, guard_bytes + kGuardBytes, [](uint8_t b) { return b != kGuard; })) __builtin_trap();
  if (!std::equal(relocated.begin(), relocated.end(), rex::GuestPtr<uint8_t>(sheet))) __builtin_trap();
  return 0;
}
