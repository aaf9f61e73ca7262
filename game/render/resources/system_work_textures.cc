/*
 * Builds texture sets and entries at run time, in memory the caller supplies or in game pool
 * blocks. A set starts as a zeroed offset table registered in list B; an entry gets a renderer
 * texture whose reference is kept in the platform's vector. Putting an entry into a set stores
 * only its distance from the set, so neither block may move afterwards.
 */
#include "game/render/resources/system_work_textures.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "game/platform/renderer/renderer_slots.h"
#include "game/platform/resources/shared_registry.h"
#include "game/platform/system/system_object.h"
#include "game/render/resources/pool.h"
#include "game/render/work/system_work_address.h"
#include "game/render/work/system_work_lists.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr uint32_t kSetSourceLine = 995;
constexpr uint32_t kEntrySourceLine = 1132;
constexpr uint32_t kSourceNameLength = 16;

struct SourceName {
  char text[kSourceNameLength];
};

// A block of the game pool tagged with this file's name and the given line; 0 (logged) when the pool is full.
uint32_t PoolBlock(uint32_t size, uint32_t line, const char* what) {
  rex::GuestLocal<SourceName> name;
  rex::WriteGuestString(name.address(), "system_work_textures.cc", kSourceNameLength);
  const uint32_t block = PoolAlloc(size, 0, name.address(), line);
  if (block == 0) rex::log::Get("render").error("no room in the game pool for a run-time {} of {} bytes", what, size);
  return block;
}

// Rounds up to the next power's exponent: 256 gives 8, 257 gives 9 and 1 gives 0. Zero is handled
// apart, since value - 1 would wrap and yield 32.
uint16_t CeilLog2(uint32_t value) {
  if (value == 0) return 0xFFFF;
  return static_cast<uint16_t>(std::bit_width(value - 1));
}

}  // namespace

uint32_t TextureSetCreate(uint32_t buffer, uint32_t count) {
  // Eight words plus one per entry: 10 entries take 72 bytes. A caller's own buffer must hold as
  // much, since all of it is cleared.
  const uint32_t size = (count + 8) * 4;
  if (buffer == 0) buffer = PoolBlock(size, kSetSourceLine, "texture set");
  if (buffer == 0) return 0;
  // Zero offsets mark empty places, which ForEachPackageEntry skips when the set is released.
  std::fill_n(rex::GuestPtr(buffer), size, uint8_t{0});
  auto& set = *rex::GuestPtr<TextureSetHeader>(buffer);
  std::copy(std::begin(kTextureSetTag), std::end(kTextureSetTag), set.tag);
  set.kind = kTextureSetKind;
  set.count = count;
  set.table_offset = kTextureSetHeaderSize;
  SystemWorkListAddB(SystemWorkBlock(), buffer);
  return buffer;
}

void TextureSetPut(uint32_t set, uint32_t index, uint32_t entry) {
  const uint32_t count = rex::GuestPtr<TextureSetHeader>(set)->count;
  if (index >= count) {
    rex::log::Get("render").error("texture set 0x{:08X} has {} entries: index {} is refused", set, count, index);
    return;
  }
  // ForEachPackageEntry reads this as signed and visits only values above 0, so the entry has to
  // lie above its set.
  rex::Store<uint32_t>(set + kTextureSetHeaderSize + index * 4, entry - set);
  auto& e = *rex::GuestPtr<TextureEntry>(entry);
  // The size is rounded up to 16 before adding 32: 100 bytes give texture + 144. A freshly created
  // entry is zeroed, so it skips this.
  if (e.data_words[0] != 0) e.data_words[2] = e.texture + ((e.data_size + 15) & ~15u) + 32;
}

uint32_t TextureEntryCreate(uint32_t buffer, uint32_t tag, uint32_t format, uint32_t width, uint32_t height) {
  const uint32_t size = width * height * 4;
  // A 64 by 64 entry has 16384 data bytes and asks the pool for 16464.
  if (buffer == 0) buffer = PoolBlock(((size + 47) & ~15u) + 48, kEntrySourceLine, "texture entry");
  if (buffer == 0) return 0;
  // Only the entry structure is cleared; the rest of the block keeps its contents.
  std::fill_n(rex::GuestPtr(buffer), sizeof(TextureEntry), uint8_t{0});
  auto& e = *rex::GuestPtr<TextureEntry>(buffer);
  e.tag = tag;
  e.kind = kTextureEntryKind;
  e.width = static_cast<uint16_t>(width);
  e.height = static_cast<uint16_t>(height);
  e.width_log2 = CeilLog2(width);
  e.height_log2 = CeilLog2(height);
  e.draw_width = static_cast<uint16_t>(width);
  e.draw_height = static_cast<uint16_t>(height);
  e.data_size = size;
  const uint32_t renderer = PlatformRenderer();
  rex::GuestLocal<SharedRef> texture;
  // The factory reads `format` as its flags word: bit 2 asks for a render target, else a plain texture.
  rex::GuestCall(rex::GuestVirtualFunction(renderer, kRenderSlotCreateTexture), texture.address(), renderer, 0u, width,
                 height, format, 0u);
  // The vector takes its reference before the local one is released, so the texture outlives this
  // call; the entry stores just the bare object address.
  StdSharedVectorPushBack(PlatformRegistry() + kRegistryLiveResources * sizeof(GuestVector), texture.address());
  e.texture = texture->object;
  StdSharedRelease(texture->control);
  return buffer;
}

REX_FUNC(TextureSetCreate);
REX_FUNC(TextureSetPut);
REX_FUNC(TextureEntryCreate);
