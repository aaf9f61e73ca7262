/*
 * Wraps the platform's critical sections in functions that take guest addresses and report a null
 * lock instead of using it. The global lock is built on the same functions: the first
 * MediaGlobalLockInit creates it and the last MediaGlobalLockFinish destroys it. Init must come
 * before MediaGlobalLock, which otherwise reports an error and returns with nothing held.
 */
#include "media/os/media_lock.h"

#include <cstring>

#include "media/base/media_error.h"
#include "media/os/player_lock.h"
#include "rex/cpu/registration.h"
#include "sdk/sys/threads.h"

REX_GLOBAL(MediaGlobalLockState, gMediaGlobalLock);

uint32_t MediaLockCreate(uint32_t buffer, uint32_t size) {
  if (buffer == 0) {
    media::NotifyError("media lock: create with a null buffer");
    return 0;
  }
  if (size < kMediaLockBufferSize) {
    media::NotifyErrorf("media lock: buffer of {} bytes is below {}", size, kMediaLockBufferSize);
    return 0;
  }
  // Rounding up costs at most 3 bytes, and 3 + 28 = 31 still fits into the 32 demanded above.
  const uint32_t lock = (buffer + 3) & ~3u;
  std::memset(rex::GuestPtr(lock), 0, kMediaLockRecordSize);
  RtlInitializeCriticalSection(lock);
  return lock;
}

void MediaLockDestroy(uint32_t lock) {
  if (lock == 0) {
    media::NotifyError("media lock: destroy of a null lock");
    return;
  }
  // No platform call is made here; the record is just zeroed, so no thread may hold the lock or
  // wait for it.
  std::memset(rex::GuestPtr(lock), 0, kMediaLockRecordSize);
}

int32_t MediaLockEnter(uint32_t lock) {
  if (lock == 0) {
    media::NotifyError("media lock: enter of a null lock");
    return -1;
  }
  // The owning thread may enter again, and each enter needs its own leave.
  RtlEnterCriticalSection(lock);
  return 0;
}

int32_t MediaLockLeave(uint32_t lock) {
  if (lock == 0) {
    media::NotifyError("media lock: leave of a null lock");
    return -1;
  }
  RtlLeaveCriticalSection(lock);
  return 0;
}

void MediaApiLock() { MediaPlayerLock(); }
void MediaApiUnlock() { MediaPlayerUnlock(); }

void MediaGlobalLockInit() {
  if (++gMediaGlobalLock->use_count != 1) return;
  gMediaGlobalLock->slot.lock = MediaLockCreate(media::LockStorage(gMediaGlobalLock->slot), kMediaLockBufferSize);
  if (gMediaGlobalLock->slot.lock == 0) media::NotifyError("media global lock: creation failed");
}

void MediaGlobalLockFinish() {
  if (--gMediaGlobalLock->use_count != 0) return;
  if (gMediaGlobalLock->slot.lock != 0) MediaLockDestroy(gMediaGlobalLock->slot.lock);
  // The zero makes later enters and leaves report an error instead of using the destroyed record.
  gMediaGlobalLock->slot.lock = 0;
}

void MediaGlobalLock() {
  if (gMediaGlobalLock->slot.lock == 0) {
    media::NotifyError("media global lock: enter while no global lock exists");
    return;
  }
  MediaLockEnter(gMediaGlobalLock->slot.lock);
}

void MediaGlobalUnlock() {
  if (gMediaGlobalLock->slot.lock == 0) {
    media::NotifyError("media global lock: leave while no global lock exists");
    return;
  }
  MediaLockLeave(gMediaGlobalLock->slot.lock);
}

REX_FUNC(MediaLockCreate);
REX_FUNC(MediaLockDestroy);
REX_FUNC(MediaLockEnter);
REX_FUNC(MediaLockLeave);
REX_FUNC(MediaApiLock);
REX_FUNC(MediaApiUnlock);
REX_FUNC(MediaGlobalLockInit);
REX_FUNC(MediaGlobalLockFinish);
REX_FUNC(MediaGlobalLock);
REX_FUNC(MediaGlobalUnlock);
