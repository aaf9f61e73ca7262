// The directory-scan lookup, as the platform file device uses it: whether a
// registered directory-scan object knows a path, so that the file can be
// opened at once. The scan objects come with the media audio code; until one
// is registered, no path is known.
#pragma once

#include <cstdint>

// Clears the found word and asks the scan objects; 0, or -1 for a null argument (reported).
int32_t MediaDirScanLookup(uint32_t name, uint32_t found_address);
