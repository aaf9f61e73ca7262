/*
 * Runs one task per fighter that turns that fighter's auras on and off from its state.
 * FighterAuraTasksCreate sets up the tasks and their work. Each frame FighterAuraTask compares the
 * fighter's action, energy, health and form with the flags in that work, calls the start and stop
 * functions on a change, and feeds running effects their points, gauge and camera. Those functions
 * take only a player number and find the fighter through gFighterAuraTasks, so they do nothing
 * useful until the player's task is stored there.
 */
#include "game/battle/aura/aura_driver.h"

#include "game/battle/aura/aura_layers.h"
#include "game/battle/aura/aura_particles.h"
#include "game/battle/aura/aura_records.h"
#include "game/battle/aura/constants.h"
#include "game/battle/battle_log.h"
#include "game/battle/battle_tasks.h"
#include "game/battle/state/battle_work.h"
#include "game/battle/state/fighter_work.h"
#include "game/core/tasks/task_manager.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

// Flag bits of the driver: on, started this frame, stopped this frame.
constexpr uint16_t kLayeredOn = 0x0001;
constexpr uint16_t kParticlesOn = 0x0002;
constexpr uint16_t kBurstOn = 0x0004;
constexpr uint16_t kStarted = 0x0010;  // shifted by the effect's bit
constexpr uint16_t kStopped = 0x0100;  // shifted by the effect's bit
// Clears 0x0770, the started and stopped bits of all three effects, and keeps the on bits. A burst
// that has just started goes from 0x0044 to 0x0004.
constexpr uint16_t kFrameBitsKept = 0xF88F;
constexpr uint8_t kActionPoweringUp = 4;
constexpr uint8_t kActionReleasing = 12;
constexpr uint32_t kEffectLayered = 1;
constexpr uint32_t kEffectParticles = 2;
constexpr uint32_t kEffectBurst = 3;
constexpr int32_t kPointA = 4;
constexpr int32_t kPointB = 5;

// Null for a player other than 0 or 1, or one without a task, so callers must check.
FighterWork* FighterOf(int32_t player) {
  if (player != 0 && player != 1) return nullptr;
  const uint32_t task = gFighterAuraTasks->tasks[player];
  return task == 0u ? nullptr : rex::GuestPtr<FighterWork>(FighterAuraWorkOf(task).fighter);
}

// The fighter's aura variant in its form; -1 for none.
int32_t VariantOf(const FighterWork& f) {
  const int32_t character = f.character;
  if (character < 0 || character >= kAuraVariantCharacters) {
    BattleLog().error("aura: character {} has no aura variants; it shows no particle aura", character);
    return -1;
  }
  // A form past the table's end gives -1 without a log line, unlike an unknown character.
  return f.form < std::size(kAuraVariants[0]) ? kAuraVariants[character][f.form] : -1;
}

// The table is shifted by one so that variant -1 reads entry 0; a fighter without a variant still
// gets a colour set.
uint32_t ColourSetOf(int32_t variant) { return static_cast<uint32_t>(kAuraColourSets[variant + 1]); }

uint32_t CameraOfBattle() {
  const BattleWork* work = BattleWorkGet();
  return work == nullptr ? 0u : static_cast<uint32_t>(work->shown_camera);
}

// Applies the started and stopped bits of `on` (started first, then stopped).
void Settle(FighterAuraWork& w, uint16_t on) {
  // With `on` 0x0002, flags 0x0020 become 0x0022. If 0x0200 is set as well, the on bit is cleared
  // again, so a stop wins over a start in the same frame.
  uint16_t flags = w.flags;
  if ((flags & (on << 4)) != 0) flags = flags | on;
  if ((flags & (on << 8)) != 0) flags = static_cast<uint16_t>(flags & ~on);
  w.flags = flags;
}

void Mark(FighterAuraWork& w, uint16_t bit) { w.flags = static_cast<uint16_t>(w.flags | bit); }

void CheckLayered(FighterAuraWork& w, const FighterWork& f) {
  const int32_t player = w.player;
  if ((w.flags & kLayeredOn) == 0 && f.action_state == kActionPoweringUp) {
    ScenePlayerStartEffect(player, kEffectLayered);
    Mark(w, kStarted * kLayeredOn);
  } else if ((w.flags & kLayeredOn) != 0 && f.action_state != kActionPoweringUp) {
    ScenePlayerStopEffect(player, kEffectLayered, f.action_state == kActionReleasing ? 1u : 0u);
    Mark(w, kStopped * kLayeredOn);
  }
  // Settling before the test below lets an aura started this frame be applied at once, and one
  // stopped this frame be skipped.
  Settle(w, kLayeredOn);
  if ((w.flags & kLayeredOn) != 0) {
    ScenePlayerApply(player, CameraOfBattle(), rex::GuestAddressOf(&f.ref_points[kPointA]),
                     rex::GuestAddressOf(&f.ref_points[kPointB]));
  }
}

void CheckParticles(FighterAuraWork& w, const FighterWork& f) {
  const int32_t player = w.player;
  const float gauge = f.energy;
  if ((w.flags & kParticlesOn) == 0) {
    if (gauge >= kAuraGaugeStart && f.health > 0.0f) {
      ScenePlayerStartEffect(player, kEffectParticles);
      Mark(w, kStarted * kParticlesOn);
    }
  } else {
    // The work's form is the one last reported, so the variant is looked up again only on a
    // change. A form with no variant is sent as 0xFFFFFFFF.
    if (f.form != w.form) {
      w.form = f.form;
      ScenePlayerSetObjectWord(player, static_cast<uint32_t>(VariantOf(f)));
    }
    // Written as a negation so that a NaN health also stops the particles.
    if (!(f.health > 0.0f)) {
      ScenePlayerStopEffect(player, kEffectParticles, 0);
      Mark(w, kStopped * kParticlesOn);
    }
    if (gauge < kAuraGaugeStop) {
      ScenePlayerStopEffect(player, kEffectParticles, 0);
      Mark(w, kStopped * kParticlesOn);
    } else {
      ScenePlayerSetFloat(player, gauge);
      ScenePlayerSetCamera(player, CameraOfBattle());
    }
  }
  Settle(w, kParticlesOn);
}

// Starts and stops nothing itself: it only acts on burst bits already in the flags when the task
// reaches it.
void CheckBurst(FighterAuraWork& w, const FighterWork& f) {
  Settle(w, kBurstOn);
  if ((w.flags & kBurstOn) != 0) {
    ScenePlayerApplyBurst(w.player, CameraOfBattle(), rex::GuestAddressOf(&f.ref_points[kPointA]),
                          rex::GuestAddressOf(&f.ref_points[kPointB]));
  }
}

}  // namespace

void FighterAuraTasksCreate(uint32_t fighter0, uint32_t fighter1) {
  const uint32_t fighters[kAuraPlayers] = {fighter0, fighter1};
  const auto instance = [](uint32_t f) {
    return f == 0u ? 0u : static_cast<uint32_t>(rex::GuestPtr<FighterWork>(f)->model_instance);
  };
  ScenePlayersInit(instance(fighter0), instance(fighter1));
  for (int32_t i = 0; i < kAuraPlayers; ++i) {
    if (fighters[i] == 0u) continue;
    const uint32_t task =
        BattleTaskCreate(rex::GuestAddressOfFunction<&FighterAuraTask>(), kFighterAuraTask, kFighterAuraName);
    // Stored even when creation failed: the 0 makes FighterOf return null for this player.
    gFighterAuraTasks->tasks[i] = task;
    if (task == 0u) continue;
    FighterAuraWork& w = FighterAuraWorkOf(task);
    w.flags = 0;
    w.player = static_cast<uint8_t>(i);
    w.form = rex::GuestPtr<FighterWork>(fighters[i])->form;
    w.fighter = fighters[i];
  }
}

void ScenePlayerStartEffect(int32_t player, uint32_t kind) {
  const FighterWork* f = FighterOf(player);
  if (f == nullptr) return;
  const int32_t variant = VariantOf(*f);
  if (kind == kEffectLayered) {
    ScenePlayerSpawn(player, ColourSetOf(variant));
  } else if (kind == kEffectParticles) {
    // Only the particles need a real variant, since it is passed on as an unsigned value; the
    // other kinds go through ColourSetOf, which accepts -1.
    if (variant != -1) {
      ScenePlayerStartTask(player, static_cast<uint32_t>(variant), rex::GuestAddressOf(&f->ref_points[0]),
                           CameraOfBattle());
    }
  } else if (kind == kEffectBurst) {
    ScenePlayerSpawnBurst(player, ColourSetOf(variant));
  }
}

void ScenePlayerStopEffect(int32_t player, uint32_t kind, uint32_t sub) {
  // Both values of `sub`, 0 and 1, lead to the same call; a larger one is ignored.
  if (kind == kEffectLayered && sub <= 1u) {
    FighterExtraStop(player, 0);
  } else if (kind == kEffectParticles) {
    ScenePlayerKillTask(player, 0);
  }
}

void FighterAuraTask(uint32_t task) {
  FighterAuraWork& w = FighterAuraWorkOf(task);
  const FighterWork& f = *rex::GuestPtr<FighterWork>(w.fighter);
  const BattleWork* work = BattleWorkGet();
  ScenePlayersSetFlag(work == nullptr ? 0u : static_cast<uint32_t>(work->pause_owner) & 0xFFu);
  ScenePlayerSetHide(w.player, f.hide_byte);
  CheckLayered(w, f);
  CheckParticles(w, f);
  CheckBurst(w, f);
  // Must come after the three checks, which read these bits. A stopped bit left set would cancel
  // the effect's next start.
  w.flags = static_cast<uint16_t>(w.flags & kFrameBitsKept);
}

REX_FUNC(FighterAuraTasksCreate);
REX_FUNC(ScenePlayerStartEffect);
REX_FUNC(ScenePlayerStopEffect);
REX_FUNC(FighterAuraTask);
