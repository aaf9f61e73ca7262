// Server set-up, the per-frame pass, the fixed levels and the server clock.
#include "media/server/media_server.h"

#include "media/base/media_error.h"
#include "media/os/player_lock.h"
#include "media/os/server_registry.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_atomic.h"
#include "sdk/sys/threads.h"

REX_GLOBAL(MediaServerState, gMediaServer);

namespace {

// Stored by MediaServerFinish. MediaServerExec then decides by whether server threads are active.
constexpr int32_t kExecUnset = -1;
constexpr int32_t kExecAllLevels = 1;
constexpr int32_t kExecLevel5 = 2;

uint32_t InitialisedAddress() { return gMediaServer.address() + offsetof(MediaServerState, initialised); }

// Modes 0 and 2 start server threads; mode 1 leaves all levels to MediaServerExec.
bool ThreadMode(int32_t mode) { return mode == 0 || mode == 2; }

}  // namespace

int32_t MediaServerInit(int32_t mode, uint32_t parameters) {
  // The exchange sets the flag and reads its old value in one step, so of two callers at once only
  // one goes on.
  if (rex::GuestAtomicExchange(InitialisedAddress(), 1) != 0) {
    media::NotifyError("media server: already initialised");
    return 0;
  }
  MediaPlayerLockInit();
  gMediaServer->exec_mode = mode == 1 ? kExecAllLevels : kExecLevel5;
  gMediaServer->thread_mode = mode;
  // The cast also catches negative modes: -1 becomes 4294967295.
  if (static_cast<uint32_t>(mode) > 2) {
    // The server stays initialised: a second init fails until a finish, which
    // reports the mode and gives the player lock back.
    media::NotifyErrorf("media server: invalid mode {}", mode);
    return 0;
  }
  if (ThreadMode(mode)) MediaServerThreadsStart(parameters);
  return 1;
}

int32_t MediaServerFinish() {
  // The exchange lets only one finish through for each init.
  if (rex::GuestAtomicExchange(InitialisedAddress(), 0) == 0) {
    media::NotifyError("media server: finish without init");
    return 0;
  }
  int32_t result = 1;
  const int32_t mode = gMediaServer->thread_mode;
  if (ThreadMode(mode)) {
    MediaServerThreadsReleaseAll();
  } else if (mode != 1) {
    // Reached after an init that was given an invalid mode. The result is 0, but the clean-up
    // below still runs.
    media::NotifyErrorf("media server: finish with invalid mode {}", mode);
    result = 0;
  }
  gMediaServer->exec_mode = kExecUnset;
  MediaPlayerLockFinish();
  return result;
}

void MediaServerSetExecMode(int32_t mode) { gMediaServer->exec_mode = mode; }

int32_t MediaServerExec() {
  const int32_t mode = gMediaServer->exec_mode;
  // Mode 1 runs every level here and mode 2 only level 5. With any other value, active threads
  // mean level 5 alone, and otherwise all levels run.
  if (mode == kExecAllLevels) {
    MediaServerRunAllLevels();
  } else if (mode == kExecLevel5 || MediaServerThreadsActive() != 0) {
    MediaServerLevel5();
  } else {
    MediaServerRunAllLevels();
  }
  return 0;
}

uint32_t MediaServerLevel0() { return MediaServerLevel(0); }
uint32_t MediaServerLevel1() { return MediaServerLevel(1); }
uint32_t MediaServerLevel2() { return MediaServerLevel(2); }
uint32_t MediaServerLevel3() { return MediaServerLevel(3); }
uint32_t MediaServerLevel4() { return MediaServerLevel(4); }
uint32_t MediaServerLevel5() { return MediaServerLevel(5); }
uint32_t MediaServerLevel6() { return MediaServerLevel(6); }
uint32_t MediaServerLevel7() { return MediaServerLevel(7); }

void MediaServerRunAllLevels() {
  // The order is not numeric: level 5 runs before level 4.
  for (int32_t level : {0, 1, 2, 3, 5, 4, 6, 7}) MediaServerLevel(level);
}

int64_t MediaServerClock() {
  media::PlayerLockScope hold;
  const uint32_t tick = sdk::sys::SysGetTickCount();
  // A tick below the last one means the 32-bit counter has wrapped. From 0xFFFFFFF0 to 0x10 the
  // wrap count rises by 1 and the clock gives 4294967312. A wrap is noticed only if the clock is
  // read in each round of the counter.
  if (tick < gMediaServer->last_tick) gMediaServer->tick_wraps = gMediaServer->tick_wraps + 1;
  gMediaServer->last_tick = tick;
  return (int64_t{gMediaServer->tick_wraps} << 32) + tick;
}

uint32_t MediaServerTickSleep(int64_t now) {
  // Finds the next 1/60 second boundary in milliseconds. For now = 110, 6600 / 1000 gives tick 6,
  // the next boundary is 7000 / 60 = 116, and the sleep is 116 - 110 + 1 = 7.
  const int64_t next = ((now * 60 / 1000) * 1000 + 1000) / 60;
  uint32_t sleep = static_cast<uint32_t>(next - now + 1);
  // The result is kept within 1 to 17, so a wait neither returns at once nor lasts much longer
  // than one tick.
  if (sleep == 0) sleep = 1;
  if (sleep > 17) sleep = 17;
  return sleep;
}

void MediaServerWaitTick() { sdk::sys::SysSleep(MediaServerTickSleep(MediaServerClock())); }

REX_FUNC(MediaServerInit);
REX_FUNC(MediaServerFinish);
REX_FUNC(MediaServerExec);
REX_FUNC(MediaServerLevel0);
REX_FUNC(MediaServerLevel1);
REX_FUNC(MediaServerLevel2);
REX_FUNC(MediaServerLevel3);
REX_FUNC(MediaServerLevel4);
REX_FUNC(MediaServerLevel5);
REX_FUNC(MediaServerLevel6);
REX_FUNC(MediaServerLevel7);
REX_FUNC(MediaServerRunAllLevels);
REX_FUNC(MediaServerSetExecMode);
REX_FUNC(MediaServerClock);
REX_FUNC(MediaServerWaitTick);
