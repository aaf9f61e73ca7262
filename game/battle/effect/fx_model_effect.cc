/*
 * Spawns and runs three kinds of short-lived model node. A spawn copies the caller's params into
 * the work area of a new node whose update word is the matching task, and from then on the node
 * list drives it. Each run the task asks FxSubEffectLive whether the node has ended or may move,
 * steps its spin or scroll and its scale, builds a matrix and a tint, and draws. Draw flags,
 * texture scroll and the matrix stack are shared by all drawing, so what a task overrides there it
 * puts back after the draw.
 */
#include "game/battle/effect/fx_model_effect.h"

#include "game/battle/effect/constants.h"
#include "game/battle/effect/fx_aim.h"
#include "game/battle/effect/fx_context.h"
#include "game/battle/effect/fx_files.h"
#include "game/battle/effect/fx_node.h"
#include "game/battle/effect/fx_sub_effect.h"
#include "game/core/math/guest_float.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/math/quaternion.h"
#include "game/core/tasks/task_manager.h"
#include "game/model/hier/hier_draw.h"
#include "game/render/state/draw_state.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

namespace {

namespace fx = qvr1::fx;

// The common file's models and data blocks of D, E and F, and their data parameters.
constexpr int32_t kModelD = 6;
constexpr int32_t kDataD = 7;
constexpr uint32_t kParamD = 0x00010300;
constexpr int32_t kModelE = 4;
constexpr int32_t kDataE = 5;
constexpr uint32_t kParamE = 0x00010200;
constexpr int32_t kModelF = 2;
constexpr int32_t kDataF = 3;
constexpr uint32_t kParamF = 0x00010100;
// The draw-flag bits the models override.
constexpr uint32_t kModelNoDepthWrite = 0x80000000u;
constexpr uint32_t kModelBlendBits = 0x700;
// Value 2 of the three-bit field that kModelBlendBits covers.
constexpr uint32_t kModelBlendAdd = 0x200;
constexpr uint32_t kModelEffectBit = 0x20000000u;
// The frame word of a model handle's first track.
constexpr uint32_t kModelFrameWordAt = 8;
// F's pulse: ages 2 and 3 of every 4 are drawn at the pulse scale.
constexpr int32_t kPulsePeriod = 4;
constexpr int32_t kPulseFirst = 2;

// Which axis of the model the direction takes, and which Euler angle the spin turns.
enum class ModelTurn { kSpinX, kSpinY, kNone };

// Fills the fields every model node keeps from the params.
void ModelNodeCommon(FxModelWork& w, const FxModelParams& p) {
  // Copies by value, so the node keeps no reference to the params and the caller may reuse them
  // for the next spawn.
  w.position = p.position;
  w.direction = p.direction;
  w.scale = p.scale;
  w.scale_speed = p.scale_speed;
  w.colour_a = p.colour_a;
  w.colour_b = p.colour_b;
  w.life = float{p.life};
  w.life_rate = float{p.life_rate};
}

// Returns 0 when no node could be had, and callers must test for that before they touch the work
// area. Only the shared fields are filled here; each spawn adds those of its own kind.
uint32_t ModelNode(uint32_t update, const FxModelParams& p) {
  const uint32_t node = FxSubEffectAlloc(update, p.lifetime);
  if (node != 0u) ModelNodeCommon(FxModelWorkOf(node), p);
  return node;
}

// Each axis grows at its own speed: a scale of 1 with a speed of -0.5 is 0.75 after a step of 0.5.
void ModelScaleMove(FxModelWork& w, float s) {
  w.scale.x = w.scale.x + w.scale_speed.x * s;
  w.scale.y = w.scale.y + w.scale_speed.y * s;
  w.scale.z = w.scale.z + w.scale_speed.z * s;
}

// The angle adds up in degrees and is not wrapped; ModelMatrix converts it when it builds the
// rotation.
void ModelSpinMove(FxModelWork& w) {
  const float s = gFxSpawnContext->time_step;
  w.angle = qvr1::gf::Fma(w.spin_speed, s, w.angle);
  ModelScaleMove(w, s);
}

void ModelScrollMove(FxModelWork& w) {
  using qvr1::gf::Fma;
  const float s = gFxSpawnContext->time_step;
  w.scroll_u = Fma(w.scroll_speed_u, s, w.scroll_u);
  w.scroll_v = Fma(w.scroll_speed_v, s, w.scroll_v);
  // One wrap is enough as long as a frame moves the offset by no more than 1: 0.95 plus 0.1 gives
  // 1.05, which wraps to 0.05.
  w.scroll_u = FxScrollWrap(w.scroll_u);
  w.scroll_v = FxScrollWrap(w.scroll_v);
  ModelScaleMove(w, s);
}

// The model's matrix: `axis` turned onto the direction at the position, the
// spin, the scale and F's pulse, built on the current matrix and copied out.
void ModelMatrix(uint32_t node, const FxModelWork& w, const Vec4& axis, ModelTurn turn, Matrix44& out) {
  rex::GuestLocal<Vec4> from;
  *from = axis;
  rex::GuestLocal<Vec4> q;
  // D and E start from the identity, while F names no start matrix. The save pairs with
  // MatrixRestoreSaved at the end, so a return added in between would leave the caller with the
  // wrong current matrix.
  MatrixSaveCurrent(turn == ModelTurn::kNone ? 0u : gMatrixIdentity.address());
  QuatFromTwoVectors(q.address(), from.address(), rex::GuestAddressOf(&w.direction));
  MatrixFromQuat(0u, q.address(), rex::GuestAddressOf(&w.position));
  // The spin uses the same axis that was aimed, x for D and y for E, so the model turns around its
  // direction without leaving it.
  if (turn != ModelTurn::kNone) {
    const float radians = w.angle * fx::FxImageFloat(fx::kTiltSpreadToRadians);
    if (turn == ModelTurn::kSpinX) {
      QuatFromEuler(q.address(), radians, 0.0f, 0.0f);
    } else {
      QuatFromEuler(q.address(), 0.0f, radians, 0.0f);
    }
    MatrixRotateQuat(q.address(), 0u);
  }
  MatrixScale(rex::GuestAddressOf(&w.scale));
  // The pulse goes into the matrix and not into w.scale, so it is applied afresh each frame and
  // never builds up. An age of 5.2 counts as 5, remainder 1, and is drawn plain; 6.2 counts as 6,
  // remainder 2, and is pulsed.
  if (turn == ModelTurn::kNone) {
    const int32_t n = qvr1::gf::ToInt32Saturating(float{FxNodeAt(node).age});
    if (n % kPulsePeriod >= kPulseFirst) {
      const float pulse = fx::kModelPulseScale;
      MatrixScaleXYZ(pulse, pulse, pulse);
    }
  }
  // The result has to be read out before the restore replaces the current matrix.
  MatrixGetCurrent(rex::GuestAddressOf(&out));
  MatrixRestoreSaved();
}

// The model drawn under M; a missing model (its file not loaded) draws nothing.
void ModelDraw(uint32_t model, const Matrix44& m) {
  if (model == 0u) return;
  MatrixPush(rex::GuestAddressOf(&m));
  HierDrawB(model);
  MatrixPop(1);
}

// Writes into the model's own memory, not the node's. Another node drawing the same model may have
// left its frame there, so this belongs right before each draw.
void ModelFrameWord(uint32_t model, uint32_t frame) {
  if (model != 0u) rex::Store<uint32_t>(model + kModelFrameWordAt, frame);
}

}  // namespace

// Only one unit is added or taken off: 1.25 becomes 0.25 and -0.25 becomes 0.75, but 2.5 becomes
// 1.5.
float FxScrollWrap(float offset) {
  if (offset > 1.0f) return offset - 1.0f;
  if (offset < 0.0f) return offset + 1.0f;
  return offset;
}

// The reference is good only while the node is linked, since the run hands a dead node's block
// back to the pool.
FxModelWork& FxModelWorkOf(uint32_t node) { return *rex::GuestPtr<FxModelWork>(FxNodePayload(node)); }

void FxSpawnD(int32_t count, uint32_t params, int32_t use_direction) {
  const FxModelParams& p = *rex::GuestPtr<FxModelParams>(params);
  const float spread = fx::FxImageFloat(fx::kStdSpread);
  for (int32_t n = 0; n < count; ++n) {
    const uint32_t node = ModelNode(rex::GuestAddressOfFunction<&FxNodeTaskD>(), p);
    // A failed allocation ends the burst early; the nodes made so far stay and play.
    if (node == 0u) return;
    FxModelWork& w = FxModelWorkOf(node);
    w.spin_speed = float{p.spin_speed};
    w.frame = uint32_t{p.frame};
    w.blend = int16_t{p.blend};
    w.flags = uint16_t{p.flags};
    // D looks its model and data up once, here. A handle of 0 therefore stays 0 for the node's
    // whole life, unlike E and F, which ask again each frame.
    w.model = FxGetModelHandle(kModelD, kFxCommonRow);
    w.data_block = FxGetResource(kDataD, kFxCommonRow);
    w.data_param = kParamD;
    // Tilts the node's own copy of the direction, so the params stay as they were and each node of
    // the burst gets its own tilt.
    if (use_direction == 0) FxRandomTilt(rex::GuestAddressOf(&w.direction), 0u, spread);
  }
}

void FxSpawnE(uint32_t params) {
  const FxModelParams& p = *rex::GuestPtr<FxModelParams>(params);
  const uint32_t node = ModelNode(rex::GuestAddressOfFunction<&FxNodeTaskE>(), p);
  if (node == 0u) return;
  FxModelWork& w = FxModelWorkOf(node);
  w.spin_speed = float{p.spin_speed};
  w.frame = uint32_t{p.frame};
  // Only the high half is kept: 0x00120034 gives flags of 0x0012.
  w.flags = static_cast<uint16_t>(uint32_t{p.flags_e} >> 16);
}

void FxSpawnF(uint32_t params) {
  const FxModelParams& p = *rex::GuestPtr<FxModelParams>(params);
  const uint32_t node = ModelNode(rex::GuestAddressOfFunction<&FxNodeTaskF>(), p);
  if (node == 0u) return;
  FxModelWork& w = FxModelWorkOf(node);
  // These two speeds share their params offsets with the frame word and flags that E reads, so a
  // params block filled for one kind does not fit the other.
  w.scroll_speed_u = float{p.scroll_speed_u};
  w.scroll_speed_v = float{p.scroll_speed_v};
  w.flags = uint16_t{p.flags_f};
}

void FxNodeTaskD(uint32_t node) {
  FxModelWork& w = FxModelWorkOf(node);
  const FxSubEffectFrame frame = FxSubEffectLive(node, w.life, w.life_rate);
  if (frame == FxSubEffectFrame::kEnded) return;
  // On a frame that is neither ended nor a move, the node is still drawn, just with its old angle
  // and scale.
  if (frame == FxSubEffectFrame::kMove) ModelSpinMove(w);
  rex::GuestLocal<Matrix44> m;
  ModelMatrix(node, w, Vec4{1.0f, 0.0f, 0.0f, 1.0f}, ModelTurn::kSpinX, *m);
  rex::GuestLocal<Vec4> colour;
  *colour = FxSubEffectColour(node, w.colour_a, w.colour_b, w.flags, w.life);
  *gModelDrawMode = 0u;
  TaskSetCurrentData(w.data_block, w.data_param);
  {
    // Holds until the closing brace, so the flag resets after the draw still run inside it.
    const FxDrawModeScope mode(w.flags);
    DrawSwapStateFlag(0, 1);
    // Each mask passed first here is passed second after the draw. Keep the pairs matched, or an
    // override lasts into later draws.
    DrawModifyFlags(kModelBlendBits, 0, 0, kModelBlendAdd, 0);
    DrawModifyFlags(kModelNoDepthWrite, 0, 0, 0, 0);
    DrawModifyFlags(kModelEffectBit, 0, 0, kModelEffectBit, 0);
    // The blend is widened as a signed number, so -1 arrives as 0xFFFFFFFF and not as 0xFFFF.
    DrawSwapModeQword(0, qvr1::fx::FxBlendEntry(static_cast<uint32_t>(int32_t{w.blend})));
    DrawSetGlobalColorVec(colour.address());
    *gTextureScrollU = 0.0f;
    *gTextureScrollV = 0.0f;
    ModelFrameWord(w.model, w.frame);
    ModelDraw(w.model, *m);
    DrawSwapStateFlag(0, 0);
    DrawModifyFlags(0, kModelBlendBits, 0, 0, 0);
    DrawModifyFlags(0, kModelNoDepthWrite, 0, 0, 0);
    DrawModifyFlags(0, kModelEffectBit, 0, 0, 0);
  }
}

void FxNodeTaskE(uint32_t node) {
  FxModelWork& w = FxModelWorkOf(node);
  const FxSubEffectFrame frame = FxSubEffectLive(node, w.life, w.life_rate);
  if (frame == FxSubEffectFrame::kEnded) return;
  if (frame == FxSubEffectFrame::kMove) ModelSpinMove(w);
  rex::GuestLocal<Matrix44> m;
  ModelMatrix(node, w, Vec4{0.0f, 1.0f, 0.0f, 1.0f}, ModelTurn::kSpinY, *m);
  rex::GuestLocal<Vec4> colour;
  *colour = FxSubEffectColour(node, w.colour_a, w.colour_b, w.flags, w.life);
  // Looked up every frame, so a model that is missing now can still appear later in the node's
  // life.
  const uint32_t data = FxGetResource(kDataE, kFxCommonRow);
  const uint32_t model = FxGetModelHandle(kModelE, kFxCommonRow);
  *gModelDrawMode = 0u;
  TaskSetCurrentData(data, kParamE);
  const FxDrawModeScope mode(w.flags);
  DrawModifyFlags(kModelBlendBits, 0, 0, kModelBlendAdd, 0);
  DrawSetGlobalColorVec(colour.address());
  ModelFrameWord(model, w.frame);
  ModelDraw(model, *m);
  DrawModifyFlags(0, kModelBlendBits, 0, 0, 0);
}

void FxNodeTaskF(uint32_t node) {
  FxModelWork& w = FxModelWorkOf(node);
  const FxSubEffectFrame frame = FxSubEffectLive(node, w.life, w.life_rate);
  if (frame == FxSubEffectFrame::kEnded) return;
  if (frame == FxSubEffectFrame::kMove) ModelScrollMove(w);
  rex::GuestLocal<Matrix44> m;
  ModelMatrix(node, w, Vec4{0.0f, 0.0f, 1.0f, 1.0f}, ModelTurn::kNone, *m);
  rex::GuestLocal<Vec4> colour;
  *colour = FxSubEffectColour(node, w.colour_a, w.colour_b, w.flags, w.life);
  const uint32_t data = FxGetResource(kDataF, kFxCommonRow);
  const uint32_t model = FxGetModelHandle(kModelF, kFxCommonRow);
  *gModelDrawMode = 0u;
  // F opens no draw mode scope; its flags only go into the colour.
  TaskSetCurrentData(data, kParamF);
  DrawModifyFlags(kModelNoDepthWrite, 0, 0, 0, 0);
  DrawModifyFlags(kModelBlendBits, 0, 0, kModelBlendAdd, 0);
  DrawSetGlobalColorVec(colour.address());
  DrawSwapStateFlag(0, 1);
  *gTextureScrollU = float{w.scroll_u};
  *gTextureScrollV = float{w.scroll_v};
  // The scroll offsets are globals, set for this one draw and zeroed after it so that the next
  // model's texture is not shifted.
  ModelDraw(model, *m);
  *gTextureScrollU = 0.0f;
  *gTextureScrollV = 0.0f;
  DrawSwapStateFlag(0, 0);
  DrawModifyFlags(0, kModelNoDepthWrite, 0, 0, 0);
  DrawModifyFlags(0, kModelBlendBits, 0, 0, 0);
}

REX_FUNC(FxSpawnD);
REX_FUNC(FxSpawnE);
REX_FUNC(FxSpawnF);
// The tasks are reached through the guest address that a spawn stores in the node's update word.
REX_FUNC_AT(FxNodeTaskD, 0x820F9CD0);
REX_FUNC_AT(FxNodeTaskE, 0x820FA028);
REX_FUNC_AT(FxNodeTaskF, 0x820FA2E0);
