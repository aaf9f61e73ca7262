// The noise texture: a resource object that owns one device texture and
// fills it with fractal gradient noise (octaves of the improved-noise
// reference algorithm, summed with falling amplitude and rising frequency) as
// opaque grey texels. It answers the texture operations 1 (description) and 2
// (release) for the texture it holds, so the platform's resource lists handle
// it like the device's own textures.
#pragma once

#include <cstdint>

#include "game/core/resources/shared_ref.h"
#include "game/platform/renderer/texture_desc.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

struct NoiseTexture {
  rex::be<uint32_t> table;
  SharedRef texture;        // the device texture; empty until generated
  TextureDescription desc;  // all zero: the description while no texture is held
};
REX_CHECK_SIZE(NoiseTexture, 40);

// The lattice hash table: the permutation twice over, filled by every generation.
struct NoisePermutationTable {
  rex::be<uint32_t> entries[512];
};
REX_DECLARE_GLOBAL(NoisePermutationTable, gNoisePerm);

// The texture-source base: its table, and its deleting destructor.
uint32_t TextureSourceInit(uint32_t object);
uint32_t TextureSourceDelete(uint32_t object, uint32_t flags);

// Constructor: the noise texture's table, no texture, a zero description.
uint32_t NoiseTextureInit(uint32_t object);
uint32_t NoiseTextureDelete(uint32_t object, uint32_t flags);
// The held texture's description, or the object's own while none is held.
uint32_t NoiseTextureDesc(uint32_t object);
// Lets the held texture go (its operation 2, then the reference is emptied).
void NoiseTextureRelease(uint32_t object);
// Creates a width x height texture and fills it with `octaves` octaves of
// noise over [0, scale) in u and v; each octave has `gain` times the
// amplitude and 1 / gain times the frequency of the one before. Texels are
// (0xFF, g, g, g) with the grey level g clamped to 0..255.
void NoiseTextureGenerate(uint32_t object, uint32_t device, uint32_t width, uint32_t height, int32_t octaves,
                          float gain, float scale);
// Improved noise at a point (0 at every lattice point), in single precision.
float NoiseSample3(float x, float y, float z);
// The gradient term of one cube corner: one of twelve edge directions by the hash, dotted with (x, y, z).
float NoiseGrad(uint32_t hash, float x, float y, float z);
