/*
 * Moves the three aura files through request, bind and close, with `loading` deciding what a call
 * may do. BattleSceneLoadCommon requests the files and clears the words derived from them.
 * BattleSceneBindData does nothing until no request is still loading, then takes the data over,
 * builds the switch selection and empties both player records. Closing drops the file words, frees
 * the selection and zeroes the block, which puts `loading` back to its start.
 */
#include "game/battle/aura/aura_files.h"

#include "game/battle/aura/aura_life.h"
#include "game/battle/aura/aura_records.h"
#include "game/battle/aura/constants.h"
#include "game/battle/battle_log.h"
#include "game/battle/state/battle_files.h"
#include "game/battle/state/battle_work.h"
#include "game/model/instance/model_instance.h"
#include "game/render/resources/pool.h"
#include "rex/cpu/registration.h"

REX_GLOBAL(AuraFiles, gAuraFiles);

namespace {

// Every effect of a record emptied, its words and tasks forgotten (the tasks
// are gone with the battle that made them).
void RecordsEmpty() {
  // Task words are cleared without killing anything, so this must not run while an effect task is
  // alive: the record would lose its only way to reach that task.
  for (ScenePlayerRecord& r : gScenePlayers->players) {
    r.presence = 0u;
    r.mode = kAuraModeShowAll;
    r.hide = 0;
    r.freeze = 0;
    r.layered = 0u;
    for (AuraLayerEntry* layers : {r.layered_layers, r.burst_layers}) {
      for (int32_t k = 0; k < kAuraLayers; ++k) {
        layers[k].task = 0u;
        layers[k].state = kAuraLayerFree;
      }
    }
    r.particle_word = 0u;
    r.particle_task = 0u;
    r.particle_state = kAuraParticlesNone;
    r.burst = 0u;
    // A life of 0 is what marks a particle slot as free.
    for (AuraParticle& particle : r.particles) particle.life = 0;
  }
}

}  // namespace

uint32_t BattleSceneLoadCommon() {
  AuraFiles& files = *gAuraFiles;
  files.loading = kAuraFilesRequested;
  BattleFileRequest(kAuraLayerModelFileId, files.layer_model_file);
  BattleFileRequest(kAuraLayerPackageFileId, files.layer_package_file);
  BattleFileRequest(kAuraParticlePackageFileId, files.particle_package_file);
  files.layer_package = 0u;
  files.layer_model = 0u;
  files.layer_selection = 0u;
  files.particle_package = 0u;
  // The particle package is requested last, so its word stands for the last request of the set.
  return files.particle_package_file;
}

void SceneBattleLoad() {
  const uint32_t last = BattleSceneLoadCommon();
  if (BattleWork* work = BattleWorkGet()) work->last_request = last;
}

void BattleSceneBindData() {
  AuraFiles& files = *gAuraFiles;
  if (files.loading != kAuraFilesRequested) return;
  bool loading = false;
  AuraFileWordsEach([&](const rex::be<uint32_t>& word) { loading = loading || FileWordLoading(word); });
  if (loading) return;
  // Marked as bound before the files are taken over, so a refused file is not tried again by later
  // calls.
  files.loading = kAuraFilesBound;
  files.layer_model = BattleFileAdopt(files.layer_model_file, "aura layer model");
  if (files.layer_model != 0u) {
    files.layer_selection = SwitchSelectionCreate(files.layer_model, 0u);
    if (files.layer_selection == 0u) {
      BattleLog().error("aura: the aura layer model is no model; the layers draw nothing");
      // Handle and data word go together, so no model is left without a selection; DrawLayer tests
      // the selection only.
      BattleFileDrop(files.layer_model_file);
      files.layer_model = 0u;
    }
  }
  files.layer_package = BattleFileAdopt(files.layer_package_file, "aura layer package");
  files.particle_package = BattleFileAdopt(files.particle_package_file, "aura particle package");
  RecordsEmpty();
}

int32_t SceneBattleBind(uint32_t /*task*/) {
  BattleSceneBindData();
  return 1;
}

void BattleSceneCloseFiles() {
  AuraFiles& files = *gAuraFiles;
  AuraFileWordsEach([](rex::be<uint32_t>& word) { BattleFileDrop(word); });
  // The block holds the selection's address, so the selection is freed before the block is
  // emptied; a second close then finds 0 and frees nothing.
  if (files.layer_selection != 0u) PoolFree(files.layer_selection);
  files = AuraFiles{};
}

void SceneBattleRelease() { BattleSceneCloseFiles(); }

REX_FUNC(BattleSceneLoadCommon);
REX_FUNC(SceneBattleLoad);
REX_FUNC(BattleSceneBindData);
REX_FUNC(SceneBattleBind);
REX_FUNC(BattleSceneCloseFiles);
REX_FUNC(SceneBattleRelease);
