/*
 * Keeps two use-counted locks, one for the players and one for the media system module, each
 * created in its own slot by the first init and destroyed by the last finish. Both pairs go
 * through the same two helpers, so only the state handed in differs. Enter and leave read the lock
 * address from the slot at each call, so they belong between an init and its matching finish. A
 * failed enter or leave is reported and control returns to the caller.
 */
#include "media/player/player_lock.h"

#include "media/base/media_error.h"
#include "rex/cpu/registration.h"

REX_GLOBAL(MediaPlayerLockState, gMediaPlayerLock);
REX_GLOBAL(MediaSysModuleState, gMediaSysModule);

namespace {

// The first user creates the lock in its slot; a failure is reported.
void CreateLockOnFirstUse(rex::be<int32_t>& use_count, MediaLockSlot& slot, const char* what) {
  if (++use_count != 1) return;
  slot.lock = MediaLockCreate(media::LockStorage(slot), kMediaLockBufferSize);
  if (slot.lock == 0) media::NotifyErrorf("{}: lock creation failed", what);
}

// The last user destroys the lock and clears its address.
void DestroyLockOnLastUse(rex::be<int32_t>& use_count, MediaLockSlot& slot) {
  // A count already at zero ends here before the decrement, so it cannot go negative; from 2, the
  // first finish only lowers it to 1.
  if (use_count <= 0 || --use_count != 0) return;
  if (slot.lock != 0) MediaLockDestroy(slot.lock);
  slot.lock = 0;
}

void EnterOrReport(uint32_t lock, const char* what) {
  if (MediaLockEnter(lock) < 0) media::NotifyErrorf("{}: enter failed", what);
}

void LeaveOrReport(uint32_t lock, const char* what) {
  if (MediaLockLeave(lock) < 0) media::NotifyErrorf("{}: leave failed", what);
}

}  // namespace

void MediaPlayerLockInit() { CreateLockOnFirstUse(gMediaPlayerLock->use_count, gMediaPlayerLock->slot, "player lock"); }
void MediaPlayerLockFinish() { DestroyLockOnLastUse(gMediaPlayerLock->use_count, gMediaPlayerLock->slot); }
void MediaPlayerLock() { EnterOrReport(gMediaPlayerLock->slot.lock, "player lock"); }
void MediaPlayerUnlock() { LeaveOrReport(gMediaPlayerLock->slot.lock, "player lock"); }

void MediaSysModuleInit() {
  CreateLockOnFirstUse(gMediaSysModule->use_count, gMediaSysModule->slot, "media system module");
}
void MediaSysModuleFinish() { DestroyLockOnLastUse(gMediaSysModule->use_count, gMediaSysModule->slot); }

REX_FUNC(MediaPlayerLockInit);
REX_FUNC(MediaPlayerLockFinish);
REX_FUNC(MediaPlayerLock);
REX_FUNC(MediaPlayerUnlock);
REX_FUNC(MediaSysModuleInit);
REX_FUNC(MediaSysModuleFinish);
