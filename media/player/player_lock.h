// The player lock and the media system module, as far as the media library
// base needs them (the players themselves belong to the media audio code).
// The player lock serialises every player, stream, file and server-pass
// operation; it is recursive. Lock order: a server level's lock, then the
// player lock, then the platform device's copy-list lock, then its device lock.
#pragma once

#include "media/os/media_lock.h"

struct MediaPlayerLockState {
  MediaLockSlot slot;
  rex::be<int32_t> use_count;
};
REX_DECLARE_GLOBAL(MediaPlayerLockState, gMediaPlayerLock);

struct MediaSysModuleState {
  MediaLockSlot slot;
  rex::be<int32_t> use_count;
};
REX_DECLARE_GLOBAL(MediaSysModuleState, gMediaSysModule);

void MediaPlayerLockInit();
void MediaPlayerLockFinish();
void MediaPlayerLock();
void MediaPlayerUnlock();

void MediaSysModuleInit();
void MediaSysModuleFinish();

namespace media {

// Holds the player lock for one scope.
class PlayerLockScope {
 public:
  PlayerLockScope() { MediaPlayerLock(); }
  ~PlayerLockScope() { MediaPlayerUnlock(); }
  PlayerLockScope(const PlayerLockScope&) = delete;
  PlayerLockScope& operator=(const PlayerLockScope&) = delete;
};

}  // namespace media
