// The battle's music: the music lists of the stages and of the ladder of
// battle kind 2, the stream entry of every music number, and the choice of a
// track from a list entry (up to four signed track bytes, a negative byte
// ending the list).
#pragma once

#include <cstdint>

#include "game/battle/control/constants.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kNoTrack = -1;

struct BattleMusicLists {
  int8_t stage[kStageMusicLists][kMusicListTracks];    // by stage 0..14
  int8_t ladder[kLadderMusicLists][kMusicListTracks];  // by stage - 15, and by the kind-2 ladder entry
};
struct MusicTrackTable {
  rex::be<int16_t> entries[kMusicTracks];  // the stream entry of each music number
};
REX_DECLARE_GLOBAL(BattleMusicLists, gBattleMusicLists);
REX_DECLARE_GLOBAL(MusicTrackTable, gMusicTrackTable);

// The only track of a one-track list, one of the tracks at random (the C
// runtime's rand modulo their number), or kNoTrack for an empty list.
int32_t BattlePickTrack(uint32_t list);
// The music number of the battle: picked from the stage's list in battle
// kinds 1 and 4 and from the ladder's in kind 2; `given` in the other kinds
// and (logged) when the stage or the ladder entry has no list.
int32_t BattleMusicChoose(int32_t kind, int32_t given);
// The stream entry of a music number; -1 (logged) outside the table.
int32_t BattleMusicEntry(int32_t music);
