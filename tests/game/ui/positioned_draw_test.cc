// Positioned draw requests: how the two key tracks are evaluated into the
// request record (exact keys, blends, clamped times, the override, offset,
// colour and scale factors), the depth the request is queued at, and the
// requests that are refused (a track that never reaches its time, a full
// scratch area).
#include "game/ui/draw_list/positioned_draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/core/constants.h"
#include "game/core/tasks/task_manager.h"
#include "game/render/shapes/shape_data.h"
#include "game/render/state/draw_setup.h"
#include "game/ui/draw_list/constants.h"
#include "game/ui/draw_list/draw_list.h"
#include "rex/cpu/guest_call.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "tests/support/guest/guest_test.h"
#include "tests/support/host/log_capture.h"

namespace {

// Position keys at the given frames: scale x = frame, position x = 10 * frame, z = 100 + frame.
// Appearance keys at the same frames: red = frame / 100, texture index = frame.
class PositionedDrawTest : public qvr1::testing::GuestTest {
 protected:
  // Builds a scratch area of exactly four records and one image whose corners the key scales
  // multiply. The refusal test counts on the four: its fifth request has to find no room.
  void SetUp() override {
    GuestTest::SetUp();
    rex::Store<float>(qvr1::core::kImageOneAddress, 1.0f);  // the image's 1.0 that the blends read
    scratch_ = sdk::crt::calloc(1, 4 * sizeof(PositionedDrawRecord));
    *gDrawScratch = {scratch_, scratch_ + 4 * sizeof(PositionedDrawRecord), scratch_,
                     scratch_ + 4 * sizeof(PositionedDrawRecord)};
    // The corners lie evenly about the origin, so a scale x of 5 gives x0 = -10 and x1 = 10. Half
    // width 2 and half height 3 differ, so swapped axes would show.
    corners_ = sdk::crt::calloc(1, sizeof(ShapeEntry));
    auto& image = *rex::GuestPtr<ShapeEntry>(corners_);
    image.corner0.x = -2.0f;
    image.corner0.y = -3.0f;
    image.corner1.x = 2.0f;
    image.corner1.y = 3.0f;
    image.frame_key_count = kTrackKeyLimit;  // the tracks' own bounds, unless a case sets the image's
    image.part_key_count = kTrackKeyLimit;
  }
  // Releases in the reverse of SetUp, with the base fixture last.
  void TearDown() override {
    for (uint32_t block : blocks_) sdk::crt::free(block);
    sdk::crt::free(corners_);
    sdk::crt::free(scratch_);
    GuestTest::TearDown();
  }
  // Returns the guest address of a zeroed block that the fixture owns until TearDown, so a test
  // can build tracks inside a call's argument list and never free them.
  uint32_t Block(uint32_t size) {
    blocks_.push_back(sdk::crt::calloc(1, size));
    return blocks_.back();
  }
  // `capacity` keys are allocated (zeroed past the given frames), so that a search
  // reading as far as a track's length finds known keys, not a neighbour's memory.
  uint32_t PositionTrack(const std::vector<int32_t>& frames, size_t capacity = 0) {
    // With frames {0, 10} and capacity 101 the block holds 101 keys; keys 2 to 100 stay at frame
    // 0, so none of them can reach a time above 0.
    const uint32_t track = Block(static_cast<uint32_t>(std::max(frames.size(), capacity) * sizeof(ShapeFrameKey)));
    auto* keys = rex::GuestPtr<ShapeFrameKey>(track);
    for (size_t i = 0; i < frames.size(); ++i) {
      const float f = static_cast<float>(frames[i]);
      keys[i].frame = frames[i];
      keys[i].scale_x = f;
      keys[i].scale_y = 1.0f;
      keys[i].angle = 0.0f;
      // w is 7 in every key, so a blend of two keys leaves it at 7 and anything added to it would
      // show.
      keys[i].position = Vec4{10.0f * f, 0.0f, 100.0f + f, 7.0f};
    }
    return track;
  }
  uint32_t AppearanceTrack(const std::vector<int32_t>& frames, size_t capacity = 0) {
    const uint32_t track = Block(static_cast<uint32_t>(std::max(frames.size(), capacity) * sizeof(ShapePartKey)));
    auto* keys = rex::GuestPtr<ShapePartKey>(track);
    for (size_t i = 0; i < frames.size(); ++i) {
      keys[i].frame = frames[i];
      keys[i].texture_index = static_cast<uint32_t>(frames[i]);
      // Not zero, so that an override with a state of 0 can be told from the track's own.
      keys[i].batch_state = 0x44;
      keys[i].colour = Vec4{static_cast<float>(frames[i]) / 100.0f, 1.0f, 1.0f, 1.0f};
      keys[i].tex_rect[2] = 16.0f;
    }
    return track;
  }
  // Accepted requests take records in order from the cursor, so index 0 is the first one since the
  // cursor was last at the start of the area.
  const PositionedDrawRecord& Record(int32_t index) const {
    return *rex::GuestPtr<PositionedDrawRecord>(scratch_ + index * sizeof(PositionedDrawRecord));
  }

  uint32_t scratch_ = 0;
  uint32_t corners_ = 0;
  std::vector<uint32_t> blocks_;
};

TEST_F(PositionedDrawTest, TracksGiveExactKeysBlendsAndClampedTimes) {
  struct Case {
    const char* what;
    std::vector<int32_t> frames;
    // length is one past the last usable frame: a length of 11 clamps time 15 to 10.
    float time, length;
    float scale_x, x, red;
  };
  // In the fourth case time 15 clamps to 10, halfway between keys 8 and 12: x = (80 + 120) / 2 =
  // 100 and red = (0.08 + 0.12) / 2 = 0.10. In the last, time 1 lies before key 4 and nothing is
  // extrapolated: x stays 40.
  const Case cases[] = {
      {"a time on a key uses it unchanged", {0, 10, 20}, 10.0f, 21.0f, 10.0f, 100.0f, 0.10f},
      {"halfway between keys 0 and 10", {0, 10}, 5.0f, 11.0f, 5.0f, 50.0f, 0.05f},
      {"past the end onto the key at length - 1", {0, 10}, 15.0f, 11.0f, 10.0f, 100.0f, 0.10f},
      {"a clamped time between keys blends the keys around it", {0, 8, 12}, 15.0f, 11.0f, 10.0f, 100.0f, 0.10f},
      {"a time before the first key takes the first key", {4, 8}, 1.0f, 9.0f, 4.0f, 40.0f, 0.04f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case must land in record 0 as the only entry. Without this reset the second case would
    // be checked against the first one's record, and the fifth would find the four records used
    // up.
    gDrawScratch->cursor = scratch_;
    gDrawList->count = 0;
    DrawListAddByPosition(corners_, PositionTrack(c.frames), c.time, c.length, AppearanceTrack(c.frames), c.time,
                          c.length, 0, 0, 0, 0, 0);
    ASSERT_EQ(gDrawList->count, 1);
    const PositionedDrawRecord& r = Record(0);
    EXPECT_FLOAT_EQ(r.x0, -2.0f * c.scale_x);
    EXPECT_FLOAT_EQ(r.x1, 2.0f * c.scale_x);
    EXPECT_FLOAT_EQ(r.position.x, c.x);
    EXPECT_FLOAT_EQ(r.position.w, 7.0f);
    EXPECT_FLOAT_EQ(r.colour.x, c.red);
  }
}

TEST_F(PositionedDrawTest, OverrideOffsetScalesAndDepthApplyToTheRecord) {
  const uint32_t over = Block(sizeof(ShapePartKey));
  // The 0.9 colour is a decoy: the record must take its colour from the track even when an
  // override is given.
  auto& o = *rex::GuestPtr<ShapePartKey>(over);
  o.texture_index = 9;
  o.batch_state = 0;
  o.colour = Vec4{0.9f, 0.9f, 0.9f, 0.9f};
  o.tex_rect[0] = 1.0f;
  o.tex_rect[1] = 2.0f;
  o.tex_rect[2] = 3.0f;
  o.tex_rect[3] = 4.0f;
  const uint32_t offset = Block(sizeof(Vec4));
  *rex::GuestPtr<Vec4>(offset) = Vec4{1.0f, 2.0f, -50.0f, 99.0f};
  // Multiplies the track's colour by component: red 0.05 * 2 = 0.10, alpha 1 * 0.25 = 0.25.
  const uint32_t colour_scale = Block(sizeof(Vec4));
  *rex::GuestPtr<Vec4>(colour_scale) = Vec4{2.0f, 0.5f, 1.0f, 0.25f};
  // Two floats, the extra factor for x and then for y, applied on top of the key's own scale.
  const uint32_t pair = Block(8);
  rex::Store<float>(pair, 3.0f);
  rex::Store<float>(pair + 4, 2.0f);
  *gTaskCurData = 0x1234;
  *gTaskCurParam = 0x5678;

  // The two tracks get different times, 10 (exactly on a key) and 5 (halfway), so a mix-up of the
  // times would change both position and colour.
  DrawListAddByPosition(corners_, PositionTrack({0, 10}), 10.0f, 11.0f, AppearanceTrack({0, 10}), 5.0f, 11.0f, over,
                        offset, kPositionedHalo, colour_scale, pair);

  const PositionedDrawRecord& r = Record(0);
  EXPECT_EQ(r.data, 0x1234u);
  EXPECT_EQ(r.parameter, 0x5678u);
  EXPECT_EQ(r.flags, kPositionedHalo);
  EXPECT_EQ(r.texture_index, 9u) << "the override's texture, state and rectangle";
  EXPECT_EQ(r.render_state, 0u);
  // The rectangle is stored as u_a, v_a, u_b, v_b, so 1, 2, 3, 4 reads here as 1, 3, 2, 4.
  EXPECT_EQ((std::vector<float>{r.u_a, r.u_b, r.v_a, r.v_b}), (std::vector<float>{1.0f, 3.0f, 2.0f, 4.0f}));
  EXPECT_FLOAT_EQ(r.colour.x, 0.10f) << "the colour still follows the track (0.05), scaled by 2";
  EXPECT_FLOAT_EQ(r.colour.w, 0.25f);
  EXPECT_FLOAT_EQ(r.position.x, 101.0f);
  // Key z 100 + 10, plus the offset's -50.
  EXPECT_FLOAT_EQ(r.position.z, 60.0f);
  EXPECT_FLOAT_EQ(r.position.w, 7.0f) << "the offset's w is not added";
  EXPECT_FLOAT_EQ(r.x1, 2.0f * 10.0f * 3.0f);
  EXPECT_FLOAT_EQ(r.y1, 3.0f * 1.0f * 2.0f);
  EXPECT_EQ(gDrawList->entries[0].key, static_cast<int32_t>(60.0f * kDrawListDepthScale))
      << "queued at the z after the offset";
  // The entry holds the record's address, not a copy, so the record has to stay in the scratch
  // area until the list is drawn.
  EXPECT_EQ(gDrawList->entries[0].callback, rex::GuestAddressOfFunction<&DrawListPositionedDraw>());
  EXPECT_EQ(gDrawList->entries[0].arg_a, scratch_);
}

TEST_F(PositionedDrawTest, RequestsThatCannotBeBuiltAreRefused) {
  qvr1::testing::LogCapture log;
  // The keys stop at frame 3 but the length asks for frame 99; the search stops within the length.
  DrawListAddByPosition(corners_, PositionTrack({0, 1, 2, 3}, 101), 50.0f, 100.0f, AppearanceTrack({0, 100}), 0.0f,
                        101.0f, 0, 0, 0, 0, 0);
  EXPECT_EQ(gDrawList->count, 0);
  EXPECT_EQ(gDrawScratch->cursor, scratch_) << "no scratch taken for a refused request";

  // The image counts fewer keys than the length would walk: the walk stops at its last key.
  struct Counts {
    // frame_keys bounds the walk of the position track, part_keys that of the appearance track;
    // either one falling short refuses the whole request.
    int32_t frame_keys, part_keys;
  };
  auto& image = *rex::GuestPtr<ShapeEntry>(corners_);
  // A count of 1 leaves only the key at frame 0, which never reaches time 5. The -5 must act as no
  // keys; taken as a large unsigned count it would let the walk find key 10.
  for (const Counts c : {Counts{1, 2}, Counts{2, 1}, Counts{0, 2}, Counts{2, -5}}) {
    image.frame_key_count = c.frame_keys;
    image.part_key_count = c.part_keys;
    DrawListAddByPosition(corners_, PositionTrack({0, 10}, 101), 5.0f, 100.0f, AppearanceTrack({0, 10}, 101), 5.0f,
                          100.0f, 0, 0, 0, 0, 0);
    EXPECT_EQ(gDrawList->count, 0) << c.frame_keys << " and " << c.part_keys << " keys";
  }
  // The same call as in the loop now succeeds, which shows that the counts alone caused the
  // refusals.
  image.frame_key_count = 2;
  image.part_key_count = 2;
  DrawListAddByPosition(corners_, PositionTrack({0, 10}, 101), 5.0f, 100.0f, AppearanceTrack({0, 10}, 101), 5.0f,
                        100.0f, 0, 0, 0, 0, 0);
  EXPECT_EQ(gDrawList->count, 1) << "two keys reach time 5";
  DrawListAddByPosition(0, PositionTrack({0, 10}), 5.0f, 11.0f, AppearanceTrack({0, 10}), 5.0f, 11.0f, 0, 0, 0, 0, 0);
  EXPECT_EQ(gDrawList->count, 1) << "no image, nothing drawn";
  // The accepted request took one record, so the list and the scratch area both start afresh;
  // otherwise the fourth request below would already be refused.
  DrawListClear();
  *gDrawScratch = {scratch_, scratch_ + 4 * sizeof(PositionedDrawRecord), scratch_,
                   scratch_ + 4 * sizeof(PositionedDrawRecord)};
  image.frame_key_count = kTrackKeyLimit;
  image.part_key_count = kTrackKeyLimit;

  for (int i = 0; i < 5; ++i) {
    DrawListAddByPosition(corners_, PositionTrack({0, 10}), 1.0f, 11.0f, AppearanceTrack({0, 10}), 1.0f, 11.0f, 0, 0, 0,
                          0, 0);
  }
  EXPECT_EQ(gDrawList->count, 4) << "the fifth request finds the scratch area full";
  // Four records fill the area exactly, and the refused fifth leaves the cursor where it was.
  EXPECT_EQ(gDrawScratch->cursor, gDrawScratch->limit);
}

}  // namespace
