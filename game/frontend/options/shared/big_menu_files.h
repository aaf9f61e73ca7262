// The large menu module's loaded files: requests that the loader may refuse,
// the taking over of a finished file's data, which then belongs to the module
// until it frees it, and the save dialog's files installed once loaded.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/services/loader/file_words.h"
#include "rex/base/byte_order.h"

// The name the large menu's file words are logged under.
inline constexpr std::string_view kBigMenuFileOwner = "large menu";

// A request for file `id` (no handle), or 0 (logged) when the loader refuses it.
inline uint32_t BigMenuRequest(int32_t id) { return FileWordRequest(id, 0, kBigMenuFileOwner); }
// Whether the request in `word` is over: none, done, or failed.
inline bool BigMenuFileOver(uint32_t word) { return !FileWordLoading(word); }
// Takes the data of the finished request in `word` over (see FileWordTakeData).
inline uint32_t BigMenuTakeFile(rex::be<uint32_t>& word, rex::be<uint32_t>* size = nullptr) {
  return FileWordTakeData(word, kBigMenuFileOwner, size);
}
// The release of a word, each skipping a word of 0: a request closed, a task
// killed, a pool block freed.
void BigMenuCloseRequest(uint32_t word);
void BigMenuKillTask(uint32_t word);
void BigMenuFreeBlock(uint32_t word);
// Installs the save dialog's four files once both of the last are loaded;
// false while they are loading.
bool BigMenuSaveDialogFilesInstall();
