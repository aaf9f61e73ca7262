// The screen resource blocks: three fixed blocks of guest memory that hold the
// load requests, buffers and tasks of two front-end screens between scene
// states (one for screen file A, two for pages of screen file M). The scene
// flow requests them on entering a state and releases them on leaving it;
// the screens read them and keep further words in them.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr int kScreenATableFiles = 14;
inline constexpr int kScreenAFixedFiles = 4;
inline constexpr int kScreenATasks = 4;

struct ScreenAResources {
  rex::be<uint32_t> tasks[kScreenATasks];                // +0
  rex::be<uint16_t> flag;                                // +16
  rex::be<uint16_t> phase;                               // +18 0..3
  rex::be<float> level;                                  // +20 follows the phase
  rex::be<float> second_level;                           // +24
  rex::be<uint32_t> table_requests[kScreenATableFiles];  // +28
  rex::be<uint32_t> table_buffers[kScreenATableFiles];   // +84 pool blocks
  rex::be<uint32_t> unused_140;                          // +140
  rex::be<uint32_t> fixed_requests[kScreenAFixedFiles];  // +144
  rex::be<uint32_t> fixed_buffers[kScreenAFixedFiles];   // +160 pool blocks
  rex::be<uint32_t> fixed_sizes[2];                      // +176 byte counts of fixed buffers 2 and 3
  uint8_t unused_184[28];                                // the screen's own words
  rex::be<uint32_t> unused_212;                          // +212
};
REX_CHECK_OFFSET(ScreenAResources, flag, 16);
REX_CHECK_OFFSET(ScreenAResources, phase, 18);
REX_CHECK_OFFSET(ScreenAResources, level, 20);
REX_CHECK_OFFSET(ScreenAResources, second_level, 24);
REX_CHECK_OFFSET(ScreenAResources, table_requests, 28);
REX_CHECK_OFFSET(ScreenAResources, table_buffers, 84);
REX_CHECK_OFFSET(ScreenAResources, unused_140, 140);
REX_CHECK_OFFSET(ScreenAResources, fixed_requests, 144);
REX_CHECK_OFFSET(ScreenAResources, fixed_buffers, 160);
REX_CHECK_OFFSET(ScreenAResources, fixed_sizes, 176);
REX_CHECK_OFFSET(ScreenAResources, unused_212, 212);
REX_CHECK_SIZE(ScreenAResources, 216);

// The block of the first page of screen file M.
struct EventResources {
  rex::be<uint32_t> requests[2];  // +0 file 666, +4 file 665
  rex::be<uint32_t> buffers[2];   // +8 pool blocks
  rex::be<uint32_t> tasks[2];     // +16
  rex::be<uint32_t> group;        // +24 element group
  rex::be<uint32_t> unused_28;    // +28
};
REX_CHECK_OFFSET(EventResources, buffers, 8);
REX_CHECK_OFFSET(EventResources, tasks, 16);
REX_CHECK_OFFSET(EventResources, group, 24);
REX_CHECK_SIZE(EventResources, 32);

// The block of a second page of screen file M.
struct EventResourcesB {
  rex::be<uint32_t> requests[2];       // +0 file 668, +4 file 667
  rex::be<uint32_t> screen_words[18];  // +8 the screen's
};
REX_CHECK_OFFSET(EventResourcesB, screen_words, 8);
REX_CHECK_SIZE(EventResourcesB, 80);

REX_DECLARE_GLOBAL(ScreenAResources, gScreenAResources);
REX_DECLARE_GLOBAL(EventResources, gEventResources);
REX_DECLARE_GLOBAL(EventResourcesB, gEventResourcesB);

// A request the loader refuses is stored as 0 (logged), so the releases and the screens see none.
// Requests screen A's 14 table files (ids from the image's table; the last from archive 2) and its
// four fixed files, and resets the block's tasks, buffers, flag, phase and levels.
void ScreenAResourcesRequest();
// Closes screen A's requests, frees its buffers and kills its tasks; each word released becomes 0.
void ScreenAResourcesRelease();
// Steps screen A's phase (0..3) and sets its level: 1.0, c, 0.0, c for phases 0 to 3.
void ScreenABlinkStep();
// Requests files 666 and 665 into gEventResources and zeroes its other words.
void EventResourcesRequest();
// Closes, destroys, kills and frees what gEventResources holds; each word released becomes 0.
void EventResourcesRelease();
void EventResourcesClear();
// Requests files 668 and 667 into gEventResourcesB and zeroes its other words.
void EventResourcesRequestB();
void EventResourcesClearB();
