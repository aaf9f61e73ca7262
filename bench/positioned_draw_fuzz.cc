// libFuzzer target for a positioned draw request over key tracks of loaded
// data: the input gives the two times and lengths and the image's two key
// counts, then the bytes of the position track and the appearance track. Each
// track lies in a pool block of the keys its image counts (at most 64; any
// length); a request must either be refused or queue one record inside the
// frame's scratch area, and never more than the draw list holds.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "bench/guest_fuzz.h"
#include "game/render/resources/pool.h"
#include "game/render/shapes/shape_data.h"
#include "game/render/state/draw_setup.h"
#include "game/render/state/draw_state.h"
#include "game/ui/draw_list/draw_list.h"
#include "game/ui/draw_list/positioned_draw.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr uint32_t kPoolBytes = 0x400000;
constexpr uint32_t kScratchBytes = 0x1000;
constexpr int32_t kMaxKeys = 64;  // keys a fuzzed image may count
constexpr size_t kHeader = 24;

struct Harness {
  Harness() { PoolCreate(kPoolBytes); }
  rex::GuestThreadScope thread;
};

float FloatAt(const uint8_t* data) {
  uint32_t bits = 0;
  std::memcpy(&bits, data, 4);
  float value = 0.0f;
  std::memcpy(&value, &bits, 4);
  return value;
}

int32_t WordAt(const uint8_t* data) {
  int32_t value = 0;
  std::memcpy(&value, data, 4);
  return value;
}

// A block holding `keys` keys of `key_size`, filled from the input (zeros past its end).
uint32_t Track(const uint8_t*& data, size_t& size, int32_t keys, uint32_t key_size) {
  const uint32_t bytes = static_cast<uint32_t>(keys) * key_size;
  const uint32_t track = PoolAlloc(bytes, 0, 0, 0);
  if (track == 0) __builtin_trap();
  std::memset(rex::GuestPtr<uint8_t>(track), 0, bytes);
  const size_t taken = std::min<size_t>(size, bytes);
  std::memcpy(rex::GuestPtr<uint8_t>(track), data, taken);
  data += taken;
  size -= taken;
  return track;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return StartGuestFuzzing<Harness>(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kHeader) return 0;
  GuestFuzzHarness<Harness>();
  const float position_time = FloatAt(data);
  const float position_length = FloatAt(data + 4);
  const float appearance_time = FloatAt(data + 8);
  const float appearance_length = FloatAt(data + 12);
  const int32_t position_keys = WordAt(data + 16);
  const int32_t appearance_keys = WordAt(data + 20);
  if (position_keys > kMaxKeys || appearance_keys > kMaxKeys) return 0;
  data += kHeader;
  size -= kHeader;

  PoolReset();
  const uint32_t scratch = PoolAlloc(kScratchBytes, 0, 0, 0);
  const uint32_t image = PoolAlloc(sizeof(ShapeEntry), 0, 0, 0);
  if (scratch == 0 || image == 0) __builtin_trap();
  std::memset(rex::GuestPtr<uint8_t>(image), 0, sizeof(ShapeEntry));
  rex::GuestPtr<ShapeEntry>(image)->frame_key_count = position_keys;
  rex::GuestPtr<ShapeEntry>(image)->part_key_count = appearance_keys;
  DrawInit(scratch, kScratchBytes);
  DrawStateReset();
  DrawListClear();
  const uint32_t position = Track(data, size, std::max(position_keys, 1), sizeof(ShapeFrameKey));
  const uint32_t appearance = Track(data, size, std::max(appearance_keys, 1), sizeof(ShapePartKey));

  DrawListAddByPosition(image, position, position_time, position_length, appearance, appearance_time, appearance_length,
                        0, 0, 0, 0, 0);

  const int32_t count = gDrawList->count;
  if (count < 0 || count > 1) __builtin_trap();
  if (count == 1) {
    const uint32_t record = gDrawList->entries[0].arg_a;
    if (record < scratch || record + sizeof(PositionedDrawRecord) > scratch + kScratchBytes) __builtin_trap();
  }
  return 0;
}
