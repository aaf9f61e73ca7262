/*
 * Runs the layered aura and the burst as small task state machines over the layer entries in a
 * player's record. A spawn kills the old tasks, refills both entries and starts one task a layer,
 * which finds its entry through its work block. Each state derives scale and alpha, advances the
 * timer and draws. The layered intros pass into their run states by themselves, and
 * FighterExtraStop switches either to the end state; the burst layers start directly in a fade. A
 * layer that ends frees its entry, and the last one free clears the effect's presence bit and
 * word.
 */
#include "game/battle/aura/aura_layers.h"

#include <cmath>

#include "game/battle/aura/aura_files.h"
#include "game/battle/aura/aura_records.h"
#include "game/battle/aura/constants.h"
#include "game/battle/battle_tasks.h"
#include "game/core/math/guest_float.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/tasks/task_manager.h"
#include "game/model/data/model_file.h"
#include "game/model/draw/part_queue.h"
#include "game/model/hier/hier_draw.h"
#include "game/render/state/draw_state.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

// A layer task's work: its entry, its player and its colour variant.
struct AuraLayerWork {
  // Guest address of the entry inside the player's record, not a copy: the task and the record's
  // functions work on the same state and timer.
  rex::be<uint32_t> entry;
  rex::be<uint32_t> player;
  rex::be<uint32_t> variant;
};

AuraLayerWork& LayerWorkOf(uint32_t task) {
  return *reinterpret_cast<AuraLayerWork*>(rex::GuestPtr<TaskRecord>(task)->work);
}

// A layer task as its states see it.
struct Layer {
  uint32_t task;
  AuraLayerEntry& e;
  ScenePlayerRecord& r;
  // Already reduced to 0 or 1 by LayerOf.
  int32_t player;
  // The timer as the frame began.
  float t() const { return static_cast<float>(static_cast<uint16_t>(e.timer)); }
  // Reads the entry live, so after Advance it gives the new count; the states compare this one
  // with their frame limits.
  uint16_t timer() const { return e.timer; }
  // One frame on: the timer counts while the record is not frozen.
  void Advance() const {
    if (r.freeze == 0) e.timer = static_cast<uint16_t>(e.timer + 1);
  }
  // Told by address alone: the entry is one of the record's two burst entries or it belongs to the
  // layered aura.
  bool Burst() const { return &e == &r.burst_layers[0] || &e == &r.burst_layers[1]; }
  void Draw() const {
    if (Burst()) {
      BurstLayerDraw(task);
    } else {
      AuraLayerDraw(task);
    }
  }
  // The next state, its timer from 0.
  template <auto State>
  void Become() const {
    e.timer = 0;
    // Only the task's update function is swapped; the rest of the current state still runs, so an
    // intro's last frame is drawn with the intro's scale and alpha.
    rex::GuestPtr<TaskRecord>(task)->update = rex::GuestAddressOfFunction<State>();
  }
  // The layer is free again; the task ends.
  void End() const {
    // The entry must be free before the end check, which returns early while it finds a layer that
    // is not free.
    e.state = kAuraLayerFree;
    e.task = 0u;
    if (Burst()) {
      ScenePlayerBurstEndCheck(player);
    } else {
      ScenePlayerLayersEndCheck(player);
    }
    TaskKill(task);
  }
};

Layer LayerOf(uint32_t task) {
  const AuraLayerWork& w = LayerWorkOf(task);
  const auto player = static_cast<int32_t>(static_cast<uint32_t>(w.player));
  return {task, *rex::GuestPtr<AuraLayerEntry>(w.entry), gScenePlayers->players[player & 1], player & 1};
}

// The end states' fade of scale and alpha by `step` a frame; the layer ends once its timer reaches `frames`.
void FadeOut(const Layer& l, float step, uint16_t frames) {
  // Both values come from the timer alone, so the fade starts at scale 1 and alpha 1 whatever the
  // layer had before. With a step of 0.1, timer 3 gives scale 1.3 and alpha 0.7.
  l.e.scale = 1.0f + l.t() * step;
  l.e.alpha = 1.0f - l.t() * step;
  l.Draw();
  l.Advance();
  if (l.timer() >= frames) l.End();
}

// The end states' fade of the alpha alone, down to 0.
void AlphaOut(const Layer& l, float step, uint16_t frames) {
  if (l.e.alpha > 0.0f) {
    // The loss is taken from the current alpha and grows with the timer, so the fade starts from
    // whatever the layer had and speeds up: timers 0, 1, 2 and 3 take 0, 1, 2 and 3 steps, 6 in
    // all. The result is held at 0.
    const float alpha = l.e.alpha - l.t() * step;
    l.e.alpha = alpha < 0.0f ? 0.0f : alpha;
  }
  l.Draw();
  l.Advance();
  if (l.timer() >= frames) l.End();
}

// Ends the layers' tasks and fills both entries from the template with the
// speeds of their layer, then starts the two tasks in their first states.
template <auto First0, auto First1>
void Spawn(int32_t player, AuraLayerEntry (&entries)[kAuraLayers], uint32_t variant0, uint32_t variant1) {
  // The old tasks go first, since they hold the addresses of the entries refilled below and would
  // go on changing them.
  for (AuraLayerEntry& e : entries) {
    if (e.task != 0u) TaskKill(e.task);
  }
  const uint32_t firsts[kAuraLayers] = {rex::GuestAddressOfFunction<First0>(), rex::GuestAddressOfFunction<First1>()};
  const uint32_t variants[kAuraLayers] = {variant0, variant1};
  for (int32_t k = 0; k < kAuraLayers; ++k) {
    entries[k] = AuraLayerEntry{};
    entries[k].speed_u = kAuraLayerSpeed[k][0];
    entries[k].speed_v = kAuraLayerSpeed[k][1];
    entries[k].scale = kAuraLayerStartScale;
    entries[k].state = kAuraLayerCreated;
  }
  for (int32_t k = 0; k < kAuraLayers; ++k) {
    const uint32_t task = BattleTaskCreate(firsts[k], kAuraEffectTask, kAuraLayerNames[k]);
    if (task == 0u) {
      // With no task to run the layer, its entry is freed here; otherwise the end check of the
      // other layer would wait for it for good.
      entries[k].state = kAuraLayerFree;
      continue;
    }
    entries[k].task = task;
    // The work is filled right after creation because the first state reaches its entry and player
    // through it.
    LayerWorkOf(task) = AuraLayerWork{rex::GuestAddressOf(&entries[k]), static_cast<uint32_t>(player), variants[k]};
  }
}

// The layer's draw: placed by `matrix`, lifted by `lift` along its z, then flushed when `flush`.
void DrawLayer(uint32_t task, const Matrix44& matrix, float lift, bool flush) {
  const Layer l = LayerOf(task);
  const AuraFiles& files = *gAuraFiles;
  // A refused layer model or package leaves nothing to draw with.
  if (l.r.mode != kAuraModeShowAll || l.r.hide != 0 || files.layer_selection == 0u || files.layer_package == 0u) {
    return;
  }
  // The draw flags are saved here and put back at the end, as the flag change below would
  // otherwise carry over into later draws.
  const uint32_t mask = *gDrawFlagMask;
  const uint32_t values = *gDrawFlagValues;
  // Nothing has been changed yet at this point, so a failed push can leave without restoring
  // anything.
  if (MatrixPush(rex::GuestAddressOf(&matrix)) == 0) return;  // logged by the stack
  const float scale = l.e.scale * kAuraLayerScaleFactor;
  MatrixScaleXYZ(scale, scale, scale);
  if (lift != 0.0f) MatrixTranslateXYZ(0.0f, 0.0f, lift);
  // Brings a scroll back into 0 to 1 with a single step, which is enough while a speed stays below
  // 1 in size: 1.03 becomes 0.03 and -0.02 becomes 0.98.
  const auto wrap = [](float value) { return value >= 1.0f ? value - 1.0f : value < 0.0f ? value + 1.0f : value; };
  // The scroll advances in the draw and not in the states, so a hidden layer, which returned
  // above, keeps its texture position.
  if (l.r.freeze == 0) {
    l.e.scroll_u = l.e.scroll_u + l.e.speed_u;
    l.e.scroll_v = l.e.scroll_v + l.e.speed_v;
  }
  l.e.scroll_u = wrap(l.e.scroll_u);
  l.e.scroll_v = wrap(l.e.scroll_v);
  *gTextureScrollV = l.e.scroll_v;
  *gTextureScrollU = l.e.scroll_u;
  DrawModifyFlags(kAuraLayerFlagMask, 0, 0, kAuraLayerFlagValues, 0);
  *gDrawAuxFlag = 0u;  // no screen-fixed sprites
  TaskSetCurrentData(files.layer_package, kAuraLayerDataParameter);
  DrawSetGlobalColor(1.0f, 1.0f, 1.0f, l.e.alpha);
  DrawSwapStateFlag(0, 1);
  const uint32_t selection = files.layer_selection;
  const int32_t count = rex::GuestPtr<SwitchSelection>(selection)->count;
  SwitchSelectionEntry* entries = SwitchSelectionEntries(selection);
  // One selection serves every layer of both players, so the variant is written into all its
  // entries before each draw; without this a layer would show the colour of the one drawn before
  // it.
  for (int32_t k = 0; k < count; ++k)
    entries[k].selected = static_cast<int32_t>(static_cast<uint32_t>(LayerWorkOf(task).variant));
  HierDrawB(selection);
  DrawSwapStateFlag(0, 0);
  // Colour and alpha are global state; full white is put back so the layer's alpha does not fade
  // what is drawn next.
  DrawSetGlobalColor(1.0f, 1.0f, 1.0f, 1.0f);
  MatrixPop(1);
  if (flush) ModelQueueFlush();
  *gDrawFlagMask = mask;
  *gDrawFlagValues = values;
}

void EndCheck(int32_t player, AuraLayerEntry (ScenePlayerRecord::*layers)[kAuraLayers], uint32_t bit,
              rex::be<uint32_t> ScenePlayerRecord::*word, const char* what) {
  ScenePlayerRecord* r = ScenePlayerAt(player, what);
  if (r == nullptr) return;
  // Called as each layer ends: the first finds its partner still in use and changes nothing, the
  // second clears the bit and the word.
  for (const AuraLayerEntry& e : r->*layers) {
    if (e.state != kAuraLayerFree) return;
  }
  r->presence = r->presence & ~bit;
  r->*word = 0u;
}

}  // namespace

void ScenePlayerSpawn(int32_t player, uint32_t variant) {
  ScenePlayerRecord* r = ScenePlayerAt(player, "the layered aura");
  if (r == nullptr) return;
  r->presence = r->presence | kAuraPresentLayered;
  r->layered = 1u;
  // Layer 0 takes the variant as given. Layer 1 takes it too, except for kAuraOuterSwappedVariant,
  // where it gets variant 0 and the two layers differ in colour.
  Spawn<&AuraLayer0Intro, &AuraLayer1Intro>(player, r->layered_layers, variant,
                                            variant == kAuraOuterSwappedVariant ? 0u : variant);
}

void ScenePlayerSpawnBurst(int32_t player, uint32_t variant) {
  ScenePlayerRecord* r = ScenePlayerAt(player, "the burst");
  if (r == nullptr) return;
  r->presence = r->presence | kAuraPresentBurst;
  r->burst = 1u;
  // Unlike the layered aura, both layers always share the variant, and their first state is also
  // their last.
  Spawn<&BurstLayer0, &BurstLayer1>(player, r->burst_layers, variant, variant);
}

void FighterExtraStop(int32_t player, uint32_t how) {
  ScenePlayerRecord* r = ScenePlayerAt(player, "the layered aura's stop");
  if (r == nullptr || r->layered == 0u) return;
  if (how == 1u) {
    for (AuraLayerEntry& e : r->layered_layers) {
      if (e.state == kAuraLayerFree) continue;
      // The tasks are killed from outside, so Layer::End does not run for them and the entry is
      // freed here by hand.
      if (e.task != 0u) TaskKill(e.task);
      e.task = 0u;
      e.state = kAuraLayerFree;
      e.timer = 0;
    }
    return;
  }
  const uint32_t ends[kAuraLayers] = {rex::GuestAddressOfFunction<&AuraLayer0End>(),
                                      rex::GuestAddressOfFunction<&AuraLayer1End>()};
  for (int32_t k = 0; k < kAuraLayers; ++k) {
    AuraLayerEntry& e = r->layered_layers[k];
    // A layer already ending is passed over, so repeated stops do not restart its fade.
    if (e.state == kAuraLayerFree || e.state == kAuraLayerEnding) continue;
    if (e.task != 0u) rex::GuestPtr<TaskRecord>(e.task)->update = ends[k];
    e.state = kAuraLayerEnding;
    // The end states measure their fade from timer 0; a count left from the run state would start
    // them part way through or end them at once.
    e.timer = 0;
  }
}

void ScenePlayerLayersEndCheck(int32_t player) {
  EndCheck(player, &ScenePlayerRecord::layered_layers, kAuraPresentLayered, &ScenePlayerRecord::layered,
           "the layered aura's end");
}

void ScenePlayerBurstEndCheck(int32_t player) {
  EndCheck(player, &ScenePlayerRecord::burst_layers, kAuraPresentBurst, &ScenePlayerRecord::burst, "the burst's end");
}

void AuraLayer0Intro(uint32_t task) {
  const Layer l = LayerOf(task);
  l.e.state = kAuraLayerRunning;
  // Scale grows in a straight line from kAuraIntroScaleBase while alpha rises from 0. Both depend
  // only on the timer, so a frozen frame repeats the same picture.
  l.e.scale = qvr1::gf::Fma(l.t(), kAuraIntroScaleStep, kAuraIntroScaleBase);
  l.e.alpha = l.t() * kAuraAlphaStep;
  l.Advance();
  if (l.timer() >= kAuraIntroFrames) l.Become<&AuraLayer0Run>();
  l.Draw();
}

void AuraLayer0Run(uint32_t task) {
  const Layer l = LayerOf(task);
  l.e.alpha = 1.0f;
  // At timer 0 the sine is 0 and the scale is exactly kAuraPulseBase; from there it swings by
  // kAuraPulseDepth to either side.
  const auto pulse = static_cast<float>(std::sin(static_cast<double>(l.t() * kAuraPulseRate)));
  l.e.scale = pulse * kAuraPulseDepth + kAuraPulseBase;
  l.Advance();
  // Restarts the pulse every kAuraPulseFrames frames, so the timer never runs up to its 16-bit
  // wrap. Rate and frame count belong together: unless they span whole turns of the sine, the
  // scale jumps at the restart.
  l.e.timer = static_cast<uint16_t>(l.timer() % kAuraPulseFrames);
  l.Draw();
}

void AuraLayer0End(uint32_t task) { FadeOut(LayerOf(task), kAuraEndStep, kAuraInnerEndFrames); }

void AuraLayer1Intro(uint32_t task) {
  const Layer l = LayerOf(task);
  l.e.state = kAuraLayerRunning;
  // g is the intro's progress. Scale grows with its square, slowly at first, while alpha falls in
  // a straight line: at g 0.5 the scale is the base plus 0.25 and the alpha half of
  // kAuraOuterIntroAlpha.
  const float g = l.t() * kAuraAlphaStep;
  l.e.scale = g * g + kAuraIntroScaleBase;
  l.e.alpha = kAuraOuterIntroAlpha * (1.0f - g);
  l.Advance();
  if (l.timer() >= kAuraIntroFrames) l.Become<&AuraLayer1Run>();
  l.Draw();
}

void AuraLayer1Run(uint32_t task) {
  const Layer l = LayerOf(task);
  l.e.scale = kAuraOuterScale;
  l.e.alpha = l.t() * kAuraOuterAlphaRate;
  // The timer stops at kAuraOuterRiseFrames, which holds the alpha at its peak of that count times
  // kAuraOuterAlphaRate until the layer is told to end.
  if (l.timer() < kAuraOuterRiseFrames) l.Advance();
  l.Draw();
}

void AuraLayer1End(uint32_t task) { AlphaOut(LayerOf(task), kAuraAlphaStep, kAuraOuterEndFrames); }

void BurstLayer0(uint32_t task) { FadeOut(LayerOf(task), kAuraBurstStep, kAuraBurstInnerFrames); }

void BurstLayer1(uint32_t task) { AlphaOut(LayerOf(task), kAuraEndStep, kAuraBurstOuterFrames); }

// The lift of 1 is along the placement's z axis, which ScenePlacementUpdate turns level toward the
// camera.
void AuraLayerDraw(uint32_t task) { DrawLayer(task, LayerOf(task).r.layered_matrix, 1.0f, false); }

// No lift, and the model queue is flushed inside DrawLayer before the saved draw flags return.
void BurstLayerDraw(uint32_t task) { DrawLayer(task, LayerOf(task).r.burst_matrix, 0.0f, true); }

REX_FUNC(ScenePlayerSpawn);
REX_FUNC(ScenePlayerSpawnBurst);
REX_FUNC(FighterExtraStop);
REX_FUNC(ScenePlayerLayersEndCheck);
REX_FUNC(ScenePlayerBurstEndCheck);
REX_FUNC(AuraLayer0Intro);
REX_FUNC(AuraLayer0Run);
REX_FUNC(AuraLayer0End);
REX_FUNC(AuraLayer1Intro);
REX_FUNC(AuraLayer1Run);
REX_FUNC(AuraLayer1End);
REX_FUNC(BurstLayer0);
REX_FUNC(BurstLayer1);
REX_FUNC(AuraLayerDraw);
REX_FUNC(BurstLayerDraw);
