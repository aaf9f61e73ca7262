// Places in the game image that the event-scene loaders read: the tables that
// choose a scene's bank file and follow-up, and the loader task's name.
#pragma once

#include <cstdint>

// Bytes: the event-scene id of scene request 1, indexed by the demo event index.
inline constexpr uint32_t kEventSceneDemoIdsAddress = 0x82309194;
// Words: the bank file ids of game mode 0, indexed by event-scene ids 0 to 3.
inline constexpr uint32_t kEventSceneMode0FilesAddress = 0x82309198;
inline constexpr int32_t kEventSceneMode0Files = 4;
// Words: the bank file ids of game mode 5, indexed by the event-scene id.
inline constexpr uint32_t kEventSceneMode5FilesAddress = 0x823091A8;
// [gModeSceneArgs] Signed halfwords: the argument of scene 8 after an event scene of request 7, indexed by the
// selector (the game state's +64); the top menu's first item posts scene 8 with the same entry.
inline constexpr uint32_t kEventSceneFollowArgsAddress = 0x82309BDC;
// Its entries: selectors 0 to 17.
inline constexpr int32_t kEventSceneFollowArgCount = 18;
// The loader task's name.
inline constexpr uint32_t kEventSceneTaskNameAddress = 0x820242A8;
