// Locks of the media library: a recursive platform critical section placed in
// a caller-owned buffer of at least 32 bytes (at the buffer's address rounded
// up to a multiple of 4), the reference-counted library-wide global lock, and
// the forwarders to the player lock.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr uint32_t kMediaLockBufferSize = 32;
inline constexpr uint32_t kMediaLockRecordSize = 28;

// A lock kept in a record: its buffer and the lock's address (0 while none exists).
struct MediaLockSlot {
  uint8_t storage[kMediaLockBufferSize];
  rex::be<uint32_t> lock;
};

struct MediaGlobalLockState {
  MediaLockSlot slot;
  rex::be<int32_t> use_count;
};
REX_DECLARE_GLOBAL(MediaGlobalLockState, gMediaGlobalLock);

uint32_t MediaLockCreate(uint32_t buffer, uint32_t size);
void MediaLockDestroy(uint32_t lock);
int32_t MediaLockEnter(uint32_t lock);
int32_t MediaLockLeave(uint32_t lock);
void MediaApiLock();
void MediaApiUnlock();

void MediaGlobalLockInit();
void MediaGlobalLockFinish();
void MediaGlobalLock();
void MediaGlobalUnlock();

namespace media {

// The guest address of a lock slot's buffer.
inline uint32_t LockStorage(const MediaLockSlot& slot) { return rex::GuestAddressOf(&slot.storage[0]); }

// Holds a media lock for one scope; a lock that cannot be entered is reported by the lock layer.
class ScopedMediaLock {
 public:
  explicit ScopedMediaLock(uint32_t lock) : lock_(lock) { MediaLockEnter(lock_); }
  ~ScopedMediaLock() { MediaLockLeave(lock_); }
  ScopedMediaLock(const ScopedMediaLock&) = delete;
  ScopedMediaLock& operator=(const ScopedMediaLock&) = delete;

 private:
  uint32_t lock_;
};

}  // namespace media
