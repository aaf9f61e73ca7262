// The event-scene loaders as far as the scene flow drives them: two slots, one
// running while the other is prepared. No event scene is there yet: the loaders
// start, release and swap nothing; the follow-up request of a demo event is posted.
#pragma once

#include <cstdint>

// Clears the event-scene slots and ends the event-script tasks.
void EventSceneReset();
// Zeroes the event-scene load block.
void EventSceneBlockReset();
// Releases the previous event scene and starts event `id` for the game mode.
void EventSceneStart(int32_t id);
// Picks and starts the event scene of the scene request.
void EventSceneStartForMode();
// Posts the scene that follows the prepared event scene (3 after request 1),
// then lets the prepared slot run.
void EventSceneRequestNext();
// Ends the current slot and switches to the other.
void EventSceneSwapSlot();
// Releases the current slot and switches to the other.
void EventSceneSlotRelease();
// Releases the event scene of the current slot and clears the slot.
void EventSceneRelease();
