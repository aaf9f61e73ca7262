#include "game/core/motion/track_keys.h"

#include <string>

#include "game/core/constants.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

template <typename KeyTime>
double KeyTimeAt(uint32_t track, uint32_t key_size, int32_t index) {
  return static_cast<double>(rex::Load<KeyTime>(TrackKeyAddress(track, index, key_size)));
}

// Bisects from the middle: i = n / 2 with the step s = (n + 1) / 2; while s is
// 2 or more, i moves by s / 2 towards the time and s halves rounding up.
template <typename KeyTime>
int32_t FindKey(uint32_t track, float time, uint32_t key_size) {
  if (time < qvr1::core::ImageOne()) return 0;
  const int32_t count = rex::GuestPtr<TrackHeader>(track)->key_count;
  // A track without keys names none; nothing past its header is read.
  if (count < 1) return -1;
  const double at = time;
  int32_t i = count / 2;
  for (int32_t step = (count + 1) / 2; step >= 2; step = (step + 1) / 2) {
    const int32_t half = step / 2;
    i += at < KeyTimeAt<KeyTime>(track, key_size, i) ? -half : half;
  }
  return at < KeyTimeAt<KeyTime>(track, key_size, i) ? i - 1 : i;
}

}  // namespace

int32_t TrackFindKey4(uint32_t track, float time) { return FindKey<int16_t>(track, time, 4); }
REX_FUNC(TrackFindKey4);

int32_t TrackFindKey8(uint32_t track, float time) { return FindKey<int32_t>(track, time, 8); }
REX_FUNC(TrackFindKey8);

int32_t TrackFindKey12(uint32_t track, float time) { return FindKey<int32_t>(track, time, 12); }
REX_FUNC(TrackFindKey12);

int32_t TrackFindKey16(uint32_t track, float time) { return FindKey<int32_t>(track, time, 16); }
REX_FUNC(TrackFindKey16);

int32_t TrackFindKeyShortTime8(uint32_t track, float time) { return FindKey<int16_t>(track, time, 8); }
REX_FUNC(TrackFindKeyShortTime8);

int32_t NameEndsWith(uint32_t a, uint32_t b) {
  const std::string name = rex::ReadGuestString(a);
  const std::string other = rex::ReadGuestString(b);
  // i and j: the positions in name and other, compared from their last characters backwards.
  int64_t i = static_cast<int64_t>(name.size()) - 1;
  int64_t j = static_cast<int64_t>(other.size()) - 1;
  while (i >= 0 && j >= 0) {
    if (name[i] != other[j]) return 0;
    --i;
    --j;
    if (i >= 0 && name[i] == '_' && j < 0) return 1;
    if (j >= 0 && other[j] == '_' && i < 0) return 1;
    if (i >= 0 && j >= 0 && name[i] == '_' && other[j] == '_') return 1;
  }
  return i == j ? 1 : 0;
}
REX_FUNC(NameEndsWith);
