/*
 * Searches the loader's handles first and falls back to the pool block around the address.
 */
#include "game/render/resources/loaded_file.h"

#include <algorithm>
#include <optional>

#include "game/render/resources/loader_records.h"
#include "game/render/resources/pool_blocks.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(LoaderState, gLoader);

FileExtent FileExtentAround(uint32_t address) {
  std::optional<PoolExtent> block;
  // Looks the pool block up on first use and keeps the answer, so the loop asks the pool at most
  // once.
  const auto block_around = [&block, address] { return block ? *block : *(block = PoolBlockAround(address)); };
  for (int32_t i = 0; i < gLoader->handles.count; ++i) {
    const LoadedData& loaded =
        *rex::GuestPtr<LoadedData>(gLoader->handles.records + static_cast<uint32_t>(i) * sizeof(LoadedData));
    if (loaded.count <= 0 || loaded.data == 0) continue;
    if (loaded.state != kLoadDone) {
      // The block a load still fills holds no file yet.
      if (block_around().size != 0 && loaded.data == block_around().start) return {};
      continue;
    }
    const auto size = static_cast<uint32_t>(std::max(loaded.total_bytes.Get(), 0));
    // Comparing the offset avoids a sum that could wrap. With data 0x1000 and size 0x200, 0x11FF
    // is inside and 0x1200 is not.
    if (address >= loaded.data && address - loaded.data < size) return {loaded.data, size};
  }
  return {block_around().start, block_around().size};
}

uint32_t FileBytesFrom(uint32_t address) {
  const FileExtent file = FileExtentAround(address);
  return file.size == 0 ? 0 : file.size - (address - file.start);
}
