// Objects attached to a model's meshes: once per frame, after the motion is
// evaluated, the attachment walk goes through an instance's node tree with its
// pose in the model's own space and hands every attached object the position
// and orientations of each node whose mesh is one of its members.
#pragma once

#include <cstdint>

#include "game/model/instance/model_instance.h"
#include "rex/memory/guest_globals.h"

// The operations of an attached object's table by position; each takes the object first.
inline constexpr uint32_t kAttachedBegin = 2;  // ()
inline constexpr uint32_t kAttachedEnd = 3;    // ()
inline constexpr uint32_t kAttachedUpdateMember =
    4;  // (renderer, member index, position, node, rotation, frame rotation)
inline constexpr uint32_t kAttachedUpdateWhole = 5;  // (renderer, 0)
// A member list starting with this id asks for a whole update at each of its meshes.
inline constexpr uint32_t kAttachedWholeMember = 0xFFFFFFFF;

// The pose of mesh nodes that have none: the rest transform (identity
// rotation, no translation, unit scale), written by HierDefaultPoseInit.
REX_DECLARE_GLOBAL(PoseEntry, gDefaultNodePose);
void HierDefaultPoseInit();

// Feeds the instance's attached objects; the current matrix and the stack
// depth are as before on return.
void HierUpdateAttachments(uint32_t instance);
// The object of the first mesh, in pre-order from `first`, whose extension has
// an attachment (that object may be 0); 0 when no mesh has one.
uint32_t HierFindAttachment(uint32_t first);
// The walker of one sibling chain, reading poses through the pose cursor.
void HierAttachWalk(uint32_t first, uint32_t pose_cursor);
