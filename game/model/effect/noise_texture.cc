/*
 * Manages an object that holds a device texture by shared reference and paints it with noise on
 * the CPU. NoiseTextureInit sets up an empty object, NoiseTextureGenerate refills the global hash
 * table, creates the texture and writes it texel by texel from NoiseSample3, and
 * NoiseTextureRelease or the destructor lets it go. The description and release operations are
 * forwarded to the held texture, so callers can use the object in its place.
 */
#include "game/model/effect/noise_texture.h"

#include <algorithm>

#include "game/core/math/guest_float.h"
#include "game/core/memory/deleting_destructor.h"
#include "game/model/effect/constants.h"
#include "game/platform/renderer/render_texture.h"
#include "game/render/effect/effect_device.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/operation_table.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(NoisePermutationTable, gNoisePerm);
REX_GLOBAL(rex::OperationTable<1>, gTextureSourceTable);
REX_GLOBAL(rex::OperationTable<3>, gNoiseTextureTable);

namespace {

namespace gf = qvr1::gf;
using namespace qvr1::effect;

constexpr uint8_t kOpaque = 0xFF;

NoiseTexture& NoiseAt(uint32_t object) { return *rex::GuestPtr<NoiseTexture>(object); }

// The reference is dropped first, then the object goes back to the base table, as a derived
// destructor does before its base. The base owns nothing, so TextureSourceInit also serves as its
// destructor.
void NoiseTextureDestroy(uint32_t object) {
  StdSharedRelease(NoiseAt(object).texture.control);
  TextureSourceInit(object);
}

// The grey level of a noise sum: (sum + 1) x the byte scale, truncated and held to 0..255.
uint8_t GreyLevel(float sum) {
  // The clamp works on the 64-bit value before it is narrowed, so a sum far outside -1..1 ends as
  // black or white instead of wrapping to some other grey.
  const int64_t value = gf::ToInt64Saturating((sum + 1.0f) * kNoiseByteScale);
  return static_cast<uint8_t>(std::clamp<int64_t>(value, 0, 255));
}

}  // namespace

uint32_t TextureSourceInit(uint32_t object) {
  NoiseAt(object).table = rex::FillOperationTable<&TextureSourceDelete>(gTextureSourceTable);
  return object;
}

uint32_t TextureSourceDelete(uint32_t object, uint32_t flags) {
  return DeletingDestructor(object, flags, TextureSourceInit);
}

uint32_t NoiseTextureInit(uint32_t object) {
  NoiseTexture& n = NoiseAt(object);
  // The argument order is the operation numbering: 0 deletes, 1 describes, 2 releases.
  n.table = rex::FillOperationTable<&NoiseTextureDelete, &NoiseTextureDesc, &NoiseTextureRelease>(gNoiseTextureTable);
  // The old reference is overwritten, not released, so this must run on raw memory and not on an
  // object that still holds a texture.
  n.texture = SharedRef{};
  n.desc = TextureDescription{};
  return object;
}

uint32_t NoiseTextureDelete(uint32_t object, uint32_t flags) {
  return DeletingDestructor(object, flags, NoiseTextureDestroy);
}

// The result is a guest address in both cases; the fallback points into the object itself and
// lives no longer than it does.
uint32_t NoiseTextureDesc(uint32_t object) {
  const NoiseTexture& n = NoiseAt(object);
  if (n.texture.object != 0) return rex::GuestVirtualCall<uint32_t>(n.texture.object, kTextureGetDesc);
  return rex::GuestAddressOf(&n.desc);
}

void NoiseTextureRelease(uint32_t object) {
  NoiseTexture& n = NoiseAt(object);
  if (n.texture.object != 0) rex::GuestVirtualCall(n.texture.object, kTextureRelease);
  EmptyRef(rex::GuestAddressOf(&n.texture));
}

void NoiseTextureGenerate(uint32_t object, uint32_t device, uint32_t width, uint32_t height, int32_t octaves,
                          float gain, float scale) {
  // The second copy lets NoiseSample3 index past 255 without masking. It has to be complete before
  // the first sample below.
  for (uint32_t i = 0; i < 256; ++i) {
    gNoisePerm->entries[i] = kNoisePermutation[i];
    gNoisePerm->entries[i + 256] = kNoisePermutation[i];
  }
  NoiseTexture& n = NoiseAt(object);
  CreateTarget(device, rex::GuestAddressOf(&n.texture), kTargetTexture, width, height, kTargetFlagsPlain, 0);
  const uint32_t texture = n.texture.object;
  const uint32_t texels = rex::GuestVirtualCall<uint32_t>(texture, kTextureLockTexels);
  // The gain must not be zero. A gain of 0.5 gives a step of 2, so three octaves have amplitudes
  // 1, 0.5, 0.25 and frequencies 1, 2, 4.
  const float step = 1.0f / gain;
  for (uint32_t y = 0; y < height; ++y) {
    // The division is by the full height, so v stays below the scale: height 4 and scale 8 give
    // rows at 0, 2, 4 and 6.
    const float v = static_cast<float>(y) / static_cast<float>(height) * scale;
    for (uint32_t x = 0; x < width; ++x) {
      const float u = static_cast<float>(x) / static_cast<float>(width) * scale;
      float sum = 0.0f, amplitude = 1.0f, frequency = 1.0f;
      for (int32_t octave = 0; octave < octaves; ++octave) {
        // The third coordinate stays 0, so the picture is the z = 0 slice of the noise.
        const float sample = NoiseSample3(frequency * u, frequency * v, frequency * 0.0f);
        sum = gf::Fma(sample, amplitude, sum);
        frequency = frequency * step;
        amplitude = amplitude * gain;
      }
      const uint8_t g = GreyLevel(sum);
      // Texels are four bytes each in plain row order with no padding between rows: at width 256,
      // texel (3, 2) starts at byte (2 * 256 + 3) * 4 = 2060.
      uint8_t* texel = rex::GuestPtr<uint8_t>(texels + (y * width + x) * 4);
      texel[0] = kOpaque;
      texel[1] = texel[2] = texel[3] = g;
    }
  }
  rex::GuestVirtualCall(texture, kTextureUnlockTexels);
}

REX_FUNC(TextureSourceInit);
REX_FUNC(TextureSourceDelete);
REX_FUNC(NoiseTextureInit);
REX_FUNC(NoiseTextureDelete);
REX_FUNC(NoiseTextureDesc);
REX_FUNC(NoiseTextureRelease);
REX_FUNC(NoiseTextureGenerate);
