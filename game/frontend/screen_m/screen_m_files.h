// Screen file M's resource blocks and their loads, releases and reset. Page C
// uses gScreenMRes (its head, the stage's seven files and ten table files);
// pages B and D use the block of game/script's gEventResourcesB, page A the
// block of gEventResources. A request the loader refuses is stored as 0
// (logged); every release clears each word it releases.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// The head of a page's block: its three requests and their data, its page
// and draw tasks and its element group.
struct ScreenMResHead {
  rex::be<uint32_t> requests[3];  // +0 file 668, +4 file 667, +8 file 669
  rex::be<uint32_t> data[3];      // +12 the data taken over from each request
  rex::be<uint32_t> page_task;    // +24
  rex::be<uint32_t> draw_task;    // +28
  rex::be<uint32_t> group;        // +32
};

inline constexpr int32_t kScreenMStageFiles = 7;
inline constexpr int32_t kScreenMTableFiles = 10;

struct ScreenMRes {
  ScreenMResHead head;                                   // +0
  rex::be<uint32_t> pair_images[2];                      // +36 the images of the shared pair draw
  rex::be<float> pair_alpha;                             // +44
  rex::be<uint32_t> stage_requests[kScreenMStageFiles];  // +48
  rex::be<uint32_t> stage_handles[kScreenMStageFiles];   // +76
  rex::be<uint32_t> table_requests[kScreenMTableFiles];  // +104
  rex::be<uint32_t> table_handles[kScreenMTableFiles];   // +144
};
REX_CHECK_OFFSET(ScreenMRes, pair_images, 36);
REX_CHECK_OFFSET(ScreenMRes, stage_requests, 48);
REX_CHECK_OFFSET(ScreenMRes, stage_handles, 76);
REX_CHECK_OFFSET(ScreenMRes, table_requests, 104);
REX_CHECK_OFFSET(ScreenMRes, table_handles, 144);
REX_CHECK_SIZE(ScreenMRes, 184);

REX_DECLARE_GLOBAL(ScreenMRes, gScreenMRes);

// Pages B and D share game/script's second block (gEventResourcesB): its words
// read as a head and eleven holder slots.
struct ScreenM2Res {
  ScreenMResHead head;            // +0
  rex::be<uint32_t> holders[11];  // +36 page D's holder tasks, by slot
};
REX_CHECK_SIZE(ScreenM2Res, 80);
ScreenM2Res& ScreenM2Block();

// The stage row whose files page C shows, and the image's words naming the
// ten table files (the first seven optional: -1 names none).
inline constexpr int32_t kScreenMStageRow = 14;
inline constexpr uint32_t kScreenMTableIdWords[kScreenMTableFiles] = {0x82021804, 0x82021864, 0x82021808, 0x82021868,
                                                                      0x820218C4, 0x820218C8, 0x820218CC, 0x820218D4,
                                                                      0x820218D8, 0x820218DC};
inline constexpr int32_t kScreenMOptionalTables = 7;
