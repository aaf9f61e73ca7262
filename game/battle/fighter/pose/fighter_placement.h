// Where the pose task puts the fighters after the frame's motion: the two are
// pulled back within their greatest distance, a held fighter sits with one of
// its reference points on the holder's point, and a free airborne fighter keeps
// its height in a band above the floor, follows the opponent's height and stays
// above its least height.
#pragma once

#include <cstdint>

void FighterLimitDistance();
void FighterUpdateHeight(uint32_t fighter);
