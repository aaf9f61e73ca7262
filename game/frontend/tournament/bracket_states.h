// The states of the bracket screen's state task after its load step, in
// the order a first visit runs them: the first-round opening with its
// falling header, the draw of the entrants' order, their reveal one by one
// with the player's last, the pause that opens the first round and moves
// the view, the browse with the scroll arrows and the zoom-in on confirm,
// which covers the screen towards the match. Their counters and view moves
// live in the task's work words.
#pragma once

#include <cstdint>

void BracketFirstRoundOpenState(uint32_t task);
void BracketDropInState(uint32_t task);
// The later-round opening is not there yet: the task parks (logged).
void BracketRoundOpenState(uint32_t task);
void BracketStateDrawOrder(uint32_t task);
void BracketStateRevealEntrants(uint32_t task);
void BracketStateRevealPlayer(uint32_t task);
void BracketStateIntroPause(uint32_t task);
void BracketStateBrowse(uint32_t task);
void BracketStateZoomIn(uint32_t task);
// The cover's done callback on the way to the match: settles the match the
// player won last, releases the screen and starts the match announcement.
void BracketExitToMatch();
