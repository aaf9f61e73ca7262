/*
 * Holds the two player records that the aura tasks read every frame, and the functions that change
 * them. Callers set freeze, hide, mode, gauge and placement here, and the layer and particle tasks
 * pick the values up when they next run. Camera and colour variant of the particles are kept in
 * the particle task's work instead, so their setters act only while that task exists. Functions
 * that take a player go through ScenePlayerAt, which logs and refuses an index other than 0 or 1.
 */
#include "game/battle/aura/aura_records.h"

#include <cstring>
#include <iterator>

#include "game/battle/aura/constants.h"
#include "game/battle/battle_log.h"
#include "game/core/camera/camera_record.h"
#include "game/core/math/guest_float.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/math/vec4.h"
#include "game/core/tasks/task_manager.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(ScenePlayerRecords, gScenePlayers);
REX_GLOBAL(FighterAuraTaskWords, gFighterAuraTasks);

namespace {

// Ends the task in `word` at once, if any, and empties the word.
void KillTaskWord(rex::be<uint32_t>& word) {
  if (word != 0u) TaskKill(word);
  word = 0u;
}

// Also frees the entries: a killed task never reaches its own end, so nothing else would mark its
// layer free.
void LayersKill(AuraLayerEntry (&layers)[kAuraLayers]) {
  for (AuraLayerEntry& layer : layers) {
    KillTaskWord(layer.task);
    layer.state = kAuraLayerFree;
  }
}

// For entries whose task words no longer mean anything: the words are dropped and no task is
// killed, unlike LayersKill.
void LayersForget(AuraLayerEntry (&layers)[kAuraLayers]) {
  for (AuraLayerEntry& layer : layers) {
    layer.task = 0u;
    layer.state = kAuraLayerFree;
  }
}

void Apply(int32_t player, Matrix44 ScenePlayerRecord::*matrix, uint32_t camera, uint32_t a, uint32_t b,
           const char* what) {
  ScenePlayerRecord* r = ScenePlayerAt(player, what);
  if (r == nullptr) return;
  // ScenePlacementUpdate reads both points through their addresses without a check, so 0 is
  // stopped here.
  if (camera == 0u || a == 0u || b == 0u) {
    BattleLog().error("aura: {} without a camera or points; the placement is left as it was", what);
    return;
  }
  ScenePlacementUpdate(rex::GuestAddressOf(&(r->*matrix)), camera, a, b);
}

}  // namespace

ParticleAuraWork& ParticleAuraWorkOf(uint32_t task) {
  // The cast is unchecked: the task must be a particle task, as the same bytes hold another layout
  // in the other aura tasks.
  return *reinterpret_cast<ParticleAuraWork*>(rex::GuestPtr<TaskRecord>(task)->work);
}

FighterAuraWork& FighterAuraWorkOf(uint32_t task) {
  return *reinterpret_cast<FighterAuraWork*>(rex::GuestPtr<TaskRecord>(task)->work);
}

uint32_t ParticleColourChecked(uint32_t variant) {
  // The variant is unsigned, so one comparison also catches negative values: -1 arrives as
  // 4294967295 and becomes colour 0, while the log shows it as -1.
  if (variant < std::size(kParticleColours)) return variant;
  BattleLog().error("aura: particle colour {} is outside the table; the first is taken", static_cast<int32_t>(variant));
  return 0u;
}

ScenePlayerRecord* ScenePlayerAt(int32_t player, const char* what) {
  if (player == 0 || player == 1) return &gScenePlayers->players[player];
  BattleLog().error("aura: {} for player {}, which is neither 0 nor 1, is refused", what, player);
  return nullptr;
}

void ScenePlayersInit(uint32_t instance0, uint32_t instance1) {
  const uint32_t instances[kAuraPlayers] = {instance0, instance1};
  for (int32_t p = 0; p < kAuraPlayers; ++p) {
    ScenePlayerRecord& r = gScenePlayers->players[p];
    r.mode = kAuraModeShowAll;
    r.hide = 0;
    r.freeze = 0;
    r.presence = 1u;
    r.layered = 0u;
    r.burst = 0u;
    r.particle_word = 0u;
    r.particle_task = 0u;
    r.particle_state = kAuraParticlesNone;
    // Words are forgotten, not killed, so effects still running must be ended by ScenePlayersReset
    // before this is called.
    LayersForget(r.layered_layers);
    LayersForget(r.burst_layers);
    r.instance = instances[p];
  }
}

void ScenePlayersReset() {
  // Instance, gauge and placements are not touched, so a new round carries on with those of the
  // last.
  for (ScenePlayerRecord& r : gScenePlayers->players) {
    r.mode = kAuraModeShowAll;
    r.hide = 0;
    r.freeze = 0;
    r.presence = 1u;
    r.layered = 0u;
    LayersKill(r.layered_layers);
    r.particle_word = 0u;
    KillTaskWord(r.particle_task);
    r.particle_state = kAuraParticlesNone;
    r.burst = 0u;
    LayersKill(r.burst_layers);
  }
}

void ScenePlayersSetFlag(uint32_t value) {
  // Sets both players at once. Only the low byte is kept, so 0x100 would count as not frozen.
  for (ScenePlayerRecord& r : gScenePlayers->players) r.freeze = static_cast<uint8_t>(value);
}

void ScenePlayerSetHide(int32_t player, uint32_t value) {
  if (ScenePlayerRecord* r = ScenePlayerAt(player, "the hide byte")) r->hide = static_cast<uint8_t>(value);
}

void ScenePlayerSetFloat(int32_t player, float value) {
  // The gauge drives the alpha of live particles at each draw, but the rise speed only of those
  // emitted afterwards.
  if (ScenePlayerRecord* r = ScenePlayerAt(player, "the gauge")) r->gauge = value;
}

void ScenePlayerApply(int32_t player, uint32_t camera, uint32_t a, uint32_t b) {
  Apply(player, &ScenePlayerRecord::layered_matrix, camera, a, b, "the layered aura's placement");
}

void ScenePlayerApplyBurst(int32_t player, uint32_t camera, uint32_t a, uint32_t b) {
  Apply(player, &ScenePlayerRecord::burst_matrix, camera, a, b, "the burst's placement");
}

void ScenePlayerSetCamera(int32_t player, uint32_t camera) {
  const ScenePlayerRecord* r = ScenePlayerAt(player, "the particles' camera");
  // Without a running particle task the camera is dropped, not remembered; the next start brings
  // its own.
  if (r != nullptr && r->particle_task != 0u) ParticleAuraWorkOf(r->particle_task).camera = camera;
}

void ScenePlayerSetObjectWord(int32_t player, uint32_t value) {
  const ScenePlayerRecord* r = ScenePlayerAt(player, "the particles' variant");
  if (r != nullptr && r->particle_task != 0u)
    ParticleAuraWorkOf(r->particle_task).variant = ParticleColourChecked(value);
}

void FighterExtraSetMode(int32_t player, uint32_t mode) {
  ScenePlayerRecord* r = ScenePlayerAt(player, "the aura mode");
  if (r == nullptr) return;
  const auto wanted = static_cast<uint16_t>(mode);
  if (wanted == kAuraModeEnd) {
    // The end request is never stored as a mode. It resets the particles when the current mode has
    // its low bit set and otherwise does nothing.
    if ((r->mode & 1u) != 0u) ScenePlayerParticlesReset(player);
    return;
  }
  // Hiding everything is the stronger mode, so a request to stop emission does not bring the aura
  // back into view.
  if (wanted == kAuraModeNoEmission && r->mode == kAuraModeHideAll) return;
  r->mode = wanted;
}

void ScenePlayerParticlesReset(int32_t player) {
  ScenePlayerRecord* r = ScenePlayerAt(player, "the particles' reset");
  if (r == nullptr || r->particle_task == 0u) return;
  r->mode = kAuraModeShowAll;
  // Slots and `live` are cleared together. With the slots alone emptied, no update would lower the
  // count again, and ParticleAuraEndTask would never see the 0 it waits for.
  for (AuraParticle& particle : r->particles) particle.life = 0;
  ParticleAuraWorkOf(r->particle_task).live = 0u;
}

void ScenePlacementUpdate(uint32_t out, uint32_t camera, uint32_t a, uint32_t b) {
  if (MatrixPush(0) == 0) return;  // logged by the stack; the placement stays as it was
  CameraApplyView(camera);
  const Vec4& pa = *rex::GuestPtr<Vec4>(a);
  const Vec4& pb = *rex::GuestPtr<Vec4>(b);
  rex::GuestLocal<Vec4> point;
  rex::GuestLocal<Vec4> eye;
  *point =
      Vec4{(pa.x + pb.x) * kAuraPlacementFactor, qvr1::gf::Fms(pa.y + pb.y, kAuraPlacementFactor, kAuraPlacementDrop),
           (pa.z + pb.z) * kAuraPlacementFactor, 1.0f};
  // The direction from the point toward the eye, in world axes, level.
  MatrixTransformPoint(eye.address(), point.address());
  // In view space the eye is the origin, so the negated point is the direction from the point to
  // the eye. The inverted view then turns it back to world axes as a vector, without the
  // translation.
  VecNegate(eye.address());
  MatrixInvertOrtho(0);
  MatrixTransformVector(eye.address(), eye.address());
  // Levelled before it is normalised, so dx and dz form a unit pair and the matrix below turns
  // without scaling.
  eye->y = 0.0f;
  VecNormalize(eye.address());
  const float dx = eye->x;
  const float dz = eye->z;
  const Vec4& p = *point;
  // The rows are the x, y and z axes, then the position; z points at the eye and y stays upright.
  // An eye straight along +z gives dx 0 and dz 1, which is no turn; one along +x gives x axis (0,
  // 0, -1) and z axis (1, 0, 0).
  const float rows[16] = {dz, 0.0f, -dx, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, dx, 0.0f, dz, 0.0f, p.x, p.y, p.z, 1.0f};
  Matrix44& m = *rex::GuestPtr<Matrix44>(out);
  for (int i = 0; i < 16; ++i) m.m[i] = rows[i];
  MatrixPop(1);
}

REX_FUNC(ScenePlayersInit);
REX_FUNC(ScenePlayersReset);
REX_FUNC(ScenePlayersSetFlag);
REX_FUNC(ScenePlayerSetHide);
REX_FUNC(ScenePlayerSetFloat);
REX_FUNC(ScenePlayerApply);
REX_FUNC(ScenePlayerApplyBurst);
REX_FUNC(ScenePlayerSetCamera);
REX_FUNC(ScenePlayerSetObjectWord);
REX_FUNC(FighterExtraSetMode);
REX_FUNC(ScenePlayerParticlesReset);
REX_FUNC(ScenePlacementUpdate);
