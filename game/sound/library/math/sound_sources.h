// The library's source table: 8 records whose group and level the library
// update reads. Nothing of the library fills it; with no sources the count
// stays 0.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr uint32_t kSoundSourceCapacity = 8;
inline constexpr uint32_t kSoundSourceLevelValid = 7;

struct SoundLibSource {
  uint8_t unused_0[80];
  rex::be<int16_t> group;
  uint8_t unused_82[50];
  rex::be<uint32_t> state;  // kSoundSourceLevelValid: the level is valid
  uint8_t unused_136[488];
  rex::be<float> level;
  uint8_t unused_628[1128];
};
REX_CHECK_OFFSET(SoundLibSource, group, 80);
REX_CHECK_OFFSET(SoundLibSource, state, 132);
REX_CHECK_OFFSET(SoundLibSource, level, 624);
REX_CHECK_SIZE(SoundLibSource, 1756);

using SoundLibSourceTable = SoundLibSource[kSoundSourceCapacity];
REX_DECLARE_GLOBAL(rex::be<int32_t>, gSoundLibSourceCount);
REX_DECLARE_GLOBAL(SoundLibSourceTable, gSoundLibSources);

int32_t SoundLibSourceCount();
// The group of source `index` (sign-extended), or kSoundLibBadSource.
int32_t SoundLibSourceGroup(int32_t index);
// kSoundLibBadSource for a bad index, else SoundLibSourceLevelOf on the source.
uint32_t SoundLibSourceLevel(int32_t index, uint32_t out);
// A valid level is written to the f32 at `out` (0); else 0.0 and kSoundLibFailed.
uint32_t SoundLibSourceLevelOf(uint32_t source, uint32_t out);
