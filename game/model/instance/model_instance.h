// A model instance: one block holding everything needed to animate and draw
// one model once: two motion players with their per-node states, the pose
// (one entry per node), one world matrix per node, an optional saved pose and
// inverse bind matrices, and up to sixteen bound motion sets with their
// node-to-track maps. The per-node buffers follow the fixed part in the order
// world, pose, saved pose, player A's states, player B's states, inverse bind
// matrices, spare.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "game/model/constants.h"
#include "game/model/data/model_file.h"
#include "game/model/data/motion_file.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_access.h"
#include "rex/memory/guest_globals.h"

// Creation flags.
inline constexpr uint32_t kInstancePlayerB = 0x1;      // player B gets node states
inline constexpr uint32_t kInstanceSavedPose = 0x2;    // a saved pose
inline constexpr uint32_t kInstanceBindInverse = 0x4;  // inverse bind matrices and the spare buffer

// heightMode flags.
inline constexpr uint32_t kHeightKeepXZ = 0x1;  // keep x and z of the translation across a loop wrap
inline constexpr uint32_t kHeightKeepY = 0x2;   // keep y
inline constexpr uint32_t kHeightPlain = 0x4;   // plain height factor
inline constexpr uint32_t kHeightTilted = 0x8;  // tilt-weighted height factor

// A player's clip loops when its loop word holds kLoopWrap.
inline constexpr int32_t kLoopWrap = -1;
inline constexpr int32_t kNoCursor = -1;

// The state of one node in one player (64 bytes).
struct NodeMotionState {
  Quat rotation;
  Vec4 translation;                  // offset from the node's own translation, w = 1
  Vec4 scale;                        // w = 1
  rex::be<int32_t> rotation_cursor;  // key index of the channel's last search; -1 unknown
  rex::be<int32_t> translation_cursor;
  rex::be<int32_t> scale_cursor;
  rex::be<uint32_t> unused_60;
};
REX_CHECK_OFFSET(NodeMotionState, rotation_cursor, 48);
REX_CHECK_SIZE(NodeMotionState, 64);

struct MotionPlayer {
  rex::be<uint32_t> motion_id;       // high half: motion number m (slot m - 1); low half: clip index
  rex::be<int32_t> loop;             // kLoopWrap: the clip wraps towards its first keys
  rex::be<float> time;               // frames; the owner's to set
  rex::be<float> evaluated_time;     // of the last evaluation; kNoTime forces one
  rex::gptr<NodeMotionState> nodes;  // 0: the player has no node states
  rex::be<uint32_t> unused_20[3];
};
REX_CHECK_SIZE(MotionPlayer, 32);

// The pose of one node (128 bytes).
struct PoseEntry {
  Matrix44 matrix;  // from rotation and translation
  Quat rotation;
  Vec4 translation;  // added to the node's own translation, w = 1
  Vec4 scale;        // applied after matrix by the drawers
  uint8_t unused_112[16];
};
REX_CHECK_OFFSET(PoseEntry, rotation, 64);
REX_CHECK_OFFSET(PoseEntry, scale, 96);
REX_CHECK_SIZE(PoseEntry, 128);

inline constexpr int32_t kPlayerA = 0;
inline constexpr int32_t kPlayerB = 1;

struct ModelInstance {
  rex::gptr<SwitchSelection> selection;                     // +0 0: made from the ModelData alone
  rex::gptr<ModelData> model;                               // +4
  rex::gptr<PoseEntry> pose_ptr[qvr1::model::kMaxNodes];    // +8 pose entry of node i
  rex::gptr<Matrix44> world;                                // +1032 world matrices
  rex::be<int32_t> base_node;                               // +1036 the node named kBaseNodeName, -1: none
  rex::be<int32_t> height_node;                             // +1040 the node the height adjustment scales, -1: off
  rex::be<uint32_t> height_mode;                            // +1044
  rex::be<int32_t> node_count;                              // +1048
  MotionPlayer players[2];                                  // +1052 A, B
  rex::gptr<PoseEntry> pose;                                // +1116
  rex::gptr<PoseEntry> pose_prev;                           // +1120 saved pose, 0 without kInstanceSavedPose
  rex::gptr<Matrix44> bind_inverse;                         // +1124 0 without kInstanceBindInverse
  rex::be<uint32_t> spare;                                  // +1128 64 bytes a node, never written
  rex::gptr<MotionSet> motions[qvr1::model::kMotionSlots];  // +1132 bound sets by slot
  rex::be<int32_t> height_row;                              // +1196 row of the height-factor table, -1: off
  rex::be<int16_t> node_map[qvr1::model::kMotionSlots][qvr1::model::kMaxNodes];  // +1200 track of node i, -1: none
};
REX_CHECK_OFFSET(ModelInstance, world, 1032);
REX_CHECK_OFFSET(ModelInstance, node_count, 1048);
REX_CHECK_OFFSET(ModelInstance, players, 1052);
REX_CHECK_OFFSET(ModelInstance, pose, 1116);
REX_CHECK_OFFSET(ModelInstance, motions, 1132);
REX_CHECK_OFFSET(ModelInstance, height_row, 1196);
REX_CHECK_OFFSET(ModelInstance, node_map, 1200);
REX_CHECK_SIZE(ModelInstance, 9392);

inline ModelInstance& InstanceAt(uint32_t instance) { return *rex::GuestPtr<ModelInstance>(instance); }

// Puts every node state of the player into the rest pose.
void MotionPlayerInit(uint32_t instance, uint32_t player);
// The switch selection of a model file: the file, its switch count and one
// zeroed entry per switch node, in `buffer` or in a pool block; null for a
// file without switch tree (kNoSelectionTag) or a refused file.
uint32_t SwitchSelectionCreate(uint32_t file, uint32_t buffer);

// The first node whose name ends like `name` (NameEndsWith); -1 when none or the model has no names.
int32_t ModelFindNode(uint32_t model, uint32_t name);
int32_t ModelFindNodeNamed(uint32_t model, const char* name);
// Copy the pose to the saved pose and back; refused (logged) without a saved pose.
void ModelSavePose(uint32_t instance);
void ModelRestorePose(uint32_t instance);
// Copies pose entries from source nodes to the first destination node whose
// name matches; names beginning with 'X' take no part.
void ModelCopyPoseByName(uint32_t destination, uint32_t source);
