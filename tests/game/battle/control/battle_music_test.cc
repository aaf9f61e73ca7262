// A music list gives its only track, no track when it is empty, and one of its
// leading tracks drawn with the C runtime's rand.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "game/battle/control/battle_music.h"
#include "rex/cpu/guest_stack.h"
#include "sdk/crt/runtime.h"
#include "tests/support/guest/guest_test.h"

namespace {

class BattleMusicTest : public qvr1::testing::GuestTest {};

using TrackList = std::array<int8_t, 4>;

uint32_t Place(rex::GuestLocal<TrackList>& list, const TrackList& tracks) {
  *list = tracks;
  return list.address();
}

TEST_F(BattleMusicTest, PicksFromTheLeadingTracks) {
  rex::GuestLocal<TrackList> list;
  EXPECT_EQ(BattlePickTrack(Place(list, {3, -1, 5, 7})), 3);
  EXPECT_EQ(BattlePickTrack(Place(list, {-1, 4, 5, 6})), kNoTrack);
  struct Case {
    TrackList list;
    std::vector<int32_t> tracks;  // the leading tracks the draws choose from
  };
  const Case cases[] = {{{2, 4, 6, 8}, {2, 4, 6, 8}}, {{1, 0, 9, -2}, {1, 0, 9}}};
  for (const Case& c : cases) {
    sdk::crt::srand(11);
    std::vector<int32_t> picked;
    for (int i = 0; i < 32; ++i) picked.push_back(BattlePickTrack(Place(list, c.list)));
    sdk::crt::srand(11);
    for (int32_t track : picked) EXPECT_EQ(track, c.tracks[sdk::crt::rand() % c.tracks.size()]);
  }
}

}  // namespace
