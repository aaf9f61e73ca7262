/*
 * Creates one lock on the first set-up, destroys it on the last finish, and enters or leaves it
 * through the handle kept in the global state. Every failure is reported through the error hook
 * and not returned, so callers get no status to test.
 */
#include "media/os/player_lock.h"

#include "media/base/media_error.h"
#include "rex/cpu/registration.h"

REX_GLOBAL(MediaPlayerLockState, gMediaPlayerLock);

void MediaPlayerLockInit() {
  MediaPlayerLockState& state = *gMediaPlayerLock;
  state.use_count = state.use_count + 1;
  if (state.use_count != 1) return;
  state.slot.lock = MediaLockCreate(media::LockStorage(state.slot), kMediaLockBufferSize);
  if (state.slot.lock == 0) media::NotifyError("player lock: creation failed");
}

void MediaPlayerLockFinish() {
  MediaPlayerLockState& state = *gMediaPlayerLock;
  // An extra finish stops here, so the count stays at zero.
  if (state.use_count <= 0) return;
  state.use_count = state.use_count - 1;
  if (state.use_count != 0 || state.slot.lock == 0) return;
  MediaLockDestroy(state.slot.lock);
  state.slot.lock = 0;
}

void MediaPlayerLock() {
  if (MediaLockEnter(gMediaPlayerLock->slot.lock) < 0) media::NotifyError("player lock: enter failed");
}

void MediaPlayerUnlock() {
  if (MediaLockLeave(gMediaPlayerLock->slot.lock) < 0) media::NotifyError("player lock: leave failed");
}

REX_FUNC(MediaPlayerLockInit);
REX_FUNC(MediaPlayerLockFinish);
REX_FUNC(MediaPlayerLock);
REX_FUNC(MediaPlayerUnlock);
