// The bracket of a tournament of 8, 16 or 20 entrants: the match tree with
// its line geometry and its nodes' views, and the random draw of the
// entrants (the player's character into a random first-round slot, every
// other slot from the pool of available characters without repetition).
// Both run once per tournament, from the bracket screen's first visit.
#pragma once

#include <cstdint>

// The tree of tournament size `size` (0, 1, 2 = 8, 16, 20 entrants): the root,
// the matches in state 3 with no entrants but the first round's slots, and
// the first-round entrants' positions. Other sizes build the root alone.
void BracketBuild(int32_t size);
// Node `index` under `parent` around the entry point `entry` (a guest point),
// `height` rounds above the first (0 = a first-round node), half-width
// `spread` times the layout's factor; recurses into its children.
void BracketBuildSubtree(uint32_t parent, uint32_t entry, int32_t index, int32_t height, float spread);
// The nodes' views of tournament size `size`.
void BracketPlaceNodes(int32_t size);
// Draws the entrants of gBracketWork's size for its player character. A pool
// too small for the empty slots leaves the rest empty (logged).
void BracketAssignEntrants();
