// The tournament's progression on the bracket: the player's current match
// found by a walk from the final, its state set (a confirmed match also
// writes the match set-up that the battle and the match announcement read),
// the player's result entered, the other matches of a round decided at
// random, the player moved into the next match, and the first round opened.
// The walks take the node to start from (a node address; callers pass the
// final) and never match an empty side.
#pragma once

#include <cstdint>

// The player's current match under `start`; 0 when the player is in none.
uint32_t BracketFindPlayerNode(uint32_t start);
// Sets the player's match to `state`; state 7 also writes the match set-up. 1 found, 0 not.
int32_t BracketSetPlayerNodeState(uint32_t start, uint8_t state);
// The player's result in the player's match: won, lost, both out. 1 found, 0 not.
int32_t BracketPlayerWins(uint32_t start);
int32_t BracketPlayerLoses(uint32_t start);
int32_t BracketPlayerBothOut(uint32_t start);
// Moves the player from the match just won into its parent's free side. 1
// found, 0 not (nor for a match without a parent, logged).
int32_t BracketAdvancePlayer(uint32_t start);
// Sets the player's match (walked from the final) to `state` and restarts every node's approach.
void BracketMarkPlayerMatch(uint8_t state);
// Decides at random every match of round `round` (1 to the round count) of
// tournament size `size` but the player's match in state 8; other rounds and
// sizes decide nothing (logged).
void BracketResolveRound(int32_t size, int32_t round);
// Opens (state 6) every node under `start` that has an entrant on either side.
void BracketOpenNodes(uint32_t start);
