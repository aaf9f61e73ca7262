// What this run knows of the data blocks it prepared. The relocatable-file
// reader records each file it prepares; RunOnce and the files' users ask
// before they take a block as prepared; the memory pool forgets the blocks it
// frees or resets, so a file loaded later at the same place starts unknown.
// A file's first byte ('!' once RunOnce prepared it) is never this knowledge:
// a loaded file may arrive with any byte there.
#pragma once

#include <cstdint>

// The first byte of a file once it is prepared.
inline constexpr uint8_t kFilePrepared = '!';

void PreparedBlockRecord(uint32_t block);
bool PreparedBlockKnown(uint32_t block);
// Forgets every block recorded in [start, start + size).
void PreparedBlocksForget(uint32_t start, uint32_t size);

// Whether a preparer is to prepare the file now. Not when this run prepared it
// already; nor when it arrives marked '!' though this run never prepared it:
// its offsets would be taken for addresses, so it is refused, logged under the
// preparer's name.
bool PreparedBlockAdmit(const char* preparer, uint32_t file);
// The same answer for a caller that only asks, without the log line.
bool PreparedBlockAwaited(uint32_t file);
