// The battle's file words: a word holds a file's request, then its loaded-data
// handle. A request the loader refuses leaves the word 0, logged.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"

// Requests file `id` into `word`; 0 (logged) when the loader refuses.
void BattleFileRequest(int32_t id, rex::be<uint32_t>& word);
