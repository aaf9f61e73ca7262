/*
 * Finds a key by walking from the caller's last position, so times that move a little cost a few
 * reads. One template serves both key layouts, and a cursor outside the keys goes to that layout's
 * binary search. The result is only returned, not stored here.
 */
#include "game/model/motion/motion_keys.h"

#include "game/core/motion/track_keys.h"
#include "game/model/data/motion_file.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

template <typename Key>
float KeyTime(uint32_t track, int32_t index) {
  return static_cast<float>(rex::GuestPtr<Key>(TrackKeyAddress(track, index, sizeof(Key)))->time);
}

template <typename Key, int32_t (*BinarySearch)(uint32_t, float)>
int32_t Seek(uint32_t track, int32_t cursor, float time) {
  if (time < 1.0f) return 0;
  const int32_t last = rex::GuestPtr<TrackHeader>(track)->key_count - 1;
  // With no keys `last` is -1, so any cursor takes this branch and no key is read by stepping.
  if (cursor < 0 || cursor > last) {
    const int32_t found = BinarySearch(track, time);
    return found < 0 ? 0 : found;
  }
  int32_t k = cursor;
  while (true) {
    if (KeyTime<Key>(track, k) <= time) {
      // The test for the last key comes first, so key k + 1 exists when it is read. At a time
      // equal to a key's, the side of approach decides: with keys at 0, 10 and 20 and time 10,
      // cursor 0 gives key 0 and cursor 2 gives key 1.
      if (k == last || time <= KeyTime<Key>(track, k + 1)) return k;
      ++k;
    } else {
      --k;
    }
    if (k <= 0) return 0;
    if (k >= last) return last;
  }
}

}  // namespace

int32_t MotionKeySeek8(uint32_t track, int32_t cursor, float time) {
  return Seek<RotationKey, &TrackFindKeyShortTime8>(track, cursor, time);
}
int32_t MotionKeySeek16(uint32_t track, int32_t cursor, float time) {
  return Seek<VectorKey, &TrackFindKey16>(track, cursor, time);
}

REX_FUNC(MotionKeySeek8);
REX_FUNC(MotionKeySeek16);
