// The round banner: the round flow's full-screen calls (events 7 to 17), each
// a list of the HUD shape file's entries drawn with a black drop shadow and
// animated by their own keys until the first listed entry has played out.
// Every call starts a banner of its own; the event's id picks the list.
#pragma once

#include <cstdint>

#include "game/battle/events/banner_constants.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// The shape entry lists of the calls, entry id - 7 the address of a list of
// s16 entry indexes; a project table filled the first time a call is shown.
struct BattleRoundCallWords {
  rex::be<uint32_t> list[banner_constants::kRoundCalls];
};
REX_DECLARE_GLOBAL(BattleRoundCallWords, gBattleRoundCallWords);
void BattleRoundCallWordsFill();

void RoundBannerTask(uint32_t task);
