// The start screen: the screen the game returns to at its beginning. It plays
// an animated intro with music, waits 900 frames for START (then gives way to
// the attract scene it requested when it started), builds the title with a
// menu of two or three items, and leads from the menu into the game (scene 5).
// Its eleven files, task slots and sprite sets live in gSceneAWork; every task
// of the screen carries group bits 2 and class bits 0x20000, so the release
// ends them together.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kSceneATasks = 15;
inline constexpr int32_t kSceneARequests = 11;
inline constexpr int32_t kSceneADataBlocks = 6;
inline constexpr int32_t kSceneASheets = 4;
inline constexpr int32_t kSceneALargeFiles = 2;
inline constexpr uint32_t kSceneAGroupBits = 2;
inline constexpr uint32_t kSceneAClassBits = 0x20000;

// Task slots.
inline constexpr int32_t kSceneAMainSlot = 0;
inline constexpr int32_t kSceneAFirstItemSlot = 1;  // menu items 0 to 2 in slots 1 to 3
inline constexpr int32_t kSceneAThirdItemSlot = 3;
inline constexpr int32_t kSceneAHighlightSlot = 4;
inline constexpr int32_t kSceneAFirstClosingSlot = 5;  // slots 5 to 8
inline constexpr int32_t kSceneAFirstLabelSlot = 9;    // slots 9 to 12
inline constexpr int32_t kSceneACursorSlideSlot = 10;  // the second label slides under the cursor
inline constexpr int32_t kSceneAPanelSlot = 13;
inline constexpr int32_t kSceneACaptionSlot = 14;

struct SceneAWork {
  rex::be<uint32_t> tasks[kSceneATasks];                  // +0 slot 0 the main task; animators (draw task at +96)
  rex::be<uint32_t> large_file_sizes[kSceneALargeFiles];  // +60 files 1277 and 1278
  rex::be<uint32_t> large_files[kSceneALargeFiles];       // +68
  rex::be<uint32_t> data_blocks[kSceneADataBlocks];       // +76 934+2v, 544, 540, 943, 1328, 2572
  rex::be<uint32_t> sheets[kSceneASheets];                // +100 933+2v, 543, 539; the sprite-set table
  rex::be<uint32_t> requests[kSceneARequests];            // +116 in request order
  rex::be<int32_t> saved_pad;                             // +160 player 0's pad before a confirm took it
};
REX_CHECK_OFFSET(SceneAWork, large_file_sizes, 60);
REX_CHECK_OFFSET(SceneAWork, large_files, 68);
REX_CHECK_OFFSET(SceneAWork, data_blocks, 76);
REX_CHECK_OFFSET(SceneAWork, sheets, 100);
REX_CHECK_OFFSET(SceneAWork, requests, 116);
REX_CHECK_OFFSET(SceneAWork, saved_pad, 160);
REX_CHECK_SIZE(SceneAWork, 164);

REX_DECLARE_GLOBAL(SceneAWork, gSceneAWork);
// The active user slot when the three-item menu was built; the dialog states restore it.
REX_DECLARE_GLOBAL(rex::be<int32_t>, gSceneASavedUser);

// The main task's work words (task +48).
struct SceneAMainWork {
  rex::be<int32_t> path;         // +48 0 full run, 1 menu at once; in the menu the exit path
  rex::be<int32_t> music_delay;  // +52
  rex::be<int32_t> counter;      // +56
  rex::be<int32_t> cursor;       // +60 menu item under the cursor
  rex::be<int32_t> item_count;   // +64 2 or 3
  uint8_t unused_20[28];
  rex::be<uint32_t> partner;  // +96 the logo animator, then the fade quad task
};
REX_CHECK_OFFSET(SceneAMainWork, counter, 8);
REX_CHECK_OFFSET(SceneAMainWork, item_count, 16);
REX_CHECK_OFFSET(SceneAMainWork, partner, 48);

// Drops what an earlier load left and requests the eleven files.
void SceneFilesLoadA();
void SceneScreenALoadEntry();
// The screen's task on its full path (intro, START prompt, menu) and on the path straight to the menu.
void SceneScreenAStart();
void SceneScreenAStartTwin();
// Ends the screen's tasks, releases its files and sets the flow's state byte to 1.
void SceneScreenARelease();
// Forgets the files and tasks without releasing them (the scene dispatcher's reset).
void SceneScreenAReset();
