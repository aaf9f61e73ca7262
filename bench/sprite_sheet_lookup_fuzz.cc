// libFuzzer target for the look-ups of a loaded sheet's images, as the flow
// screen, the system dialog and the UI services' sheet functions make them: the input is the sheet's bytes (its
// first byte is the marker, so stored, relocated and foreign sheets all come
// through), in a memory pool block of its size with a guarded block behind
// it. The sheet is relocated as the flow screen does after loading, then every
// image from -1 to past its counts is looked up: each record and entry found
// must lie inside the sheet's block, as must each image's first frame and part
// key; the flow screen must find exactly the entries the look-up finds, the
// sheet functions a size exactly for the records it finds, and nothing may
// write to the block behind it.
#include <cstdint>
#include <optional>

#include "bench/guarded_pool_file.h"
#include "game/render/shapes/shape_data.h"
#include "game/scene/flow_screen/flow_screen.h"
#include "game/scene/flow_screen/flow_screen_parts.h"
#include "game/scene/flow_screen/sprite_sheet_lookup.h"
#include "game/scene/flow_screen/sprite_sheet_records.h"
#include "game/ui/draw_list/sprite_sheet.h"
#include "game/ui/sprite/sprite_group.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr int32_t kLastIndex = 40;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return StartGuestFuzzing<PoolFileHarness>(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::optional<GuardedPoolFile> input = GuardedPoolFile::FromInput(data, size);
  if (!input) return 0;
  const GuardedPoolFile& file = *input;
  const uint32_t sheet = file.address();

  SpriteSheetRelocate(sheet);
  gFlowScreen->sheets[0] = sheet;
  for (int32_t index = -1; index <= kLastIndex; ++index) {
    const uint32_t record = SpriteSheetImageRecordOf(sheet, index);
    if (record != 0 && !file.Holds(record, sizeof(SpriteImageRecord))) __builtin_trap();
    const uint32_t entry = SpriteSheetImageEntryOf(sheet, index);
    if (entry != 0 && !file.Holds(entry, sizeof(ShapeEntry))) __builtin_trap();
    if (FlowScreenImageOf(0, index).entry != entry) __builtin_trap();
    const uint32_t frame = SpriteSheetGetFrame(sheet, index, 0);
    if (frame != 0 && (entry == 0 || !file.Holds(frame, sizeof(ShapeFrameKey)))) __builtin_trap();
    const uint32_t part = SpriteSheetGetPart(sheet, index, 0);
    if (part != 0 && (entry == 0 || !file.Holds(part, sizeof(ShapePartKey)))) __builtin_trap();
    if (SpriteSheetImageSizeOf(sheet, index).has_value() != (record != 0)) __builtin_trap();
  }
  gFlowScreen->sheets[0] = 0;
  file.CheckGuard();
  return 0;
}
