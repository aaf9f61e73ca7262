// Model-space tools of the limbs' ground contact: the recompute of the world
// matrices below a changed joint (its subtree and its following siblings'),
// the one-step aim of the joint two levels above a node toward a target, and
// the two-joint solver that bends a limb until its end node reaches a target.
#pragma once

#include <cstdint>

// Recomputes the world matrices of node `node`, its descendants and the
// subtrees of its following siblings from the parent's world matrix.
void PoseRecomputeSubtree(uint32_t instance, int32_t node);
// Turns the joint two levels above node `node` so that the segment from it
// toward the node points at `target` (a model-space Vec4); directions that are
// exactly opposite leave the joint as posed.
void PoseAimGrandparent(uint32_t instance, int32_t node, uint32_t target);
// Turns the lower joint (two levels above node `node`) and the upper joint
// (four levels above) in alternating steps until the node reaches `target` (a
// model-space Vec4) or no step is taken; with `keep_upper_rotation` 0 the
// upper joint's total turn is then shared between it and the joint below it.
void PoseSolveLimb(uint32_t instance, int32_t node, uint32_t target, int32_t keep_upper_rotation);
