// The fighter auras' shared state: one record per player with its layered aura
// (two model layers shown while the fighter powers up), its particle aura (up
// to 15 rising boxes while the energy gauge is high) and its burst (two short
// model layers), and the setters the battle, the fighters and the battle scene
// call on them. Player indexes other than 0 and 1 are refused, logged.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kAuraPlayers = 2;
inline constexpr int32_t kAuraLayers = 2;
inline constexpr int32_t kAuraParticleSlots = 16;

// Presence bits of a record.
inline constexpr uint32_t kAuraPresentLayered = 0x1;
inline constexpr uint32_t kAuraPresentParticles = 0x2;
inline constexpr uint32_t kAuraPresentBurst = 0x4;

// Modes: 0 shows every effect; any other hides the layered aura and the burst;
// 1 also hides the particles; 3 lets the particle aura emit none.
inline constexpr uint16_t kAuraModeShowAll = 0;
inline constexpr uint16_t kAuraModeHideAll = 1;
inline constexpr uint16_t kAuraModeEnd = 2;
inline constexpr uint16_t kAuraModeNoEmission = 3;

// One model layer of the layered aura or of the burst.
struct AuraLayerEntry {
  rex::be<uint32_t> task;   // 0: none
  rex::be<float> scroll_u;  // kept in [0, 1)
  rex::be<float> scroll_v;
  rex::be<float> speed_u;  // added per unfrozen frame
  rex::be<float> speed_v;
  rex::be<float> scale;
  rex::be<float> alpha;
  rex::be<uint16_t> timer;  // frames
  rex::be<uint16_t> state;  // kAuraLayer*
};
REX_CHECK_SIZE(AuraLayerEntry, 32);

inline constexpr uint16_t kAuraLayerFree = 0;
inline constexpr uint16_t kAuraLayerCreated = 1;
inline constexpr uint16_t kAuraLayerRunning = 2;
inline constexpr uint16_t kAuraLayerEnding = 3;

// One particle of the particle aura, placed relative to the fighter's reference point 0.
struct AuraParticle {
  uint8_t age;
  uint8_t life;  // 0: a free slot
  uint8_t variant;
  uint8_t unused_3;
  rex::be<float> position[3];
  rex::be<float> speed[3];
  rex::be<float> width;
  rex::be<float> height;
  rex::be<float> top;  // reference point 2's height above point 0 plus the box size, at emission
  rex::be<float> fade;
};
REX_CHECK_SIZE(AuraParticle, 44);

struct ScenePlayerRecord {
  rex::be<uint32_t> presence;  // kAuraPresent* bits
  rex::be<uint16_t> mode;      // kAuraMode*
  uint8_t hide;                // nothing drawn while set (timers run)
  uint8_t freeze;              // nothing moves or ages while set (drawing goes on)
  rex::be<uint32_t> unused_8;
  rex::be<uint32_t> instance;  // the fighter's model instance, kept
  rex::be<uint32_t> layered;   // 1 while the layered aura exists
  uint8_t unused_20[12];
  Matrix44 layered_matrix;
  AuraLayerEntry layered_layers[kAuraLayers];
  rex::be<uint32_t> particle_word;  // 1 once the particle aura started
  uint8_t unused_164[76];
  rex::be<uint32_t> points;  // the followed fighter's 20 reference points
  rex::be<float> gauge;
  uint8_t unused_248[8];
  AuraParticle particles[kAuraParticleSlots];
  rex::be<uint32_t> particle_task;   // 0: none
  rex::be<uint32_t> particle_state;  // kAuraParticles*
  uint8_t unused_968[8];
  rex::be<uint32_t> burst;  // 1 while the burst exists
  uint8_t unused_980[12];
  Matrix44 burst_matrix;
  AuraLayerEntry burst_layers[kAuraLayers];
};
REX_CHECK_SIZE(ScenePlayerRecord, 1120);
REX_CHECK_OFFSET(ScenePlayerRecord, layered_matrix, 32);
REX_CHECK_OFFSET(ScenePlayerRecord, layered_layers, 96);
REX_CHECK_OFFSET(ScenePlayerRecord, particle_word, 160);
REX_CHECK_OFFSET(ScenePlayerRecord, points, 240);
REX_CHECK_OFFSET(ScenePlayerRecord, particles, 256);
REX_CHECK_OFFSET(ScenePlayerRecord, particle_task, 960);
REX_CHECK_OFFSET(ScenePlayerRecord, burst, 976);
REX_CHECK_OFFSET(ScenePlayerRecord, burst_matrix, 992);
REX_CHECK_OFFSET(ScenePlayerRecord, burst_layers, 1056);

inline constexpr uint32_t kAuraParticlesNone = 0;
inline constexpr uint32_t kAuraParticlesRunning = 1;
inline constexpr uint32_t kAuraParticlesEnding = 3;

// The particle aura task's work.
struct ParticleAuraWork {
  rex::be<uint32_t> live;  // live particles, 0 to 15
  rex::be<uint32_t> player;
  rex::be<uint32_t> variant;  // the colour table's entry
  rex::be<float> scroll[4];
  rex::be<uint32_t> frames;
  rex::be<uint32_t> camera;  // the CameraRecord the particles face
};
REX_CHECK_SIZE(ParticleAuraWork, 36);
ParticleAuraWork& ParticleAuraWorkOf(uint32_t task);

struct ScenePlayerRecords {
  ScenePlayerRecord players[kAuraPlayers];
};
REX_DECLARE_GLOBAL(ScenePlayerRecords, gScenePlayers);

// The aura driver task's work: which effects are on, started and stopped this frame.
struct FighterAuraWork {
  rex::be<uint16_t> flags;
  uint8_t player;
  uint8_t form;               // the form last passed to the particle aura
  rex::be<uint32_t> fighter;  // FighterWork
};
REX_CHECK_SIZE(FighterAuraWork, 8);
FighterAuraWork& FighterAuraWorkOf(uint32_t task);

// The fighters' aura driver tasks (0: none).
struct FighterAuraTaskWords {
  rex::be<uint32_t> tasks[kAuraPlayers];
};
REX_DECLARE_GLOBAL(FighterAuraTaskWords, gFighterAuraTasks);

// Player `player`'s record; null, logged under `what`, for an index other than 0 and 1.
ScenePlayerRecord* ScenePlayerAt(int32_t player, const char* what);
// `variant` when the particles' colour table has it; else 0, logged.
uint32_t ParticleColourChecked(uint32_t variant);

// Both records to their start state, remembering the two model instances; kills no task.
void ScenePlayersInit(uint32_t instance0, uint32_t instance1);
// Both records to their start state, ending every effect's task at once (record 0 first).
void ScenePlayersReset();
// The freeze byte of both records.
void ScenePlayersSetFlag(uint32_t value);
void ScenePlayerSetHide(int32_t player, uint32_t value);
// The gauge the particle aura's brightness follows.
void ScenePlayerSetFloat(int32_t player, float value);
// The layered aura's (Apply) or the burst's (ApplyBurst) placement: upright at
// the middle of points a and b, facing the camera about the vertical axis.
void ScenePlayerApply(int32_t player, uint32_t camera, uint32_t a, uint32_t b);
void ScenePlayerApplyBurst(int32_t player, uint32_t camera, uint32_t a, uint32_t b);
// The camera the particles face and their colour variant; only while the particle aura's task exists.
void ScenePlayerSetCamera(int32_t player, uint32_t camera);
void ScenePlayerSetObjectWord(int32_t player, uint32_t value);
// The mode: 2 while the mode is odd clears the particles (mode back to 0) and
// otherwise changes nothing; 3 is ignored while the mode is 1; others are stored.
void FighterExtraSetMode(int32_t player, uint32_t mode);
// While the particle aura's task exists: mode 0, every particle freed, its live count 0.
void ScenePlayerParticlesReset(int32_t player);
// The placement matrix `out` from `camera` (a CameraRecord) and the points a and b (Vec4).
void ScenePlacementUpdate(uint32_t out, uint32_t camera, uint32_t a, uint32_t b);
