// The large menu module's loaded files: requests that the loader may refuse,
// and the taking over of a finished file's data, which then belongs to the
// module until it frees it.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"

// A request for file `id`, or 0 (logged) when the loader refuses it.
uint32_t BigMenuRequest(int32_t id);
// Whether the request in `word` is over: none, done, or failed.
bool BigMenuFileOver(uint32_t word);
// Takes the data of the finished request in `word`: the request is closed
// without freeing the data and the word cleared. 0 for no request or a failed
// load (logged); `size`, when given, receives the byte count.
uint32_t BigMenuTakeFile(rex::be<uint32_t>& word, rex::be<uint32_t>* size = nullptr);
// The release of a word, each skipping a word of 0: a request closed, a task
// killed, a pool block freed.
void BigMenuCloseRequest(uint32_t word);
void BigMenuKillTask(uint32_t word);
void BigMenuFreeBlock(uint32_t word);
