// Values of the battle-scene model slots that the game's constant data would
// supply and nothing else fixes: chosen here, once. The node names and file
// ids must match the game's files (docs/decisions.md).
#pragma once

#include <cstdint>
#include <numbers>
#include <string_view>

inline constexpr int32_t kSceneSlotCount = 3;
inline constexpr int32_t kSceneSlotFiles = 3;
inline constexpr int32_t kSceneSlotNodes = 20;

// Per slot: model, motion and texture file ((archive slot << 16) | entry; -1 none).
inline constexpr int32_t kSceneSlotFileIds[kSceneSlotCount][kSceneSlotFiles] = {
    {0x10050, 0x10051, 0x10052},
    {0x10053, 0x10054, 0x10055},
    {0x10056, 0x10057, 0x10058},
};

// The names of node entries 1 to 19 (entry 0, the root, is the instance's base node).
inline constexpr std::string_view kSceneSlotNodeNames[kSceneSlotNodes] = {
    "",       "NHEAD",  "NNECK", "NCHEST", "NWAIST", "NHIPS", "NLSHO",  "NRSHO",  "NLELB", "NRELB",
    "NLHAND", "NRHAND", "NLF",   "NRF",    "NLA",    "NRA",   "NLKNEE", "NRKNEE", "NLTOE", "NRTOE",
};
inline constexpr uint32_t kSceneSlotNodeNameBytes = 8;
// Node entries the games and the start name.
inline constexpr int32_t kSceneNodeHead = 1;
inline constexpr int32_t kSceneNodeChest = 3;
inline constexpr int32_t kSceneNodeLeftHand = 10;
inline constexpr int32_t kSceneNodeRightHand = 11;
inline constexpr int32_t kSceneNodeRightToe = 19;

// Where start places the slots: slots 0 and 2 at depth z1, slot 1 at z2 turned by y1.
inline constexpr float kSceneSlotDepthNear = 0.0f;   // z1
inline constexpr float kSceneSlotDepthFar = -60.0f;  // z2
inline constexpr float kSceneSlotYawFar = 32768.0f;  // y1: half a turn
// Yaw units to radians: a full turn is 65536 units.
inline constexpr float kSceneSlotAngleUnit = static_cast<float>(2.0 * std::numbers::pi / 65536.0);

// The procedural mesh built at bind: a solid of 32 segments, radius k1, height k2.
inline constexpr float kSceneProcMeshRadius = 40.0f;  // k1
inline constexpr float kSceneProcMeshHeight = 4.0f;   // k2
inline constexpr int32_t kSceneProcMeshSegments = 32;
inline constexpr uint32_t kSceneProcMeshBytes = 5216;

// Display words that start writes into a few nodes' selections.
inline constexpr int32_t kSlot0Node19Display = 18;
inline constexpr int32_t kSlot1Node10Display = 1;
inline constexpr int32_t kSlot1Node11Display = 6;

// The blend weight grows by step x r1 a frame; the second weight moves by
// step x r2 towards its target and snaps to it within e1.
inline constexpr float kSceneSlotBlendRate = 0.1f;    // r1
inline constexpr float kSceneSlotSecondRate = 0.05f;  // r2
inline constexpr float kSceneSlotSecondSnap = 0.05f;  // e1

// The light target of a slot's drawing (c1, c2), the height of the silhouette
// light direction (c3) and the two silhouette parameters (s1, s2).
inline constexpr float kSceneSlotLightRadius = 200.0f;  // c1
inline constexpr float kSceneSlotLightSpread = 0.0f;    // c2
inline constexpr float kSceneSlotShadowHeight = -1.0f;  // c3
inline constexpr float kSceneSilhouetteParamA = 0.5f;   // s1
inline constexpr float kSceneSilhouetteParamB = 0.5f;   // s2

// The sound cue's play tags: 16 a bank, from 16 x bank + kScenePlayTagBase.
inline constexpr uint32_t kScenePlayTagBase = 0x10840000;
inline constexpr uint32_t kScenePlayTagsPerBank = 16;
// The slot's bank is its index plus this.
inline constexpr int32_t kSceneSlotFirstBank = 2;

// TaskSetCurrentData's parameter of slot i: kSceneSlotDataParam + 32 x i.
inline constexpr uint32_t kSceneSlotDataParam = 0x409F9440;

inline constexpr uint32_t kSceneSlotsUpdatePriority = 0x5700;
inline constexpr uint32_t kSceneSlotsDrawPriority = 0x2200;
inline constexpr std::string_view kSceneSlotsUpdateName = "BsSlotUpdate";
inline constexpr std::string_view kSceneSlotsDrawName = "BsSlotDraw";
