/*
 * Runs a sprite from spawn to end as one effect node. Spawning copies the caller's block into the
 * node's payload, and the node's task then ages, resizes and draws from that copy. The anchor
 * point is looked up again at each draw, so the sprite follows its fighter.
 */
#include "game/battle/effect/fx_anchored_sprite.h"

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

constexpr uint32_t kAnchoredSpriteDrawFlags = 0x823;

void AnchoredSpriteDraw(uint32_t node, FxSpawnGBlock& w) {
  rex::GuestLocal<Vec4> at;
  if (w.anchor != 0u) {
    FighterGetRefPoint(at.address(), w.anchor, w.point);
  } else {
    *at = w.fixed_point;
  }
  rex::GuestLocal<Vec4> pull;
  // The offset runs from the sprite toward the view and is cut to the pull length: with the view
  // 10 away and a pull of 2, the sprite is drawn 8 away. The pull is not capped at the distance.
  VecSubTo(pull.address(), rex::GuestAddressOf(&gFxSpawnContext->view_position), at.address());
  VecSetLengthTo(pull.address(), pull.address(), w.pull);
  VecAdd(at.address(), pull.address());
  rex::GuestLocal<Vec4> colour;
  *colour = FxSubEffectColour(node, w.colour_a, w.colour_b, w.flags, w.life);
  rex::GuestLocal<Vec4> size;
  *size = Vec4{w.size, w.size, 0.0f, 0.0f};
  *gModelDrawMode = 0u;
  TaskSetCurrentData(w.data_block, w.data_param);
  DrawSwapStateFlag(0, 1);
  // The scope object holds the draw mode until the function returns, so it must be declared before
  // the batch begins.
  const FxDrawModeScope mode(w.flags);
  PrimBeginKind5(1, kAnchoredSpriteDrawFlags, 0, rex::GuestAddressOf(&w.texture_rect), w.texture_index,
                 qvr1::fx::FxBlendEntry(static_cast<uint32_t>(int32_t{w.blend})), 0);
  PrimBoxEx(at.address(), size.address(), colour.address());
  // Flush while the state flag and draw mode set above still apply to the batched box.
  PrimFlush();
  DrawSwapStateFlag(0, 0);
}

}  // namespace

FxSpawnGBlock& FxAnchoredSpriteWorkOf(uint32_t node) { return *rex::GuestPtr<FxSpawnGBlock>(FxNodePayload(node)); }

void FxSpawnG(uint32_t /*unused*/, uint32_t block, float lifetime) {
  const uint32_t node = FxSubEffectAlloc(rex::GuestAddressOfFunction<&FxNodeTaskG>(), lifetime);
  // A zero node means nothing was spawned. The copy lets the caller reuse its block afterwards.
  if (node != 0u) FxAnchoredSpriteWorkOf(node) = *rex::GuestPtr<FxSpawnGBlock>(block);
}

void FxNodeTaskG(uint32_t node) {
  FxSpawnGBlock& w = FxAnchoredSpriteWorkOf(node);
  const FxSubEffectFrame frame = FxSubEffectLive(node, w.life, w.life_rate);
  // An ended node must not be resized or drawn, so leave before using its work area again.
  if (frame == FxSubEffectFrame::kEnded) return;
  if (frame == FxSubEffectFrame::kMove) {
    using qvr1::gf::Fma;
    const float s = gFxSpawnContext->time_step;
    // Size moves by the old speed before the speed changes: size 10, speed 2, acceleration 1 and
    // step 1 give 12 and 3. Without kMove both hold, but the sprite is still drawn.
    w.size = Fma(w.size_speed, s, w.size);
    w.size_speed = Fma(w.size_accel, s, w.size_speed);
  }
  AnchoredSpriteDraw(node, w);
}

REX_FUNC_AT(FxSpawnG, 0x820FBE28);
REX_FUNC_AT(FxNodeTaskG, 0x820FA630);
