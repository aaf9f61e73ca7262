/*
 * Wraps the loader's file-word calls so that requests, takes and releases carry one owner name in
 * the log.
 */
#include "game/scene/battle_scene/sub_module_files.h"

#include <string_view>

#include "game/scene/battle_scene/battle_scene_work.h"
#include "game/services/loader/file_words.h"

namespace {

// The name the sub-modules' file words are logged under.
constexpr std::string_view kSceneFileOwner = "battle scene";

}  // namespace

void SceneFileRequest(int32_t id, rex::be<uint32_t>& word) {
  word = FileWordRequest(id, 1, kSceneFileOwner);
  // A refused request leaves the previous last request standing.
  if (word != 0u) gBattleSceneWork->last_file_request = word;
}

uint32_t SceneFileTake(rex::be<uint32_t>& word) { return FileWordTakeHandle(word, kSceneFileOwner); }

void SceneFileRelease(rex::be<uint32_t>& word) { FileWordDrop(word, kSceneFileOwner); }
