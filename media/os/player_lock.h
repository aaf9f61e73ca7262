// The player lock: one re-entrant lock that serialises every player, read
// stream, transfer object, output binding, file-read handle and server pass
// of the media library (MediaApiLock / MediaApiUnlock forward to it). It is
// the outer lock: the sound-output module's lock and the stream-buffer lock
// are taken inside it. Its set-up is counted with plain reads and writes
// (set-up and finish run on one thread).
#pragma once

#include "media/os/media_lock.h"

struct MediaPlayerLockState {
  MediaLockSlot slot;
  rex::be<int32_t> use_count;
};
REX_DECLARE_GLOBAL(MediaPlayerLockState, gMediaPlayerLock);

void MediaPlayerLockInit();
void MediaPlayerLockFinish();
void MediaPlayerLock();
void MediaPlayerUnlock();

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
