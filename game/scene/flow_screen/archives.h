// The archives the loader serves the game's files from: slot 0 holds the
// archive of the console's language, slots 1 and 2 two fixed archives. Paths
// are the loader's ("dvd:\" then the path in the game data).
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_access.h"
#include "rex/memory/guest_globals.h"

inline constexpr uint32_t kLanguageCount = 13;
inline constexpr uint32_t kFallbackLanguage = 1;
inline constexpr uint32_t kArchivePathBytes = 32;

struct LanguageRecord {
  rex::gptr<char> path;            // the language's archive, 0 = none
  rex::be<int32_t> language_flag;  // stored in the game state for the flow screen
};
REX_CHECK_SIZE(LanguageRecord, 8);

// The language records and the paths they point to, filled when first asked for.
struct LanguageTable {
  LanguageRecord records[kLanguageCount];
  char paths[kLanguageCount][kArchivePathBytes];
  char fixed_paths[2][kArchivePathBytes];  // of slots 1 and 2
};
REX_DECLARE_GLOBAL(LanguageTable, gLanguageTable);

// The record of the console language; record 1 for a language above 12 or without an archive.
uint32_t FlowLanguageRecord();
// Stores the archive mode and its flag, opens the archives of slots 1, 0 (the
// language's) and 2 and stores the language flag.
void FlowOpenArchives(int32_t mode);
