/*
 * Gives sub-effect nodes their shared start, life step, colour and draw-mode bracket. A spawner
 * calls FxSubEffectAlloc once; the node's task then calls FxSubEffectLive before it moves or draws
 * anything, and must stop on kEnded. The time step and the spawn owner both come from
 * gFxSpawnContext.
 */
#include "game/battle/effect/fx_sub_effect.h"

#include "game/battle/effect/fx_context.h"
#include "game/battle/effect/fx_node.h"
#include "game/core/math/guest_float.h"
#include "game/render/state/draw_state.h"

uint32_t FxSubEffectAlloc(uint32_t update, float lifetime) {
  const FxSpawnContext& context = *gFxSpawnContext;
  const bool owned = context.spawn_owner != 0u;
  const int32_t id = owned ? static_cast<int16_t>(context.spawn_id & 0xFFFFu) : -1;
  const uint32_t kind = owned ? (context.spawn_kind & 0xFFFFu) : kFxKindAll;
  const uint32_t node = FxNodeAlloc(id, kind);
  if (node == 0u) return 0u;
  FxNode& n = FxNodeAt(node);
  n.exit = 0u;
  n.update = update;
  n.lifetime = lifetime;
  return node;
}

FxSubEffectFrame FxSubEffectLive(uint32_t node, rex::be<float>& life, float rate) {
  if (FxFrozen() || FxNodeIsFocused(node) != 0) return FxSubEffectFrame::kHold;
  life = qvr1::gf::Fma(rate, gFxSpawnContext->time_step, life);
  // Zero still counts as alive: life 0.5 at rate -2 and step 0.25 reaches 0 and moves on, and the
  // next step kills the node.
  if (life >= 0.0f) return FxSubEffectFrame::kMove;
  FxNodeKillOne(node);
  return FxSubEffectFrame::kEnded;
}

Vec4 FxSubEffectColour(uint32_t node, const Vec4& a, const Vec4& b, uint16_t flags, float life) {
  Vec4 colour = a;
  if ((flags & kFxSubEffectColourBlend) != 0) {
    const FxNode& n = FxNodeAt(node);
    // At age 3 of 12, t is 0.25, so 0.8 blending into 0.4 gives 0.7.
    const float t = n.age / n.lifetime;
    const float keep = 1.0f - t;
    colour.x = a.x * keep + b.x * t;
    colour.y = a.y * keep + b.y * t;
    colour.z = a.z * keep + b.z * t;
  }
  colour.w = FxSubEffectAlpha(life);
  return colour;
}

FxDrawModeScope::FxDrawModeScope(uint16_t flags) : active_((flags & kFxSubEffectClearDrawMode) != 0) {
  if (active_) kept_ = DrawSwapModeWord(0, 0);
}

FxDrawModeScope::~FxDrawModeScope() {
  if (active_) DrawSwapModeWord(0, kept_);
}
