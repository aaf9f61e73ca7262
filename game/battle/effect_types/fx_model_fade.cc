/*
 * Runs one pool node that draws a character's model growing, scrolling and fading at a fixed
 * place. The spawn function fills the node's work area from image floats and the fighter and
 * installs the node function as its update; from then on the work area alone carries the effect
 * and the fighter is not read again. An update first moves the alpha, scroll and scale and then
 * draws, so what is shown already includes the current frame's step. The draw half works through
 * shared render state: the matrix stack, draw flags, global colour and texture scroll.
 */
#include "game/battle/effect_types/fx_model_fade.h"

#include "game/battle/effect/constants.h"
#include "game/battle/effect/fx_aim.h"
#include "game/battle/effect/fx_context.h"
#include "game/battle/effect/fx_files.h"
#include "game/battle/effect/fx_model_effect.h"
#include "game/battle/effect/fx_node.h"
#include "game/battle/effect_types/timeline_blocks.h"
#include "game/core/math/guest_float.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/math/vec4.h"
#include "game/core/tasks/task_manager.h"
#include "game/model/hier/hier_draw.h"
#include "game/render/state/draw_state.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

namespace fx = qvr1::fx;

constexpr int32_t kFadeNoPlayer = -1;
constexpr uint32_t kFadeEveryClass = 0xFFFF;
constexpr int32_t kFadePoint = 1;
// The image's starting values.
constexpr uint32_t kFadeScale = 0x82000978;
constexpr uint32_t kFadeScaleSpeed = 0x8201C998;
constexpr uint32_t kFadeAlphaSpeed = 0x820240F0;
constexpr uint32_t kFadeScrollSpeedU = 0x8201C994;
constexpr uint32_t kFadeScrollSpeedV = 0x82000A04;
// The characters with a fading model, their data parameters, and where the model and its data sit in the player's row.
constexpr int16_t kFadeCharacterA = 17;
constexpr int16_t kFadeCharacterB = 18;
constexpr uint32_t kFadeParamA = 0x13700;
constexpr uint32_t kFadeParamB = 0x13800;
constexpr int32_t kFadeModel = 0;
constexpr int32_t kFadeData = 1;
// The draw-flag overrides while the model is drawn, and its draw mode.
constexpr uint32_t kFadeEffectBit = 0x20000000u;
constexpr uint32_t kFadeBlendBits = 0x700;
constexpr uint32_t kFadeBlend = 0x300;
constexpr uint32_t kFadeDrawMode = 72;

// The frame's move; false when the alpha fell below 0 and the node ended.
bool FadeMove(uint32_t node, FxModelWork& w) {
  using qvr1::gf::Fma;
  // The rates below are multiplied by this time step and added to the value: a life of 1 with a
  // rate of -0.5 and a step of 1 becomes 0.5, then 0, then -0.5.
  const float step = gFxSpawnContext->time_step;
  w.life = Fma(w.life_rate, step, w.life);
  if (w.life > 1.0f) w.life = 1.0f;
  // The test is strict, so a life of exactly 0 still gets drawn once with no alpha. After the kill
  // the work area must not be used, which is what the false tells the caller.
  if (w.life < 0.0f) {
    FxNodeKillOne(node);
    return false;
  }
  w.scroll_u = FxScrollWrap(Fma(w.scroll_speed_u, step, w.scroll_u));
  w.scroll_v = FxScrollWrap(Fma(w.scroll_speed_v, step, w.scroll_v));
  // The vector helpers take guest addresses, so the scaled speed needs a temporary in guest
  // memory; an ordinary local would have no address to give them.
  rex::GuestLocal<Vec4> grow;
  VecScaleTo(grow.address(), rex::GuestAddressOf(&w.scale_speed), step);
  VecAdd(rex::GuestAddressOf(&w.scale), grow.address());
  return true;
}

void FadeDraw(const FxModelWork& w) {
  rex::GuestLocal<Matrix44> m;
  // The placement is built between this save and the restore and copied into m, so the caller's
  // current matrix is back before the draw state changes. m is then pushed just around the model
  // draw.
  MatrixSaveCurrent(gMatrixIdentity.address());
  MatrixTranslate(rex::GuestAddressOf(&w.position));
  MatrixScale(rex::GuestAddressOf(&w.scale));
  MatrixGetCurrent(m.address());
  MatrixRestoreSaved();
  *gModelDrawMode = 0u;
  TaskSetCurrentData(w.data_block, w.data_param);
  DrawSwapStateFlag(0, 1);
  DrawModifyFlags(kFadeEffectBit, 0, 0, kFadeEffectBit, 0);
  DrawModifyFlags(kFadeBlendBits, 0, 0, kFadeBlend, 0);
  DrawSwapModeQword(0, kFadeDrawMode);
  // The fade reaches the model here: white leaves its colours as they are, and life is the alpha,
  // so 0.25 draws it at a quarter.
  DrawSetGlobalColor(1.0f, 1.0f, 1.0f, w.life);
  *gTextureScrollU = float{w.scroll_u};
  *gTextureScrollV = float{w.scroll_v};
  MatrixPush(m.address());
  HierDrawB(w.model);
  // The push must be undone and the shared scroll offsets put back to 0, or the next textured draw
  // would inherit this model's values.
  MatrixPop(1);
  *gTextureScrollU = 0.0f;
  *gTextureScrollV = 0.0f;
  DrawSwapStateFlag(0, 0);
  DrawModifyFlags(0, kFadeEffectBit, 0, 0, 0);
  DrawModifyFlags(0, kFadeBlendBits, 0, 0, 0);
}

}  // namespace

uint32_t FxSpawnModelFade(uint32_t fighter) {
  const uint32_t node = FxNodeAlloc(kFadeNoPlayer, kFadeEveryClass);
  // With no node free nothing has been written yet, so the 0 can go straight back to the caller.
  if (node == 0u) return 0u;
  FxNode& n = FxNodeAt(node);
  n.exit = 0u;
  n.update = rex::GuestAddressOfFunction<&FxModelFadeNode>();
  n.lifetime = fx::FxImageFloat(fx::kImageMinusOne);
  const uint32_t work = FxNodePayload(node);
  FxModelWork& w = *rex::GuestPtr<FxModelWork>(work);
  w.life = 1.0f;
  w.life_rate = fx::FxImageFloat(kFadeAlphaSpeed);
  w.scroll_speed_u = fx::FxImageFloat(kFadeScrollSpeedU);
  w.scroll_speed_v = fx::FxImageFloat(kFadeScrollSpeedV);
  const float scale = fx::FxImageFloat(kFadeScale);
  const float grow = fx::FxImageFloat(kFadeScaleSpeed);
  w.scale = Vec4{scale, scale, scale, 1.0f};
  w.scale_speed = Vec4{grow, grow, grow, 1.0f};
  FighterGetRefPoint(rex::GuestAddressOf(&w.position), fighter, kFadePoint);
  const FighterWork& f = FxFighterAt(fighter);
  // Other characters leave w.model unwritten here, and the node function reads a 0 there as
  // nothing to draw, so this depends on the payload holding 0 beforehand.
  if (f.character == kFadeCharacterA || f.character == kFadeCharacterB) {
    const int32_t player = f.player_index;
    w.model = FxGetModelHandle(kFadeModel, player);
    w.data_block = FxGetResource(kFadeData, player);
    w.data_param = f.character == kFadeCharacterA ? kFadeParamA : kFadeParamB;
  }
  return work;
}

void FxModelFadeNode(uint32_t node) {
  FxModelWork& w = *rex::GuestPtr<FxModelWork>(FxNodePayload(node));
  // The order of the tests matters: while the context is frozen or the node is focused, FadeMove
  // is not called and the model is drawn again in its held state. Otherwise a false from FadeMove
  // means the node is gone, and the return keeps w from being read.
  if (gFxSpawnContext->freeze == 0 && FxNodeIsFocused(node) == 0 && !FadeMove(node, w)) return;
  // A character without the model has nothing to draw.
  if (w.model != 0u) FadeDraw(w);
}

REX_FUNC_AT(FxSpawnModelFade, 0x82108B08);
REX_FUNC_AT(FxModelFadeNode, 0x82105550);
