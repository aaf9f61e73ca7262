// Values of the fighter auras that the image supplies and nothing fixes.
#pragma once

#include <cstdint>

// The aura files: the layer model, the layers' package and the particles' package.
inline constexpr int32_t kAuraLayerModelFileId = 75;
inline constexpr int32_t kAuraLayerPackageFileId = 76;
inline constexpr int32_t kAuraParticlePackageFileId = 77;

// The placement stands at the sum of the two points times the factor, lowered by the drop.
inline constexpr float kAuraPlacementFactor = 0.5f;
inline constexpr float kAuraPlacementDrop = 0.25f;
