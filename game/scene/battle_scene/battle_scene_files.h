// The battle-scene module's own files: four file entries of up to three files
// each, requested by id when the module loads and released once their sound
// banks are loaded or the module is released.
#pragma once

#include <cstdint>

// Points the work record at gBattleSceneFiles and requests every file of the
// file table that has an id; the requests of the third column become the
// work record's last file request.
void BattleSceneRequestFiles();
// Releases the loaded data of every handle word that holds one and clears it.
void BattleSceneReleaseFileData();
// Clears the twelve handle words without releasing anything.
void BattleSceneClearFileHandles();
