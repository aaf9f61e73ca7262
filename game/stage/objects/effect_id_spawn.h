// What the effect-id spawn groups share: the contact's spawn record, the
// trigger entry's model reference, the model and particle records' work
// areas, and the steps every group takes: the owner's effect-id list, the
// member's model record, its sound, the camera drift and the model's meshes.
#pragma once

#include <cstdint>
#include <optional>

#include "game/core/math/math_types.h"
#include "game/services/effects/effect_tasks.h"
#include "game/stage/objects/effect_helpers.h"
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
  rex::be<int16_t> unused_46;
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

// The work area of a model record (from record +48); group C turns one of its models by `rotation`.
struct EffectIdModelWork {
  EffectIdSpawnRecord spawn;    // +48
  rex::be<uint32_t> model_ref;  // +96 the EffectModelRef, kept by pointer
  rex::be<float> age;           // +100
  uint8_t unused_56[8];
  Vec4 offset;    // +112 y: the vertical offset
  Vec4 scale;     // +128 x: the scale
  Vec4 fade;      // +144 w: the alpha
  Quat rotation;  // +160
};
REX_CHECK_OFFSET(EffectIdModelWork, model_ref, 48);
REX_CHECK_OFFSET(EffectIdModelWork, offset, 64);
REX_CHECK_OFFSET(EffectIdModelWork, fade, 96);
REX_CHECK_SIZE(EffectIdModelWork, 128);

// The work area of a particle record (from record +48); its position follows from its age.
struct EffectIdParticleWork {
  rex::be<float> age;  // +48
  uint8_t unused_4[12];
  Vec4 colour;     // +64 w: the alpha
  Vec4 start;      // +80
  Vec4 direction;  // +96
};
REX_CHECK_OFFSET(EffectIdParticleWork, colour, 16);
REX_CHECK_SIZE(EffectIdParticleWork, 64);

inline constexpr int32_t kEffectIdNoSound = -1;

// The owner's effect-id list, each id as its difference from the base, the
// count read again after every id; stops at the first id `play` refuses
// (false). False when the list was stopped; true, with nothing played, for no list.
template <typename Play>
bool EffectIdPlayList(std::optional<uint32_t> player, int32_t base, Play&& play) {
  if (!player) return true;
  for (int32_t i = 0; i < gEffectWork->fighter_effect_count[*player] && i < kFighterEffectIds; ++i) {
    if (!play(static_cast<uint32_t>(gEffectWork->fighter_effect_ids[*player][i] - base))) return false;
  }
  return true;
}
// The effect-id list (0 or 1) of the record's owner; none (logged) for an owner of another player index.
std::optional<uint32_t> EffectIdOwnerList(const EffectIdSpawnRecord& spawn);
// A model record at the spawn record's place, grown from nothing at alpha 1.0;
// 0 when the effect list is full (logged there). The pass bits are the caller's.
uint32_t EffectIdModelSpawn(uint32_t priority, uint32_t name, uint32_t draw, uint32_t update, uint32_t record,
                            uint32_t model_ref);
// A sound of the groups; silent while the system runs without its manager tasks.
void EffectIdSound(int32_t id);
// The horizontal direction from `position` to the camera, of length `length` (0 when the camera is above it).
void EffectIdCameraDrift(uint32_t out, uint32_t position, float length);
// Whether the installed stage has file-level model slot `slot`.
bool EffectSlotExists(int32_t slot);
// The effect model (a node state table) of a file-level stage model slot, or of
// the slot a model reference names; 0 for a slot the installed stage lacks.
uint32_t EffectSlotModel(int32_t slot);
uint32_t EffectIdModel(uint32_t model_ref);
// A slot without a model (0) gets no meshes and draws nothing.
void EffectIdSetMeshes(uint32_t model, int32_t mesh);
void EffectIdDrawModel(uint32_t model);
// Keeps the draw-flag override words, forces bits 8-10 of what is drawn to
// 0b011 and sets the alpha; the kept words are written back at the end.
class EffectIdDrawFlags : public EffectDrawFlagsScope {
 public:
  explicit EffectIdDrawFlags(float alpha);
};
