// The held picture commands: fades, moves and scales land exactly on their
// target in the n-th frame (the command's frame the first) for several n and
// release the thread in frame n + 1; the corners follow a move and a scale
// with and without centring; a target changed half-way is still met; a
// paused context freezes value and count; n = 0 ends at once; picture
// numbers outside the table and a picture without its image are refused.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <functional>
#include <string>
#include <vector>

#include "game/core/tasks/texture_set.h"
#include "game/scene/flow_screen/sprite_sheet_records.h"
#include "game/script/clock/time_cursor.h"
#include "game/script/engine/constants.h"
#include "game/script/picture/picture_records.h"
#include "game/script/picture/picture_transitions.h"
#include "rex/cpu/guest_call.h"
#include "tests/game/script/model_slot_fixture.h"
#include "tests/game/script/operand_words.h"
#include "tests/support/host/log_capture.h"

namespace {

using qvr1::testing::Bits;

using qvr1::testing::LogCapture;
using qvr1::testing::LogHas;
using Floats = std::array<float, 4>;

// Drives the held picture commands one frame at a time and compares the picture record with exact
// values. Fade, Move and Scale each run the command once, which is the first frame; HeldFrames
// then calls the hook that the command left in the thread's work until it lets the thread go.
// Everything meets in one PictureRecord of the calling context, which the commands and hooks write
// and the tests read or alter between frames. HookSees has to be given the command's own words
// before HeldFrames runs, because Fade, Move and Scale do not record them.
Floats Of(const Vec4& v) { return {v.x, v.y, v.z, v.w}; }

constexpr int32_t kPicture = 5;
constexpr float kFactor = 0.5f;  // the test image's placement factor
constexpr int16_t kImageWidth = 40, kImageHeight = 24;

// The base fixture supplies the calling context, its thread and the file memory; this class adds
// one picture in a known state and the frame loop.
class PictureTransitionTest : public qvr1::testing::ModelSlotTest {
 protected:
  void SetUp() override {
    ModelSlotTest::SetUp();
    // The record is cleared first so that nothing carries over, then given a size and corners that
    // agree without centring: 2 + 10 = 12 and 3 + 6 = 9.
    Picture() = PictureRecord{};
    Picture().width = 10.0f;
    Picture().height = 6.0f;
    Picture().corner0 = Vec4{2.0f, 3.0f, 0.0f, 1.0f};
    Picture().corner1 = Vec4{12.0f, 9.0f, 0.0f, 1.0f};
  }
  // The index is not checked, so p has to lie in 0 to 47; the refusal test hands bad numbers to
  // the commands, never to this accessor.
  PictureRecord& Picture(int32_t p = kPicture) { return (*gPictureRecords)[kCallingContext][p]; }

  // A texture set holding one image of kImageWidth x kImageHeight, selected by the picture.
  void GiveImage() {
    const uint32_t set = files_->Take(kTextureSetHeaderSize);
    const uint32_t table = files_->Take(4);
    const uint32_t record = files_->Take(sizeof(SpriteImageRecord));
    TextureSetHeader& header = *rex::GuestPtr<TextureSetHeader>(set);
    header.count = 1;
    // Both links are offsets from the start of the set, not addresses: the header's to the table,
    // and the table's entry to the record. Storing an address in either would send the lookup far
    // outside the set.
    header.table_offset = table - set;
    rex::Store<uint32_t>(table, record - set);
    rex::GuestPtr<SpriteImageRecord>(record)->width = kImageWidth;
    rex::GuestPtr<SpriteImageRecord>(record)->height = kImageHeight;
    Picture().image = set;
    Picture().image_index = 0;
  }

  uint32_t Fade(int32_t frames, const Floats& rgba, int32_t p = kPicture) {
    // The words go in with the last parameter first: w, z, y, x, frame count, picture number. The
    // lists given to HookSees must keep this same order.
    return Run(EventCmdPictureFade, {Bits(rgba[3]), Bits(rgba[2]), Bits(rgba[1]), Bits(rgba[0]),
                                     static_cast<uint32_t>(frames), static_cast<uint32_t>(p)});
  }
  uint32_t Move(int32_t frames, float x, float y, int32_t p = kPicture) {
    return Run(EventCmdPictureMove,
               {Bits(0.0f), Bits(y), Bits(x), static_cast<uint32_t>(frames), static_cast<uint32_t>(p)});
  }
  uint32_t Scale(int32_t frames, float sx, float sy) {
    // The factors apply to the image's own size, not to the picture's current one: 1.5 on the 40
    // wide image gives 60, whatever width the picture had before. The command therefore needs
    // GiveImage first.
    return Run(EventCmdPictureScale,
               {Bits(sy), Bits(sx), static_cast<uint32_t>(frames), static_cast<uint32_t>(kPicture)});
  }

  // Runs `start` (the command's frame), then the hook once a frame with the
  // command's words on the stack, until the thread is let go; `seen` is
  // called after every held frame. The number of held frames.
  int HeldFrames(
      const std::function<uint32_t()>& start, const std::function<void()>& seen = [] {}) {
    uint32_t result = start();
    int held = 0;
    // The limit of 100 lies well above the longest run here, 30 frames. A hook that never lets go
    // ends the loop there and fails the check on the result below instead of hanging the test.
    for (; result == kScriptWaitResume && held < 100; ++held) {
      // Called before the hook, so the k-th call sees the record as frame k left it, with the
      // command's own frame as k = 1. Changes made in the callback take effect from the next hook
      // call.
      seen();
      result =
          Run([](uint32_t work,
                 uint32_t thread) { return rex::GuestCall<uint32_t>(ScriptWorkAt(work).pre_hook_b, work, thread); },
              hook_words_);
    }
    EXPECT_EQ(result, kScriptContinue);
    EXPECT_EQ(Work().pre_hook_b, 0u) << "the hook removes itself";
    return held;
  }
  // The words a hook finds on the stack: those of the last command.
  void HookSees(std::vector<uint32_t> words) { hook_words_ = std::move(words); }

  std::vector<uint32_t> hook_words_;
};

TEST_F(PictureTransitionTest, FadesMovesAndScalesLandOnTheTargetInFrameN) {
  GiveImage();
  const Floats colour{0.1f, 0.3f, 0.7f, 0.9f};
  for (const int32_t n : {1, 2, 3, 7, 30}) {
    // Each round starts again from values away from the targets. Without this the second n would
    // begin at the colour the first one reached, and the check on the first step would see no
    // change.
    Picture().colour = Vec4{1.0f, 1.0f, 1.0f, 1.0f};
    Picture().anchor = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
    Picture().width = 10.0f;
    Picture().height = 6.0f;
    std::vector<Floats> colours;
    const Floats start_colour = Of(Picture().colour);
    HookSees({Bits(colour[3]), Bits(colour[2]), Bits(colour[1]), Bits(colour[0]), static_cast<uint32_t>(n), kPicture});
    // With n = 3 the command makes step 1, two hook calls make steps 2 and 3, and a third hook
    // call releases the thread. The callback has then run three times, so both the count and the
    // number of colours are 3.
    EXPECT_EQ(HeldFrames([&] { return Fade(n, colour); }, [&] { colours.push_back(Of(Picture().colour)); }), n);
    ASSERT_EQ(colours.size(), static_cast<size_t>(n));
    EXPECT_EQ(colours.back(), colour) << "n " << n;
    // With n = 1 there is no earlier frame, and the index n - 2 would fall outside the vector.
    if (n > 1) {
      EXPECT_NE(colours[n - 2], colour) << "not before frame n, n " << n;
    }
    EXPECT_NE(colours.front(), start_colour) << "the command's frame is the first step, n " << n;

    HookSees({Bits(0.0f), Bits(-7.3f), Bits(33.1f), static_cast<uint32_t>(n), kPicture});
    EXPECT_EQ(HeldFrames([&] { return Move(n, 33.1f, -7.3f); }), n);
    // Values such as 33.1 and -7.3 have no exact binary form, so adding up rounded steps could
    // miss them by a last bit. Exact equality demands that the final frame meets the target
    // itself.
    EXPECT_EQ(Of(Picture().anchor), (Floats{33.1f, -7.3f, 0.0f, 1.0f})) << "n " << n;

    HookSees({Bits(0.5f), Bits(1.5f), static_cast<uint32_t>(n), kPicture});
    EXPECT_EQ(HeldFrames([&] { return Scale(n, 1.5f, 0.5f); }), n);
    EXPECT_EQ(static_cast<float>(Picture().width), kImageWidth * 1.5f) << "n " << n;
    EXPECT_EQ(static_cast<float>(Picture().height), kImageHeight * 0.5f) << "n " << n;
  }
}

TEST_F(PictureTransitionTest, CornersFollowTheMoveAndTheScaleWithAndWithoutCentring) {
  GiveImage();
  struct Case {
    uint32_t flags;
    Floats moved;   // x0, y0, x1, y1 after a move to (30, 20) with size 10 x 6
    Floats scaled;  // after a scale to 2 x 1 of the 40 x 24 image
  };
  // Traced for centring in x: the move gives 30 - 10 * 0.5 = 25 to 35. The scale makes the width 2
  // * 40 = 80, so x runs from 30 - 40 = -10 to 70, while y grows from 20 to 20 + 24 = 44.
  const Case cases[] = {
      {0, {30, 20, 40, 26}, {30, 20, 110, 44}},
      {kPictureCentreX, {25, 20, 35, 26}, {-10, 20, 70, 44}},
      {kPictureCentreY, {30, 17, 40, 23}, {30, 8, 110, 32}},
      {kPictureCentreX | kPictureCentreY, {25, 17, 35, 23}, {-10, 8, 70, 32}},
  };
  for (const Case& c : cases) {
    // The flags are written straight into the record, so the corners still belong to the previous
    // case until the move lays them out. From the second case on the anchor already stands at (30,
    // 20), so this must happen even when the move covers no distance.
    Picture().flags = c.flags;
    Picture().width = 10.0f;
    Picture().height = 6.0f;
    HookSees({Bits(0.0f), Bits(20.0f), Bits(30.0f), 4, kPicture});
    HeldFrames([&] { return Move(4, 30.0f, 20.0f); });
    EXPECT_EQ((Floats{Picture().corner0.x, Picture().corner0.y, Picture().corner1.x, Picture().corner1.y}), c.moved)
        << "flags " << c.flags;
    HookSees({Bits(1.0f), Bits(2.0f), 3, kPicture});
    HeldFrames([&] { return Scale(3, 2.0f, 1.0f); });
    EXPECT_EQ((Floats{Picture().corner0.x, Picture().corner0.y, Picture().corner1.x, Picture().corner1.y}), c.scaled)
        << "flags " << c.flags;
  }
  // The corner table holds numbers worked out by hand for a factor of 0.5, so a change of the
  // constant stops the build until the table is redone.
  static_assert(kFactor == 0.5f);
}

TEST_F(PictureTransitionTest, ATargetChangedHalfWayIsStillMetInFrameN) {
  const Floats second{0.25f, 0.5f, 0.75f, 1.0f};
  HookSees({Bits(0.0f), Bits(0.0f), Bits(0.0f), Bits(0.0f), 6, kPicture});
  int frame = 0;
  EXPECT_EQ(HeldFrames(
                [&] {
                  return Fade(6, {0, 0, 0, 0});
                },
                [&] {
                  // Only the record's target changes; the words on the stack still say 0. The fade
                  // can end on the new colour only if frames 4 to 6 take their target from the
                  // record.
                  if (++frame == 3) Picture().target_colour = Vec4{second[0], second[1], second[2], second[3]};
                }),
            6);
  EXPECT_EQ(Of(Picture().colour), second);
}

TEST_F(PictureTransitionTest, APausedContextFreezesTheValueAndTheCount) {
  Picture().anchor = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
  HookSees({Bits(0.0f), Bits(0.0f), Bits(8.0f), 4, kPicture});
  int frame = 0;
  std::vector<float> xs;
  const int held = HeldFrames([&] { return Move(4, 8.0f, 0.0f); },
                              [&] {
                                ++frame;
                                // The state set here governs the next hook call. It is paused
                                // after frames 2, 3 and 4, so x stays at 4 for three more frames,
                                // then the two remaining steps of 2 lead to 6 and 8.
                                Context(kCallingContext).state =
                                    frame >= 2 && frame < 5 ? kScriptStatePaused : kScriptStateRunning;
                                xs.push_back(Picture().anchor.x);
                              });
  EXPECT_EQ(held, 7) << "four moving frames and three paused ones";
  EXPECT_EQ(xs, (std::vector<float>{2, 4, 4, 4, 4, 6, 8}));
}

TEST_F(PictureTransitionTest, NoFramesEndsAtOnceWithTargetAndCountStored) {
  auto* block = rex::GuestPtr<ScriptThreadTimeBlock>(CallingThread().v[kRegThreadBlock]);
  (*gEventClock)[kCallingContext] = 12.5f;
  Picture().colour = Vec4{1.0f, 1.0f, 1.0f, 1.0f};
  EXPECT_EQ(Fade(0, {0.5f, 0.5f, 0.5f, 0.5f}), kScriptContinue);
  EXPECT_EQ(Work().pre_hook_b, 0u);
  // With no frames the target is stored but not applied: the colour keeps its old value.
  EXPECT_EQ(Of(Picture().colour), (Floats{1, 1, 1, 1}));
  EXPECT_EQ(Of(Picture().target_colour), (Floats{0.5f, 0.5f, 0.5f, 0.5f}));
  EXPECT_EQ(static_cast<float>(Picture().colour_frames), 0.0f);
  EXPECT_EQ(block->cursor_set, 1u) << "the time cursor is still started";
  EXPECT_EQ(block->cursor, 12);
  EXPECT_EQ(Move(-3, 9.0f, 9.0f), kScriptContinue);
  EXPECT_EQ(static_cast<float>(Picture().move_frames), -3.0f);
  // A negative count is added to the cursor like any other: 12 + (-3) = 9.
  EXPECT_EQ(block->cursor, 9);
}

TEST_F(PictureTransitionTest, RefusesPictureNumbersOutsideTheTableAndAPictureWithoutItsImage) {
  // These are the numbers just outside the valid range of 0 to 47 on either side.
  for (const int32_t p : {-1, 48}) {
    LogCapture log;
    EXPECT_EQ(Fade(5, {0, 0, 0, 0}, p), kScriptContinue);
    EXPECT_EQ(Move(5, 1.0f, 1.0f, p), kScriptContinue);
    EXPECT_EQ(Work().pre_hook_b, 0u) << p;
    EXPECT_TRUE(LogHas(log, "picture " + std::to_string(p) + " does not exist")) << p;
  }
  EXPECT_EQ(Picture(47).colour_frames, 0.0f) << "the neighbouring record is untouched";

  LogCapture log;
  Picture().image = 0;
  EXPECT_EQ(Scale(5, 2.0f, 2.0f), kScriptContinue);
  EXPECT_EQ(Work().pre_hook_b, 0u);
  EXPECT_EQ(static_cast<float>(Picture().width), 10.0f);
  // The refusal is logged under the hook's name although only the command was called here.
  EXPECT_TRUE(LogHas(log, "EventHookPictureScale"));
}

}  // namespace
