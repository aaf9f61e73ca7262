/*
 * Rewrites a path's extension in place, in guest memory, by walking a table of rules from first to
 * end and taking the first match. Since a rule matches by prefix, table order decides between
 * rules where one `from` text begins another.
 */
#include "game/core/data/path_map.h"

#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "sdk/crt/text.h"

REX_GLOBAL(PathExtMap, gPathExtMap);

namespace {

int32_t FoldedByte(uint32_t at) {
  // Bytes from 0x80 up turn negative here, so they are never folded and order below ASCII: 0xE9
  // counts as -23.
  const auto c = static_cast<int8_t>(rex::Load<uint8_t>(at));
  return static_cast<int8_t>(c >= 'A' && c <= 'Z' ? c + 32 : c);
}

}  // namespace

int32_t StrCompareNoCase(uint32_t s1, uint32_t s2, uint32_t n) {
  for (uint32_t i = 0; i < n; ++i) {
    const int32_t c1 = FoldedByte(s1 + i);
    const int32_t c2 = FoldedByte(s2 + i);
    // The zero test ends the loop when both strings end together; if only s2 ends, the bytes
    // differ.
    if (rex::Load<uint8_t>(s1 + i) == 0 || c1 != c2) return c1 - c2;
  }
  return 0;
}

uint32_t StrEqual(uint32_t a, uint32_t b) {
  uint32_t i = 0;
  while (rex::Load<uint8_t>(a + i) != 0 && rex::Load<uint8_t>(a + i) == rex::Load<uint8_t>(b + i)) ++i;
  // Equal bytes here can only be the two terminators.
  return rex::Load<uint8_t>(a + i) == rex::Load<uint8_t>(b + i) ? 1 : 0;
}

void PathMapExtensionIn(uint32_t map_address, uint32_t path, uint32_t capacity) {
  const uint32_t dot = sdk::crt::strrchr(path, '.');
  if (dot == 0) return;
  const uint32_t extension = dot + 1;
  const PathExtMap& map = *rex::GuestPtr<PathExtMap>(map_address);
  for (uint32_t entry = map.first; entry != map.end; entry += sizeof(PathExtEntry)) {
    const PathExtEntry& rule = *rex::GuestPtr<PathExtEntry>(entry);
    // The rule's length bounds the compare, so "tg" also matches "tga", and an empty `from`
    // matches every extension.
    if (StrCompareNoCase(rule.from, extension, sdk::crt::strlen(rule.from)) != 0) continue;
    const uint32_t length = sdk::crt::strlen(rule.to) + 1;
    // The length includes the NUL: "a.tga" rewritten to "dds" needs 2 + 4 = 6 bytes. The 64-bit
    // sum cannot wrap.
    if (uint64_t{extension - path} + length > capacity) {
      rex::log::Cpu().error("PathMapExtension: \"{}\" with the extension \"{}\" does not fit its {}-byte buffer",
                            rex::ReadGuestString(path, capacity), rex::ReadGuestString(rule.to), capacity);
      return;
    }
    sdk::crt::memcpy(extension, rule.to, length);
    return;
  }
}

void PathMapExtension(uint32_t path, uint32_t capacity) { PathMapExtensionIn(gPathExtMap.address(), path, capacity); }

REX_FUNC(PathMapExtension);
REX_FUNC(PathMapExtensionIn);
REX_FUNC(StrCompareNoCase);
REX_FUNC(StrEqual);
