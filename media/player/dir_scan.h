// The directory-scan lookup, as the platform file device uses it: whether a
// registered directory-scan object knows a path, so that the file can be
// opened at once. The scan objects come with the media audio code; until one
// is registered, no path is known.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// Clears the found word and asks the scan objects; 0, or -1 for a null argument (reported).
int32_t MediaDirScanLookup(uint32_t name, uint32_t found_address);

inline constexpr int32_t kMediaDirScanCount = 4;

// A directory-scan object: the four words it was created with. Scanning and
// the answers to lookups come with the media audio code.
struct MediaDirScan {
  rex::be<uint32_t> inUse;
  rex::be<uint32_t> words[4];
};

struct MediaDirScanTable {
  MediaDirScan scans[kMediaDirScanCount];
};
REX_DECLARE_GLOBAL(MediaDirScanTable, gMediaDirScans);

// Stores a new scan object at `result_address`, or 0 when none is free (reported).
void MediaDirScanCreate(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t result_address);
void MediaDirScanDestroy(uint32_t scan);
