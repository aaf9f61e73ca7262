// The movie frame pool: claims, display order, hand-out and return, the
// numbering, the errors of a wrong return, the picture size and the buffer area.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "media/movie/movie_error.h"
#include "media/movie/movie_frames.h"
#include "media/movie/movie_handle.h"
#include "media/movie/movie_timing.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "tests/media/media_fixture.h"

namespace {

using qvr1::testing::GuestBuffer;

std::vector<uint32_t> g_frames_errors;
int32_t g_frames_fill_ticks = 0;
void RecordFramesError(uint32_t, uint32_t code) { g_frames_errors.push_back(code); }
// The player layer's fill: the picture's time into the payload.
void FillFramesPayload(uint32_t, uint32_t payload) {
  rex::Store<int32_t>(payload + kMoviePayloadTicks, g_frames_fill_ticks);
  rex::Store<int32_t>(payload + kMoviePayloadRate, 1000);
}
uint32_t RefuseFramesSize(uint32_t user, int32_t width, int32_t) { return width > static_cast<int32_t>(user) ? 1 : 0; }

}  // namespace

REX_FUNC(RecordFramesError);
REX_FUNC(FillFramesPayload);
REX_FUNC(RefuseFramesSize);

namespace {

class MovieFramesTest : public qvr1::testing::MediaTest {
 protected:
  void SetUp() override {
    MediaTest::SetUp();
    MediaMovieLocksCreate();
    g_frames_errors.clear();
    *gMovieErrors = MovieErrorState{};
    movie()->error_hook.function = rex::GuestAddressOfFunction<&RecordFramesError>();
    movie()->state = 4;
    movie()->frames_in_use = 4;
    movie()->params[kMovieParamPresentHold] = 1;  // every picture due unless a test says otherwise
    for (auto& frame : movie()->frames) {
      frame.display_number = -1;
      frame.stamp_a = 1;
      frame.stamp_b = 1;
    }
  }
  void TearDown() override {
    MediaMovieLocksDestroy();
    *gMovieErrors = MovieErrorState{};
    MediaTest::TearDown();
  }
  MovieHandle* movie() { return rex::GuestPtr<MovieHandle>(handle_); }
  uint32_t Frame(int index) { return handle_ + offsetof(MovieHandle, frames) + index * sizeof(MovieFrameRecord); }
  int IndexOf(uint32_t frame) {
    return frame == 0 ? -1 : static_cast<int>((frame - Frame(0)) / sizeof(MovieFrameRecord));
  }
  // Takes the next frame: its index or -1, the result in *result.
  int Take(uint32_t* result = nullptr) {
    const uint32_t code =
        MediaMovieTakeFrame(handle_, out_, out_ + 4, rex::GuestAddressOfFunction<&FillFramesPayload>());
    if (result != nullptr) *result = code;
    const uint32_t payload = rex::Load<uint32_t>(out_);
    return payload == 0 ? -1 : IndexOf(MediaMovieFrameOfSlot(handle_, payload));
  }

  GuestBuffer handle_{sizeof(MovieHandle)};
  GuestBuffer out_{8};
};

TEST_F(MovieFramesTest, ClaimOrderHandOutAndReturn) {
  // Claims take free records that the player layer does not hold, below the count.
  movie()->frames[1].busy = 1;
  std::vector<int> claimed;
  for (int attempt = 0; attempt < 4; ++attempt) claimed.push_back(IndexOf(MediaMovieFrameClaim(handle_)));
  EXPECT_EQ(claimed, (std::vector<int>{0, 2, 3, -1}));

  // Decoded in an order the keys correct: frame 3 first, then 0 and 2 with equal keys (lower index first).
  struct Keys {
    int index;
    int32_t a, b;
  };
  for (const Keys& keys : {Keys{0, 5, 1}, Keys{2, 5, 1}, Keys{3, 5, 0}}) {
    movie()->frames[keys.index].order_key_a = keys.a;
    movie()->frames[keys.index].order_key_b = keys.b;
  }
  MediaMovieFrameSetDecoded(Frame(0));
  EXPECT_EQ(MediaMovieNextFrame(handle_), 0u);  // the only ready frame is held back
  EXPECT_EQ(MediaMovieCountWaitingFrames(handle_), 1);
  MediaMovieFrameSetDecodedKept(Frame(2));
  MediaMovieFrameSetDecoded(Frame(3));

  movie()->numbering_mode = kMovieNumberingByDisplay;
  movie()->next_display_number = 0x7FFFFFFE;
  std::vector<int> shown;
  std::vector<int32_t> numbers;
  for (int attempt = 0; attempt < 3; ++attempt) {
    shown.push_back(Take());
    numbers.push_back(rex::Load<int32_t>(out_ + 4));
  }
  EXPECT_EQ(shown, (std::vector<int>{3, 0, -1}));  // frame 2 is the last ready one, held back
  EXPECT_EQ(numbers[0], 0x7FFFFFFE);
  EXPECT_EQ(numbers[1], 0x7FFFFFFF);
  MediaMovieSetStreamEnd(handle_);
  EXPECT_EQ(Take(), 2);
  EXPECT_EQ(rex::Load<int32_t>(out_ + 4), 0);
  EXPECT_EQ(MediaMovieCountWaitingFrames(handle_), -1);

  // Returning by display number: a kept frame stays kept, the others become free.
  struct Return {
    int32_t number;
    uint32_t result;
    int index;
    int32_t state_after;
  };
  const Return returns[] = {{0, 0, 2, 3}, {0x7FFFFFFE, 0, 3, 0}, {12, kMovieFrameNumberUnknown, -1, 0}};
  for (const auto& test : returns) {
    rex::Store<int32_t>(out_ + 4, test.number);
    EXPECT_EQ(MediaMovieReleaseFrameLocked(handle_, 0, out_ + 4), test.result) << test.number;
    if (test.index < 0) continue;
    EXPECT_EQ(movie()->frames[test.index].state, test.state_after);
    EXPECT_EQ(movie()->frames[test.index].display_number, -1);
    EXPECT_EQ(movie()->picture_slots[test.index].in_use, 0u);
  }
  MediaMovieFrameReleaseKept(Frame(2));
  EXPECT_EQ(movie()->frames[2].state, 0);
}

TEST_F(MovieFramesTest, HandOutsTheTimingRefusesAndWrongReturns) {
  movie()->frames[0].state = 2;
  movie()->frames[1].state = 2;
  movie()->frames[1].order_key_a = 1;
  movie()->frames[0].final = 1;
  movie()->frames[1].final = 1;
  // Not due yet: nothing handed out, but the picture's time is taken as the last presented.
  movie()->params[kMovieParamPresentHold] = 0;
  movie()->params[kMovieParamPresentMode] = 1;
  movie()->sync.clock_rate = 1000;
  movie()->sync.clock_ticks = 10;
  g_frames_fill_ticks = 40;
  EXPECT_EQ(Take(), -1);
  EXPECT_EQ(movie()->last_presented_ticks, 40);
  movie()->sync.clock_ticks = 40;
  EXPECT_EQ(Take(), 0);
  EXPECT_EQ(movie()->last_handed_out, Frame(0));

  // Other modes: only the frame handed out last comes back; the same frame is offered again until then.
  const uint32_t payload0 = rex::Load<uint32_t>(out_);
  EXPECT_EQ(Take(), 0);
  const uint32_t payload1 = handle_ + offsetof(MovieHandle, picture_slots) + sizeof(MoviePictureSlot) + 8;
  movie()->picture_slots[1].in_use = 1;  // handed out earlier, not last
  struct Case {
    uint32_t payload;
    uint32_t result;
  };
  const Case cases[] = {
      {payload1, kMovieFrameNotLastHanded},
      {payload1 + uint32_t{sizeof(MoviePictureSlot)}, kMovieFrameNotHandedOut},  // slot 2 is not out
      {handle_ + 4, kMovieFrameNotHandedOut},                                    // no slot's payload
      {payload0, 0},
      {payload0, kMovieFrameNotHandedOut},  // already back
  };
  for (const auto& test : cases) EXPECT_EQ(MediaMovieReleaseFrame(handle_, test.payload, 0), test.result);
  EXPECT_EQ(movie()->frames[0].state, 0);
  EXPECT_EQ(movie()->frames[1].state, 2);
  EXPECT_EQ(movie()->picture_slots[1].in_use, 1u);

  // A frame without its stamps is refused before it is handed out.
  movie()->picture_slots[1].in_use = 0;
  movie()->frames[1].stamp_b = -1;
  uint32_t result = 0;
  EXPECT_EQ(Take(&result), -1);
  EXPECT_EQ(result, kMovieFrameWithoutStamp);
  EXPECT_EQ(movie()->picture_slots[1].in_use, 0u);
  EXPECT_EQ(movie()->last_handed_out, Frame(0));
  EXPECT_EQ(g_frames_errors.back(), kMovieFrameWithoutStamp);
}

TEST_F(MovieFramesTest, EmptyPoolsAndStateChanges) {
  movie()->frames_in_use = 0;
  movie()->frames[0].state = 2;
  EXPECT_EQ(MediaMovieFrameClaim(handle_), 0u);
  EXPECT_EQ(MediaMovieNextFrame(handle_), 0u);
  EXPECT_EQ(MediaMovieCountWaitingFrames(handle_), 0);
  MediaMovieSetStreamEnd(handle_);
  EXPECT_EQ(MediaMovieCountWaitingFrames(handle_), -1);

  struct Case {
    void (*change)(uint32_t);
    int32_t before, after;
  };
  const Case cases[] = {
      {MediaMovieFrameReleaseShown, 4, 3}, {MediaMovieFrameReleaseShown, 2, 0}, {MediaMovieFrameReleaseShown, 3, 0},
      {MediaMovieFrameReleaseKept, 4, 2},  {MediaMovieFrameReleaseKept, 3, 0},  {MediaMovieFrameSetFree, 1, 0},
  };
  for (const auto& test : cases) {
    movie()->frames[5].state = test.before;
    movie()->frames[5].display_number = 9;
    test.change(Frame(5));
    EXPECT_EQ(movie()->frames[5].state, test.after) << test.before;
    test.change(0);  // a null frame changes nothing
  }
  movie()->frames_in_use = 4;
  movie()->end_of_stream = 0;
  movie()->frames[1].state = 4;
  MediaMovieMarkFramesFinal(handle_);
  EXPECT_EQ(movie()->frames[0].final, 1);
  EXPECT_EQ(movie()->frames[1].final, 1);
  EXPECT_EQ(movie()->frames[2].final, 0);
  EXPECT_EQ(MediaMovieSlotOfFrame(handle_, Frame(5)), 0u);  // beyond the count
}

TEST_F(MovieFramesTest, PictureSizeAndBufferArea) {
  struct Case {
    int32_t layout_width, layout_height;
    bool callback;
    int32_t width, height;
    int32_t result;
  };
  const Case cases[] = {
      {0, 0, false, 720, 480, 0},     {0, 0, true, 720, 480, 0},       {0, 0, true, 800, 480, -1},
      {720, 480, false, 720, 480, 0}, {720, 480, false, 720, 576, -1}, {720, 480, true, 640, 480, -1},
  };
  for (const auto& test : cases) {
    movie()->layout_width = test.layout_width;
    movie()->layout_height = test.layout_height;
    movie()->size_callback = test.callback ? rex::GuestAddressOfFunction<&RefuseFramesSize>() : 0;
    movie()->size_user = 720;
    EXPECT_EQ(MediaMovieCheckPictureSize(handle_, test.width, test.height), test.result) << test.width;
  }

  movie()->buffer_count = 2;
  const MovieBufferArea& area = movie()->buffer_area;
  EXPECT_EQ(MediaMovieSetBufferArea(handle_, 0x40000000, 4, 0x1000), kMovieFewBuffers);
  EXPECT_EQ(area.count, 0);
  EXPECT_EQ(MediaMovieSetBufferArea(handle_, 0x40000000, 40, 0x1000), 0u);
  EXPECT_EQ(area.count, 40);
  EXPECT_EQ(area.entries[16].address, 0x40010000u);
  movie()->buffer_count = -2;
  EXPECT_EQ(MediaMovieSetBufferArea(handle_, 0x50000000, 1, 0x1000), 0u);
  EXPECT_EQ(area.entries[0].address, 0x50000000u);
  EXPECT_EQ(area.entries[1].address, 0x40001000u);  // left from before
  EXPECT_EQ(MediaMovieSetBufferArea(handle_, 0x50000000, 0, 0x1000), 0u);
  EXPECT_EQ(area.base, 0u);
  EXPECT_EQ(area.entries[16].address, 0u);
}

}  // namespace
