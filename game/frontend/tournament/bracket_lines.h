// The fixed parts of the bracket: the lines of the tree below the root, each
// match a bar with two legs whose segments take the colours of the match's
// state (a winner's path red, the player's chosen match pulsing), and the
// frame's elements of the screen's sprite group (the backdrop quad, two
// headers and three background layers).
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"

// The colours and depths of the four segments (left leg, left bar, right bar,
// right leg) of a match in state `state`, at the lines' alpha and pulse phase.
struct BracketSegmentColours {
  Vec4 colour[4];
  float depth[4];
};
BracketSegmentColours BracketNodeColours(uint8_t state, float alpha, float phase);
// The lines of `node` (a node address) hanging from `entry` (a guest point)
// and of every match below it; inside the caller's rectangle batch.
void BracketDrawNodeLines(uint32_t node, uint32_t entry);
// The frame's elements on the current sprite group, placed on the view.
void BracketCreateFrameSprites();
