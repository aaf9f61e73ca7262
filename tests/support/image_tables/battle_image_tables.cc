/*
 * Lists a test image's battle constants as pairs of an address and a 32-bit word, with each float
 * stored as its bit pattern. BattleImageWords gives the single constants first, then appends the
 * default view record that TestViewRecordWords lays out. The view builder takes the address and
 * projection scale as arguments, so the same lens can be written elsewhere or with another scale.
 */
#include "tests/support/image_tables/battle_image_tables.h"

#include <bit>

#include "game/battle/battle_camera/constants.h"
#include "game/core/constants.h"

namespace qvr1::testing {

std::vector<ImageWord> BattleImageWords() {
  // The bits are kept, not the number converted: 1.0f becomes 0x3F800000, where a plain cast to
  // uint32_t would give 1.
  const auto word = [](uint32_t address, float value) { return ImageWord{address, std::bit_cast<uint32_t>(value)}; };
  std::vector<ImageWord> words = {
      word(core::kImageZeroAddress, 0.0f),
      word(core::kImageOneAddress, 1.0f),
      word(kImageMinusOneAddress, -1.0f),
      word(kFollowEyeYAddress, kTestFollowEyeY),
      word(kFollowEyeZAddress, kTestFollowEyeZ),
      word(kFreeEyeSideAddress, kTestFreeEyeSide),
      word(kFreeEyeYAddress, kTestFreeEyeY),
      word(kCameraTargetYAddress, kTestCameraTargetY),
      word(kBattleViewSizeAddress, kTestBattleViewSize),
      word(kDefaultViewAngleAddress, kTestViewAngle),
      word(kViewAngleMinAddress, kTestViewAngleMin),
      word(kViewAngleMaxAddress, kTestViewAngleMax),
      word(kFollowAngleKeepAddress, kTestFollowAngleKeep),
      word(kFollowAngleAddAddress, kTestFollowAngleAdd),
      word(kSideAngleAddAddress, kTestFollowAngleAdd),
      word(kFollowWeightMinAddress, kTestFollowWeightMin),
      word(kFollowWeightMaxAddress, kTestFollowWeightMax),
      word(kFollowWeightScaleAddress, kTestFollowWeightScale),
      word(kFollowEyeBlendAddress, kTestFollowEyeBlend),
      word(kFollowTargetBlendAddress, kTestFollowTargetBlend),
      word(kOrbitRateAddress, kTestOrbitSlideRate),
      word(kOrbitTargetBlendAddress, kTestOrbitTargetBlend),
      word(kOrbitAngleScaleAddress, kTestOrbitAngleScale),
      word(kOrbitAngleUnitAddress, kTestOrbitAngleUnit),
  };
  const std::vector<ImageWord> view = TestViewRecordWords(kBattleFxViewDefaultAddress);
  words.insert(words.end(), view.begin(), view.end());
  return words;
}

std::vector<ImageWord> TestViewRecordWords(uint32_t address, float projection_scale) {
  std::vector<ImageWord> words;
  // Writes all 24 words of the 96-byte record, zeros included, so nothing that an image held there
  // before shows through.
  for (uint32_t at = 0; at < kBattleViewRecordSize; at += 4) {
    // An offset that matches no test below keeps 0.0, as the near plane's depth at +44 and the
    // principal point do.
    float value = 0.0f;
    if (at == kBattleViewRecordExtentXAt) value = kTestBattleViewExtentX;
    if (at == kBattleViewRecordExtentYAt) value = kTestBattleViewExtentY;
    if (at == kBattleViewRecordFocalXAt || at == kBattleViewRecordFocalYAt) value = kTestBattleViewFocal;
    if (at == kBattleViewRecordNearAt) value = kTestBattleViewNear;
    if (at == kBattleViewRecordFarAt) value = kTestBattleViewFar;
    if (at == kBattleViewRecordDepthAtFarAt) value = kTestBattleViewDepthAtFar;
    if (at == kBattleViewRecordScaleAt) value = projection_scale;
    words.push_back({address + at, std::bit_cast<uint32_t>(value)});
  }
  return words;
}

}  // namespace qvr1::testing
