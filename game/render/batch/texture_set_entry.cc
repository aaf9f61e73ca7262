#include "game/render/batch/texture_set_entry.h"

#include <optional>

#include <algorithm>
#include <iterator>

#include "game/core/tasks/texture_set.h"
#include "game/render/work/system_work.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

// The sets refused lately: a set drawn every frame is logged once, not every frame.
struct RefusedTextureSets {
  rex::be<uint32_t> sets[8];
  rex::be<uint32_t> next;  // the slot the next refused set takes
};
REX_CHECK_SIZE(RefusedTextureSets, 36);

}  // namespace

REX_GLOBAL(RefusedTextureSets, gRefusedTextureSets);

namespace {

bool TexturesMadeFor(uint32_t work, uint32_t set) {
  const SystemWork& w = SystemWorkAt(work);
  if (set == w.lists.bound_package.address() || set == w.switches.side_bar_package.address()) return true;
  for (uint32_t at = w.lists.b.begin; at < w.lists.b.end; at += 4) {
    if (rex::Load<uint32_t>(at) == set) return true;
  }
  return false;
}

void LogRefusedOnce(uint32_t set, int32_t index, const char* why) {
  RefusedTextureSets& refused = *gRefusedTextureSets;
  if (std::find(std::begin(refused.sets), std::end(refused.sets), set) != std::end(refused.sets)) return;
  const uint32_t slot = refused.next % std::size(refused.sets);
  refused.sets[slot] = set;
  refused.next = slot + 1;
  rex::log::Get("render").error("TextureSetBind: the texture set at 0x{:08X} (index {}) binds no texture: {}", set,
                                index, why);
}

// The table slot of `index`: index - first_index, when inside the set's count
// (computed in 64 bits, the header's words read signed as the preparation reads them).
std::optional<uint32_t> TextureSetSlot(uint32_t set, int32_t index) {
  const TextureSetHeader& header = *rex::GuestPtr<TextureSetHeader>(set);
  const int64_t slot = int64_t{index} - static_cast<int32_t>(uint32_t{header.first_index});
  if (slot < 0 || slot >= static_cast<int32_t>(uint32_t{header.count})) return std::nullopt;
  return static_cast<uint32_t>(slot);
}

}  // namespace

bool TextureSetHoldsIndex(uint32_t set, int32_t index) { return TextureSetSlot(set, index).has_value(); }

uint32_t TextureSetEntryFor(uint32_t work, uint32_t set, uint32_t table, int32_t index) {
  if (!TexturesMadeFor(work, set)) {
    LogRefusedOnce(set, index, "this run made no textures for it");
    return 0;
  }
  const std::optional<uint32_t> slot = TextureSetSlot(set, index);
  if (!slot) {
    LogRefusedOnce(set, index, "the index lies outside the set");
    return 0;
  }
  const uint32_t offset = rex::Load<uint32_t>(table + 4 * *slot);
  return offset == 0 ? 0 : set + offset;
}
