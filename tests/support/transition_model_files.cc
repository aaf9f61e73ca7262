#include "tests/support/transition_model_files.h"

#include "game/frontend/transition_models/transition_models.h"
#include "tests/support/archive_entry.h"
#include "tests/support/demo_battle_fighter_files.h"
#include "tests/support/texture_package_file.h"

namespace qvr1::testing {

void PutTransitionModelFiles(std::vector<std::vector<uint8_t>>& entries) {
  constexpr uint32_t kGrey = 0xFF808080;
  for (const auto& [model, motion, package] : kTransitionSlotFiles) {
    PutArchiveEntry(entries, model, DemoFighterModelFile(kGrey));
    PutArchiveEntry(entries, motion, DemoFighterMotionBank());
    PutArchiveEntry(entries, package, OneTexturePackageFile());
  }
  for (const auto& sides : kTransitionSidePackages) {
    for (const int32_t file : sides) {
      if (file != -1) PutArchiveEntry(entries, file, OneTexturePackageFile());
    }
  }
}

}  // namespace qvr1::testing
