// The battle's effect files: the common file of every battle and one file per
// fighter by character, requested at the battle's set-up and prepared once
// loaded (chunk table, one reference of the file per chunk, model handles,
// the effect-skill flags); the two lookups every effect uses. A file whose
// header, chunk table or chunks leave the loaded file, or that has more than
// 32 chunks, is left out, logged.
#pragma once

#include <cstdint>

#include "game/battle/effect/fx_context.h"
#include "game/battle/state/character_table.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// The effect file header and chunk table.
inline constexpr uint32_t kFxFileChunkCountAt = 16;
inline constexpr uint32_t kFxFileChunkTableAt = 20;
inline constexpr uint32_t kFxFileHeaderBytes = 24;
inline constexpr uint32_t kFxChunkEntryBytes = 16;
inline constexpr uint32_t kFxChunkKindAt = 8;
inline constexpr uint32_t kFxChunkKindModel = 1;
// The least of a chunk inside its file: the run-once marker and type tag.
inline constexpr uint32_t kFxChunkHeadBytes = 4;
// The row of the common file.
inline constexpr int32_t kFxCommonRow = -1;

// Each character's effect file (archive entry, 0 = none); game data, empty until known.
struct FxCharEffectFiles {
  rex::be<int32_t> entry[kCharacterCount];
};
REX_DECLARE_GLOBAL(FxCharEffectFiles, gFxCharEffectFiles);

// Requests the common file and each fighter's file; the battle's pending-load word keeps the last.
void FxLoadFighterEffectFiles();
// Install step: prepares the loaded files and sets the effect-skill flags; 1, the start goes on.
int32_t FxPrepareEffectFiles(uint32_t task);
// Chunk k (0..31) of row p (0, 1, or -1 the common file); 0 for an empty or refused place.
uint32_t FxGetResource(int32_t k, int32_t p);
// Model handle k of row p; 0 for chunks that are not models.
uint32_t FxGetModelHandle(int32_t k, int32_t p);
// Gives back the files' references and model handles; a request not yet installed is closed.
void FxReleaseEffectFiles();

// Every effect file word (the common file's, then each player's), for the start chain's wait.
template <typename Visit>
void FxEffectFileWords(Visit visit) {
  visit(gFxSpawnContext->common.file);
  for (FxPlayerRecord& r : gFxPlayerRecords->player) visit(r.file.file);
}
