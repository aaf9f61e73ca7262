// The tournament bracket screen as the scene flow drives it (scene 16): the
// load step that records the tournament's figures and requests the screen's
// files, the start that creates its state task, draw task and announcer
// queue, the state task's first state, which takes the files over, builds the
// two sprite groups and picks the opening, and the releases. Every task of
// the screen carries group bits 8 with class bits 2 (states, queue) or 4
// (drawing).
#pragma once

#include <cstdint>

// Records the rounds played (game-state word +12), the round count and the
// last match's result (the low byte of `argument`: negative won, 0 both out,
// positive lost), requests the screen's files (899 and 898 only after the
// first round, then 927 and 926) and the coming match's scene file set, and
// sets the view to its home.
void SceneFilesLoadB(int32_t argument);
// Closes the screen's requests, destroys its sprite groups, frees its files
// and ends its tasks (the ceremony's pass task excepted), clearing every word.
void BracketFilesRelease();
// The state task, the draw task and the announcer's queue on channel 1; the flow's signal.
void SceneVoiceScreenStart();
// Everything the screen holds, the ceremony's pass task and the dialog files
// included; the transition models too once the tournament is over.
void SceneScreenBRelease();

// The state task's first state: waits until the screen's files are in (a
// failed or refused file stays empty, logged), takes them over, builds the
// sprite groups and starts the opening of the first or of a later round.
void BracketLoadState(uint32_t task);
// The draw task's state: the transition models behind the bracket.
void BracketScreenDrawState(uint32_t task);
// The ceremony's pass task: the stage's effect passes under the ceremony's camera.
void BracketStagePassState(uint32_t task);
