// Screen J, the screen of scene 0: it brings the game's resident start-up
// data in (the sound library's set-up, the common resource package, the
// sound bank, the skill data in the fixed buffer), keeps six data blocks and
// two sprite sheets until its release, posts scene request 1 and, when the
// game state's 16-byte identity record is in use, shows four full-screen
// pages of 220 frames each (START skips one), covering between them. Every
// task of the screen has priority 0x6000, group bits 2 and class bits
// 0x10000; at most one lives at a time and gScreenJ.main_task follows it.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kScreenJRequests = 12;
inline constexpr int32_t kScreenJSheets = 2;
inline constexpr int32_t kScreenJData = 6;

struct ScreenJWork {
  rex::be<uint32_t> requests[kScreenJRequests];  // +0 files 473 ... 1328 in queue order
  rex::be<uint32_t> sound_lib_request;           // +48 file 0x20001
  rex::be<uint32_t> package_request;             // +52 file 0x20000
  rex::be<uint32_t> sheets[kScreenJSheets];      // +56 files 539 and 1101
  rex::be<uint32_t> data[kScreenJData];          // +64 files 540, 1102, 942, 1327, 54 and 1328
  rex::be<uint32_t> main_task;                   // +88
};
REX_CHECK_OFFSET(ScreenJWork, sound_lib_request, 48);
REX_CHECK_OFFSET(ScreenJWork, sheets, 56);
REX_CHECK_OFFSET(ScreenJWork, data, 64);
REX_CHECK_OFFSET(ScreenJWork, main_task, 88);
REX_CHECK_SIZE(ScreenJWork, 92);

REX_DECLARE_GLOBAL(ScreenJWork, gScreenJ);
// The address of the fixed buffer that receives file 2042; it names the
// screen's own buffer from the first load on.
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gFixedLoadBuffer);

// The main task's page timer (task +56).
inline constexpr uint32_t kScreenJTimerWord = 56;

// The scene flow's entries.
void ScreenJLoad();
void ScreenJStart();
void ScreenJRelease();
void ScreenJReset();

// The start-up states of the main task.
void ScreenJStateInitSound(uint32_t task);
void ScreenJStateWaitData(uint32_t task);
void ScreenJStateTakeData(uint32_t task);
void ScreenJStateSkipPages(uint32_t task);

// The pages: their states, the transitions' done callbacks that start the
// next page, and their draws (also the update function while a cover runs).
void ScreenJPageAState(uint32_t task);
void ScreenJPageBState(uint32_t task);
void ScreenJPageCState(uint32_t task);
void ScreenJPageDState(uint32_t task);
void ScreenJPageBStart();
void ScreenJPageCStart();
void ScreenJPageDStart();
void ScreenJPageADraw(uint32_t task);
void ScreenJPageBDraw(uint32_t task);
void ScreenJPageCDraw(uint32_t task);
void ScreenJPageDDraw(uint32_t task);

// Whether any byte of the game state's 16-byte identity record is set: the pages are shown.
bool ScreenJPagesShown();
