// The files of the battle-scene module's sub-modules: requested by id at load
// (each request also becomes the work record's last file request), taken over
// at bind (the handle word then holds the file's LoadedData handle and the
// request is closed), released at release.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"

// A file id that names no file.
inline constexpr int32_t kSceneNoFile = -1;

// Requests file `id` into `word`; a word of 0 (logged) when the loader refuses.
void SceneFileRequest(int32_t id, rex::be<uint32_t>& word);
// Takes over the loaded data of the request in a non-zero `word` and returns
// the data address; 0 for an empty word, and 0 with the word cleared (logged)
// for a request that holds no loaded data.
uint32_t SceneFileTake(rex::be<uint32_t>& word);
// Lets go of the file in a non-zero `word` (a request closed, a handle released) and clears it.
void SceneFileRelease(rex::be<uint32_t>& word);
