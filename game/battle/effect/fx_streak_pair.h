// Streak pairs: flat quads turned to face the view position, each stretched
// along a line from a near end to a far end with a half width at each end and
// colour A at the near end fading into colour B at the far end. A node carries
// two streaks from one origin along their own directions; straight pairs move
// both ends outwards, spinning pairs sweep their far end round the origin.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kFxStreaksPerNode = 2;

// The caller's description of straight streaks.
struct FxSpawnBParams {
  Vec4 origin;                     // +0
  rex::be<float> lifetime;         // +16 the node's lifetime, 0 none
  rex::be<float> near_distance;    // +20
  rex::be<float> far_distance;     // +24
  rex::be<float> near_speed;       // +28
  rex::be<float> far_speed;        // +32
  rex::be<float> near_accel;       // +36
  rex::be<float> far_accel;        // +40
  rex::be<float> near_half_width;  // +44
  rex::be<float> far_half_width;   // +48
  uint8_t unused_52[12];
  Vec4 colour_a;                 // +64 the near end
  Vec4 colour_b;                 // +80 the far end
  rex::be<float> life;           // +96
  rex::be<float> life_rate;      // +100
  rex::be<uint32_t> data_block;  // +104 0: untextured
  rex::be<uint32_t> data_param;  // +108
  rex::be<int32_t> blend;        // +112 its low half is the row of the blend table
  rex::be<uint16_t> flags;       // +116
  uint8_t unused_118[2];
};
REX_CHECK_OFFSET(FxSpawnBParams, colour_a, 64);
REX_CHECK_OFFSET(FxSpawnBParams, blend, 112);
REX_CHECK_SIZE(FxSpawnBParams, 120);

// The caller's description of spinning streaks (the sprite burst's block read at the same places).
struct FxSpawnCParams {
  Vec4 origin;                     // +0
  rex::be<float> lifetime;         // +16
  rex::be<float> spin_speed;       // +20 degrees per unit of time, with a random sign per node
  rex::be<float> length;           // +24
  rex::be<float> length_speed;     // +28
  rex::be<float> length_accel;     // +32
  rex::be<float> near_half_width;  // +36 at the origin
  rex::be<float> far_half_width;   // +40
  uint8_t unused_44[4];
  Vec4 colour_a;                 // +48 the origin end
  Vec4 colour_b;                 // +64 the far end
  rex::be<float> life;           // +80
  rex::be<float> life_rate;      // +84
  rex::be<int16_t> blend;        // +88
  rex::be<uint16_t> flags;       // +90
  rex::be<uint32_t> data_block;  // +92 0: untextured
  rex::be<uint32_t> data_param;  // +96
};
REX_CHECK_OFFSET(FxSpawnCParams, colour_a, 48);
REX_CHECK_OFFSET(FxSpawnCParams, blend, 88);
REX_CHECK_SIZE(FxSpawnCParams, 100);

// The work area of a straight pair (node +32).
struct FxStreakPairWork {
  Vec4 origin;                         // +32
  Vec4 directions[kFxStreaksPerNode];  // +48, +64
  rex::be<float> near_distance;        // +80
  rex::be<float> far_distance;         // +84
  rex::be<float> near_speed;           // +88
  rex::be<float> far_speed;            // +92
  rex::be<float> near_accel;           // +96
  rex::be<float> far_accel;            // +100
  rex::be<float> near_half_width;      // +104
  rex::be<float> far_half_width;       // +108
  Vec4 colour_a;                       // +112
  Vec4 colour_b;                       // +128
  rex::be<float> life;                 // +144
  rex::be<float> life_rate;            // +148
  rex::be<uint32_t> data_block;        // +152
  rex::be<uint32_t> data_param;        // +156
  rex::be<int16_t> blend;              // +160
  rex::be<uint16_t> flags;             // +162
};
REX_CHECK_OFFSET(FxStreakPairWork, near_distance, 48);
REX_CHECK_OFFSET(FxStreakPairWork, colour_a, 80);
REX_CHECK_OFFSET(FxStreakPairWork, flags, 130);

// The work area of a spinning pair (node +32).
struct FxSpinStreakWork {
  Vec4 origin;                         // +32
  Vec4 directions[kFxStreaksPerNode];  // +48, +64
  rex::be<float> angle;                // +80 degrees, 0 at the start
  rex::be<float> spin_speed;           // +84
  rex::be<float> length;               // +88
  rex::be<float> length_speed;         // +92
  rex::be<float> length_accel;         // +96
  rex::be<float> near_half_width;      // +100
  rex::be<float> far_half_width;       // +104
  uint8_t unused_76[4];
  Vec4 colour_a;                 // +112
  Vec4 colour_b;                 // +128
  rex::be<float> life;           // +144
  rex::be<float> life_rate;      // +148
  rex::be<int16_t> blend;        // +152
  rex::be<uint16_t> flags;       // +154
  rex::be<uint32_t> data_block;  // +156
  rex::be<uint32_t> data_param;  // +160
};
REX_CHECK_OFFSET(FxSpinStreakWork, angle, 48);
REX_CHECK_OFFSET(FxSpinStreakWork, colour_a, 80);
REX_CHECK_OFFSET(FxSpinStreakWork, data_param, 128);

FxStreakPairWork& FxStreakPairWorkOf(uint32_t node);
FxSpinStreakWork& FxSpinStreakWorkOf(uint32_t node);

// Starts `count` streaks (count / 2 nodes; none for a count below 2), each
// along its own random tilt of `direction` (0 = +z) within `spread`.
void FxSpawnB(int32_t count, uint32_t params, uint32_t direction, float spread);
void FxSpawnC(int32_t count, uint32_t params, uint32_t direction, float spread);
// The node tasks: life, the ends' or the spin's motion, then both quads.
void FxNodeTaskB(uint32_t node);
void FxNodeTaskC(uint32_t node);
