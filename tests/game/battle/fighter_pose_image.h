// The image constants the fighters' placement, collisions and look-at read,
// as the suites over the synthetic fighter give them.
#pragma once

#include <cstdint>

#include "game/battle/fighter_core/constants.h"
#include "rex/memory/guest_access.h"

namespace qvr1::testing {

// The distance limit between the fighters, and the drop of the lower body sphere by the upper radius.
inline constexpr float kPlacedLimit = 300.0f;
inline constexpr float kPlacedSphereDrop = 0.5f;

// The distance limit and its share, the airborne height band, the body
// spheres' sweep and growth, and the stage probe.
inline void WritePlacementImage() {
  namespace fc = qvr1::fighter;
  const struct {
    uint32_t address;
    float value;
  } constants[] = {{fc::kMaxDistance, kPlacedLimit}, {fc::kDistanceShare, 0.5f},
                   {fc::kPullHeight, 200.0f},        {fc::kPullStrength, 0.5f},
                   {fc::kHoverLow, 20.0f},           {fc::kHoverHeight, 60.0f},
                   {fc::kHoverHigh, 100.0f},         {fc::kHoverSpeed, 2.0f},
                   {fc::kHeightAllowance, 0.5f},     {fc::kHeightAllowanceAtZero, 10.0f},
                   {fc::kHeightFollowSpeed, 0.25f},  {fc::kLeastHeightFactor, 1.5f},
                   {fc::kSweepStep, 0.125f},         {fc::kLowerSphereDrop, kPlacedSphereDrop},
                   {fc::kSphereGrowth, 2.0f},        {fc::kPoint3Distance, 1.0f},
                   {fc::kStageProbeRadius, 10.0f},   {fc::kStageProbeSecond, 4.0f},
                   {fc::kTouchDistance, 5.0f}};
  for (const auto& c : constants) rex::Store<float>(c.address, c.value);
}

// The look-at's weight rate, tilt and turn limits and smoothing.
inline void WriteLookImage() {
  namespace fc = qvr1::fighter;
  const struct {
    uint32_t address;
    float value;
  } constants[] = {{fc::kLookWeightRate, 1.0f}, {fc::kLookLowestTilt, -0.5f}, {fc::kLookTiltSmoothing, 1.0f},
                   {fc::kLookTiltScaleA, 0.0f}, {fc::kLookTiltScaleB, 1.0f},  {fc::kLookLargestTurn, 2.0f},
                   {fc::kLookLowestYaw, -1.0f}, {fc::kLookHighestYaw, 1.2f},  {fc::kLookYawSmoothing, 1.0f}};
  for (const auto& c : constants) rex::Store<float>(c.address, c.value);
}

}  // namespace qvr1::testing
