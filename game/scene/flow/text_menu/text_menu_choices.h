// The game-state words the text menu reads and writes, kept within their
// tables: the fighter and variant words of the two players (the player
// number's low bit picks one), and the counts of the short list (1 to 3) and
// of the stage page (1 to 9), which the pages divide by and the list reads
// its texts with; a count outside its range is taken as the nearest (logged).
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"

rex::be<int32_t>& TextMenuFighter(int32_t player);
rex::be<int32_t>& TextMenuVariant(int32_t player);
// Game state +244 plus 1.
int32_t TextMenuListCount();
// Game state +252.
int32_t TextMenuStageCount();
