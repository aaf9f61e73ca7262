/*
 * Computes three-dimensional gradient noise from a lattice hash table. NoiseSample3 splits the
 * point into a cell and an offset, hashes the eight corners of the cell through gNoisePerm, takes
 * the term of each corner from NoiseGrad and blends the eight with Fade weights. The table is
 * shared state that NoiseTextureGenerate fills, so it has to run before the samples mean anything.
 */
#include <cmath>

#include "game/core/math/guest_float.h"
#include "game/model/effect/constants.h"
#include "game/model/effect/noise_texture.h"
#include "rex/cpu/registration.h"

namespace {

namespace gf = qvr1::gf;
using namespace qvr1::effect;

float Fade(float t) { return t * t * t * (t * (t * kFadeA - kFadeB) + kFadeC); }
float Lerp(float t, float a, float b) { return gf::Fma(t, b - a, a); }
uint32_t Perm(uint32_t index) { return gNoisePerm->entries[index]; }

// The lattice cell of a coordinate (its floor masked to 0..255) and the offset within it.
uint32_t Cell(float& coordinate) {
  const float floor = std::floor(coordinate);
  coordinate = coordinate - floor;
  return static_cast<uint32_t>(gf::ToInt32Saturating(floor)) & 255u;
}

}  // namespace

// Bits 0 and 1 of the hash are the signs of the two chosen components: h = 13 picks a = y and b =
// z and gives z - y.
float NoiseGrad(uint32_t hash, float x, float y, float z) {
  const uint32_t h = hash & 15u;
  const float a = h < 8 ? x : y;
  const float b = h < 4 ? y : (h == 12 || h == 14 ? x : z);
  return ((h & 1u) == 0 ? a : -a) + ((h & 2u) == 0 ? b : -b);
}

float NoiseSample3(float x, float y, float z) {
  // Cell leaves the fraction in its argument, so x, y and z are offsets from here on: 2.25 becomes
  // cell 2 and 0.25, while -0.25 becomes cell 255 and 0.75.
  const uint32_t cx = Cell(x), cy = Cell(y), cz = Cell(z);
  const float u = Fade(x), v = Fade(y), w = Fade(z);
  // Table entries and cells go up to 255, so the largest index is 255 + 255 + 1 = 511, the last of
  // the 512 entries; this is why the permutation is stored twice and no sum is masked.
  const uint32_t a = Perm(cx) + cy, aa = Perm(a) + cz, ab = Perm(a + 1) + cz;
  const uint32_t b = Perm(cx + 1) + cy, ba = Perm(b) + cz, bb = Perm(b + 1) + cz;
  const float x1 = x - 1.0f, y1 = y - 1.0f, z1 = z - 1.0f;
  const float near = Lerp(v, Lerp(u, NoiseGrad(Perm(aa), x, y, z), NoiseGrad(Perm(ba), x1, y, z)),
                          Lerp(u, NoiseGrad(Perm(ab), x, y1, z), NoiseGrad(Perm(bb), x1, y1, z)));
  const float far = Lerp(v, Lerp(u, NoiseGrad(Perm(aa + 1), x, y, z1), NoiseGrad(Perm(ba + 1), x1, y, z1)),
                         Lerp(u, NoiseGrad(Perm(ab + 1), x, y1, z1), NoiseGrad(Perm(bb + 1), x1, y1, z1)));
  return Lerp(w, near, far);
}

REX_FUNC(NoiseGrad);
REX_FUNC(NoiseSample3);
