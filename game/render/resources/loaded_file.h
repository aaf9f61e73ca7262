// The extent of a loaded file: the one way every reader of a loaded file learns
// where the file that holds an address begins and how many bytes it has.
#pragma once

#include <cstdint>

// The first byte and byte count of a loaded file.
struct FileExtent {
  uint32_t start = 0;
  uint32_t size = 0;
};

// The loaded file that holds `address`: the bytes a loader handle in use counts
// once its load is done (loaded files do not overlap), else the pool block in
// use that holds it (a file its owner took over from a request without a
// handle, which the loader forgets); empty when neither holds it, and for the
// block a load still fills. A reader given a handle asks with the handle's data.
FileExtent FileExtentAround(uint32_t address);

// The bytes of that file from `address` to its end: where a reader of data
// that starts at `address` (a file, or a chunk inside one) may read; 0 when no
// loaded file holds it.
uint32_t FileBytesFrom(uint32_t address);
