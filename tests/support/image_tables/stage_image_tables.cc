/*
 * Lists a test image's stage constants as pairs of an address and a 32-bit word: packed
 * three-letter tags, floats as their bits, then a run of fog presets computed from their index.
 */
#include "tests/support/image_tables/stage_image_tables.h"

#include <bit>

#include "game/stage/records/constants.h"

namespace qvr1::testing {

namespace {

uint32_t TagWord(const char* tag) {
  // The first letter goes in the top byte and the low byte stays 0, so "SDA" gives 0x53444100.
  // Going through uint8_t keeps a negative char from sign-extending over the other letters.
  return uint32_t{static_cast<uint8_t>(tag[0])} << 24 | uint32_t{static_cast<uint8_t>(tag[1])} << 16 |
         uint32_t{static_cast<uint8_t>(tag[2])} << 8;
}

}  // namespace

std::vector<ImageWord> StageImageWords() {
  namespace st = qvr1::stage;
  const auto word = [](uint32_t address, float value) { return ImageWord{address, std::bit_cast<uint32_t>(value)}; };
  std::vector<ImageWord> words = {
      {st::kEffectDataTagKind1, TagWord(kTestStageTagKind1)},
      {st::kEffectDataTagKind2, TagWord(kTestStageTagKind2)},
      {st::kEffectDataTagKind3, TagWord(kTestStageTagKind3)},
      word(st::kOne, 1.0f),
      word(st::kMinusOne, -1.0f),
      word(st::kZero, 0.0f),
      word(st::kHalf, 0.5f),
      word(st::kRandomAngleScale, kTestRandomAngleScale),
      word(st::kVectorFarDistance, kTestFarDistance),
      word(st::kGroundSentinel, kTestFarDistance),
      word(st::kAreaOffsetFactor, kTestAreaOffsetFactor),
      word(st::kHitTolerance, kTestHitTolerance),
      word(st::kParallelLow, -kTestHitTolerance),
      word(st::kRootLinearFactor, 2.0f),
      word(st::kRootDiscFactor, 4.0f),
      word(st::kRootFactor, -0.5f),
      word(st::kConeMarkerLength, kTestConeMarkerLength),
  };
  // Presets lie 20 bytes apart, five words each: preset 2 starts at +40 with 0x02ABCDEF, then 2,
  // 4, 20 and 200.
  for (uint32_t n = 0; n < kTestFogPresets; ++n) {
    const uint32_t preset = st::kFogPresets + 20 * n;
    const auto f = static_cast<float>(n);
    // The colour is a raw integer, so it bypasses the float helper.
    words.push_back({preset, 0x01000000u * n | 0x00ABCDEFu});
    words.push_back(word(preset + 4, f));
    words.push_back(word(preset + 8, 2.0f * f));
    words.push_back(word(preset + 12, 10.0f * f));
    words.push_back(word(preset + 16, 100.0f * f));
  }
  return words;
}

}  // namespace qvr1::testing
