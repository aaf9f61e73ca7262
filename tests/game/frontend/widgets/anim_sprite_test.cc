// The animated sprite over a real renderer: the quads it draws each frame
// (which image, at what opacity, outgoing before incoming) through a fade in,
// a cross-fade, a fade out to rest, an end, and the requests it ignores.
#include "game/frontend/widgets/anim_sprite.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "game/core/tasks/task_manager.h"
#include "game/frontend/widgets/constants.h"
#include "game/render/resources/pool.h"
#include "game/ui/draw_list/draw_list.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "tests/game/render/batch_fixture.h"
#include "tests/game/ui/test_sheets.h"

namespace {

using qvr1::testing::DrawnBatch;

// A drawn quad: the image by its width, its opacity as the packed alpha, its left edge and depth.
struct Quad {
  float width;
  uint32_t alpha;
  float left;
  bool operator==(const Quad&) const = default;
};

constexpr float kWide = 32.0f;   // image 3
constexpr float kNarrow = 8.0f;  // image 5
constexpr int kFadeFrames = 16;  // frames from a play to the completed fade

uint32_t Alpha(float opacity) { return static_cast<uint32_t>(opacity * 255.0f); }
// The opacity of the incoming image after `frame` frames of a fade.
float In(int frame) { return static_cast<float>(frame) * widgets::kAnimSpriteFadeStep; }

class AnimSpriteTest : public qvr1::testing::BatchTest {
 protected:
  void SetUp() override {
    BatchTest::SetUp();
    TaskSystemInit(16, 64);
    PoolCreate(64 * 1024);
    sheet_ = qvr1::testing::PoolSheet({{0, 16, 16}, {3, 32, 16}, {5, 8, 4}});
    rex::GuestLocal<std::array<rex::be<float>, 3>> at;
    *at = {200.0f, 100.0f, 40.0f};
    task_ = AnimSpriteCreate(0x16100, sheet_, 0x30020, at.address(), 0.5f);
    ASSERT_NE(task_, 0u);
  }
  void TearDown() override {
    DrawListClear();
    sdk::crt::free(gPoolState->buffer);
    sdk::crt::free(gTaskList->records);
    sdk::crt::free(gTaskList->free_ring);
    BatchTest::TearDown();
  }
  AnimSpriteWork& Work() const { return *rex::GuestPtr<AnimSpriteWork>(task_ + 48); }
  uint32_t Update() const { return rex::GuestPtr<TaskRecord>(task_)->update; }

  // One frame: the task pass, then the draw list drawn; the quads in drawing order.
  std::vector<Quad> Frame() {
    TaskRunAll();
    DrawListSortAndDraw();
    std::vector<Quad> quads;
    for (const DrawnBatch& b : TakeDrawnBatches()) {
      float left = b.vertices[0].x, right = b.vertices[0].x;
      for (const auto& v : b.vertices) {
        left = std::min(left, v.x);
        right = std::max(right, v.x);
        EXPECT_EQ(v.colour & 0xFFFFFF, 0x7F7F7Fu) << "brightness 0.5";
      }
      quads.push_back({right - left, b.vertices[0].colour >> 24, left});
    }
    return quads;
  }
  // Runs `frames` frames; the quads of the last one.
  std::vector<Quad> Frames(int frames) {
    std::vector<Quad> last;
    for (int i = 0; i < frames; ++i) last = Frame();
    return last;
  }

  uint32_t sheet_ = 0;
  uint32_t task_ = 0;
};

TEST_F(AnimSpriteTest, CreatedIdleItDrawsNothingUntilPlayed) {
  const AnimSpriteWork& w = Work();
  EXPECT_EQ(rex::GuestPtr<TaskRecord>(task_)->priority, 0x6100u);
  EXPECT_EQ(w.sheet_param, 0x20u);
  EXPECT_EQ(w.current_image, -1);
  EXPECT_EQ(w.pending_image, -1);
  EXPECT_EQ(Update(), kTaskIdle);
  EXPECT_TRUE(Frames(3).empty());
}

TEST_F(AnimSpriteTest, FadesCrossFadeAndComeToRest) {
  struct Step {
    const char* what;
    int32_t play;  // played before the frames; kNoPlay = nothing played
    int frames;    // frames run; the quads of the last one are checked
    std::vector<Quad> quads;
    int32_t state;
  };
  constexpr int32_t kNoPlay = 100;
  const float wide_left = 200.0f - kWide / 2, narrow_left = 200.0f - kNarrow / 2;
  const Step steps[] = {
      {"a fade in from nothing draws only the incoming image", 3, 1, {{kWide, Alpha(In(1)), wide_left}}, 2},
      {"halfway", kNoPlay, 7, {{kWide, Alpha(In(8)), wide_left}}, 2},
      {"the frame the fade completes draws it whole", kNoPlay, 8, {{kWide, 255, wide_left}}, 1},
      {"then it is shown", kNoPlay, 5, {{kWide, 255, wide_left}}, 1},
      {"a cross-fade draws the outgoing image, then the incoming one",
       5,
       1,
       {{kWide, Alpha(1.0f - In(1)), wide_left}, {kNarrow, Alpha(In(1)), narrow_left}},
       2},
      {"a play during a fade makes its incoming image the outgoing one at full opacity",
       0,
       1,
       {{kNarrow, Alpha(1.0f - In(1)), narrow_left}, {16.0f, Alpha(In(1)), 192.0f}},
       2},
      {"the same image again cross-fades two copies",
       0,
       1,
       {{16.0f, Alpha(1.0f - In(1)), 192.0f}, {16.0f, Alpha(In(1)), 192.0f}},
       2},
      {"-1 fades out", -1, kFadeFrames - 1, {{16.0f, Alpha(1.0f - In(kFadeFrames - 1)), 192.0f}}, 2},
      {"and rests with nothing drawn in the frame it completes", kNoPlay, 1, {}, 0},
      {"resting draws nothing", kNoPlay, 3, {}, 0},
      {"a later play fades in again", 5, 2, {{kNarrow, Alpha(In(2)), narrow_left}}, 2},
      {"an image below -2 shows nothing", -7, kFadeFrames, {}, 1},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.play != kNoPlay) AnimSpritePlay(task_, s.play);
    EXPECT_EQ(Frames(s.frames), s.quads);
    EXPECT_EQ(Work().state, s.state);
  }
  EXPECT_EQ(Update(), rex::GuestAddressOfFunction<&AnimSpriteStateShow>());
  EXPECT_EQ(Work().current_image, -7);
}

TEST_F(AnimSpriteTest, AnImageTheSheetDoesNotHoldDrawsNothing) {
  for (const int32_t image : {1, 6, 0x7FFFFFFF}) {  // an empty entry, past the table, far past it
    SCOPED_TRACE(image);
    AnimSpritePlay(task_, image);
    EXPECT_TRUE(Frames(kFadeFrames + 1).empty());
  }
}

TEST_F(AnimSpriteTest, EndFadesOutThenEndsTheTaskAndLaterPlaysAreIgnored) {
  AnimSpritePlay(task_, 3);
  Frames(kFadeFrames);
  AnimSpritePlay(task_, kAnimSpriteEnd);
  EXPECT_EQ(Frame(), (std::vector<Quad>{{kWide, Alpha(1.0f - In(1)), 200.0f - kWide / 2}}));
  AnimSpritePlay(task_, 5);
  EXPECT_EQ(Work().pending_image, kAnimSpriteEnd) << "ignored";
  EXPECT_EQ(Work().fade, In(1)) << "the fade goes on";
  EXPECT_EQ(Frames(kFadeFrames - 2).size(), 1u);
  EXPECT_TRUE(Frame().empty()) << "nothing is drawn in the frame it ends";
  EXPECT_EQ(gTaskList->live_count, 0u) << "the task is gone";
}

}  // namespace
