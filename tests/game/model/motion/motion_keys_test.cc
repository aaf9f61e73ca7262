// The key searches of the motion evaluators: the cursor searches over
// rotation and vector keys, and the binary search they fall back on.
#include <gtest/gtest.h>

#include <vector>

#include "game/core/motion/track_keys.h"
#include "game/model/data/motion_file.h"
#include "game/model/motion/motion_keys.h"
#include "tests/game/model/support/model_fixture.h"

namespace qvr1::testing {
namespace {

class MotionKeysTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    file_.emplace(0x4000);
  }
  void TearDown() override {
    file_.reset();
    ModelTest::TearDown();
  }
  // A rotation track and a vector track with keys at `times`, written into one clip.
  struct Tracks {
    uint32_t rotation;
    uint32_t vector;
  };
  Tracks Write(const std::vector<int>& times) {
    TrackPlan track;
    for (int t : times) {
      track.rotation.push_back({static_cast<int16_t>(t), 0, 0, 0});
      track.translation.push_back({t, 0, 0, 0});
    }
    const uint32_t set = WriteMotionSet(*file_, {{"a"}, {{.tracks = {track}}}});
    const ClipTracks tracks = ClipTracksOf(*MotionSetClip(*rex::GuestPtr<MotionSet>(set), 0), 0);
    return {tracks.rotation, tracks.translation};
  }

  std::optional<GuestFile> file_;
};

TEST_F(MotionKeysTest, CursorSearchesStepFromTheCursorOrSearchAfresh) {
  struct Case {
    std::vector<int> times;
    int32_t cursor;
    float time;
    int32_t key;
  };
  const Case cases[] =
      {
          {{0, 10, 20}, -1, 0.5f, 0},  {{0, 10, 20}, 2, 0.5f, 0},  // below 1.0: key 0 whatever the keys
          {{0, 10, 20}, -1, 10.0f, 1}, {{0, 10, 20}, -1, 9.99f, 0},
          {{0, 10, 20}, -1, 25.0f, 2}, {{5, 10}, -1, 2.0f, 0},
          {{5}, -1, 2.0f, 0},  // the binary search's -1 becomes 0
          {{0, 10, 20}, 2, 3.0f, 0},   {{0, 10, 20}, 0, 15.0f, 1},
          {{0, 10, 20}, 0, 10.0f, 0},  // on key k + 1 the step stops at k
          {{0, 10, 20}, 7, 15.0f, 1},  // a cursor past the keys searches afresh
          {{5}, 0, 30.0f, 0},          {{0, 10, 20, 30}, 1, 35.0f, 3},
      };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "cursor " << c.cursor << " time " << c.time << " keys " << c.times.size());
    const Tracks tracks = Write(c.times);
    EXPECT_EQ(MotionKeySeek8(tracks.rotation, c.cursor, c.time), c.key);
    EXPECT_EQ(MotionKeySeek16(tracks.vector, c.cursor, c.time), c.key);
  }
}

TEST_F(MotionKeysTest, TheBinarySearchOfRotationKeysFindsTheLastKeyNotAfterTheTime) {
  const struct {
    std::vector<int> times;
    float time;
    int32_t key;
  } cases[] = {{{0, 10, 20}, 10.0f, 1}, {{0, 10, 20}, 25.0f, 2}, {{5, 10}, 2.0f, 0},
               {{5}, 2.0f, -1},         {{5, 5, 9}, 5.0f, 1},    {{0, 10, 20}, 0.5f, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(TrackFindKeyShortTime8(Write(c.times).rotation, c.time), c.key) << c.time;
  }
}

}  // namespace
}  // namespace qvr1::testing
