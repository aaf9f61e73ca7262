// Ground contact of a posed fighter's five limbs: each limb's end node is bent
// onto the stage surface under its reference point (lifted by the limb's rest
// height and the fighter's contact lift). An end below the surface is always
// lifted onto it; one above it is pulled down by the limb's contact weight,
// which ramps up and down with the limb's switch.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"

// What the stage's height query is told of the limb it answers for; the
// stage's contact record takes the fighter, the point and the tag.
struct ContactQuery {
  rex::be<uint32_t> fighter;  // +0
  rex::be<int32_t> point;     // +4 the limb's reference point
  rex::be<int16_t> tag;       // +8 always -1
  uint8_t unused_10[6];
};
REX_CHECK_OFFSET(ContactQuery, point, 4);
REX_CHECK_OFFSET(ContactQuery, tag, 8);
REX_CHECK_SIZE(ContactQuery, 16);

void FighterSolveContacts(uint32_t fighter);
