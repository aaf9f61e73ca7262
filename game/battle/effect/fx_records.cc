/*
 * Holds 32 effect records that scripts of calls set up, animate and draw. A record needs its model
 * handle before either bind, because both the model instance and the bare motion binding are built
 * from it. Each frame the advance calls move the motion times and pose the model or binding, then
 * a draw call steps scroll, alpha and size by their rates and draws under the record's placement.
 * Those rates move once per draw, so drawing a record twice in a frame also steps it twice. A bad
 * record index is logged and ignored.
 */
#include "game/battle/effect/fx_records.h"

#include <algorithm>
#include <cstring>

#include "game/battle/battle_log.h"
#include "game/battle/effect/constants.h"
#include "game/battle/effect/fx_aim.h"
#include "game/battle/effect/fx_context.h"
#include "game/battle/effect/fx_files.h"
#include "game/core/math/guest_float.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/motion/motion_clip.h"
#include "game/core/tasks/task_manager.h"
#include "game/model/create/instance_create.h"
#include "game/model/data/motion_file.h"
#include "game/model/hier/hier_attach.h"
#include "game/model/hier/hier_draw.h"
#include "game/model/instance/model_instance.h"
#include "game/model/motion/motion_playback.h"
#include "game/model/pose/pose_blend.h"
#include "game/render/resources/pool.h"
#include "game/render/state/draw_state.h"
#include "game/scene/flow/records/scene_modules.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

REX_GLOBAL_AT(FxRecords, gFxRecords, 0x82395580);

namespace {

using qvr1::gf::Fma;

constexpr uint32_t kRecordBlendBits = 0x700;
constexpr uint32_t kRecordBlendSecond = 0x200;
constexpr uint32_t kRecordBlendFirst = 0x300;
// A motion word carries its slot in the high half and the entry within that motion in the low
// half.
constexpr uint32_t kRecordSlotShift = 16;

// Record n, or null (logged) for an index outside the 32 records.
FxRecord* RecordAt(int32_t n, const char* operation) {
  if (n < 0 || n >= kFxRecords) {
    BattleLog().error("effects: {} of effect record {} is refused; records are 0 to {}", operation, n, kFxRecords - 1);
    return nullptr;
  }
  return &gFxRecords->record[n];
}

// Runs `each` on record n, or on all 32 for kFxAllRecords.
template <typename Each>
void RecordEach(int32_t n, const char* operation, Each each) {
  // Tested before the range check, so the all-records value is not taken for an index.
  if (n == kFxAllRecords) {
    for (FxRecord& r : gFxRecords->record) each(r);
  } else if (FxRecord* r = RecordAt(n, operation)) {
    each(*r);
  }
}

// Chunk k of player p's file, the only rows a bind reads; 0 (logged) for another row or index.
uint32_t RecordPlayerChunk(int32_t p, int32_t k) {
  if (p < 0 || p >= kBattlePlayers || k < 0 || k >= kFxFileChunks) {
    BattleLog().error("effects: a record binds chunk {} of player {}, which does not exist", k, p);
    return 0;
  }
  return FxPlayerRecordOf(p).file.chunks[k];
}

// The frame count of entry `entry` of a motion, as a float; 0 (logged) without that entry.
float RecordEntryFrames(uint32_t motion, uint32_t entry) {
  if (motion == 0u) return 0.0f;
  const MotionSet& set = *rex::GuestPtr<MotionSet>(motion);
  // Compared in 64 bits, so a very large entry cannot turn negative and slip through, and a
  // negative clip count refuses every entry.
  if (static_cast<int64_t>(entry) >= int32_t{set.clip_count}) {
    BattleLog().error("effects: motion {:#x} has no entry {}", motion, entry);
    return 0.0f;
  }
  return static_cast<float>(
      rex::Load<int32_t>(set.clips.address() + entry * sizeof(MotionClip) + offsetof(MotionClip, frame_count)));
}

// The table index of the slot a selector names (slot 1 is the first), or -1 outside `count` slots.
int32_t RecordSlotIndex(uint32_t word, int32_t count) {
  // A word of 0x00030005 names slot 3, which is index 2; slot 0 gives -1.
  const int32_t slot = static_cast<int32_t>(word >> kRecordSlotShift);
  return slot >= 1 && slot <= count ? slot - 1 : -1;
}

// Runs a matrix operation on the record's placement as the current matrix; the caller's stays.
template <typename Operation>
void RecordMatrix(FxRecord& r, Operation operation) {
  const uint32_t placement = rex::GuestAddressOf(&r.placement);
  MatrixSaveCurrent(placement);
  operation();
  // The operation changed only the current matrix, so the result is copied back into the placement
  // before the restore discards it.
  MatrixGetCurrent(placement);
  MatrixRestoreSaved();
}

// One advance of a motion time; 1 when it passed the end.
int32_t RecordAdvance(const FxRecord& r, rex::be<float>& time, float end_frames, float speed, int32_t loop) {
  // The last frame counts from 0, so 30 frames end at 29. A motion without frames ends at -1, and
  // every advance of it reports the end as passed.
  const float end = end_frames - 1.0f;
  // With the unscaled flag the speed is added whole each call; otherwise it is multiplied by the
  // battle's time step, so slow motion slows it too.
  float t = (r.flags & kFxRecordUnscaledTime) != 0 ? time + speed : Fma(speed, gFxSpawnContext->time_step, time);
  // Playing backwards stops at the first frame; it neither loops nor reports an end.
  if (0.0f > t) t = 0.0f;
  int32_t passed = 0;
  if (t > end) {
    // From 29 at speed 1 with an end of 29, the time reaches 30: a loop goes on at 1, and without
    // a loop it holds at 29 and reports the end again on each later call. Landing exactly on the
    // end does not count as passing it.
    t = loop == 0 ? end : t - end;
    passed = 1;
  }
  time = t;
  return passed;
}

// The rates' step of a frame: scrolls wrap into [0, 1], alpha clamps, size grows.
void RecordStep(FxRecord& r) {
  // A freeze stops the rates only; the draw that called this still goes ahead.
  if (FxFrozen()) return;
  const float s = gFxSpawnContext->time_step;
  for (auto [offset, rate] :
       {std::pair{&r.scroll_a, float{r.scroll_rate_a}}, std::pair{&r.scroll_b, float{r.scroll_rate_b}}}) {
    // An offset of 0.1 with a step of -0.3 comes to -0.2 and wraps to 0.8. Only one unit is
    // corrected per frame, so a step larger than 1 can leave the range.
    float v = Fma(rate, s, *offset);
    if (v < 0.0f) v = v + 1.0f;
    if (v > 1.0f) v = v - 1.0f;
    *offset = v;
  }
  // Alpha stops at its limits, so a fade can keep its rate after it has finished. Size has no
  // limit.
  r.alpha = std::clamp(Fma(r.alpha_rate, s, r.alpha), 0.0f, 1.0f);
  r.size = Fma(r.size_rate, s, r.size);
}

// The record's drawing around `draw_model`, which draws under the record's placement and size.
template <typename DrawModel>
void RecordDrawWith(const FxRecord& r, DrawModel draw_model) {
  // Without a data block the record draws with whatever data and draw mode are already current.
  if (r.data_block != 0u) {
    *gModelDrawMode = uint32_t{r.draw_mode};
    TaskSetCurrentData(r.data_block, r.draw_param);
  }
  DrawModifyFlags(kRecordBlendBits, 0, 0, (r.flags & kFxRecordBlend) != 0 ? kRecordBlendSecond : kRecordBlendFirst, 0);
  DrawSetGlobalColor(r.colour.x, r.colour.y, r.colour.z, r.alpha);
  *gTextureScrollU = float{r.scroll_a};
  *gTextureScrollV = float{r.scroll_b};
  // Working on a pushed matrix keeps the caller's current one. The callback must leave the stack
  // as it found it, because exactly one matrix is popped afterwards.
  MatrixPush(0);
  MatrixPreMultiply(rex::GuestAddressOf(&r.placement));
  MatrixScaleXYZ(r.size, r.size, r.size);
  draw_model();
  MatrixPop(1);
  *gTextureScrollU = 0.0f;
  *gTextureScrollV = 0.0f;
  DrawModifyFlags(0, kRecordBlendBits, 0, 0, 0);
}

// The fourth row of a 4x4 matrix stored row by row: 3 times 4 is 12, so the translation sits in
// elements 12 to 15.
constexpr int32_t kRecordTranslationRow = 12;

void RecordSetTranslation(FxRecord& r, const Vec4& v) {
  r.placement.m[kRecordTranslationRow] = float{v.x};
  r.placement.m[kRecordTranslationRow + 1] = float{v.y};
  r.placement.m[kRecordTranslationRow + 2] = float{v.z};
  // The w is stored as well, so a position passed in should carry 1 there to keep the placement an
  // ordinary transform.
  r.placement.m[kRecordTranslationRow + 3] = float{v.w};
}

void RecordSetFlag(FxRecord& r, uint32_t flag, bool set) { r.flags = set ? (r.flags | flag) : (r.flags & ~flag); }

}  // namespace

void FxRecordReset(int32_t n) {
  RecordEach(n, "a reset", [](FxRecord& r) {
    // This also zeroes the instance handle without freeing the instance, so a record that holds
    // one has to go through FxRecordRelease first.
    std::memset(static_cast<void*>(&r), 0, sizeof(FxRecord));
    MatrixIdentity(rex::GuestAddressOf(&r.placement));
    // White, opaque and of size 1, because the zeros left by the clear would make the record
    // invisible.
    r.colour = Vec4{1.0f, 1.0f, 1.0f, 1.0f};
    r.alpha = 1.0f;
    r.size = 1.0f;
  });
}

void FxRecordRelease(int32_t n) {
  RecordEach(n, "a release", [](FxRecord& r) {
    if (r.instance == 0u) return;
    PoolFree(r.instance);
    // Cleared after the free, so a second release of the same record does nothing.
    r.instance = 0u;
  });
}

void FxRecordSetModelHandle(int32_t n, int32_t p, int32_t k) {
  // An instance or binding made earlier keeps the model it was built from; bind again to move it
  // to the new handle.
  if (FxRecord* r = RecordAt(n, "a model handle")) r->model_handle = FxGetModelHandle(k, p);
}

void FxRecordSetDataBlock(int32_t n, int32_t p, int32_t k) {
  if (FxRecord* r = RecordAt(n, "a data block")) r->data_block = FxGetResource(k, p);
}

void FxRecordSetDrawData(int32_t n, uint32_t mode, uint32_t parameter) {
  if (FxRecord* r = RecordAt(n, "draw data")) {
    r->draw_mode = mode;
    r->draw_param = parameter;
  }
}

void FxRecordSetScrollRates(int32_t n, float a, float b) {
  if (FxRecord* r = RecordAt(n, "scroll rates")) {
    r->scroll_rate_a = a;
    r->scroll_rate_b = b;
  }
}

void FxRecordSetModelSpeed(int32_t n, float s) {
  if (FxRecord* r = RecordAt(n, "a model speed")) r->model_speed = s;
}

void FxRecordSetBindSpeed(int32_t n, float s) {
  if (FxRecord* r = RecordAt(n, "a bind speed")) r->bind_speed = s;
}

void FxRecordSetModelTime(int32_t n, float t) {
  // Set back by one speed so that the next advance lands on t: for t of 10 and speed 1 it stores
  // 9, and a full step gives 10. Set the speed first, since a later change shifts where that
  // advance lands.
  if (FxRecord* r = RecordAt(n, "a model time")) r->model_time = t - r->model_speed;
}

void FxRecordSetBindTime(int32_t n, float t) {
  // Uses the bind speed of this moment, so the same order applies: speed first, then time.
  if (FxRecord* r = RecordAt(n, "a bind time")) r->bind_time = t - r->bind_speed;
}

void FxRecordSetColor(int32_t n, float red, float green, float blue) {
  if (FxRecord* r = RecordAt(n, "a colour")) {
    r->colour.x = red;
    r->colour.y = green;
    r->colour.z = blue;
  }
}

void FxRecordSetAlpha(int32_t n, float a) {
  if (FxRecord* r = RecordAt(n, "an alpha")) r->alpha = a;
}

void FxRecordSetAlphaRate(int32_t n, float a) {
  if (FxRecord* r = RecordAt(n, "an alpha rate")) r->alpha_rate = a;
}

void FxRecordSetSize(int32_t n, float s) {
  if (FxRecord* r = RecordAt(n, "a size")) r->size = s;
}

void FxRecordSetSizeRate(int32_t n, float s) {
  if (FxRecord* r = RecordAt(n, "a size rate")) r->size_rate = s;
}

void FxRecordSetBlendFlag(int32_t n, int32_t on) {
  // The sense is reversed: 0 sets the flag and draws with blend bits 0x200, any other value clears
  // it and draws with 0x300. A freshly reset record has the flag clear.
  if (FxRecord* r = RecordAt(n, "the blend flag")) RecordSetFlag(*r, kFxRecordBlend, on == 0);
}

void FxRecordSetUnscaledTime(int32_t n, int32_t on) {
  if (FxRecord* r = RecordAt(n, "the unscaled time")) RecordSetFlag(*r, kFxRecordUnscaledTime, on != 0);
}

void FxRecordSetPosition(int32_t n, uint32_t v) {
  if (FxRecord* r = RecordAt(n, "a position")) RecordSetTranslation(*r, *rex::GuestPtr<Vec4>(v));
}

void FxRecordSetPositionFromFighter(int32_t n, uint32_t fighter, int32_t id) {
  if (FxRecord* r = RecordAt(n, "a position")) {
    rex::GuestLocal<Vec4> point;
    // The point starts as the record's present position, so whatever FighterGetRefPoint does not
    // write keeps its old value.
    const rex::be<float>* row = &r->placement.m[kRecordTranslationRow];
    *point = Vec4{row[0], row[1], row[2], row[3]};
    FighterGetRefPoint(point.address(), fighter, id);
    RecordSetTranslation(*r, *point);
  }
}

void FxRecordTranslate(int32_t n, uint32_t v) {
  // Translate, rotate and scale build on the placement already there, so repeated calls add up and
  // their order matters. Setting a position instead overwrites the translation and leaves the rest
  // alone.
  if (FxRecord* r = RecordAt(n, "a translation")) RecordMatrix(*r, [v] { MatrixTranslate(v); });
}

void FxRecordRotate(int32_t n, uint32_t angles) {
  if (FxRecord* r = RecordAt(n, "a rotation")) RecordMatrix(*r, [angles] { MatrixRotateXYZV(angles); });
}

void FxRecordScale(int32_t n, uint32_t v) {
  if (FxRecord* r = RecordAt(n, "a scale")) RecordMatrix(*r, [v] { MatrixScale(v); });
}

// The stage's effect helpers rebuild the placement as a view-facing matrix at
// its own translation (the battle's view matrix); without a stage the record
// keeps its placement.
void FxRecordFaceView(int32_t n, uint32_t mode) {
  FxRecord* r = RecordAt(n, "a view-facing placement");
  if (r == nullptr) return;
  // The position is copied out first because the placement it comes from is also the matrix being
  // rebuilt.
  rex::GuestLocal<Vec4> position;
  const rex::be<float>* row = &r->placement.m[kRecordTranslationRow];
  *position = Vec4{row[0], row[1], row[2], row[3]};
  CallSceneModule<kModuleEffectMatrixSetup>(rex::GuestAddressOf(&r->placement), 0u, position.address(), mode);
}

void FxRecordBindModel(int32_t n, int32_t p, int32_t k) {
  FxRecord* r = RecordAt(n, "a model bind");
  if (r == nullptr) return;
  const uint32_t chunk = RecordPlayerChunk(p, k);
  r->model_chunk = chunk;
  // A second bind gives the first instance back.
  FxRecordRelease(n);
  // Without a motion chunk no instance is made, so there is nothing to give back on the failure
  // path. The record is then left without an instance, and advancing or drawing its model does
  // nothing.
  const uint32_t instance = chunk == 0u ? 0u : ModelInstanceFromFile(r->model_handle, 0, 0);
  if (instance == 0u) {
    BattleLog().error("effects: effect record {} has no model or motion to bind", n);
    return;
  }
  r->instance = instance;
  // Index 0 of the motion table is what slot 1 of a motion word names.
  MotionBind(instance, 0, chunk);
  r->model_motion = kFxRecordFirstMotion;
  r->model_time = qvr1::fx::FxImageFloat(qvr1::fx::kRecordStartTime);
  r->model_time_start = float{r->model_time};
  r->model_speed = 1.0f;
  // The first entry's length; selecting another motion replaces it.
  r->model_end = RecordEntryFrames(chunk, 0);
}

void FxRecordBindMotion(int32_t n, int32_t p, int32_t k) {
  FxRecord* r = RecordAt(n, "a motion bind");
  if (r == nullptr) return;
  const uint32_t chunk = RecordPlayerChunk(p, k);
  r->bind_chunk = chunk;
  if (r->model_handle == 0u || chunk == 0u) {
    BattleLog().error("effects: effect record {} has no model or motion to bind", n);
    return;
  }
  const uint32_t binding = rex::GuestAddressOf(&r->binding);
  // The binding lives inside the record, so nothing is allocated here, a new bind simply starts it
  // over, and a release has nothing of it to free.
  MotionBindInit(binding, r->model_handle);
  MotionBindSet(binding, 0, chunk);
  r->bind_motion = kFxRecordFirstMotion;
  r->bind_time = qvr1::fx::FxImageFloat(qvr1::fx::kRecordStartTime);
  r->bind_time_start = float{r->bind_time};
  r->bind_speed = 1.0f;
  r->bind_end = RecordEntryFrames(chunk, 0);
}

void FxRecordSelectModelMotion(int32_t n, uint32_t word) {
  FxRecord* r = RecordAt(n, "a model motion");
  if (r == nullptr) return;
  const uint32_t selected = word | kFxRecordFirstMotion;
  // Only the selection and the end change. The time carries on from where it was unless the caller
  // sets it as well.
  r->model_motion = selected;
  if (r->instance == 0u) {
    BattleLog().error("effects: effect record {} selects a model motion without a model", n);
    return;
  }
  const int32_t slot = RecordSlotIndex(selected, qvr1::model::kMotionSlots);
  // A slot outside the table counts as no motion, which gives an end of 0 frames.
  const uint32_t motion = slot < 0 ? 0u : InstanceAt(r->instance).motions[slot].address();
  r->model_end = RecordEntryFrames(motion, word & 0xFFFF);
}

void FxRecordSelectBindMotion(int32_t n, uint32_t word) {
  FxRecord* r = RecordAt(n, "a bind motion");
  if (r == nullptr) return;
  const uint32_t selected = word | kFxRecordFirstMotion;
  r->bind_motion = selected;
  // Needs no instance check, since the slots are read from the record's own binding.
  const int32_t slot = RecordSlotIndex(selected, kMotionBindSlots);
  const uint32_t motion = slot < 0 ? 0u : uint32_t{r->binding.motion[slot]};
  r->bind_end = RecordEntryFrames(motion, word & 0xFFFF);
}

int32_t FxRecordAdvanceModel(int32_t n, int32_t loop) {
  FxRecord* r = RecordAt(n, "a model advance");
  // A frozen battle returns 0 like an unfinished motion, so a caller waiting for the end keeps
  // waiting through the freeze.
  if (r == nullptr || FxFrozen() || r->instance == 0u) return 0;
  const int32_t passed = RecordAdvance(*r, r->model_time, r->model_end, r->model_speed, loop);
  ModelSetMotion(r->instance, 0, r->model_motion);
  // Written after the motion is selected and before the update, so the pose is worked out from the
  // record's own time.
  InstanceAt(r->instance).players[0].time = float{r->model_time};
  MotionUpdate(r->instance, 0);
  return passed;
}

int32_t FxRecordAdvanceBind(int32_t n, int32_t loop) {
  FxRecord* r = RecordAt(n, "a bind advance");
  if (r == nullptr || FxFrozen()) return 0;
  const int32_t passed = RecordAdvance(*r, r->bind_time, r->bind_end, r->bind_speed, loop);
  // Poses the binding at the new time, including a time held at the end.
  MotionBindEvaluate(rex::GuestAddressOf(&r->binding), r->bind_motion, r->bind_time);
  return passed;
}

void FxRecordDraw(int32_t n) {
  FxRecord* r = RecordAt(n, "a draw");
  if (r == nullptr || r->model_handle == 0u) return;
  RecordStep(*r);
  // Draws straight from the model handle, so it works without a bound instance and shows no motion
  // from one.
  RecordDrawWith(*r, [r] { HierDrawB(r->model_handle); });
}

void FxRecordDrawModel(int32_t n) {
  FxRecord* r = RecordAt(n, "a model draw");
  if (r == nullptr || r->model_handle == 0u || r->instance == 0u) return;
  RecordStep(*r);
  // The pose has to be final before the attachments are updated from it, and both before the draw,
  // or parts would be drawn where they were a frame ago.
  MotionBlendPose(r->instance, 0.0f, 1.0f);
  HierUpdateAttachments(r->instance);
  RecordDrawWith(*r, [r] { HierDrawC(r->instance); });
}

REX_FUNC_AT(FxRecordReset, 0x820F7D70);
REX_FUNC_AT(FxRecordRelease, 0x820FA890);
REX_FUNC_AT(FxRecordSetModelHandle, 0x820F7E50);
REX_FUNC_AT(FxRecordSetDataBlock, 0x820F7E98);
REX_FUNC_AT(FxRecordSetDrawData, 0x820F7EE0);
REX_FUNC_AT(FxRecordSetScrollRates, 0x820F7F00);
REX_FUNC_AT(FxRecordSetModelSpeed, 0x820F7F20);
REX_FUNC_AT(FxRecordSetBindSpeed, 0x820F7F38);
REX_FUNC_AT(FxRecordSetModelTime, 0x820F7F50);
REX_FUNC_AT(FxRecordSetBindTime, 0x820F7F70);
REX_FUNC_AT(FxRecordAdvanceBind, 0x820F7F90);
REX_FUNC_AT(FxRecordSetPosition, 0x820F8080);
REX_FUNC_AT(FxRecordSetPositionFromFighter, 0x820F80E0);
REX_FUNC_AT(FxRecordTranslate, 0x820F8140);
REX_FUNC_AT(FxRecordRotate, 0x820F81A0);
REX_FUNC_AT(FxRecordScale, 0x820F8200);
REX_FUNC_AT(FxRecordFaceView, 0x820F8260);
REX_FUNC_AT(FxRecordSetColor, 0x820F82D0);
REX_FUNC_AT(FxRecordSetAlpha, 0x820F82F0);
REX_FUNC_AT(FxRecordSetAlphaRate, 0x820F8308);
REX_FUNC_AT(FxRecordSetSize, 0x820F8320);
REX_FUNC_AT(FxRecordSetSizeRate, 0x820F8338);
REX_FUNC_AT(FxRecordSetBlendFlag, 0x820F8350);
REX_FUNC_AT(FxRecordSetUnscaledTime, 0x820F8380);
REX_FUNC_AT(FxRecordBindModel, 0x820FA928);
REX_FUNC_AT(FxRecordBindMotion, 0x820FA9E8);
REX_FUNC_AT(FxRecordSelectModelMotion, 0x820FAAA8);
REX_FUNC_AT(FxRecordSelectBindMotion, 0x820FAB00);
REX_FUNC_AT(FxRecordAdvanceModel, 0x820FAB50);
REX_FUNC_AT(FxRecordDraw, 0x820FAC68);
REX_FUNC_AT(FxRecordDrawModel, 0x820FAE50);
