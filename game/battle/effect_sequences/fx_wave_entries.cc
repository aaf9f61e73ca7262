/*
 * Throws an expanding wave for two characters, draws a growing, fading ring where it left the
 * fighter, and plays the effects of the later phases. The two wave handlers run the same phase
 * switch and differ only in a constant WaveEntry, while the timeline handlers start a timeline in
 * one phase and kill it by player and kind in the next. FxWaveEntriesInstall writes these handlers
 * into the event tables. The ring is a node of its own: its spawner fills the work area once, and
 * its task then ages and draws it until its life drops below zero.
 */
#include "game/battle/effect_sequences/fx_wave_entries.h"

#include <cstring>

#include "game/battle/effect/constants.h"
#include "game/battle/effect/fx_aim.h"
#include "game/battle/effect/fx_context.h"
#include "game/battle/effect/fx_files.h"
#include "game/battle/effect/fx_launch_effects.h"
#include "game/battle/effect/fx_manager.h"
#include "game/battle/effect/fx_model_effect.h"
#include "game/battle/effect/fx_node.h"
#include "game/battle/effect/fx_sprite_burst.h"
#include "game/battle/effect/fx_sub_effect.h"
#include "game/battle/effect_sequences/fx_sequence.h"
#include "game/battle/effect_sequences/fx_sequence_entries.h"
#include "game/battle/effect_sequences/fx_sequence_start.h"
#include "game/battle/effect_types/one_shot_bursts.h"
#include "game/battle/effect_types/timeline_spawners.h"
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

namespace {

namespace fx = qvr1::fx;

// The point the wave starts from and the ring stands on.
constexpr int32_t kWavePoint = 1;
// The two characters with a ring model, and the data parameters of their rings.
constexpr int16_t kRingCharacterA = 17;
constexpr int16_t kRingCharacterB = 18;
constexpr uint32_t kRingParamA = 0x13700;
constexpr uint32_t kRingParamB = 0x13800;
constexpr int32_t kRingModel = 0;
constexpr int32_t kRingData = 1;
// The phase-3 burst's data block and parameter in the common file.
constexpr int32_t kWaveBurstData = 11;
constexpr uint32_t kWaveBurstParam = 0x11120;
constexpr int16_t kWaveBurstBlend = 1;
// The phases of a wave entry.
constexpr int32_t kWaveSparksPhase = 1;
constexpr int32_t kWaveModelsPhase = 2;
constexpr int32_t kWaveBurstPhase = 3;
// The bonus of entry A: reference point 1 in colour set 2.
constexpr int32_t kWaveBonusPoint = 1;
constexpr int32_t kWaveBonusSet = 2;

// What sets the two wave entries apart.
struct WaveEntry {
  uint32_t hit_kind;
  Vec4 burst_colour_b;
  // Entry A alone sets this; for entry B the test after the switch in WaveEntryRun fails at any
  // level.
  bool bonus;
};

// Aims from reference point 1 and rescales the aim to the wave speed, so only its direction
// survives and the distance to the anchor does not change how fast the wave flies.
void WaveThrow(const WaveEntry& e, uint32_t fighter) {
  rex::GuestLocal<Vec4> start;
  FighterGetRefPoint(start.address(), fighter, kWavePoint);
  rex::GuestLocal<Vec4> velocity;
  FxGetPlayerAnchor(velocity.address(), start.address(), fighter, fx::kEntryAimLimit);
  VecSetLengthTo(velocity.address(), velocity.address(), fx::kWaveSpeed);
  const uint32_t work = FxSequenceStartWave(fighter, start.address(), velocity.address());
  // Without a free slot the starter gives 0; leaving here also keeps a ring from appearing without
  // its wave.
  if (work == 0u) return;
  FxSequenceWaveWork& w = *rex::GuestPtr<FxSequenceWaveWork>(work);
  FxSequenceSlot& s = FxSequenceSlotAt(w.slot);
  const int32_t player = FxFighterAt(fighter).player_index;
  s.hit_value = static_cast<float>(int16_t{FxPlayerRecordOf(player).hit_value});
  s.hit_kind = e.hit_kind;
  s.hit_scale = fx::kWaveHitScale;
  s.hit_radius = fx::kWaveHitRadius;
  // The radius above is only the starting one. The growth is per unit of time, so a radius of 2
  // with a growth of 3 would be 5 after one unit.
  w.growth = fx::kWaveHitGrowth;
  FxSpawnWaveRing(fighter);
}

// One unowned particle at reference point 1, from black into the entry's colour.
void WaveBurst(const WaveEntry& e, uint32_t fighter) {
  rex::GuestLocal<FxSpawnAParams> p;
  // Has to come before the fields below. The start colour is not written again, so these zeros are
  // what makes the particle begin black, and speed and gravity stay 0 as well.
  std::memset(static_cast<void*>(&*p), 0, sizeof(FxSpawnAParams));
  p->lifetime = fx::kWaveBurstLifetime;
  p->size = fx::kWaveBurstSize;
  p->size_speed = fx::kWaveBurstSizeSpeed;
  p->colour_b = e.burst_colour_b;
  p->life = fx::kWaveBurstLife;
  p->life_rate = fx::kWaveBurstLifeRate;
  p->blend = kWaveBurstBlend;
  p->flags = kFxSubEffectColourBlend;
  p->data_block = FxGetResource(kWaveBurstData, kFxCommonRow);
  p->data_param = kWaveBurstParam;
  FighterGetRefPoint(rex::GuestAddressOf(&p->origin), fighter, kWavePoint);
  FxSpawnA(1, p.address(), 0u, fx::FxImageFloat(fx::kStdSpread));
}

// A phase without a case does nothing in the switch but still reaches the bonus test below it,
// which is how phase 16 works although no case names it.
void WaveEntryRun(const WaveEntry& e, uint32_t fighter, int32_t phase) {
  switch (phase) {
    case kFxEntryLaunchPhase:
      WaveThrow(e, fighter);
      break;
    case kWaveSparksPhase:
      FxTimelineHelperA(fighter);
      break;
    case kWaveModelsPhase:
      FxTimelineHelperB(fighter);
      break;
    case kWaveBurstPhase:
      WaveBurst(e, fighter);
      break;
    default:
      break;
  }
  // The level is read anew in each phase, so a change since the launch counts when the bonus is
  // due.
  const int16_t level = FxPlayerRecordOf(FxFighterAt(fighter).player_index).level;
  if (e.bonus && level >= 2 && phase == kFxEntryBonusPhase) {
    FxTimelineHelperG(fighter, kWaveBonusPoint, kWaveBonusSet);
  }
}

constexpr float kHigh = fx::kWaveBurstColourHigh;
constexpr float kLow = fx::kWaveBurstColourLow;
constexpr WaveEntry kWaveEntryA{2u, {kHigh, kHigh, kLow, 0.0f}, true};
constexpr WaveEntry kWaveEntryB{1u, {kLow, kHigh, fx::kWaveBurstColourLast, 0.0f}, false};

// The phases of the timeline entries: X starts at 1 and ends at 2, Y starts at 0 and ends at 1.
constexpr int32_t kEntryXStart = 1;
constexpr int32_t kEntryXEnd = 2;
constexpr int32_t kEntryYStart = 0;
constexpr int32_t kEntryYEnd = 1;

// Picks the timeline by player index and node kind, so the start phase has no node to remember for
// the end phase.
void EntryEndOwnTimeline(uint32_t fighter) {
  FxNodeKill(static_cast<int16_t>(FxFighterAt(fighter).player_index), kFxKindOwnTimeline);
}

// Corrects by one at most: 1.25 becomes 0.25, -0.25 becomes 0.75, and exactly 1.0 stays. One
// correction is enough as long as a step moves the offset by less than 1.
float RingWrap(float offset) {
  if (offset > 1.0f) return offset - 1.0f;
  if (offset < 0.0f) return offset + 1.0f;
  return offset;
}

}  // namespace

void FxWaveEntriesInstall() {
  FxCharEventHandlers& tables = *gFxCharEventHandlers;
  // The first index is the character and the second the event slot. All the handlers have the same
  // signature, so a swapped pair would still compile.
  tables.handlers[kRingCharacterA][kFxWaveEntryHandlerSlot] = rex::GuestAddressOfFunction<&FxSequenceWaveEntryA>();
  tables.handlers[kRingCharacterB][kFxWaveEntryHandlerSlot] = rex::GuestAddressOfFunction<&FxSequenceWaveEntryB>();
  tables.handlers[kRingCharacterA][kFxTimelineEntryHandlerSlot] = rex::GuestAddressOfFunction<&FxSequenceEntryX>();
  tables.handlers[kRingCharacterB][kFxTimelineEntryHandlerSlot] = rex::GuestAddressOfFunction<&FxSequenceEntryY>();
}

void FxSequenceWaveEntryA(uint32_t fighter, int32_t /*code*/, int32_t phase) {
  WaveEntryRun(kWaveEntryA, fighter, phase);
}
void FxSequenceWaveEntryB(uint32_t fighter, int32_t /*code*/, int32_t phase) {
  WaveEntryRun(kWaveEntryB, fighter, phase);
}

// Phases other than 1 and 2 do nothing. The timeline runs on between the two calls, and without
// phase 2 this handler does not end it.
void FxSequenceEntryX(uint32_t fighter, int32_t /*code*/, int32_t phase) {
  if (phase == kEntryXStart) FxSpawnTimelineT(fighter);
  if (phase == kEntryXEnd) EntryEndOwnTimeline(fighter);
}

void FxSequenceEntryY(uint32_t fighter, int32_t /*code*/, int32_t phase) {
  if (phase == kEntryYStart) FxSpawnTimelineU(fighter);
  if (phase == kEntryYEnd) EntryEndOwnTimeline(fighter);
}

void FxSequenceEntryNoOpA(uint32_t /*fighter*/, int32_t /*code*/, int32_t /*phase*/) {}
void FxSequenceEntryNoOpB(uint32_t /*fighter*/, int32_t /*code*/, int32_t /*phase*/) {}

// The reference point is copied once, so the ring stays put while the fighter moves on. With no
// free node it returns quietly and the wave flies without a ring.
void FxSpawnWaveRing(uint32_t fighter) {
  const uint32_t node = FxNodeAlloc(-1, kFxKindAll);
  if (node == 0u) return;
  FxNode& n = FxNodeAt(node);
  n.exit = 0u;
  n.update = rex::GuestAddressOfFunction<&FxWaveRingTask>();
  n.lifetime = fx::kSpinWaveNodeLifetime;
  FxModelWork& w = FxModelWorkOf(node);
  FighterGetRefPoint(rex::GuestAddressOf(&w.position), fighter, kWavePoint);
  w.scale = Vec4{fx::kWaveRingScale, fx::kWaveRingScale, fx::kWaveRingScale, 1.0f};
  // The w of 1 takes no part in the growth, since the task advances x, y and z alone.
  w.scale_speed = Vec4{fx::kWaveRingGrowth, fx::kWaveRingGrowth, fx::kWaveRingGrowth, 1.0f};
  w.life = 1.0f;
  w.life_rate = fx::kWaveRingAlphaRate;
  w.scroll_speed_u = fx::kWaveRingScrollU;
  w.scroll_speed_v = fx::kWaveRingScrollV;
  const FighterWork& f = FxFighterAt(fighter);
  const int16_t character = f.character;
  // The node is already set up here, so other characters keep one that ages and fades; they just
  // get no model or data.
  if (character != kRingCharacterA && character != kRingCharacterB) return;
  const int32_t player = f.player_index;
  w.model = FxGetModelHandle(kRingModel, player);
  w.data_block = FxGetResource(kRingData, player);
  // Only 17 and 18 get past the return above, so the second value means 18. Another ring character
  // would need changes both there and here.
  w.data_param = character == kRingCharacterA ? kRingParamA : kRingParamB;
}

void FxWaveRingTask(uint32_t node) {
  using qvr1::gf::Fma;
  FxModelWork& w = FxModelWorkOf(node);
  // This guards the stepping alone; while it is skipped the ring is still drawn with its last
  // values.
  if (!FxFrozen() && FxNodeIsFocused(node) == 0) {
    const float s = gFxSpawnContext->time_step;
    // Life is also the draw alpha, hence the cap at 1. At a rate of -0.1 and a time step of 0.5, a
    // life of 1.0 becomes 0.95. A life of exactly 0 is still drawn, at alpha 0; only a value below
    // 0 ends the ring.
    w.life = Fma(w.life_rate, s, w.life);
    if (w.life > 1.0f) w.life = 1.0f;
    if (w.life < 0.0f) {
      FxNodeKillOne(node);
      return;
    }
    w.scroll_u = RingWrap(Fma(w.scroll_speed_u, s, w.scroll_u));
    w.scroll_v = RingWrap(Fma(w.scroll_speed_v, s, w.scroll_v));
    w.scale.x = w.scale.x + w.scale_speed.x * s;
    w.scale.y = w.scale.y + w.scale_speed.y * s;
    w.scale.z = w.scale.z + w.scale_speed.z * s;
  }
  // A character without a ring model has nothing to draw.
  if (w.model == 0u) return;
  *gModelDrawMode = 0u;
  TaskSetCurrentData(w.data_block, w.data_param);
  DrawSetGlobalColor(1.0f, 1.0f, 1.0f, w.life);
  *gTextureScrollU = float{w.scroll_u};
  *gTextureScrollV = float{w.scroll_v};
  MatrixPush(gMatrixIdentity.address());
  MatrixTranslate(rex::GuestAddressOf(&w.position));
  MatrixScale(rex::GuestAddressOf(&w.scale));
  HierDrawB(w.model);
  // Balances the push above. The scroll globals are then set back to 0 so that models drawn later
  // do not inherit the ring's texture offset.
  MatrixPop(1);
  *gTextureScrollU = 0.0f;
  *gTextureScrollV = 0.0f;
}

REX_FUNC(FxSequenceWaveEntryA);
REX_FUNC(FxSequenceWaveEntryB);
REX_FUNC(FxSequenceEntryX);
REX_FUNC(FxSequenceEntryY);
REX_FUNC(FxSequenceEntryNoOpA);
REX_FUNC(FxSequenceEntryNoOpB);
REX_FUNC(FxSpawnWaveRing);
REX_FUNC(FxWaveRingTask);
