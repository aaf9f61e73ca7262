// The display page on the large menu's running frame: its menu, the level
// view's one-a-frame steps inside 0..255 and what reaches the renderer, the
// layout view's moves inside each item's bounds, and the layout preview's
// twelve draw-list postings and the rectangles its draws put on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/frontend/options/pages/display_backdrop.h"
#include "game/frontend/options/pages/display_layout.h"
#include "game/frontend/options/pages/display_level.h"
#include "game/frontend/options/pages/display_page.h"
#include "game/frontend/options/pages/layout_preview.h"
#include "game/frontend/options/shared/constants.h"
#include "game/render/batch/screen_offset.h"
#include "game/render/view/render_settings.h"
#include "game/render/work/system_work.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow_screen/sprite_sheet_records.h"
#include "tests/game/frontend/options/options_frame_fixture.h"
#include "tests/game/ui/test_sheets.h"

namespace {

// Image n of the preview sheet is 10 + n wide and 4 + n high.
float PreviewW(int32_t image) { return static_cast<float>(10 + image); }
// Each image has its own size, so the measured rectangle also tells which image was drawn: image
// 12 is 22 by 16, image 17 is 27 by 21.
float PreviewH(int32_t image) { return static_cast<float>(4 + image); }

// Runs the large menu from its top menu and answers the request for file 1698 with a sheet whose
// image sizes are known. The tests then either press through the views or call the preview's draw
// members directly.
class OptionsDisplayTest : public qvr1::testing::OptionsFrameFixture {
 protected:
  void SetUp() override {
    OptionsFrameFixture::SetUp();
    steps_.stand_ins.IfAsked("RenderSetPlatformPair") = qvr1::testing::Gives(0u);
    const auto base = steps_.stand_ins["LoaderRequest"];
    steps_.stand_ins.IfAsked("LoaderRequest") = [base](qvr1::testing::StepArguments a) -> std::optional<StepValue> {
      if (std::get<int32_t>(a[0]) != 1698) return base(a);
      std::vector<qvr1::testing::SheetImage> images;
      // Images 0 to 20 take in the guides (3 to 11) and the captions (19 and 20) that the backdrop
      // draws.
      for (int32_t n = 0; n <= 20; ++n)
        images.push_back({n, static_cast<int16_t>(PreviewW(n)), static_cast<int16_t>(PreviewH(n))});
      const uint32_t request = qvr1::testing::LoaderPools::FinishedOwning(qvr1::testing::PoolSheet(images));
      // The request is built here and not by a loader, so the file id that was asked for is
      // written in by hand.
      LoadRequestAt(request).file_id = 1698;
      return StepValue(request);
    };
  }
  // Opens the page through item 3 of the top menu, then drops the calls recorded on the way, so
  // that the tests count only what they cause themselves.
  void Enter() {
    RunToTopMenu();
    EnterPage(3, rex::GuestAddressOfFunction<&BigMenuDisplayPageUpdate>());
    ForgetHeard();
  }
  // From the page: opens item `item` and runs its view to `state`.
  void OpenView(int32_t item, uint32_t state) {
    while (gBigMenuWork->cursor != item) Press(0, PadBtnDown);
    Press(PadBtnBottom);
    RunUntil(state);
    ForgetHeard();
  }
  // One frame with player 0 holding `held` and the auto-repeat reporting `repeat`.
  void Hold(uint16_t held, uint16_t repeat = 0) {
    // Player 0's pad is found through player_map, as it need not be record 0.
    PadRecord& pad = gPadBlock->records[gPadBlock->player_map[0]];
    pad.held = held;
    Press(0, repeat);
    // Cleared after the frame, so that a later plain Press does not run with the button still
    // held.
    pad.held = 0;
  }
  std::vector<std::string> Heard(std::string_view name) const {
    return qvr1::testing::HeardLines(steps_, [&](std::string_view n) { return n == name; });
  }
  static GameSettings& Settings() { return gGameState->settings; }
};

TEST_F(OptionsDisplayTest, TheMenuWrapsAndLeavesToTheTopMenuOnItsItem) {
  Enter();
  EXPECT_EQ(gBigMenuWork->display_data_ready, 1);
  EXPECT_NE(gBigMenuWork->data_1698, 0u);
  Press(0, PadBtnUp);
  EXPECT_EQ(gBigMenuWork->cursor, 2) << "Up on item 0 wraps to item 2";
  Press(0, PadBtnDown);
  EXPECT_EQ(gBigMenuWork->cursor, 0) << "Down on item 2 wraps to item 0";
  // From item 0, Down leads to 1 and Up would lead to 2, so the result shows which of the two was
  // tested first.
  Press(0, PadBtnDown | PadBtnUp);
  EXPECT_EQ(gBigMenuWork->cursor, 1) << "Down is tested before Up";
  // One sound for each of the three moves, the frame with both buttons included.
  EXPECT_EQ(Sounds(), (std::vector<int32_t>{2, 2, 2}));
  ForgetHeard();
  Press(PadBtnTop | PadBtnBottom);
  EXPECT_EQ(Main().update, rex::GuestAddressOfFunction<&BigMenuDisplayPageLeave>()) << "Y leaves before A chooses";
  EXPECT_EQ(Sounds(), (std::vector<int32_t>{5}));
  RunUntil(rex::GuestAddressOfFunction<&BigMenuTopMenu>());
  // The top menu comes back with its cursor on item 3, the one the page was entered by.
  EXPECT_EQ(gBigMenuWork->cursor, 3);
}

TEST_F(OptionsDisplayTest, TheLevelMovesOneAFrameInsideItsBoundsAndIsAppliedAtOnce) {
  struct Case {
    int32_t start;
    uint16_t held;
    int32_t frames;
    int32_t stored;
  };
  // Right lowers the stored byte and Left raises it, by one a frame. With both held Right wins, so
  // 100 becomes 99; at 0 Right can do nothing, so Left acts and 0 becomes 1.
  const Case cases[] = {
      {100, PadBtnRight, 3, 97},
      {100, PadBtnLeft, 2, 102},
      {0, PadBtnRight, 2, 0},
      {255, PadBtnLeft, 2, 255},
      {1, PadBtnRight, 3, 0},
      {254, PadBtnLeft, 3, 255},
      {0, PadBtnRight | PadBtnLeft, 1, 1},
      {100, PadBtnRight | PadBtnLeft, 1, 99},
  };
  Enter();
  OpenView(0, rex::GuestAddressOfFunction<&BigMenuLevelUpdate>());
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.start << " holding " << c.held);
    Settings().byte_setting = c.start;
    gBigMenuWork->unsaved = 0;
    ForgetHeard();
    for (int32_t f = 0; f < c.frames; ++f) Hold(c.held);
    EXPECT_EQ(Settings().byte_setting, c.stored);
    const auto applied = Heard("RenderSetScaledParam");
    // A frame that changes nothing applies nothing, so the calls equal the distance moved. From 1
    // with Right held for three frames, the first reaches 0 and the other two are silent: one
    // call.
    EXPECT_EQ(applied.size(), static_cast<size_t>(std::abs(c.stored - c.start)));
    if (!applied.empty()) {
      // The renderer gets the inverse of the stored byte: a stored 97 is sent as 158 *
      // kLevelFraction.
      EXPECT_EQ(applied.back(), "RenderSetScaledParam(" +
                                    std::to_string(static_cast<float>(255 - c.stored) * options::kLevelFraction) + ")");
    }
    // Holding a button at the bound must not mark the settings as unsaved, because nothing has
    // changed.
    EXPECT_EQ(gBigMenuWork->unsaved, applied.empty() ? 0 : 1);
  }
  BigMenuLevelReset(0);
  // The last case left 99 in the byte, and the answer 0 has to keep it. Only the answer 1 brings
  // back the default, 51.
  EXPECT_EQ(Settings().byte_setting, 0 + cases[7].stored) << "a reset answered no changes nothing";
  BigMenuLevelReset(1);
  EXPECT_EQ(Settings().byte_setting, 51);
  Press(PadBtnBottom);
  RunUntil(rex::GuestAddressOfFunction<&BigMenuDisplayPageUpdate>());
  EXPECT_EQ(gBigMenuWork->cursor, 0) << "the page comes back on the view's item";
  // The page's content has to be at full level again once the view has closed.
  EXPECT_FLOAT_EQ(gBigMenuWork->content_level, 1.0f);
}

TEST_F(OptionsDisplayTest, TheLayoutMovesEachPairInsideItsBounds) {
  struct Case {
    int32_t item;
    uint16_t button, repeat;
    int32_t start_x, start_y, x, y;
  };
  // The expected values are the ends of each item's range, apart from the axis that is not moved.
  // With all four directions reported, Left beats Right and Up beats Down, which gives -116 and
  // -17. The last row starts four short of its end, -534.
  const Case cases[] = {
      {0, PadBtnBottom, PadBtnLeft, 0, 0, -116, 0},
      {0, PadBtnBottom, PadBtnRight, 0, 0, 112, 0},
      {0, PadBtnBottom, PadBtnUp, 0, 0, 0, -17},
      {0, PadBtnBottom, PadBtnDown, 0, 0, 0, 16},
      {0, PadBtnBottom, PadBtnUp | PadBtnDown | PadBtnLeft | PadBtnRight, 0, 0, -116, -17},
      {1, PadBtnTop, PadBtnDown | PadBtnRight, 0, 0, 320, 336},
      {2, PadBtnLeftFace, PadBtnUp | PadBtnLeft, 0, 0, -80, -344},
      {3, PadBtnRightFace, PadBtnUp | PadBtnRight, 0, 0, 80, -344},
      {3, PadBtnRightFace, PadBtnLeft, -530, 0, -534, 0},
  };
  Enter();
  OpenView(1, rex::GuestAddressOfFunction<&BigMenuLayoutUpdate>());
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "item " << c.item << " moving " << c.repeat);
    // Every word starts at 0, so a move that spills into another item's pair shows up in the loop
    // below.
    for (auto& word : Settings().words) word = 0;
    Settings().words[2 * c.item] = c.start_x;
    Settings().words[2 * c.item + 1] = c.start_y;
    for (int32_t f = 0; f < 17; ++f) Hold(c.button);  // the idle frame, then the 16-frame press
    ForgetHeard();
    // Many more frames than the short moves need, so these also press on against the bound for a
    // long while; the longest, 344 from 0, must arrive within the 200 too.
    for (int32_t f = 0; f < 200; ++f) Hold(c.button, c.repeat);
    EXPECT_EQ(Settings().words[2 * c.item], c.x);
    EXPECT_EQ(Settings().words[2 * c.item + 1], c.y);
    for (int32_t i = 0; i < 8; ++i)
      if (i / 2 != c.item) {
        EXPECT_EQ(Settings().words[i], 0) << "word " << i;
      }
    const auto applied = Heard("RenderSetPlatformPair");
    if (c.item == 0) {
      // Unlike the level, the screen offset is sent again even on frames where the bound stops the
      // move, hence exactly 200 calls.
      ASSERT_EQ(applied.size(), 200u) << "the screen offset is applied every frame of its move";
      // The call is recorded with unsigned arguments, so a negative offset is spelled as its
      // 32-bit wrap: -116 reads 4294967180.
      EXPECT_EQ(applied.back(), "RenderSetPlatformPair(" + std::to_string(static_cast<uint32_t>(c.x)) + "," +
                                    std::to_string(static_cast<uint32_t>(c.y)) + ")");
    } else {
      EXPECT_TRUE(applied.empty());
    }
    Hold(0);
    // Letting go takes its frames as the press did; the view must be back in its update state
    // before the next case presses another button.
    for (int32_t f = 0; f < 16; ++f) Hold(0);
    EXPECT_EQ(Main().update, rex::GuestAddressOfFunction<&BigMenuLayoutUpdate>());
  }
  BigMenuLayoutReset(1);
  // The last case left -534 in item 3's x, so the reset has something to clear, and it must clear
  // all four pairs, not just one.
  for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(Settings().words[i], 0);
}

TEST_F(OptionsDisplayTest, TheViewsPlaceTheLayoutWhereTheRenderCoresCentringPutsIt) {
  // The views switch the render core's centring off and move their pictures by an offset of their own: a picture
  // the front end's layout centres must stay in the middle of the output, whatever its width (16:9, 4:3, the
  // layout's own width, wider than the layout).
  DrawSwitches& switches = SystemWorkAt(SystemWorkBlock()).switches;
  // The width is global to the renderer, so it is kept here and put back after the loop.
  const float frame_width = *gFrameWidth;
  for (const float width : {796.0f, 597.0f, 960.0f, 1045.0f}) {
    SCOPED_TRACE(width);
    *gFrameWidth = width;
    // Turns the render core's own centring on, to have its offset as the reference for the one the
    // views work out themselves.
    switches.side_bar_request = 1;
    RenderUpdateScreenOffset(SystemWorkBlock());
    // The renderer writes its answers through guest addresses, so the two values need guest memory
    // and cannot be plain host locals.
    rex::GuestLocal<rex::be<float>> x, y;
    RenderGetScreenOffset(SystemWorkBlock(), x.address(), y.address());
    EXPECT_FLOAT_EQ(DisplayCentringOffset(), x->Get());
    // The offset is kCentreFactor * (width - kLayoutWidth), so adding the layout's own middle
    // leaves the output's middle. It is negative when the output is narrower than the layout, as
    // with 597.
    EXPECT_FLOAT_EQ(DisplayCentringOffset() + options::kCentreFactor * options::kLayoutWidth,
                    options::kCentreFactor * width)
        << "the layout's middle lands on the output's middle";
  }
  *gFrameWidth = frame_width;
}

TEST_F(OptionsDisplayTest, ThePreviewPostsItsTwelveDrawingsAtTheirDepths) {
  Enter();
  struct Row {
    uint32_t callback;
    int32_t depth;
    float sort;
  };
  const auto rows = [](int32_t a, int32_t b, int32_t c, int32_t d) {
    // Any state but 0, so -1 as well as 1, moves this one drawing of an item to depth 29; the
    // item's other drawings keep their depths.
    const auto n = [](int32_t s, int32_t rest) { return s != 0 ? 29 : rest; };
    return std::vector<Row>{
        {rex::GuestAddressOfFunction<&DisplayAdjustDrawBoxA>(), 50, options::kDepthBoxA},
        {rex::GuestAddressOfFunction<&DisplayAdjustDrawMarkA>(), n(a, 30), static_cast<float>(n(a, 30))},
        {rex::GuestAddressOfFunction<&DisplayAdjustDrawMarkB>(), 83, options::kDepthMarkB},
        {rex::GuestAddressOfFunction<&DisplayAdjustDrawBoxB>(), 53, options::kDepthBoxB},
        {rex::GuestAddressOfFunction<&DisplayAdjustDrawInsetB>(), n(b, 33), static_cast<float>(n(b, 33))},
        {rex::GuestAddressOfFunction<&DisplayAdjustDrawMarkC>(), 82, options::kDepthMarkC},
        {rex::GuestAddressOfFunction<&DisplayAdjustDrawBoxC>(), 52, options::kDepthBoxC},
        {rex::GuestAddressOfFunction<&DisplayAdjustDrawInsetC>(), n(c, 32), static_cast<float>(n(c, 32))},
        {rex::GuestAddressOfFunction<&DisplayAdjustDrawMarkD>(), 81, options::kDepthMarkD},
        {rex::GuestAddressOfFunction<&DisplayAdjustDrawBoxD>(), 51, options::kDepthBoxD},
        {rex::GuestAddressOfFunction<&DisplayAdjustDrawInsetD>(), n(d, 31), static_cast<float>(n(d, 31))},
        {rex::GuestAddressOfFunction<&DisplayAdjustDrawBackdrop>(), 20, options::kFadeLength},
    };
  };
  struct States {
    int32_t a, b, c, d;
  };
  // After the rest state, the two other rows give each of the four items a nonzero state once: a
  // and c, then b and d.
  for (const States s : {States{0, 0, 0, 0}, States{1, 0, -1, 0}, States{0, -1, 0, 1}}) {
    SCOPED_TRACE(testing::Message() << s.a << " " << s.b << " " << s.c << " " << s.d);
    const auto expected = rows(s.a, s.b, s.c, s.d);
    std::vector<int32_t> keys;  // the sort key each row's depth makes
    DrawListClear();
    // The real list makes the expected keys from the sort depths, so the test need not repeat the
    // formula. The list is cleared afterwards, or the posted entries would follow these twelve
    // instead of starting at index 0.
    for (const Row& row : expected) DrawListAdd(0, 0, 0, row.sort);
    for (size_t i = 0; i < expected.size(); ++i) keys.push_back(gDrawList->entries[i].key);
    DrawListClear();
    DisplayAdjustPostDraws(s.a, s.b, s.c, s.d);
    ASSERT_EQ(gDrawList->count, 12);
    // One state per row in posting order: two drawings for a, three each for b, c and d, and the
    // backdrop, which gets 0.
    const int32_t states[] = {s.a, s.a, s.b, s.b, s.b, s.c, s.c, s.c, s.d, s.d, s.d, 0};
    for (size_t i = 0; i < expected.size(); ++i) {
      const DrawListEntry& e = gDrawList->entries[i];
      EXPECT_EQ(e.callback, expected[i].callback) << i;
      EXPECT_EQ(static_cast<int32_t>(e.arg_a.Get()), states[i]) << i;
      EXPECT_EQ(static_cast<int32_t>(e.arg_b.Get()), expected[i].depth) << i;
      EXPECT_EQ(e.key, keys[i]) << i;
    }
  }
  // The entries carry real callbacks, so they are removed before anything else can work through
  // the list.
  DrawListClear();
}

TEST_F(OptionsDisplayTest, ThePreviewDrawsEachImageWhereItsItemStands) {
  Enter();
  Settings().words[2] = -40;  // item b
  Settings().words[3] = 12;
  Settings().words[6] = 8;  // item d
  Settings().words[7] = -20;
  // Half levels make the alphas easy to tell apart: half of 255 is 0x7F, and half of that again is
  // 0x3F, as expected for box B in state -1. Inset D keeps 0x7F in that same state.
  gBigMenuWork->content_level = 0.5f;
  gBigMenuWork->press_level = 0.5f;
  gBigMenuWork->highlight = 64;
  // Throws away what the frames of Enter drew, so that the first case sees its own batch alone.
  TakeDrawnBatches();
  auto& arena = render().frame_arena[render().frame_index & 1];  // the frames run so far filled it
  arena.top = arena.base;
  RenderSetScreenOffset(SystemWorkBlock(), 7.0f, 3.0f);  // another draw's pair, in force again after each member
  struct Case {
    void (*member)(int32_t, int32_t);
    int32_t state;
    float x0, y0;
    int32_t image;
    uint32_t alpha;  // the packed colour's top byte
  };
  namespace k = options;
  // The inset is centred across its box: the box image is 22 wide and the inset 27, so its left
  // edge lies kCentreFactor * 5 to the left of the box's, at -40.
  const float b_inset_x = -40.0f + k::kCentreFactor * (PreviewW(12) - PreviewW(17));
  const Case cases[] = {
      {DisplayAdjustDrawMarkB, 0, -40.0f, 12.0f + k::kEdgeInset, 0, 0x7F},
      {DisplayAdjustDrawBoxB, -1, -40.0f, 12.0f + k::kEdgeInset, 12, 0x3F},
      {DisplayAdjustDrawBoxB, 1, 0, 0, 12, 0},
      {DisplayAdjustDrawInsetB, 2, b_inset_x, 12.0f + k::kCentreFactor * PreviewH(12) + k::kInsetBDropY, 17, 0x7F},
      {DisplayAdjustDrawInsetD, -1, 8.0f + k::kPosDShiftX - k::kBoxDShiftX + k::kSmallStep,
       -20.0f + k::kPosDropY - k::kBoxDLiftY + k::kSmallStep, 15, 0x7F},
      {DisplayAdjustDrawBoxA, 0, k::kCentreFactor * (k::kLayoutWidth - PreviewW(13)) + k::kCentreBias,
       k::kCentreFactor * (k::kLayoutHeight - PreviewH(13)) + k::kCentreBias, 13, 0x7F},
  };
  // Each member moves its rectangle by the layout's centring offset in the frame's width.
  const float shift = k::kCentreFactor * (*gFrameWidth - k::kLayoutWidth);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "image " << c.image << " state " << c.state);
    c.member(c.state, 40);
    const auto batches = TakeDrawnBatches();
    if (c.state == 1) {
      EXPECT_TRUE(batches.empty()) << "a box is not drawn while its item moves";
      // Nothing was drawn, so there is no batch to measure.
      continue;
    }
    ASSERT_EQ(batches.size(), 1u);
    // The bounds start inside out, so the first vertex sets all four, and the box then grows to
    // hold the rest.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const auto& v : batches[0].vertices) {
      x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
      // A tolerance of one step allows 127.5 to be either rounded or cut off.
      EXPECT_NEAR(static_cast<double>(v.colour >> 24), c.alpha, 1.0);
    }
    EXPECT_FLOAT_EQ(x0, c.x0 + shift);
    EXPECT_FLOAT_EQ(y0, c.y0);
    EXPECT_FLOAT_EQ(x1 - x0, PreviewW(c.image));
    EXPECT_FLOAT_EQ(y1 - y0, PreviewH(c.image));
  }
  DisplayAdjustDrawBackdrop(0, 20);
  EXPECT_EQ(TakeDrawnBatches().size(), 11u) << "nine guides and two captions";
  rex::GuestLocal<float> x, y;
  RenderGetScreenOffset(SystemWorkBlock(), x.address(), y.address());
  // Each member sets an offset of its own while it draws; the pair set before the loop must be in
  // force again after the last of them.
  EXPECT_EQ(*x, 7.0f);
  EXPECT_EQ(*y, 3.0f);
}

TEST_F(OptionsDisplayTest, ThePreviewLeavesOutTheImagesItsSheetDoesNotHold) {
  Enter();
  const uint32_t sheet = gBigMenuWork->data_1698;
  TakeDrawnBatches();
  auto& arena = render().frame_arena[render().frame_index & 1];  // the frames run so far filled it
  arena.top = arena.base;
  DisplayAdjustDrawMarkB(0, 40);
  // Shows that the image is drawn while its record is intact, so the empty result after the change
  // has a single cause.
  EXPECT_EQ(TakeDrawnBatches().size(), 1u) << "image 0 is held";
  // Overwrites the first entry of the sheet's offset table, image 0's, with an offset far beyond
  // the sheet's end.
  rex::Store<uint32_t>(sheet + rex::GuestPtr<SpriteSheet>(sheet)->image_offsets, 0xFFFFFF00u);
  DisplayAdjustDrawMarkB(0, 40);
  EXPECT_TRUE(TakeDrawnBatches().empty()) << "image 0's record lies outside the sheet";
  // With a count of 3 only the entries 0 to 2 remain, so all eleven of the backdrop's images are
  // left out.
  rex::GuestPtr<SpriteSheet>(sheet)->image_offset_count = 3;
  DisplayAdjustDrawBackdrop(0, 20);
  EXPECT_TRUE(TakeDrawnBatches().empty()) << "the guides (3-11) and captions (19, 20) lie past the table";
}

}  // namespace
