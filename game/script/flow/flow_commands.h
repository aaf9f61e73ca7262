// Script commands that hand control back to the scene flow: the next scene in
// the flow's queue, the scene that follows a battle, the screen transitions
// (covers and uncovers with null callbacks, the type word passed through), the
// flow's transition handshake, and the end of a scene, which silences every
// sound bank and stream. Two of them hold the thread through pre hook B: one
// for exactly one frame after the flow signal, one until the event scene the
// calling context runs is marked done. Every command returns 1 (the script
// goes on in the same frame) unless it says otherwise.
#pragma once

#include <cstdint>

// Word 1 the scene, word 0 its argument, pushed onto the flow's scene queue.
uint32_t EventCmdSceneQueuePush(uint32_t work, uint32_t thread);
// Word 1 the scene, word 0 its argument: the scene the flow posts after a battle.
uint32_t EventCmdBattleFollowUpSet(uint32_t work, uint32_t thread);
// Word 0 the transition type of each: -1 keeps the current type, 11 picks 1 to 8 at random.
uint32_t EventCmdTransitionCover(uint32_t work, uint32_t thread);
uint32_t EventCmdTransitionCoverSound(uint32_t work, uint32_t thread);
uint32_t EventCmdFlowTransitionCover(uint32_t work, uint32_t thread);
uint32_t EventCmdFlowTransitionCoverSound(uint32_t work, uint32_t thread);
uint32_t EventCmdTransitionUncover(uint32_t work, uint32_t thread);
uint32_t EventCmdTransitionUncoverFull(uint32_t work, uint32_t thread);
// Sets the flow's transition-done word.
uint32_t EventCmdFlowTransitionDone(uint32_t work, uint32_t thread);

// Signals the flow and installs EventHookStopAllAudio; returns 3, so the audio
// stops at the start of the thread's next frame, paused context or not.
uint32_t EventCmdStopAllAudioNext(uint32_t work, uint32_t thread);
// Stops every bank and stream, turns the fog off and removes itself.
uint32_t EventHookStopAllAudio(uint32_t work, uint32_t thread);
// Installs EventHookSceneDoneStopAudio and gives its answer for this frame.
uint32_t EventCmdSceneDoneWait(uint32_t work, uint32_t thread);
// 3 while the calling context's event scene is not done; then removes itself,
// stops every bank and stream (the fog is left as it is) and returns 1.
uint32_t EventHookSceneDoneStopAudio(uint32_t work, uint32_t thread);
