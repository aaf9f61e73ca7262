// The effect-id spawn groups A and B: a fighter's contact with a triggering
// surface plays every id of the fighter's effect-id list and then the
// contact's own id; each id picks a member that spawns a camera-facing stage
// model which drifts, rises or falls, grows and fades, most with a spray of
// particles, and starts a sound. The trigger table of the image reaches the
// two entries with the contact's spawn record and the entry's model reference.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "rex/base/byte_order.h"

inline constexpr uint32_t kEffectIdGroupAPriority = 0x92000000;
inline constexpr uint32_t kEffectIdGroupBPriority = 0x93000000;

// What a contact hands to a group entry.
struct EffectIdSpawnRecord {
  Vec4 position;               // +0 the reference point's x and z on the ground, w 1.0
  Vec4 movement;               // +16 the point's movement since the previous frame
  rex::be<uint32_t> triangle;  // +32 the stage triangle reference under the point
  rex::be<uint32_t> fighter;   // +36 the owner's FighterWork
  rex::be<int32_t> point;      // +40 0 or 12 to 15
  rex::be<int16_t> own_id;     // +44
  rex::be<int16_t> unread_46;
};
REX_CHECK_OFFSET(EffectIdSpawnRecord, triangle, 32);
REX_CHECK_OFFSET(EffectIdSpawnRecord, own_id, 44);
REX_CHECK_SIZE(EffectIdSpawnRecord, 48);

// The first eight bytes of a trigger entry: the stage model slot and the mesh its draws select.
struct EffectModelRef {
  rex::be<int32_t> slot;
  rex::be<int32_t> mesh;
};
REX_CHECK_SIZE(EffectModelRef, 8);

// The work area of a model record (from record +48).
struct EffectIdModelWork {
  EffectIdSpawnRecord spawn;    // +48
  rex::be<uint32_t> model_ref;  // +96 the EffectModelRef, kept by pointer
  rex::be<float> age;           // +100
  uint8_t unread_104[8];
  Vec4 offset;  // +112 y: the vertical offset
  Vec4 scale;   // +128 x: the scale
  Vec4 fade;    // +144 w: the alpha
};
REX_CHECK_OFFSET(EffectIdModelWork, model_ref, 48);
REX_CHECK_OFFSET(EffectIdModelWork, offset, 64);
REX_CHECK_OFFSET(EffectIdModelWork, fade, 96);
REX_CHECK_SIZE(EffectIdModelWork, 112);

// The work area of a particle record (from record +48); its position follows from its age.
struct EffectIdParticleWork {
  rex::be<float> age;  // +48
  uint8_t unread_52[12];
  Vec4 colour;     // +64 w: the alpha
  Vec4 start;      // +80
  Vec4 direction;  // +96
};
REX_CHECK_OFFSET(EffectIdParticleWork, colour, 16);
REX_CHECK_SIZE(EffectIdParticleWork, 64);

void EffectIdSpawnGroupA(uint32_t record, uint32_t model_ref);
void EffectIdSpawnGroupB(uint32_t record, uint32_t model_ref);

void EffectModelCurveUpdateA(uint32_t task);
void EffectModelCurveUpdateB(uint32_t task);
void EffectModelCurveUpdateC(uint32_t task);
void EffectModelLinearUpdateA(uint32_t task);
void EffectModelLinearUpdateB(uint32_t task);
void EffectParticleFadeUpdate(uint32_t task);

void EffectModelDrawA(uint32_t task);
void EffectModelDrawB(uint32_t task);
void EffectModelDrawC(uint32_t task);
void EffectModelDrawD(uint32_t task);
void EffectModelDrawE(uint32_t task);
void EffectModelDrawF(uint32_t task);
void EffectParticleDrawA(uint32_t task);
void EffectParticleDrawB(uint32_t task);
void EffectParticleDrawC(uint32_t task);
void EffectParticleDrawD(uint32_t task);
void EffectParticleDrawE(uint32_t task);
void EffectParticleDrawF(uint32_t task);
void EffectParticleDrawG(uint32_t task);
