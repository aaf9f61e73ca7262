// Posting scenes to the flow: the two request slots, the eight-entry scene
// queue, the return scene of game mode 1 and the interrupt that makes the
// flow switch at once. Every post follows one rule: the scene goes into
// gSceneRequest when it is free (kNoScene), otherwise into gScenePending (a
// later post replaces an earlier pending one); the argument always goes into
// gSceneArg.
#pragma once

#include <cstdint>

// Posts by the rule.
void SceneRequest(int32_t scene, int32_t argument);
// Appends an entry and returns the new count; an entry pushed into an empty
// queue is posted at once. A push into a full queue is refused (logged) and
// returns the count unchanged.
int32_t SceneQueuePush(int32_t scene, int32_t argument);
// Moves to the next entry and posts it; returns the remaining count. With no
// entry after the one in force (count 1) the queue empties and nothing is
// posted; with count 0 nothing changes.
int32_t SceneQueuePop();
// Empties the queue (count, tail and head 0); the entries stay as they are.
void SceneQueueEmpty();
// The scene game mode 1 posts when a battle ends with result 3.
void FlowSetReturnScene(int32_t scene, int32_t argument);
// Makes the flow dispatch `scene` at its next pending check.
void FlowPostInterrupt(int32_t scene);
