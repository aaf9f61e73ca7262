// Tuning of the attached parts' chain states: gravity per frame, the lag
// factors of the root link and the links below it, the child's speed after a
// contact, and the height above the fighter's feet below which the averaged
// sphere test ignores a point. The values are chosen here (the game data's
// must match); AttachPartsInit puts them into the tuning record the states read.
#pragma once

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

struct AttachPartTuning {
  rex::be<float> gravity;
  rex::be<float> contact_gravity;
  rex::be<float> root_inertia;
  rex::be<float> link_inertia;
  rex::be<float> contact_speed;
  rex::be<float> sphere_height_offset;
};
inline constexpr AttachPartTuning kAttachPartTuning{-0.05f, -0.02f, 0.8f, 0.6f, 0.1f, 0.0f};
REX_DECLARE_GLOBAL(AttachPartTuning, gAttachPartTuning);
