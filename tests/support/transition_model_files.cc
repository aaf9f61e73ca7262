/*
 * Gives each transition slot a model, a motion bank and a texture package, then fills the side
 * packages. The bank and the package are built once and put at many entries; only the models
 * differ.
 */
#include "tests/support/transition_model_files.h"

#include "game/frontend/transition_models/transition_models.h"
#include "tests/support/archive_entry.h"
#include "tests/support/demo_battle_fighter_files.h"
#include "tests/support/fighter_model_plan.h"
#include "tests/support/texture_package_file.h"

namespace qvr1::testing {

void PutTransitionModelFiles(std::vector<std::vector<uint8_t>>& entries) {
  const std::vector<uint8_t> bank = DemoFighterMotionBank();
  const std::vector<uint8_t> package = OneTexturePackageFile();
  for (int32_t s = 0; s < kTransitionModels; ++s) {
    const auto [model, motion, textures] = kTransitionSlotFiles[s];
    // The slot number doubles as the colour scheme that picks the model's colours.
    PutArchiveEntry(entries, model, DemoFighterModelFile(kFighterSchemeColours[FighterColourScheme(s)]));
    PutArchiveEntry(entries, motion, bank);
    PutArchiveEntry(entries, textures, package);
  }
  for (const auto& sides : kTransitionSidePackages) {
    for (const int32_t file : sides) {
      // A negative file number marks a side without a package and is skipped.
      if (file >= 0) PutArchiveEntry(entries, file, package);
    }
  }
}

}  // namespace qvr1::testing
