/*
 * Loads a table-chosen group of files together with one stage row's files, and holds them as
 * handles until they are released. SceneFileSetLoad turns an index into a table row, and
 * SceneFileSetRequest lets the old set go before it fills the request words. SceneFileSetTakeData
 * is meant to be called repeatedly: each entry moves from its request word to its data word when
 * its own file is done. Release drops both words of every entry, so it works at any point of the
 * loading.
 */
#include "game/frontend/tournament/scene_file_set.h"

#include <array>
#include <initializer_list>
#include <iterator>

#include "game/scene/battle_scene/stage/stage_records.h"
#include "game/services/loader/file_words.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

REX_GLOBAL(SceneFileSet, gSceneFileSet);

namespace {

constexpr const char* kFileSetOwner = "scene file set";
// The id ranges of the last files lie 25 apart, so this is also the most the numbering in SetFiles
// can hold: a set 25 would get 875, which is already set 0's second last file.
constexpr int32_t kSets = 25;
constexpr int32_t kVariants = 2;
constexpr int32_t kPairs = 2;

// Set s, variant v: the pair files 600 + 8s + 4v + 2i and the next id, one
// further file and three last ones of the set's own.
constexpr SceneFileSetFiles SetFiles(int32_t s) {
  SceneFileSetFiles files{};
  files.pairs = kPairs;
  // Value initialisation leaves 0, which Request would pass on as a file id; unused entries need
  // -1 to be skipped.
  for (int32_t& id : files.first) id = -1;
  for (int32_t& id : files.second) id = -1;
  for (int32_t v = 0; v < kVariants; ++v) {
    for (int32_t i = 0; i < kPairs; ++i) {
      // Set 3, variant 1 gets the pairs 628 with 629 and 630 with 631, stored at entries 2 and 3.
      files.first[v * kPairs + i] = 600 + 8 * s + 4 * v + 2 * i;
      files.second[v * kPairs + i] = 601 + 8 * s + 4 * v + 2 * i;
    }
  }
  files.further[0] = 820 + s;
  files.further[1] = files.further[2] = files.further[3] = -1;
  files.last[0] = 850 + s;
  files.last[1] = 875 + s;
  files.last[2] = 900 + s;
  return files;
}

constexpr std::array<SceneFileSetFiles, kSets> MakeTable() {
  std::array<SceneFileSetFiles, kSets> table{};
  for (int32_t s = 0; s < kSets; ++s) table[s] = SetFiles(s);
  return table;
}
// Built at compile time and constant, so pointers to its rows stay valid for the whole run.
constexpr std::array<SceneFileSetFiles, kSets> kSceneFileSets = MakeTable();

// Requests `id` into the next entry of `words` below `bound`; a -1 requests
// nothing and, unless it keeps its place, takes no entry.
void Request(rex::be<uint32_t>* words, int32_t& at, int32_t bound, int32_t id, bool keep_place) {
  // Comes before the bound check, so an absent file past the last entry is not reported as an
  // error.
  if (id == -1 && !keep_place) return;
  if (at >= bound) {
    rex::log::Get("frontend").error("scene file set: file {} is past entry {}; it is not requested", id, bound - 1);
    return;
  }
  // A refused request still uses up its entry, so the files after it keep their positions.
  words[at++] = id == -1 ? 0u : FileWordRequest(id, 1, kFileSetOwner);
}

void Take(rex::be<uint32_t>& request, rex::be<uint32_t>& data) {
  if (request == 0 || FileWordLoading(request)) return;
  FileWordTakeHandle(request, kFileSetOwner);
  // The handle moves across and the request word is cleared, because release drops both words and
  // would otherwise let go of the same handle twice.
  data = request.Get();
  request = 0u;
}

}  // namespace

void SceneFileSetLoad(int32_t set, int32_t variant) {
  if (set != -1 && (set < 0 || set >= kSets)) {
    rex::log::Get("frontend").error("scene file set: there is no set {}; nothing is loaded", set);
    // A bad index still goes through the request path, so the set held before is released and the
    // record cleared.
    SceneFileSetRequest(nullptr, variant);
    return;
  }
  SceneFileSetRequest(set == -1 ? nullptr : &kSceneFileSets[static_cast<size_t>(set)], variant);
}

void SceneFileSetRequest(const SceneFileSetFiles* files, int32_t variant) {
  // A set still held is let go first: clearing its words would keep its files for good.
  SceneFileSetRelease();
  SceneFileSet& f = *gSceneFileSet;
  f = SceneFileSet{};
  if (files == nullptr) return;
  int32_t at = 0;
  for (int32_t i = 0; i < files->pairs; ++i) {
    // With two pairs, variant 1 reads entries 2 and 3. Variants 2 to 11 of the built-in table land
    // on -1 entries and request nothing, without a log line; from 12 on the index passes the array
    // and is logged.
    const int32_t e = variant * files->pairs + i;
    if (e < 0 || e >= static_cast<int32_t>(std::size(files->first))) {
      rex::log::Get("frontend").error("scene file set: there is no pair {} of variant {}", i, variant);
      // Later pairs of such a variant are out of range too; the further, last and stage files are
      // still requested.
      break;
    }
    Request(f.requests, at, kSceneFileSetPairEntries, files->first[e], false);
    Request(f.requests, at, kSceneFileSetPairEntries, files->second[e], false);
  }
  // Fixed start, however many pair entries were used. A built-in set fills 0 to 3, leaves 4 to 6
  // at 0, puts its one further file at 7 and its last ones at 8 to 10.
  at = kSceneFileSetPairEntries;
  for (const int32_t id : files->further) Request(f.requests, at, kSceneFileSetFiles, id, false);
  for (const int32_t id : files->last) Request(f.requests, at, kSceneFileSetFiles, id, true);
  const StageInfo& row = (*gStageInfo)[kSceneFileSetStage];
  at = 0;
  // Stage files keep their place even when absent, so an entry's index always names the same field
  // of the row.
  for (const int32_t id : row.files) Request(f.stage_requests, at, kSceneFileSetStageFiles, id, true);
  for (const int32_t id : row.battle_files) Request(f.stage_requests, at, kSceneFileSetStageFiles, id, true);
}

void SceneFileSetTakeData() {
  SceneFileSet& f = *gSceneFileSet;
  for (int32_t i = 0; i < kSceneFileSetFiles; ++i) Take(f.requests[i], f.data[i]);
  for (int32_t j = 0; j < kSceneFileSetStageFiles; ++j) Take(f.stage_requests[j], f.stage_data[j]);
}

// An entry can be in either stage, still a request or already a handle, so both words are dropped.
void SceneFileSetRelease() {
  SceneFileSet& f = *gSceneFileSet;
  for (int32_t i = 0; i < kSceneFileSetFiles; ++i) {
    FileWordDrop(f.requests[i], kFileSetOwner);
    FileWordDrop(f.data[i], kFileSetOwner);
  }
  for (int32_t j = 0; j < kSceneFileSetStageFiles; ++j) {
    FileWordDrop(f.stage_requests[j], kFileSetOwner);
    FileWordDrop(f.stage_data[j], kFileSetOwner);
  }
}

REX_FUNC(SceneFileSetLoad);
REX_FUNC(SceneFileSetTakeData);
REX_FUNC(SceneFileSetRelease);
