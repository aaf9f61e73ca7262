// The aura files: the layer model (with the switch selection its layers draw),
// the layers' package and the particles' package. They are requested with the
// battle work (and by the battle scene), bound once loaded and released at the
// end. A word holds a file's request, then its loaded-data handle; a file the
// loader or the run-once registry refuses leaves its words 0, and the effects
// drawing from it draw nothing.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

struct AuraFiles {
  rex::be<uint32_t> loading;                // kAuraFiles*
  rex::be<uint32_t> layer_model_file;       // request, then handle
  rex::be<uint32_t> layer_package_file;     // request, then handle
  rex::be<uint32_t> particle_package_file;  // request, then handle
  rex::be<uint32_t> layer_package;          // data, made current before a layer is drawn
  rex::be<uint32_t> layer_model;            // data
  rex::be<uint32_t> layer_selection;        // the layer model's switch selection, a pool block
  rex::be<uint32_t> particle_package;       // data, made current before the particles are drawn
};
REX_CHECK_SIZE(AuraFiles, 32);

inline constexpr uint32_t kAuraFilesNone = 0;
inline constexpr uint32_t kAuraFilesRequested = 1;
inline constexpr uint32_t kAuraFilesBound = 2;

REX_DECLARE_GLOBAL(AuraFiles, gAuraFiles);

// Every word that holds an aura file's request or handle.
template <typename Visit>
void AuraFileWordsEach(Visit visit) {
  AuraFiles& files = *gAuraFiles;
  visit(files.layer_model_file);
  visit(files.layer_package_file);
  visit(files.particle_package_file);
}

// Requests the three files (their words overwritten); returns the particles'
// package request, or 0 when the loader refused it.
uint32_t BattleSceneLoadCommon();
// The battle set-up's request of the files, its last request noted in the battle work.
void SceneBattleLoad();
// Once every request is done, takes the files over and empties both records'
// effects; nothing before, nothing again after.
void BattleSceneBindData();
// Closes the requests still open, drops the handles, frees the switch selection, empties the block.
void BattleSceneCloseFiles();
