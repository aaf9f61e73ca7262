/*
 * Keeps a stage's scenery around the two fighters with four effect records, each having an update
 * and a draw function. The spawn hook makes the point record first, because the scroll and
 * animation records store the address of its work area and read the followed point from there when
 * they draw. The tiled floor doesn't use that shared point: it works out the fighters' midpoint
 * anew in its own draw. Updates advance the texture offsets, and the draws copy them to the global
 * scroll words just before drawing.
 */
#include "game/stage/control/focus_stage.h"

#include "game/battle/state/battle_work.h"
#include "game/core/math/guest_float.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/math/vec4.h"
#include "game/model/hier/hier_draw.h"
#include "game/render/state/draw_state.h"
#include "game/services/effects/effect_tasks.h"
#include "game/stage/control/effect_system.h"
#include "game/stage/objects/effect_cycle.h"
#include "game/stage/objects/effect_record.h"
#include "game/stage/objects/stage_objects.h"
#include "game/stage/records/constants.h"
#include "game/stage/records/stage_records.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

namespace st = qvr1::stage;

constexpr uint32_t kFocusPointPriority = 0x80000000;
constexpr uint32_t kFocusScrollPriority = 0x81000000;
constexpr uint32_t kFocusAnimPriority = 0x82000000;
// The hook addresses slots 0 to 3 without further checks, so a variant with fewer slots is refused
// as a whole.
constexpr uint32_t kFocusSlots = 4;
constexpr uint32_t kFocusGridSize = 9;
// Must not exceed the number of entries in the grid table, which the floor's draw indexes from 0
// to kFocusGridSize - 1.
constexpr uint32_t kScrollEntryBytes = 12;

// One 12-byte row of the cell's scroll table, stored big-endian; its size has to agree with
// kScrollEntryBytes, which steps from row to row. The object word isn't read here.
struct FocusScrollEntry {
  rex::be<int32_t> object;
  rex::be<float> rate_u;
  rex::be<float> rate_v;
};

uint32_t FocusSlot(uint32_t task) { return EffectRecordAt(task).parameter; }
uint32_t FocusModel(uint32_t task) { return rex::GuestPtr<StageModelSlot>(FocusSlot(task))->states; }
FocusFollowerWork& Follower(uint32_t task) { return *rex::GuestPtr<FocusFollowerWork>(EffectWorkArea(task)); }
TileFloorWork& Floor(uint32_t task) { return *rex::GuestPtr<TileFloorWork>(EffectWorkArea(task)); }

// The fighters' midpoint (the origin outside a battle).
Vec4 FighterMidpoint() {
  const BattleWork* battle = BattleWorkGet();
  if (battle == nullptr) return Vec4{0.0f, 0.0f, 0.0f, 0.0f};
  const Vec4& a = battle->fighters[0].position;
  const Vec4& b = battle->fighters[1].position;
  const float half = st::ImageFloat(st::kHalf);
  // Only x, y and z are averaged; w is fighter 0's.
  return Vec4{(a.x + b.x) * half, (a.y + b.y) * half, (a.z + b.z) * half, a.w};
}

// Advances both offsets in place by the entry's rates over the frame's time step. A step of 0, as
// well as a negative or NaN one, leaves them as they are.
void FocusScrollStep(uint32_t scroll, rex::be<float>& u, rex::be<float>& v) {
  const float step = EffectTimeStep();
  if (!(step > 0.0f)) return;
  const auto& entry = *rex::GuestPtr<FocusScrollEntry>(scroll);
  u = ScrollWrapped(u, entry.rate_u, step);
  v = ScrollWrapped(v, entry.rate_v, step);
}

// Every draw function here calls this before its model. Without a current variant nothing is
// selected and the draw still goes on.
void FocusSelectScenery() {
  if (const StageVariant* variant = CurrentStageVariant()) StageSelectScenery(*variant);
}

// Draws a slot's model at the point `at`.
void DrawAt(uint32_t at, uint32_t model) {
  // The push and pop enclose the translation, so the caller's matrix is back afterwards; they stay
  // paired when the model is 0 and nothing is drawn.
  MatrixPush(0);
  MatrixTranslate(at);
  if (model != 0) HierDrawB(model);
  MatrixPop(1);
}

// Returns 0 when no task could be made, and the flags are then not written, so callers must test
// the result before they touch the work area.
uint32_t FocusRecord(uint32_t priority, uint32_t name, uint32_t slot, uint32_t draw, uint32_t update, uint32_t flags) {
  const uint32_t task = EffectTaskCreate(priority, name, slot, draw, update);
  if (task != 0) EffectRecordAt(task).flags = flags;
  return task;
}

}  // namespace

void StageSpawnHookFocus() {
  const StageVariantCell* cell = nullptr;
  // The number is checked first because StageCell looks the cell up by it; an invalid stage leaves
  // `cell` null and is refused below.
  if (StageNumberValid(gEffectWork->installed.stage))
    cell = &StageCell(gEffectWork->installed.stage, gEffectWork->current_index);
  const StageVariant* variant = CurrentStageVariant();
  if (variant == nullptr || cell == nullptr || variant->slot_count < static_cast<int32_t>(kFocusSlots) ||
      cell->scrolls == 0) {
    rex::log::Get("stage").error(
        "StageSpawnHookFocus: the current variant needs {} model slots and a scroll table; nothing is spawned",
        kFocusSlots);
    return;
  }
  const uint32_t slots = variant->slots;
  const uint32_t point =
      FocusRecord(kFocusPointPriority, st::kFocusPointName, slots, rex::GuestAddressOfFunction<&FocusPointDraw>(),
                  rex::GuestAddressOfFunction<&FocusPointUpdate>(), kStageMarkListA);
  // The followers would have no point to refer to, so none of them is made without this record. A
  // later record that fails is merely skipped and the rest are still spawned.
  if (point == 0) return;
  *rex::GuestPtr<Vec4>(EffectWorkArea(point)) = Vec4{0.0f, 0.0f, 0.0f, 0.0f};
  const uint32_t scroll = FocusRecord(kFocusScrollPriority, st::kFocusScrollName, slots + 2 * sizeof(StageModelSlot),
                                      rex::GuestAddressOfFunction<&FocusScrollDraw>(),
                                      rex::GuestAddressOfFunction<&FocusScrollUpdate>(), kStageMarkListB);
  if (scroll != 0) {
    FocusFollowerWork& work = Follower(scroll);
    work.focus = EffectWorkArea(point);
    // Entry 1 of the table, 12 bytes in; entry 0 belongs to the tiled floor.
    work.scroll = cell->scrolls + kScrollEntryBytes;
    work.u = 0.0f;
    work.v = 0.0f;
  }
  const uint32_t anim_slot = slots + 3 * sizeof(StageModelSlot);
  const uint32_t anim =
      FocusRecord(kFocusAnimPriority, st::kFocusAnimName, anim_slot, rex::GuestAddressOfFunction<&FocusAnimDraw>(),
                  rex::GuestAddressOfFunction<&FocusAnimUpdate>(), kStageMarkAnimated);
  // The animated record uses nothing but the focus address of its work area; its draw reads that
  // address in both branches.
  if (anim != 0) Follower(anim).focus = EffectWorkArea(point);
  const uint32_t model_anim = rex::GuestPtr<StageModelSlot>(anim_slot)->model_anim;
  // The speed is written into the slot's animation data itself, taken from the first entry of the
  // cell's speed table. Either address may be 0, and the speed then stays as it was.
  if (model_anim != 0 && cell->speeds != 0) {
    rex::GuestPtr<StageModelAnim>(model_anim)->speed = rex::GuestPtr<StageSpeedEntry>(cell->speeds)->speed;
  }
  const uint32_t floor = FocusRecord(kFocusPointPriority, st::kCycleName, slots + sizeof(StageModelSlot),
                                     rex::GuestAddressOfFunction<&TileFloorDraw>(),
                                     rex::GuestAddressOfFunction<&TileFloorUpdate>(), kStageMarkListA);
  if (floor != 0) Floor(floor) = TileFloorWork{cell->scrolls, 0.0f, 0.0f};
  *gStageSixRequest = 0;
  StageVectorPairSet(st::kFocusPairBlock);
}

void FocusPointUpdate(uint32_t task) {
  rex::GuestLocal<Vec4> midpoint;
  *midpoint = FighterMidpoint();
  const uint32_t focus = EffectWorkArea(task);
  // The work area is both source and destination, so each frame starts from the last result. The
  // follow fraction isn't scaled by the time step, and a step of 0 holds the point still.
  if (EffectTimeStep() > 0.0f) VecLerp(focus, focus, midpoint.address(), st::ImageFloat(st::kFocusFollow));
  // Tested after the smooth step and regardless of the time step, so a request overrides the
  // smoothing and works in a paused frame too. Clearing the word makes it act once.
  if (*gStageSixRequest != 0) {
    *rex::GuestPtr<Vec4>(focus) = *midpoint;
    *gStageSixRequest = 0;
  }
  // Must come last, since both ways above can bring in the fighters' height.
  rex::GuestPtr<Vec4>(focus)->y = 0.0f;
}

void FocusPointDraw(uint32_t task) {
  FocusSelectScenery();
  DrawAt(EffectWorkArea(task), FocusModel(task));
}

void FocusScrollUpdate(uint32_t task) {
  FocusFollowerWork& work = Follower(task);
  FocusScrollStep(work.scroll, work.u, work.v);
}

void FocusScrollDraw(uint32_t task) {
  // The offsets are global state shared with the tiled floor, so each draw sets its own pair
  // before its model is drawn.
  const FocusFollowerWork& work = Follower(task);
  *gTextureScrollU = static_cast<float>(work.u);
  *gTextureScrollV = static_cast<float>(work.v);
  FocusSelectScenery();
  DrawAt(work.focus, FocusModel(task));
}

void FocusAnimUpdate(uint32_t task) {
  if (rex::GuestPtr<StageModelSlot>(FocusSlot(task))->model_anim != 0) StageObjectAnimate(FocusSlot(task));
}

void FocusAnimDraw(uint32_t task) {
  FocusSelectScenery();
  const uint32_t model_anim = rex::GuestPtr<StageModelSlot>(FocusSlot(task))->model_anim;
  // A slot without animation data falls back to its plain model at the same point.
  if (model_anim == 0) {
    DrawAt(Follower(task).focus, FocusModel(task));
    return;
  }
  MatrixPush(0);
  MatrixTranslate(Follower(task).focus);
  HierDrawC(rex::GuestPtr<StageModelAnim>(model_anim)->object);
  MatrixPop(1);
}

void TileFloorUpdate(uint32_t task) {
  TileFloorWork& work = Floor(task);
  FocusScrollStep(work.scroll, work.u, work.v);
}

// With a step of 4 and its inverse 0.25, x = 10 gives 2.5, is truncated to 2 and becomes 8.
// Truncation goes toward zero, so every x between -4 and 4 gives 0. The conversion saturates, so a
// huge coordinate can't overflow the integer.
Vec4 TileFloorOrigin(const Vec4& midpoint) {
  const float k = st::ImageFloat(st::kFocusGridInverseStep);
  const float s = st::ImageFloat(st::kFocusGridStep);
  const int32_t ix = qvr1::gf::ToInt32Saturating(static_cast<float>(midpoint.x * k));
  const int32_t iz = qvr1::gf::ToInt32Saturating(static_cast<float>(midpoint.z * k));
  return Vec4{static_cast<float>(ix) * s, 0.0f, static_cast<float>(iz) * s, midpoint.w};
}

void TileFloorDraw(uint32_t task) {
  const TileFloorWork& work = Floor(task);
  *gTextureScrollU = static_cast<float>(work.u);
  *gTextureScrollV = static_cast<float>(work.v);
  FocusSelectScenery();
  Vec4 midpoint = FighterMidpoint();
  midpoint.y = 0.0f;
  rex::GuestLocal<Vec4> at;
  *at = TileFloorOrigin(midpoint);
  // This outer translation stays in force during the loops, so the grid values are offsets from
  // the snapped origin. `at` can be reused for the tiles because the origin is already in the
  // matrix.
  MatrixPush(0);
  MatrixTranslate(at.address());
  const uint32_t model = FocusModel(task);
  // Rows read the grid table forwards and columns read it backwards: r = 0, c = 0 takes entry 0
  // for x and entry 8 for z.
  for (uint32_t r = 0; r < kFocusGridSize; ++r) {
    for (uint32_t c = 0; c < kFocusGridSize; ++c) {
      *at = Vec4{st::ImageFloat(st::kFocusGrid[r]), 0.0f, st::ImageFloat(st::kFocusGrid[kFocusGridSize - 1 - c]), 1.0f};
      DrawAt(at.address(), model);
    }
  }
  MatrixPop(1);
}

REX_FUNC_AT(StageSpawnHookFocus, 0x820C2828);
REX_FUNC(FocusPointUpdate);
REX_FUNC(FocusPointDraw);
REX_FUNC(FocusScrollUpdate);
REX_FUNC(FocusScrollDraw);
REX_FUNC(FocusAnimUpdate);
REX_FUNC(FocusAnimDraw);
REX_FUNC(TileFloorUpdate);
REX_FUNC(TileFloorDraw);
