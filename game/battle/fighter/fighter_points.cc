/*
 * Claims the first inactive point in array order, so the lowest free one is reused first, and
 * returns its guest address.
 */
#include "game/battle/fighter/fighter_points.h"

#include "game/battle/fighter/fighter_work.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

uint32_t FighterPointSlotAlloc(uint32_t fighter) {
  FighterWork& f = *rex::GuestPtr<FighterWork>(fighter);
  for (FighterPoint& point : f.points) {
    if (point.active != 0) continue;
    // Fields not set here keep what the point's last use left.
    point.active = 1;
    point.age = 0.0f;
    point.word8 = 0u;
    point.player = static_cast<int8_t>(static_cast<uint32_t>(int32_t{f.player_index}) & 0xFF);
    return rex::GuestAddressOf(&point);
  }
  return 0;
}

REX_FUNC(FighterPointSlotAlloc);
