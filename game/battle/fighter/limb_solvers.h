// Model-space tools of the limbs' ground contact: the recompute of the world
// matrices below a changed joint (its subtree and its following siblings'),
// and the one-step aim of the joint two levels above a node toward a target.
#pragma once

#include <cstdint>

// Recomputes the world matrices of node `node`, its descendants and the
// subtrees of its following siblings from the parent's world matrix.
void PoseRecomputeSubtree(uint32_t instance, int32_t node);
// Turns the joint two levels above node `node` so that the segment from it
// toward the node points at `target` (a model-space Vec4); directions that are
// exactly opposite leave the joint as posed.
void PoseAimGrandparent(uint32_t instance, int32_t node, uint32_t target);
