// The frame every sub-effect node shares (sprite bursts, streak pairs, model
// sub-effects, anchored sprites): the node's identity from the spawn window,
// the update gate (a frozen battle, the focused player's nodes), the life that
// ends and fades the node, the colour blend over the lifetime and the bracket
// of draw-mode word 0.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "rex/base/byte_order.h"

// Sub-effect flags: clear draw-mode word 0 while drawing; blend colour A into colour B over the lifetime.
inline constexpr uint16_t kFxSubEffectClearDrawMode = 0x0001;
inline constexpr uint16_t kFxSubEffectColourBlend = 0x0004;

// A node for a sub-effect with the spawn window's owner (or none), `update` as
// its task and `lifetime`; 0 when the node pool is empty.
uint32_t FxSubEffectAlloc(uint32_t update, float lifetime);

// What a sub-effect's task does this frame.
enum class FxSubEffectFrame {
  kHold,   // frozen or focused: drawn as it stands
  kMove,   // its life went on: move, then draw
  kEnded,  // its life fell below 0: the node is killed and not drawn
};
// The gate and the life step: life advances by rate x the time step unless the
// battle is frozen or the node's player has the focus.
FxSubEffectFrame FxSubEffectLive(uint32_t node, rex::be<float>& life, float rate);

// The frame's opacity: full while life is 1 or more, fading over the last unit.
inline float FxSubEffectAlpha(float life) { return life < 1.0f ? life : 1.0f; }
// The frame's colour: colour A, or A blended into B by age / lifetime under the
// blend flag; its alpha is FxSubEffectAlpha(life).
Vec4 FxSubEffectColour(uint32_t node, const Vec4& a, const Vec4& b, uint16_t flags, float life);

// Clears draw-mode word 0 for the drawing when the flag asks it, and puts the kept word back at its end.
class FxDrawModeScope {
 public:
  explicit FxDrawModeScope(uint16_t flags);
  ~FxDrawModeScope();
  FxDrawModeScope(const FxDrawModeScope&) = delete;
  FxDrawModeScope& operator=(const FxDrawModeScope&) = delete;

 private:
  bool active_;
  uint32_t kept_ = 0;
};
