// A fighter in the world: the root motion of its action moves its position,
// its posed model gives the 20 reference points, and it turns toward (or away
// from) its opponent about its root node. Small spatial services for the
// action routines: the fighters' distance, the floor under a fighter and the
// pull of an airborne fighter toward its opponent.
#pragma once

#include <cstdint>

#include "game/model/instance/model_instance.h"

// The root-motion flags a caller sets before FighterUpdateSkeleton.
inline constexpr uint32_t kRootMotionMoveXZ = 0x1;  // the root's x and z move the fighter
inline constexpr uint32_t kRootMotionMoveY = 0x2;   // the root's y moves the fighter
inline constexpr uint32_t kRootMotionLift = 0x4;    // the root's y lifts the fighter, the root set to the lift height
inline constexpr uint32_t kRootMotionHeight = 0x8;  // the root at the character's root height
inline constexpr int32_t kEveryRefPoint = -1;

// The pose entry of the active model's root-motion node; null (logged) when
// the fighter has no model or its model no root node.
PoseEntry* FighterRootPose(uint32_t fighter);
// Applies the root motion by rootMotionFlags, rebuilds the world matrices and every reference point.
void FighterUpdateSkeleton(uint32_t fighter);
// Recomputes the reference points whose bit is set in `mask` (bit i = point i) from the world matrices.
void FighterUpdateRefPoints(uint32_t fighter, int32_t mask);
// Turns the fighter toward its opponent by the fraction `rate` (negative: the
// back toward it; 0.0 refreshes facingDelta only).
void FighterUpdateFacing(uint32_t fighter, float rate);
// `in` turned about the vertical axis by the angle word `angle` (its low 16 bits, signed) into `out` (may be the same).
void FighterTurnByAngle(uint32_t out, uint32_t in, uint32_t angle);
// The angle units of the direction (x, z): 0 along +z, growing toward +x.
int16_t FighterAngleOf(float x, float z);
// The horizontal distance between the two fighters' reference points 0.
float FighterDistance();
// Stores the floor height under the fighter's reference point 0 in its stageHeight.
void FighterQueryStage(uint32_t fighter);
// An airborne fighter moves a share of the way toward the point at the kept distance from its opponent.
void FighterBlendTowardTarget(uint32_t fighter);
