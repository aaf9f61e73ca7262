// The menu hub's frame: the entries through which the scene flow loads,
// starts, releases and resets the hub, the release and reset of the block the
// sub-screens share, the hub's copies of the sprite helpers over its own
// sprite-set table, and the taking over of its files once they are in.
#pragma once

#include <cstdint>

// [HubScreenLoad] Closes what an earlier load left, forgets the player
// records and requests the hub's seventeen files (a refused request is stored
// as 0, logged); before the first visit it also loads sub-screen C in its
// first-visit mode.
void HubScreenLoad();
// Creates the hub's main task in its set-up state.
void HubScreenStart();
// Ends every hub task and releases the hub's files.
void HubScreenRelease();
// Forgets the hub's tasks, files and records without releasing them.
void HubScreenReset();
// Ends every sub-screen task and releases the block the sub-screens share.
void HubSubScreensRelease();
// Forgets the block the sub-screens share without releasing it.
void HubSubScreensReset();

// The hub's SpriteDescInit and SpriteAnimTask over HubSpriteSets.
void HubSpriteDescInit(uint32_t desc, int32_t set, int32_t image);
void HubSpriteAnimTask(uint32_t task);

// Whether every request of the hub is over (loaded, failed or refused).
bool HubFilesOver();
// Moves every handle from its request into HubData (a file that did not load
// stays empty, logged), fills the sprite-set and package tables from the data
// and prepares them.
void HubFilesTake();
