// Who runs the server levels of the media library: three server threads
// (levels 2, 4 and 6; 2 and 4 tick at 60 Hz, 6 is woken by 2) or the game's
// frame loop through MediaServerExec; and the server's clock. The run step
// word belongs to the fixed sequence of media passes (MediaServerRun).
//
// A failed thread start keeps the use it took. A server thread that does not
// end within 30 waits of a second is reported and its handle closed, and its
// stop request stays set so that it leaves its loop if it ever runs again.
// The server's finish drops every use of the server threads, the one
// MediaServerSetParams took included, so that the library's shutdown leaves
// no server thread running.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kMediaServerThreadCount = 3;

// Priorities and hardware threads of the level-2, level-4 and level-6 threads.
struct MediaServerParams {
  rex::be<int32_t> priority[kMediaServerThreadCount];
  rex::be<int32_t> processor[kMediaServerThreadCount];
};
REX_CHECK_SIZE(MediaServerParams, 24);

struct MediaServerThreadState {
  rex::be<uint32_t> stop_request;
  rex::be<uint32_t> handle;
};

struct MediaServerState {
  rex::be<uint32_t> initialised;
  rex::be<int32_t> thread_mode;
  rex::be<int32_t> exec_mode;  // -1 unset, 1 all levels, 2 level 5 only
  rex::be<int32_t> thread_use_count;
  MediaServerParams parameters;
  MediaServerThreadState threads[kMediaServerThreadCount];
  rex::be<uint32_t> last_tick;
  rex::be<uint32_t> tick_wraps;
  rex::be<int32_t> run_step;
};
REX_DECLARE_GLOBAL(MediaServerState, gMediaServer);

int32_t MediaServerInit(int32_t mode, uint32_t parameters);
int32_t MediaServerFinish();
void MediaServerSetParams(uint32_t configuration);
int32_t MediaServerExec();
uint32_t MediaServerLevel0();
uint32_t MediaServerLevel1();
uint32_t MediaServerLevel2();
uint32_t MediaServerLevel3();
uint32_t MediaServerLevel4();
uint32_t MediaServerLevel5();
uint32_t MediaServerLevel6();
uint32_t MediaServerLevel7();
void MediaServerRunAllLevels();
void MediaServerSetExecMode(int32_t mode);
void MediaServerThreadsStart(uint32_t parameters);
void MediaServerThreadsRelease();
// Drops every use at once and stops the threads when there were any.
void MediaServerThreadsReleaseAll();
int32_t MediaServerThreadsActive();
int32_t MediaServerThreadsStop();
int64_t MediaServerClock();
void MediaServerWaitTick();
// The sleep MediaServerWaitTick takes at a clock of `now` milliseconds.
uint32_t MediaServerTickSleep(int64_t now);

// Thread bodies (their argument is ignored).
uint32_t MediaServerLevel2Thread(uint32_t unused);
uint32_t MediaServerLevel4Thread(uint32_t unused);
uint32_t MediaServerLevel6Thread(uint32_t unused);
