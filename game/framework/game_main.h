// The game's main function: the system heap, the platform object, the system
// work block and every game system, then the frame loop, which never ends.
#pragma once

#include <cstdint>

#include "rex/memory/guest_globals.h"

inline constexpr uint32_t kSystemHeapSize = 0x4000000;

// The resource package built into the program: no entries.
struct BuiltInResourcePackage {
  uint8_t header[16];
  uint8_t entry_count[4];  // +16
  uint8_t entry_table[4];  // +20
  uint8_t unused_24[8];
};
REX_DECLARE_GLOBAL(BuiltInResourcePackage, gBuiltInResourcePackage);

int32_t GameMain(int32_t argc, uint32_t argv);
// One frame of the loop after the notification poll and the exit query, on the
// main function's system object.
void GameFrame(uint32_t system);
// The frame-sync step: gFrameReady = 1, clearing gFramePending while it is set.
void FrameSync();
