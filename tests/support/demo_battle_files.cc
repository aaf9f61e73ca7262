#include "tests/support/demo_battle_files.h"

#include "game/battle/hud/constants.h"
#include "tests/support/run_once_image_table.h"

namespace qvr1::testing {

void PutDemoBattleFiles(std::vector<std::vector<uint8_t>>& entries) {
  constexpr auto kCommon = static_cast<size_t>(hud_constants::kHudCommonDataFile);
  if (entries.size() <= kCommon) entries.resize(kCommon + 1);
  entries[kCommon] = OneTexturePackageFile();
}

}  // namespace qvr1::testing
