// The entrants' portraits (element `slot` of the entrant group): placed on a
// match by its state, the chosen match's approach up the legs, the reveal's
// flip of every entrant and the player's pop, and the animations of a
// decided match (the winner slides to where the next match begins, the
// loser turns over, drops and fades). A portrait's screen position is kept
// in its entrant record.
#pragma once

#include <cstdint>

// Places the portraits of `node` (a node address) in state 4, 5, 6, 8, 12 or 13.
void BracketPlaceNodePortraits(uint32_t task, uint32_t node);
// The approach of the chosen match: both portraits climb from the legs' feet
// to the bar's ends; a side with no entrant is left out.
void BracketNodeAnimApproach(uint32_t task, uint32_t node);
// The reveal tasks: W0 the entrant slot; the flip's W1 its turns so far and
// W2 its value, the pop's W2 its scale.
void BracketPortraitFlipTask(uint32_t task);
void BracketPortraitPopTask(uint32_t task);
// A decided match in state 9 or 10, hanging from `anchor` (a guest point);
// `task` is the draw task, whose W0 and W1 count the pulse and the fade.
void BracketNodeAnimDecided(uint32_t task, uint32_t node, uint32_t anchor);
// A match in state 11: both portraits lose.
void BracketNodeAnimBothOut(uint32_t task, uint32_t node);
// Fills the view move at `record` (a task's W0) from the current view to the
// close-up of the player's match.
void BracketZoomPrepare(uint32_t record);
