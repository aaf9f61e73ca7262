// Sub-screen E's sprite layer on hand-built image entries: the board's scale
// and tint sampled from the board background's two tracks (on a key, between
// keys, the last frame of a loop, before the first key and past the last key
// of a track without a key at its last frame), an element posted with and
// without the board's scale and tint, and the card picture shown only on the
// special row once its indicator loops.
#include <gtest/gtest.h>

#include <vector>

#include "game/frontend/hub/shop/constants.h"
#include "game/frontend/hub/shop/shop_records.h"
#include "game/frontend/hub/shop/shop_sprites.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/render/shapes/shape_data.h"
#include "tests/game/frontend/hub/shop_fixture.h"
#include "tests/game/ui/test_sheets.h"
#include "tests/support/host/log_capture.h"

namespace {

// Both track regions are sized for this many keys, so Keys() must not be given a longer list.
constexpr int32_t kMaxKeys = 4;

class ShopSpritesTest : public qvr1::testing::ShopDrawTest {
 protected:
  void SetUp() override {
    ShopDrawTest::SetUp();
    element_ = Task();
    driver_ = Task();
    // The board is found through its slot: the slot names the driver, the driver's target is the
    // element, and the element's descriptor holds the clocks and tracks that are sampled.
    rex::GuestPtr<SpriteAnimWork>(driver_ + kSpriteTaskWorkOffset)->target = element_;
    ScreenEGlobals->tasks[shop::kBoardElement] = driver_;
    ShapeEntry& e = Entry();
    e = ShapeEntry{};
    // Half extents of 2 and 3 differ, so a scale applied to the wrong axis shows in the posted
    // corners.
    e.corner0 = Vec4{-2.0f, -3.0f, 0.0f, 0.0f};
    e.corner1 = Vec4{2.0f, 3.0f, 0.0f, 0.0f};
    Desc().entry = entry_.address();
    Desc().track_a = frames_.address();
    Desc().track_b = parts_.address();
  }
  ShapeEntry& Entry() { return *rex::GuestPtr<ShapeEntry>(entry_.address()); }
  SpriteDesc& Desc() { return *rex::GuestPtr<SpriteDesc>(element_ + kSpriteTaskWorkOffset); }
  // Keys at `frames` on both tracks: scale (f, 2f) and position (100, 50, 10); colour (f / 10, 1, 1, f / 20).
  void Keys(const std::vector<int32_t>& frames) {
    // Both tracks get the same number of keys at the same frames; each key's value is derived from
    // its frame, so a sampled value tells where on the track it was read.
    Entry().frame_key_count = static_cast<int32_t>(frames.size());
    Entry().part_key_count = static_cast<int32_t>(frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
      const auto f = static_cast<float>(frames[i]);
      ShapeFrameKey& k = rex::GuestPtr<ShapeFrameKey>(frames_.address())[i];
      k = ShapeFrameKey{frames[i], f, 2.0f * f, 0.0f, Vec4{100.0f, 50.0f, 10.0f, 1.0f}};
      ShapePartKey& p = rex::GuestPtr<ShapePartKey>(parts_.address())[i];
      p = ShapePartKey{};
      p.frame = frames[i];
      p.colour = Vec4{f / 10.0f, 1.0f, 1.0f, f / 20.0f};
    }
  }

  qvr1::testing::GuestRegion entry_{sizeof(ShapeEntry)};
  qvr1::testing::GuestRegion frames_{kMaxKeys * sizeof(ShapeFrameKey)};
  qvr1::testing::GuestRegion parts_{kMaxKeys * sizeof(ShapePartKey)};
  uint32_t element_ = 0;
  uint32_t driver_ = 0;
};

// Between keys 0 and 4, time 2 gives 2. At 9.5 the last frame is half over, so the key at 9 blends
// halfway toward the first key's 0, giving 4.5. With keys 0 and 4 alone there is no key at frame 9
// to blend from, and the value stays 4.
TEST_F(ShopSpritesTest, TheBoardTakesItsScaleAndTintFromTheBackgroundsTracks) {
  struct Case {
    const char* what;
    std::vector<int32_t> frames;
    float time;
    float frame;  // the key value expected: scale x = frame, scale y = 2 x frame, red = frame / 10
  };
  const Case cases[] = {
      {"on a key", {0, 4, 9}, 4.0f, 4.0f},
      {"between two keys", {0, 4, 9}, 2.0f, 2.0f},
      {"in the last frame of a loop, toward the first key", {0, 4, 9}, 9.5f, 4.5f},
      {"before the first key", {2, 9}, 1.0f, 2.0f},
      {"past the last key of a track without a key at its last frame", {0, 4}, 7.0f, 4.0f},
      {"the same in the last frame of a loop", {0, 4}, 9.5f, 4.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Keys(c.frames);
    Desc().clock_a = c.time;
    Desc().clock_b = c.time;
    // A length of 10 makes 9 the last frame, which decides whether a track's last key takes part
    // in the loop's blend.
    Desc().length_a = 10.0f;
    Desc().length_b = 10.0f;
    // The keys never produce -1, so a field that was not written is noticed.
    ScreenEGlobals->board_scale = Vec4{-1.0f, -1.0f, 1.0f, 1.0f};
    ScreenEGlobals->tint = Vec4{-1.0f, -1.0f, -1.0f, -1.0f};
    ScreenEAnimateBoard();
    EXPECT_FLOAT_EQ(ScreenEGlobals->board_scale.x, c.frame);
    EXPECT_FLOAT_EQ(ScreenEGlobals->board_scale.y, 2.0f * c.frame);
    EXPECT_FLOAT_EQ(ScreenEGlobals->tint.x, c.frame / 10.0f);
    EXPECT_FLOAT_EQ(ScreenEGlobals->tint.w, c.frame / 20.0f);
    EXPECT_FLOAT_EQ(ScreenEGlobals->tint.y, 1.0f);
  }
}

// The low 16 bits of the link decide: 0xFFFF there means not linked, whatever stands above, as
// 0x12FFFF shows. A linked element has its corners multiplied by the board's scale, -2 x 2 = -4
// and 3 x 3 = 9, and its colour by the tint.
TEST_F(ShopSpritesTest, ABoardLinkedElementIsScaledAndTintedAndAnotherIsNot) {
  Keys({0});
  // A key at frame 0 comes out of Keys() with scale 0 and no red or alpha. It is set to neutral
  // here, so that what is posted shows the board's share alone.
  rex::GuestPtr<ShapeFrameKey>(frames_.address())->scale_x = 1.0f;
  rex::GuestPtr<ShapeFrameKey>(frames_.address())->scale_y = 1.0f;
  rex::GuestPtr<ShapePartKey>(parts_.address())->colour = Vec4{1.0f, 1.0f, 1.0f, 1.0f};
  Desc().length_a = 1.0f;
  Desc().length_b = 1.0f;
  ScreenEGlobals->tint = Vec4{0.5f, 0.25f, 1.0f, 0.75f};
  ScreenEGlobals->board_scale = Vec4{2.0f, 3.0f, 1.0f, 1.0f};
  struct Case {
    uint32_t link;
    float red, alpha, x0, y1;
  };
  for (const Case& c : {Case{0xFFFF, 1.0f, 1.0f, -2.0f, 3.0f}, Case{0x0000, 0.5f, 0.75f, -4.0f, 9.0f},
                        Case{0x12FFFF, 1.0f, 1.0f, -2.0f, 3.0f}}) {
    SCOPED_TRACE(c.link);
    // The draw list is emptied for each case, so Posted(0) is always the element just drawn.
    NewFrame();
    Desc().owner_word = c.link;
    ScreenEElementDraw(element_);
    ASSERT_EQ(gDrawList->count, 1);
    EXPECT_FLOAT_EQ(Posted(0).colour.x, c.red);
    EXPECT_FLOAT_EQ(Posted(0).colour.w, c.alpha);
    EXPECT_FLOAT_EQ(Posted(0).x0, c.x0);
    EXPECT_FLOAT_EQ(Posted(0).y1, c.y1);
  }
}

TEST_F(ShopSpritesTest, TheCardPictureShowsOnlyOnTheSpecialRowOnceItsIndicatorLoops) {
  const uint32_t package = qvr1::testing::PoolSheet({{0, 30, 20}});
  // The package is registered as a loaded handle, because the picture is drawn from loaded data
  // and not from one of the board's sheets.
  qvr1::testing::LoaderPools::Handle(1, package, PoolBlockSize(package), true);  // the picture is loaded data
  const uint32_t picture = Task();
  ScreenEPictureWork& w = *rex::GuestPtr<ScreenEPictureWork>(picture + kSpriteTaskWorkOffset);
  w.flags = 0u;
  w.package = package;
  w.param = 0x30000u;
  w.image = 0;
  w.x = 300.0f;
  w.y = 200.0f;
  w.z = 20.0f;
  // Just the mode of this task's work matters to the picture: -1 is the opening and 1 the loop.
  const uint32_t indicator = Task();
  ScreenEGlobals->tasks[shop::kSpecialIndicatorElement] = indicator;
  ScreenEGlobals->tint = Vec4{1.0f, 0.5f, 1.0f, 1.0f};
  struct Case {
    const char* what;
    int32_t row, indicator_mode;
    int32_t drawn;
  };
  const Case cases[] = {
      {"row 3", 3, 1, 0},
      {"row 4 in the indicator's opening", 4, -1, 0},
      {"row 4 once the indicator loops", 4, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewFrame();
    ScreenEGlobals->mode = c.row;
    rex::GuestPtr<SpriteAnimWork>(indicator + kSpriteTaskWorkOffset)->mode = c.indicator_mode;
    ScreenEPictureDraw(picture);
    ASSERT_EQ(gDrawList->count, c.drawn);
  }
  // The last case is the one that draws, so its record is still in the list. The quad runs from 0
  // to the image's width of 30, and its y is the height of 20 times kPictureHalf, downwards from
  // 0.
  const PositionedDrawRecord& r = Posted(0);
  EXPECT_EQ(r.flags, shop::kPictureFlags);
  EXPECT_FLOAT_EQ(r.colour.y, 0.5f) << "in the tint";
  EXPECT_FLOAT_EQ(r.x0, 0.0f);
  EXPECT_FLOAT_EQ(r.x1, 30.0f);
  EXPECT_FLOAT_EQ(r.y0, -20.0f * shop::kPictureHalf);

  qvr1::testing::LogCapture log;
  // The sheet holds a single image, index 0. Row and indicator are still those of the case that
  // drew, so an empty list now can only be due to the image number.
  w.image = 5;
  gDrawList->count = 0;
  ScreenEPictureDraw(picture);
  EXPECT_EQ(gDrawList->count, 0);
  EXPECT_TRUE(log.Contains("shop: card image 5 lies outside its package; it is not shown"));
  // The task is put to rest after the first failure, so the message is not repeated on every
  // frame.
  EXPECT_EQ(rex::GuestPtr<TaskRecord>(picture)->update, rex::GuestAddressOfFunction<&StubNoOp>())
      << "not looked up again";
}

}  // namespace
