// The battle-scene module's three model slots: each holds a model's three
// files (model, motion, textures), its instance, twenty named nodes with their
// world positions, its motion selection and times, two blend weights and a
// sound cue for its voice sounds. The update task poses the models and
// advances their times; the draw task draws a silhouette pass of the three
// models and then the models with the stage lighting.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/core/math/math_types.h"
#include "game/scene/battle_scene/slots/slot_constants.h"
#include "game/sound/sound_commands.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_access.h"
#include "rex/memory/guest_globals.h"

struct SceneModelSlot {
  uint8_t unused_0[2];
  rex::be<int16_t> index;         // +2 0, 1 or 2
  rex::be<uint32_t> track_state;  // +4 the model's switch selection [TrackStateCreate]; pool block
  rex::be<float> yaw;             // +8 times kSceneSlotAngleUnit before use
  uint8_t unused_12[4];
  Vec4 position;                            // +16 the whole model's place in the scene
  rex::be<int32_t> nodes[kSceneSlotNodes];  // +32 node indices; -1 a name the model lacks
  Vec4 node_positions[kSceneSlotNodes];     // +112 world positions of the node entries
  rex::be<uint32_t> instance;               // +432 ModelInstance; pool block
  rex::be<uint32_t> motion_code;            // +436 high half: motion number (1: the bound motion); low half: track
  rex::be<float> time;                      // +440 frames
  rex::be<float> previous_time;             // +444 before the last advance
  rex::be<float> blend_weight;              // +448
  rex::be<float> second_weight;             // +452 slot with two channels
  rex::be<float> second_target;             // +456 what the second weight moves towards
  rex::be<int16_t> finished;                // +460 1 once the time reached the track's end
  rex::be<int16_t> loop;                    // +462 non-zero: the time wraps at the end
  rex::be<int16_t> two_channels;            // +464 1 for slot 1
  uint8_t unused_466[2];
  rex::be<uint32_t> data[kSceneSlotFiles];     // +468 model, motion and texture data
  rex::be<uint32_t> handles[kSceneSlotFiles];  // +480 LoadRequest until bind, then LoadedData
  SoundCue cue;                                // +492 bank (index + 2), play tag at +4, 0 at +8, sound at +12 (-1 none)
};
REX_CHECK_OFFSET(SceneModelSlot, index, 2);
REX_CHECK_OFFSET(SceneModelSlot, track_state, 4);
REX_CHECK_OFFSET(SceneModelSlot, yaw, 8);
REX_CHECK_OFFSET(SceneModelSlot, position, 16);
REX_CHECK_OFFSET(SceneModelSlot, nodes, 32);
REX_CHECK_OFFSET(SceneModelSlot, node_positions, 112);
REX_CHECK_OFFSET(SceneModelSlot, instance, 432);
REX_CHECK_OFFSET(SceneModelSlot, motion_code, 436);
REX_CHECK_OFFSET(SceneModelSlot, time, 440);
REX_CHECK_OFFSET(SceneModelSlot, previous_time, 444);
REX_CHECK_OFFSET(SceneModelSlot, blend_weight, 448);
REX_CHECK_OFFSET(SceneModelSlot, second_weight, 452);
REX_CHECK_OFFSET(SceneModelSlot, second_target, 456);
REX_CHECK_OFFSET(SceneModelSlot, finished, 460);
REX_CHECK_OFFSET(SceneModelSlot, loop, 462);
REX_CHECK_OFFSET(SceneModelSlot, two_channels, 464);
REX_CHECK_OFFSET(SceneModelSlot, data, 468);
REX_CHECK_OFFSET(SceneModelSlot, handles, 480);
REX_CHECK_OFFSET(SceneModelSlot, cue, 492);
REX_CHECK_SIZE(SceneModelSlot, 512);

inline constexpr int32_t kSlotModelFile = 0;
inline constexpr int32_t kSlotMotionFile = 1;
inline constexpr int32_t kSlotTextureFile = 2;

REX_DECLARE_GLOBAL(SceneModelSlot[kSceneSlotCount], gSceneSlots);
REX_DECLARE_GLOBAL(uint8_t[kSceneProcMeshBytes], gSceneProcMesh);

inline SceneModelSlot& SlotAt(uint32_t slot) { return *rex::GuestPtr<SceneModelSlot>(slot); }
inline uint32_t SlotAddress(int32_t n) { return rex::GuestAddressOf(&(*gSceneSlots)[n]); }
// Guest addresses of a slot's place and of the world position of its node entry.
inline uint32_t SlotPosition(uint32_t slot) { return slot + static_cast<uint32_t>(offsetof(SceneModelSlot, position)); }
inline uint32_t SlotNodePosition(uint32_t slot, int32_t entry) {
  return slot + static_cast<uint32_t>(offsetof(SceneModelSlot, node_positions) + sizeof(Vec4) * entry);
}

// Records, files and sounds.
void SceneSlotsReset();
void SceneSlotsLoad();
void SceneSlotLoad(uint32_t slot, int32_t n);
void SceneSlotsBind();
// Takes over the slot's files, builds its instance (with a second channel for
// slot 1), binds its motion, finds its nodes and sets up its sound cue. A slot
// without a model keeps instance 0, and the frame work skips it.
void SceneSlotBind(uint32_t slot);
void SceneSlotsStart();
void SceneSlotStart(uint32_t slot);
void SceneSlotsRelease();
void SceneSlotRelease(uint32_t slot);
// Ends every task of the battle-scene module.
void BattleSceneKillTasks();
// Writes the display word of node entry `entry` (the first word of the
// node's entry in the slot's selection); a node the model lacks, or one past
// the selection's entries, has none.
void SceneSlotSetDisplayWord(uint32_t slot, int32_t entry, int32_t value);
void SceneSlotStopSound(uint32_t slot);
// Plays `sound` on the slot's bank with the next of the bank's 16 play tags.
void SceneSlotPlaySound(uint32_t slot, int32_t sound);

// The frame work; each does nothing for a slot without an instance.
void SceneSlotUpdateMotion(uint32_t slot);
void SceneSlotComputeNodes(uint32_t slot);
void SceneSlotAdvanceTime(uint32_t slot);
void SceneSlotsUpdateTask(uint32_t task);
void SceneSlotDraw(uint32_t slot);
// The view block of the slot's model for the silhouette pass (0 without a model).
uint32_t SceneSlotSilhouetteBlock(uint32_t slot);
void SceneSlotsDrawTask(uint32_t task);
