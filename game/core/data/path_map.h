// The path extension map: before the resource loader opens a file it may
// rewrite the file's extension through a table of the game image, matched
// case-insensitively by prefix. Also the string compares of the same group.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_access.h"
#include "rex/memory/guest_globals.h"

struct PathExtEntry {
  rex::be<uint32_t> from;  // extension text without the dot
  rex::be<uint32_t> to;    // replacement text without the dot
};
REX_CHECK_SIZE(PathExtEntry, 8);

struct PathExtMap {
  rex::gptr<PathExtEntry> first;
  rex::gptr<PathExtEntry> end;  // just past the last entry
};
REX_CHECK_SIZE(PathExtMap, 8);

REX_DECLARE_GLOBAL(PathExtMap, gPathExtMap);

// Rewrites everything after the path's last '.' with the `to` text of the
// first entry whose `from` text begins it. capacity is the size of the
// caller's buffer: a rewrite that would not fit is refused (logged) and the
// path stays as it was.
void PathMapExtension(uint32_t path, uint32_t capacity);
void PathMapExtensionIn(uint32_t map, uint32_t path, uint32_t capacity);
// Compares at most n bytes with 'A'-'Z' folded, bytes taken as signed; 0 when they match.
int32_t StrCompareNoCase(uint32_t s1, uint32_t s2, uint32_t n);
// 1 when the two strings are equal byte for byte, else 0.
uint32_t StrEqual(uint32_t a, uint32_t b);
