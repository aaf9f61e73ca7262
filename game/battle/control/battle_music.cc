#include "game/battle/control/battle_music.h"

#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/runtime.h"

namespace {

constexpr int32_t kListTracks = 4;

}  // namespace

int32_t BattlePickTrack(uint32_t list) {
  int32_t n = 0;
  while (n < kListTracks && rex::Load<int8_t>(list + n) >= 0) ++n;
  if (n == 0) return kNoTrack;
  if (n == 1) return rex::Load<int8_t>(list);
  return rex::Load<int8_t>(list + sdk::crt::rand() % n);
}

REX_FUNC(BattlePickTrack);
