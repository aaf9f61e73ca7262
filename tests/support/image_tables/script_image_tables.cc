#include "tests/support/image_tables/script_image_tables.h"

#include <bit>
#include <numbers>
#include <span>

#include "game/script/audio/constants.h"
#include "game/script/camera/constants.h"
#include "game/script/engine/constants.h"
#include "game/script/filter/screen_filter.h"
#include "game/script/model_views/constants.h"
#include "game/script/radial/radial_lines.h"
#include "game/script/screen/constants.h"

namespace qvr1::testing {

std::vector<ImageWord> ScriptImageWords() {
  std::vector<ImageWord> words;
  bool row_used[kScriptOpTableRows] = {};
  for (const ScriptOpcode& opcode : kScriptOpcodes) {
    const uint32_t row = opcode.opcode >> 4;
    row_used[row] = true;
    words.push_back({kScriptOpRowsAddress + 64 * row + 4 * (opcode.opcode & 15), opcode.handler});
  }
  for (uint32_t row = 0; row < kScriptOpTableRows; ++row) {
    words.push_back({kScriptOpTablesAddress + 4 * row, row_used[row] ? kScriptOpRowsAddress + 64 * row : 0});
  }
  const float unit = static_cast<float>(2.0 * std::numbers::pi / 65536.0);
  const float scale = static_cast<float>(65536.0 / (2.0 * std::numbers::pi));
  words.push_back({kScriptAngleUnitAddress, std::bit_cast<uint32_t>(unit)});
  words.push_back({kScriptAngleScaleAddress, std::bit_cast<uint32_t>(scale)});
  words.push_back({kEventModelAdjustFirstAddress, std::bit_cast<uint32_t>(kTestModelAdjustFirst)});
  words.push_back({kEventModelAdjustSecondAddress, std::bit_cast<uint32_t>(kTestModelAdjustSecond)});
  using Tables = std::span<const DrawObjectMethodTable>;
  for (const Tables tables : {Tables(kDrawObjectMethodTables), Tables(kTrailMethodTables),
                              Tables(kCameraObjectMethodTables), Tables(kScreenObjectMethodTables)}) {
    for (const DrawObjectMethodTable& table : tables) {
      words.push_back({table.table, kEventObjectDeleteAddress});
      words.push_back({table.table + 4, table.run});
    }
  }
  // The trail's colour and factors; the values are the tests' choice.
  for (uint32_t i = 0; i < 4; ++i) {
    words.push_back({kTrailColourAddress + 4 * i, std::bit_cast<uint32_t>(kTestTrailColour[i])});
  }
  words.push_back({kTrailWidthFactorAddress, std::bit_cast<uint32_t>(kTestTrailWidthFactor)});
  words.push_back({kTrailAlphaFactorAddress, std::bit_cast<uint32_t>(kTestTrailAlphaFactor)});
  // The mask polygon's view scales; the values are the tests' choice.
  words.push_back({kMaskViewScaleXAddress, std::bit_cast<uint32_t>(kTestMaskViewScaleX)});
  words.push_back({kMaskViewScaleYAddress, std::bit_cast<uint32_t>(kTestMaskViewScaleY)});
  // The base method table, and the picture kind's (EventObjectDelete, EventObjPictureDraw).
  words.push_back({kEventObjectBaseMethodsAddress, kEventObjectDeleteAddress});
  words.push_back({kPictureObjectMethods, kEventObjectDeleteAddress});
  words.push_back({kPictureObjectMethods + 4, kPictureDrawAddress});
  // The pictures' constants; the values are the tests' choice.
  words.push_back({kPictureFactorAddress, std::bit_cast<uint32_t>(0.5f)});
  words.push_back({kPictureCopyAlphaAddress, std::bit_cast<uint32_t>(0.25f)});
  words.push_back({kPictureCopyStepAddress, std::bit_cast<uint32_t>(2.0f)});
  // The model slot commands' mesh blocks carry the pool tag "evmesh"; a new mesh's level is the factor above.
  words.push_back({kModelMeshSourceAddress, 0x65766D65});
  words.push_back({kModelMeshSourceAddress + 4, 0x73680000});
  // Channel 0's volume scale at a stream release (a double, high word first).
  const uint64_t music_scale = std::bit_cast<uint64_t>(kTestStreamMusicScale);
  words.push_back({kStreamMusicScaleAddress, static_cast<uint32_t>(music_scale >> 32)});
  words.push_back({kStreamMusicScaleAddress + 4, static_cast<uint32_t>(music_scale)});
  // The screen filter and radial line kinds' tables, and their constants; the values are the tests' choice.
  words.push_back({kScreenFilterMethods, kEventObjectDeleteAddress});
  words.push_back({kScreenFilterMethods + 4, kScreenFilterDrawAddress});
  words.push_back({kScreenFilterTintGreenAddress, std::bit_cast<uint32_t>(kTestFilterTintGreen)});
  words.push_back({kScreenFilterTintBlueAddress, std::bit_cast<uint32_t>(kTestFilterTintBlue)});
  words.push_back({kRadialLineMethods, kEventObjectDeleteAddress});
  words.push_back({kRadialLineMethods + 4, kRadialLinesDrawAddress});
  words.push_back({kRadialAnglePerRandAddress, std::bit_cast<uint32_t>(kTestRadialAnglePerRand)});
  words.push_back({kRadialLifePerRandAddress, std::bit_cast<uint32_t>(kTestRadialLifePerRand)});
  words.push_back({kRadialFadePerRandAddress, std::bit_cast<uint32_t>(kTestRadialFadePerRand)});
  words.push_back({kRadialFadeBaseAddress, std::bit_cast<uint32_t>(kTestRadialFadeBase)});
  // The event camera's size and the fog colour scale; the values are the tests' choice.
  words.push_back({kEventCameraSizeAddress, std::bit_cast<uint32_t>(kTestEventCameraSize)});
  words.push_back({kFogColourScaleAddress, std::bit_cast<uint32_t>(kTestFogColourScale)});
  return words;
}

}  // namespace qvr1::testing
