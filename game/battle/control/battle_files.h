// The battle's file words: a word holds a file's request, then its loaded-data
// handle. A request the loader refuses leaves the word 0, logged; an install
// takes the handle out of the request and closes it; a release before the
// install closes the request instead of dropping a handle.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"

// Requests file `id` into `word`; 0 (logged) when the loader refuses.
void BattleFileRequest(int32_t id, rex::be<uint32_t>& word);
// Whether `word` holds a request of the loader (rather than a handle or nothing).
bool BattleFileIsRequest(uint32_t word);
// Whether `word` holds a request that is still loading.
bool BattleFileLoading(uint32_t word);
// Whether `word` holds a request whose transfer failed.
bool BattleFileFailed(uint32_t word);
// Takes over the loaded data of the request in `word`: the word then holds the
// handle and the request is closed. Returns the data address; 0 for an empty
// word, and 0 with the word cleared and the request closed (logged) for a
// request that holds no loaded data.
uint32_t BattleFileTake(rex::be<uint32_t>& word);
// Lets go of the file in `word`: a request is closed, a handle released; the word becomes 0.
void BattleFileDrop(rex::be<uint32_t>& word);
