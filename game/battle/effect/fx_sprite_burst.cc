/*
 * Spawns bursts of sprites that fly out from one origin, and runs them as effect nodes. FxSpawnA
 * splits the wanted count over as many nodes as needed, each holding its own copy of the
 * parameters plus a position and velocity per sprite. FxNodeTaskA then serves a node: it ages it,
 * moves the sprites if the frame calls for it, and draws them in one batch with a shared size and
 * colour.
 */
#include "game/battle/effect/fx_sprite_burst.h"

#include <algorithm>

#include "game/battle/effect/constants.h"
#include "game/battle/effect/fx_aim.h"
#include "game/battle/effect/fx_context.h"
#include "game/battle/effect/fx_node.h"
#include "game/battle/effect/fx_sub_effect.h"
#include "game/core/math/guest_float.h"
#include "game/core/math/vec4.h"
#include "game/core/tasks/task_manager.h"
#include "game/render/batch/billboard.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/state/draw_state.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

namespace {

constexpr uint32_t kSpriteBurstDrawFlags = 0x921;
constexpr uint32_t kSpriteBurstNoDepthWrite = 0x80000000u;

// One node of `sprites` sprites; false when the pool is empty. Full nodes set
// each velocity to the start speed, the last partial node scales the tilted
// direction by it (so a direction longer or shorter than 1 shows only there).
bool SpriteBurstNode(const FxSpawnAParams& p, int32_t sprites, uint32_t direction, float spread) {
  const uint32_t node = FxSubEffectAlloc(rex::GuestAddressOfFunction<&FxNodeTaskA>(), p.lifetime);
  // Leaves before the payload is touched, as there is no node to fill.
  if (node == 0u) return false;
  FxSpriteBurstWork& w = FxSpriteBurstWorkOf(node);
  w.count = sprites;
  w.acceleration = float{p.acceleration};
  w.gravity = float{p.gravity};
  w.size = float{p.size};
  w.size_speed = float{p.size_speed};
  w.size_accel = float{p.size_accel};
  w.colour_a = p.colour_a;
  w.colour_b = p.colour_b;
  w.life = float{p.life};
  w.life_rate = float{p.life_rate};
  w.data_block = uint32_t{p.data_block};
  w.data_param = uint32_t{p.data_param};
  w.texture_index = int32_t{p.texture_index};
  w.blend = int16_t{p.blend};
  w.flags = uint16_t{p.flags};
  for (int32_t i = 0; i < sprites; ++i) {
    w.positions[i] = p.origin;
    const uint32_t velocity = rex::GuestAddressOf(&w.velocities[i]);
    // Tilted anew for each sprite; since all start at the same origin, this alone spreads them.
    FxRandomTilt(velocity, direction, spread);
    // With speed 3, a tilted direction of length 2 gives a velocity of length 3 in a full node and
    // 6 in a partial one.
    if (sprites == kFxBurstSpritesPerNode) {
      VecSetLengthTo(velocity, velocity, p.speed);
    } else {
      VecScaleTo(velocity, velocity, p.speed);
    }
  }
  return true;
}

void SpriteBurstMove(FxSpriteBurstWork& w) {
  using qvr1::gf::Fma;
  const float s = gFxSpawnContext->time_step;
  // Uses the size speed from before this step. Size 1, speed 2, acceleration 4 and a step of 0.5
  // give size 2, then speed 4; swapping the lines would give size 3.
  w.size = Fma(w.size_speed, s, w.size);
  w.size_speed = Fma(w.size_accel, s, w.size_speed);
  const float fall = (w.gravity * s) * qvr1::fx::FxImageFloat(qvr1::fx::kSpriteGravityScale);
  rex::GuestLocal<Vec4> d;
  // Capped so that a larger count can't run past the node's arrays.
  for (int32_t i = 0; i < std::min<int32_t>(w.count, kFxBurstSpritesPerNode); ++i) {
    Vec4& v = w.velocities[i];
    // The acceleration acts along the sprite's own flight, so it changes the pace and not the
    // heading; the fall taken off y below is what bends the path.
    VecSetLengthTo(d.address(), rex::GuestAddressOf(&v), w.acceleration * s);
    d->y = d->y - fall;
    v.x = v.x + d->x;
    v.y = v.y + d->y;
    v.z = v.z + d->z;
    Vec4& p = w.positions[i];
    // Moves by the velocity just updated, unlike the size above, which uses the old speed.
    p.x = p.x + v.x * s;
    p.y = p.y + v.y * s;
    p.z = p.z + v.z * s;
  }
}

void SpriteBurstDraw(uint32_t node, const FxSpriteBurstWork& w) {
  rex::GuestLocal<Vec4> colour;
  *colour = FxSubEffectColour(node, w.colour_a, w.colour_b, w.flags, w.life);
  rex::GuestLocal<Vec4> rectangle;
  *rectangle = Vec4{0.0f, 0.0f, 1.0f, 1.0f};
  rex::GuestLocal<Vec4> size;
  *size = Vec4{w.size, w.size, 0.0f, 0.0f};
  *gModelDrawMode = 0u;
  TaskSetCurrentData(w.data_block, w.data_param);
  DrawSwapStateFlag(0, 1);
  DrawModifyFlags(kSpriteBurstNoDepthWrite, 0, 0, 0, 0);
  const FxDrawModeScope mode(w.flags);
  PrimBeginKind5(1, kSpriteBurstDrawFlags, colour.address(), rectangle.address(), w.texture_index,
                 qvr1::fx::FxBlendEntry(static_cast<uint32_t>(int32_t{w.blend})), 0);
  for (int32_t i = 0; i < std::min<int32_t>(w.count, kFxBurstSpritesPerNode); ++i) {
    PrimBox(rex::GuestAddressOf(&w.positions[i]), size.address());
  }
  // Flushed while the draw state set above still holds; the two calls below then put it back.
  PrimFlush();
  DrawSwapStateFlag(0, 0);
  DrawModifyFlags(0, kSpriteBurstNoDepthWrite, 0, 0, 0);
}

}  // namespace

FxSpriteBurstWork& FxSpriteBurstWorkOf(uint32_t node) { return *rex::GuestPtr<FxSpriteBurstWork>(FxNodePayload(node)); }

// If a node holds N sprites, a count of 2N + 3 makes two full nodes and one of 3. A count of zero
// or less makes none.
void FxSpawnA(int32_t count, uint32_t params, uint32_t direction, float spread) {
  if (count <= 0) return;
  const FxSpawnAParams& p = *rex::GuestPtr<FxSpawnAParams>(params);
  for (int32_t n = count / kFxBurstSpritesPerNode; n > 0; --n) {
    // Gives up at the first failure; nodes already made live on, so a burst may come out smaller
    // than asked.
    if (!SpriteBurstNode(p, kFxBurstSpritesPerNode, direction, spread)) return;
  }
  if (const int32_t rest = count % kFxBurstSpritesPerNode; rest != 0) SpriteBurstNode(p, rest, direction, spread);
}

void FxNodeTaskA(uint32_t node) {
  FxSpriteBurstWork& w = FxSpriteBurstWorkOf(node);
  const FxSubEffectFrame frame = FxSubEffectLive(node, w.life, w.life_rate);
  // An ended node is neither moved nor drawn.
  if (frame == FxSubEffectFrame::kEnded) return;
  // A live frame other than kMove still draws, with the sprites where they were.
  if (frame == FxSubEffectFrame::kMove) SpriteBurstMove(w);
  SpriteBurstDraw(node, w);
}

REX_FUNC(FxSpawnA);
REX_FUNC_AT(FxNodeTaskA, 0x820F8FB0);
