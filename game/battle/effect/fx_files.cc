#include "game/battle/effect/fx_files.h"

#include "game/battle/battle_log.h"
#include "game/battle/effect/constants.h"
#include "game/battle/fighter_core/fighter_skills.h"
#include "game/battle/state/battle_files.h"
#include "game/core/data/run_once.h"
#include "game/model/instance/model_instance.h"
#include "game/render/resources/loaded_file.h"
#include "game/render/resources/loader_records.h"
#include "game/render/resources/pool.h"
#include "game/render/resources/reloc_file.h"
#include "game/render/work/system_work_address.h"
#include "game/render/work/system_work_lists.h"
#include "game/services/loader/loader.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(FxCharEffectFiles, gFxCharEffectFiles);

namespace {

// Characters whose fighters never have the effect-skill flag.
constexpr int16_t kNoEffectSkillA = 22;
constexpr int16_t kNoEffectSkillB = 23;

// Whether the file's header, chunk table and every chunk's head lie inside the
// `size` bytes its handle loaded from `data`.
bool EffectFileAccepted(uint32_t data, uint32_t size, int32_t& count) {
  if (size < kFxFileHeaderBytes) {
    BattleLog().error("effects: the effect file at {:#x} is shorter than its header", data);
    return false;
  }
  count = rex::Load<int32_t>(data + kFxFileChunkCountAt);
  if (count > kFxFileChunks) {
    BattleLog().error("effects: the effect file at {:#x} has {} chunks, more than {}", data, count, kFxFileChunks);
    return false;
  }
  const uint64_t table = rex::Load<uint32_t>(data + kFxFileChunkTableAt);
  const uint64_t entries = count > 0 ? uint64_t(count) * kFxChunkEntryBytes : 0;
  if (table > size || entries > size - table) {
    BattleLog().error("effects: the chunk table of the effect file at {:#x} leaves the file", data);
    return false;
  }
  for (int32_t k = 0; k < count; ++k) {
    const uint64_t chunk = rex::Load<uint32_t>(static_cast<uint32_t>(data + table + kFxChunkEntryBytes * k));
    if (chunk > size || kFxChunkHeadBytes > size - chunk) {
      BattleLog().error("effects: chunk {} of the effect file at {:#x} lies outside the file", k, data);
      return false;
    }
  }
  return true;
}

// Adopts the loaded file of `t`, or leaves it out.
void EffectFilePrepare(FxFileTables& t) {
  if (t.file == 0u) return;
  const uint32_t data = BattleFileTake(t.file);
  if (data == 0u) return;
  const uint32_t handle = t.file;
  const uint32_t size = FileExtentAround(data).size;
  int32_t count = 0;
  if (!EffectFileAccepted(data, size, count) || count <= 0) {
    BattleFileDrop(t.file);
    return;
  }
  SystemWorkListAddC(SystemWorkBlock(), data);
  t.data = data;
  // One reference of the file for each chunk: the loader's own and count - 1 more.
  LoadedDataAt(handle).count = LoadedDataAt(handle).count + (count - 1);
  const uint32_t table = data + rex::Load<uint32_t>(data + kFxFileChunkTableAt);
  for (int32_t k = 0; k < count; ++k) {
    const uint32_t entry = table + kFxChunkEntryBytes * static_cast<uint32_t>(k);
    const uint32_t chunk = data + rex::Load<uint32_t>(entry);
    t.chunks[k] = chunk;
    t.handles[k] = handle;
    {
      // A chunk lies inside the effect file, not at the start of a block of its own: its relocation is bounded by the
      // file.
      RelocNestedScope inside(data, size);
      RunOnce(chunk);
    }
    if (rex::Load<uint32_t>(entry + kFxChunkKindAt) == kFxChunkKindModel) t.models[k] = SwitchSelectionCreate(chunk, 0);
  }
}

void EffectFileRelease(FxFileTables& t) {
  for (int32_t k = 0; k < kFxFileChunks; ++k) {
    if (t.models[k] != 0u) PoolFree(t.models[k]);
    if (t.handles[k] != 0u) LoaderReleaseData(t.handles[k]);
  }
  // A file not installed yet still holds its request (or the handle of a file left out).
  if (t.data == 0u) BattleFileDrop(t.file);
}

// The row of p, or null (logged) for a row or index outside the tables.
const FxFileTables* EffectRow(int32_t k, int32_t p) {
  if (k < 0 || k >= kFxFileChunks || p < kFxCommonRow || p >= kBattlePlayers) {
    BattleLog().error("effects: resource {} of row {} is outside the tables", k, p);
    return nullptr;
  }
  return p == kFxCommonRow ? &gFxSpawnContext->common : &FxPlayerRecordOf(p).file;
}

}  // namespace

void FxLoadFighterEffectFiles() {
  BattleWork& work = *gBattleWorkBlock;
  BattleFileRequest(qvr1::fx::kCommonEffectFile, gFxSpawnContext->common.file);
  work.last_request = uint32_t{gFxSpawnContext->common.file};
  for (int32_t p = 0; p < kBattlePlayers; ++p) {
    const int32_t character = work.fighters[p].character;
    if (character < 0 || character >= kCharacterCount) {
      BattleLog().error("effects: character {} of player {} has no effect file entry", character, p);
      continue;
    }
    const int32_t entry = gFxCharEffectFiles->entry[character];
    if (entry == 0) continue;
    FxPlayerRecord& r = FxPlayerRecordOf(p);
    BattleFileRequest(entry, r.file.file);
    work.last_request = uint32_t{r.file.file};
  }
}

int32_t FxPrepareEffectFiles(uint32_t /*task*/) {
  EffectFilePrepare(gFxSpawnContext->common);
  for (int32_t p = 0; p < kBattlePlayers; ++p) {
    FxPlayerRecord& r = FxPlayerRecordOf(p);
    EffectFilePrepare(r.file);
    const uint32_t fighter = FxFighterOf(p);
    const int16_t character = FxFighterAt(fighter).character;
    if (character == kNoEffectSkillA || character == kNoEffectSkillB) continue;
    for (int16_t s = qvr1::fx::kEffectSkillFirst; s <= qvr1::fx::kEffectSkillLast; ++s) {
      if (FighterCountSkill(fighter, s) != 0) r.effect_skill = 1;
    }
  }
  return 1;
}

uint32_t FxGetResource(int32_t k, int32_t p) {
  const FxFileTables* row = EffectRow(k, p);
  return row == nullptr ? 0u : uint32_t{row->chunks[k]};
}

uint32_t FxGetModelHandle(int32_t k, int32_t p) {
  const FxFileTables* row = EffectRow(k, p);
  return row == nullptr ? 0u : uint32_t{row->models[k]};
}

void FxReleaseEffectFiles() {
  EffectFileRelease(gFxSpawnContext->common);
  for (FxPlayerRecord& r : gFxPlayerRecords->player) EffectFileRelease(r.file);
}

REX_FUNC(FxLoadFighterEffectFiles);
REX_FUNC(FxPrepareEffectFiles);
REX_FUNC(FxGetResource);
REX_FUNC(FxGetModelHandle);
