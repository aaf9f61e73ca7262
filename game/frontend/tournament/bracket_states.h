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
// A later visit: the whole bracket laid out at once and slid in, on the two
// larger sizes a pan over it that the player can skip, then the
// announcer's lines on the last result and the way on: the next match, the
// stage ceremony after a won final, or the closing sequence.
void BracketRoundOpenState(uint32_t task);
void BracketRoundSlideState(uint32_t task);
void BracketPanToEdgeState(uint32_t task);
void BracketPanAcrossState(uint32_t task);
void BracketPanToMatchState(uint32_t task);
// Also called directly by the slide of the 8-entrant bracket.
void BracketResultVoices(uint32_t task);
void BracketResultWaitState(uint32_t task);
void BracketStageEnterState(uint32_t task);
void BracketVoiceWaitState(uint32_t task);
// The stage ceremony after a won final (its load state waits, logged, until it comes) and the closing
// sequence after a loss (after the final its fade waits, logged, until it comes).
void BracketStageLoadState(uint32_t task);
void BracketCurtainState(uint32_t task);
void BracketCurtainFadeState(uint32_t task);
// The ending without award after a loss before the final: a black overlay, a result banner, the last line.
void ResultStateOutFade(uint32_t task);
void BracketStateDrawOrder(uint32_t task);
void BracketStateRevealEntrants(uint32_t task);
void BracketStateRevealPlayer(uint32_t task);
void BracketStateIntroPause(uint32_t task);
void BracketStateBrowse(uint32_t task);
void BracketStateZoomIn(uint32_t task);
// The cover's done callback on the way to the match: settles the match the
// player won last, releases the screen and starts the match announcement.
void BracketExitToMatch();
