/*
 * Keeps a ring of recent action values for each fighter and scores how often its newest run occurs
 * earlier in the ring. The writer moves start and end, and the reader walks backwards from the
 * newest entry; both rely on start equal to end meaning an empty ring.
 */
#include "game/battle/fighter/motion/action_log.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "game/battle/state/fighter_work.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr int32_t kActionLogSize = 64;
constexpr int32_t kActionLogLongest = 8;
constexpr int32_t kActionLogTallyCap = 8;

int32_t ActionLogBack(int32_t index) { return index == 0 ? kActionLogSize - 1 : index - 1; }

}  // namespace

void FighterActionLogPush(uint32_t fighter, int32_t value) {
  FighterWork& f = *rex::GuestPtr<FighterWork>(fighter);
  const int32_t end = static_cast<int8_t>(f.action_log_end) & (kActionLogSize - 1);
  const int32_t next = (end + 1) % kActionLogSize;
  // One place stays free so that a full ring differs from an empty one: with start 0 and end 63,
  // next is 0, so start moves to 1 first.
  if ((static_cast<int8_t>(f.action_log_start) & (kActionLogSize - 1)) == next) {
    f.action_log_start = static_cast<uint8_t>((f.action_log_start + 1) % kActionLogSize);
  }
  const int32_t v = value == kActionLogCurrent ? static_cast<int32_t>(f.action_word & 0xFFFFu) : value;
  f.action_log[end] = static_cast<int16_t>(v);
  f.action_log_end = static_cast<uint8_t>(next);
}

int32_t FighterActionLogRepetition(uint32_t fighter) {
  const FighterWork& f = *rex::GuestPtr<FighterWork>(fighter);
  const int32_t start = static_cast<int8_t>(f.action_log_start) & (kActionLogSize - 1);
  const int32_t end = static_cast<int8_t>(f.action_log_end) & (kActionLogSize - 1);
  if (start == end) return 0;
  const int32_t last = ActionLogBack(end);
  if (last == start) return 0;
  const auto entry = [&f](int32_t index) { return int16_t{f.action_log[index]}; };
  std::array<int32_t, kActionLogLongest> tallies{};
  // Each earlier position is compared backwards with the newest entries: 9, 5, 6, 5, 6, 5, 6 from
  // oldest to newest gives runs of 4 and 2, a sum of 2 and a result of 1.
  for (int32_t pos = last;;) {
    const int32_t i = ActionLogBack(pos);
    if (i == start) break;
    int32_t a = last;
    int32_t b = i;
    int32_t n = 0;
    while (entry(a) == entry(b)) {
      if (entry(a) >= 0) ++n;
      a = ActionLogBack(a);
      b = ActionLogBack(b);
      // A run that reaches 9 stops here and is then left out of the tallies.
      if (n > kActionLogLongest || b == start || entry(a) < 0) break;
    }
    if (n >= 1 && n <= kActionLogLongest) tallies[n - 1] = std::min(tallies[n - 1] + 1, kActionLogTallyCap);
    pos = i;
  }
  return std::accumulate(tallies.begin(), tallies.end(), 0) / 2;
}

REX_FUNC(FighterActionLogPush);
REX_FUNC(FighterActionLogRepetition);
