// The fade table: 192 records, each moving the volume of the instances of
// one id towards an end volume over a time, and stopping them at the end when
// asked. It starts zeroed; the library has no operation that fills it.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kSoundFadeRecords = 192;

struct SoundLibFade {
  rex::be<float> rate;           // volume change per ms
  rex::be<int32_t> remaining;    // ms
  rex::be<int32_t> stop_at_end;  // not 0: the instances stop (released) at the end
  rex::be<uint32_t> id;          // 0: a free record
  rex::be<float> end_volume;
};
REX_CHECK_SIZE(SoundLibFade, 20);

using SoundLibFadeTable = SoundLibFade[kSoundFadeRecords];
REX_DECLARE_GLOBAL(SoundLibFadeTable, gSoundLibFadeTable);

// Moves every running fade of the table on by `elapsed` ms; a fade whose id
// carries no instance any more is dropped.
void SoundLibFadeUpdate(uint32_t table, int32_t elapsed);
// [SoundPlayersUpdateAll] SoundLibFadeUpdate on gSoundLibFadeTable.
void SoundLibFadeTick(int32_t elapsed);
