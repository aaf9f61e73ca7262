/*
 * Chooses the music number of a battle and turns it into a stream entry through two global tables.
 * BattleMusicChoose and BattleMusicEntry both fill the tables on entry, so neither needs a set-up
 * call or an order between them. The choice goes from the battle kind to a list, then through
 * BattlePickTrack to a track.
 */
#include "game/battle/control/battle_music.h"

#include <algorithm>
#include <iterator>

#include "game/battle/battle_log.h"
#include "game/scene/flow/records/game_state.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/runtime.h"

REX_GLOBAL(BattleMusicLists, gBattleMusicLists);
REX_GLOBAL(MusicTrackTable, gMusicTrackTable);

namespace {

// Stage list s plays track s or the next one; ladder list e track e or e + 1 and the last track.
void MusicTablesFill() {
  MusicTrackTable& tracks = *gMusicTrackTable;
  // Entry 0 doubles as the mark that both tables are filled, which works only while
  // kMusicTrackFirstEntry is not 0.
  if (tracks.entries[0] != 0) return;
  for (int32_t n = 0; n < kMusicTracks; ++n) tracks.entries[n] = static_cast<int16_t>(kMusicTrackFirstEntry + n);
  BattleMusicLists& lists = *gBattleMusicLists;
  for (int32_t s = 0; s < kStageMusicLists; ++s) {
    const int8_t first = static_cast<int8_t>(s % kMusicTracks);
    const int8_t next = static_cast<int8_t>((s + 1) % kMusicTracks);
    const int8_t list[kMusicListTracks] = {first, next, -1, -1};
    std::copy(std::begin(list), std::end(list), lists.stage[s]);
  }
  for (int32_t e = 0; e < kLadderMusicLists; ++e) {
    const int8_t first = static_cast<int8_t>(e % kMusicTracks);
    const int8_t next = static_cast<int8_t>((e + 1) % kMusicTracks);
    // When e or e + 1 falls on the last track, that track stands in the list twice and is picked
    // two times in three.
    const int8_t list[kMusicListTracks] = {first, next, static_cast<int8_t>(kMusicTracks - 1), -1};
    std::copy(std::begin(list), std::end(list), lists.ladder[e]);
  }
}

int32_t PickFromLadder(int32_t entry, int32_t given) {
  if (entry < 0 || entry >= kLadderMusicLists) {
    BattleLog().error("battle: music list {} of the second table does not exist; music {} stays", entry, given);
    return given;
  }
  return BattlePickTrack(rex::GuestAddressOf(gBattleMusicLists->ladder[entry]));
}

}  // namespace

int32_t BattlePickTrack(uint32_t list) {
  // Counting stops at a negative byte or after kMusicListTracks, so a full list needs no end mark.
  // The bytes 5, 6, -1, -1 give n = 2, and rand() % 2 picks 5 or 6.
  int32_t n = 0;
  while (n < kMusicListTracks && rex::Load<int8_t>(list + n) >= 0) ++n;
  if (n == 0) return kNoTrack;
  if (n == 1) return rex::Load<int8_t>(list);
  return rex::Load<int8_t>(list + sdk::crt::rand() % n);
}

int32_t BattleMusicChoose(int32_t kind, int32_t given) {
  MusicTablesFill();
  if (kind == 1 || kind == 4) {
    const int32_t stage = gGameState->stage_id;
    if (stage >= 0 && stage < kStageMusicLists) {
      return BattlePickTrack(rex::GuestAddressOf(gBattleMusicLists->stage[stage]));
    }
    // Stage 15 reads ladder entry 0; a negative stage stays negative and is refused there.
    return PickFromLadder(stage - kStageMusicLists, given);
  }
  if (kind == 2) {
    return PickFromLadder(gGameState->short_list_word + kLadderLength * gGameState->text_menu_cursor, given);
  }
  return given;
}

int32_t BattleMusicEntry(int32_t music) {
  MusicTablesFill();
  if (music < 0 || music >= kMusicTracks) {
    BattleLog().error("battle: music {} has no stream entry; no music plays", music);
    return -1;
  }
  return gMusicTrackTable->entries[music];
}

REX_FUNC(BattlePickTrack);
