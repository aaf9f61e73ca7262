// The dialog's drawings as they reach the device: the window at its openness
// (backdrop, body, an outline brightened but never past 1.0 and never in its
// alpha), the message image taken from sheet A or sheet B by its id, and the
// sizes sheet B's images are drawn at, which leave the loaded sheets as they were;
// and the depths of a prompt's frame, each layer in front of those drawn before it.
#include "game/ui/dialog/dialog_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "game/core/tasks/task_manager.h"
#include "game/render/batch/screen_offset.h"
#include "game/render/resources/pool.h"
#include "game/ui/dialog/constants.h"
#include "game/ui/dialog/dialog.h"
#include "game/ui/dialog/dialog_globals.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "tests/game/ui/dialog_fixture.h"
#include "tests/game/ui/test_sheets.h"

namespace {

using qvr1::testing::DrawnBatch;
using qvr1::testing::DrawnVertex;

class DialogDrawingTest : public qvr1::testing::DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    gDialog->sheet_a = qvr1::testing::PoolSheet({{37, 30, 10}});
    gDialog->sheet_b = qvr1::testing::PoolSheet({{4, 50, 20}, {9, 8, 8}, {10, 8, 8}});
  }
  static std::vector<uint8_t> Bytes(uint32_t sheet) {
    const uint8_t* bytes = rex::GuestPtr<uint8_t>(sheet);
    return {bytes, bytes + PoolBlockSize(sheet)};
  }
};

TEST_F(DialogDrawingTest, TheWindowGrowsFromItsCentreAndFadesInWithItsOpenness) {
  using namespace dialog;
  struct Case {
    float openness;
    uint32_t backdrop;  // colour: black at openness x c
    uint32_t body;      // (0, 0.25, 0.75) at openness
    uint32_t outline;   // green and blue doubled, blue held at 1.0; alpha as the body's
  };
  const Case cases[] = {
      {0.0f, 0x00000000, 0x00003FBF, 0x00007FFF},
      {0.5f, 0x3F000000, 0x7F003FBF, 0x7F007FFF},
      {1.0f, 0x7F000000, 0xFF003FBF, 0xFF007FFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.openness);
    gDialog->window_scale = c.openness;
    gDialog->colour = Vec4{0.0f, 0.25f, 0.75f, 1.0f};
    DialogDrawWindow();
    const std::vector<DrawnBatch> drawn = TakeDrawnBatches();
    ASSERT_EQ(drawn.size(), 3u) << "backdrop, body, outline";
    EXPECT_EQ(drawn[0].vertices[0].colour, c.backdrop);
    EXPECT_EQ(drawn[0].vertices[5].x, kFrameWidth) << "the backdrop covers the screen";
    const float hx = c.openness * kHalfX, hy = c.openness * kHalfY;
    const DrawnVertex& low = drawn[1].vertices[0];
    const DrawnVertex& high = drawn[1].vertices[5];
    EXPECT_EQ((std::vector<float>{low.x, low.y, high.x, high.y}),
              (std::vector<float>{kCentreX - hx, kCentreY - hy, kCentreX + hx, kCentreY + hy}));
    EXPECT_EQ(low.colour, c.body);
    ASSERT_EQ(drawn[2].vertices.size(), 5u) << "a closed outline";
    EXPECT_EQ(drawn[2].vertices[0].colour, c.outline);
    EXPECT_EQ(drawn[2].vertices[2].x, kCentreX + hx);
    EXPECT_EQ(drawn[2].vertices[2].y, kCentreY + hy);
  }
}

TEST_F(DialogDrawingTest, TheBackdropCoversTheScreenWhereTheScreenOffsetMovesTheWindow) {
  // A screen 796 units wide centres the 960-wide layout 82 units to the left.
  constexpr float kOffset = -82.0f;
  RenderSetScreenOffset(work_, kOffset, 0.0f);
  gDialog->window_scale = 1.0f;
  DialogDrawWindow();
  const std::vector<DrawnBatch> drawn = TakeDrawnBatches();
  ASSERT_EQ(drawn.size(), 3u) << "backdrop, body, outline";
  EXPECT_EQ((std::vector<float>{drawn[0].vertices[0].x, drawn[0].vertices[5].x}),
            (std::vector<float>{0.0f, kFrameWidth}))
      << "the backdrop spans the screen";
  EXPECT_EQ(drawn[1].vertices[0].x, dialog::kCentreX - dialog::kHalfX + kOffset) << "the body moves with the layout";
  rex::GuestLocal<rex::be<float>> x;
  rex::GuestLocal<rex::be<float>> y;
  RenderGetScreenOffset(work_, x.address(), y.address());
  EXPECT_EQ(*x, kOffset) << "the offset is put back";
}

TEST_F(DialogDrawingTest, MessagesBelow100AreSheetAImagesAndFrom100SheetBImagesDrawnAt424By70) {
  using namespace dialog;
  struct Case {
    int32_t message;
    bool drawn;
    float width, height;  // as drawn
  };
  const Case cases[] = {
      {37, true, 30.0f, 10.0f},    // image 37 of sheet A at its own size
      {104, true, 424.0f, 70.0f},  // image 4 of sheet B (its record says 50 by 20)
      {4, false, 0.0f, 0.0f},      // sheet A has no image 4
      {137, false, 0.0f, 0.0f},    // sheet B has no image 37
      {-1, false, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    gDialog->message = c.message;
    DialogDrawMessage();
    const std::vector<DrawnBatch> drawn = TakeDrawnBatches();
    ASSERT_EQ(drawn.size(), c.drawn ? 1u : 0u);
    if (!c.drawn) continue;
    ASSERT_EQ(drawn[0].vertices.size(), 18u) << "the image and two halo copies";
    const DrawnVertex& a = drawn[0].vertices[0];
    const DrawnVertex& b = drawn[0].vertices[5];
    EXPECT_EQ(a.x, kCentreX - c.width * kCentring);
    EXPECT_EQ(a.y, kCentreY - c.height * kCentring);
    EXPECT_EQ(b.x - a.x, c.width);
    EXPECT_EQ((std::vector<float>{b.u, b.v}), (std::vector<float>{c.width, c.height}));
  }
}

TEST_F(DialogDrawingTest, TheCursorBarOfTheSecondRowIsOneRowHigher) {
  gDialog->sheet_a = qvr1::testing::PoolSheet({{38, 60, 40}});
  float bar_y[2] = {};
  for (const int32_t cursor : {0, 1}) {
    DialogDrawChoice(cursor);
    const std::vector<DrawnBatch> drawn = TakeDrawnBatches();
    ASSERT_EQ(drawn.size(), 3u) << "panel, image 38, cursor bar";
    EXPECT_EQ(drawn[1].vertices[5].u, 60.0f) << "the choices' image at its own size";
    bar_y[cursor] = drawn[2].vertices[0].y;
  }
  EXPECT_EQ(bar_y[0] - bar_y[1], dialog::kRowHeight);
}

TEST_F(DialogDrawingTest, TheChoicesPanelAndBothRowsStandInsideTheOpenWindow) {
  using namespace dialog;
  gDialog->sheet_a = qvr1::testing::PoolSheet({{38, 200, 60}});
  for (const int32_t cursor : {0, 1}) {
    SCOPED_TRACE(cursor);
    DialogDrawChoice(cursor);
    const std::vector<DrawnBatch> drawn = TakeDrawnBatches();
    ASSERT_EQ(drawn.size(), 3u) << "panel, image 38, cursor bar";
    for (const DrawnBatch& part : drawn) {
      for (const DrawnVertex& v : part.vertices) {
        EXPECT_GE(v.y + 1.0f, kCentreY - kHalfY) << "the halo copies stand a unit either way";
        EXPECT_LE(v.y - 1.0f, kCentreY + kHalfY);
        EXPECT_GE(v.x, kCentreX - kHalfX);
        EXPECT_LE(v.x, kCentreX + kHalfX);
      }
    }
  }
}

TEST_F(DialogDrawingTest, EachLayerOfAPromptsFrameStandsNoDeeperThanEveryLayerDrawnBeforeIt) {
  // The window task draws the window and its message, then the dialog task its prompt; the layout's draws are
  // depth-tested less-or-equal and write depth, so a layer deeper than one drawn before it is hidden where they meet.
  gDialog->sheet_a = qvr1::testing::PoolSheet({{37, 440, 60}, {38, 200, 60}});
  gDialog->window_scale = 1.0f;
  gDialog->message = 37;
  struct Case {
    const char* prompt;
    void (*draw)(int32_t cursor);
    size_t layers;  // backdrop, body, outline, message, panel, the answers' images, cursor bar
  };
  const Case cases[] = {{"one image", &DialogDrawChoice, 7}, {"two lines", &DialogDrawChoiceLines, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prompt);
    DialogDrawWindow();
    DialogDrawMessage();
    c.draw(0);
    const std::vector<DrawnBatch> drawn = TakeDrawnBatches();
    ASSERT_EQ(drawn.size(), c.layers);
    float nearest_before = std::numeric_limits<float>::infinity();
    for (size_t layer = 0; layer < drawn.size(); ++layer) {
      const auto [nearest, deepest] = std::ranges::minmax(drawn[layer].vertices, {}, &DrawnVertex::z);
      EXPECT_LE(deepest.z, nearest_before) << "layer " << layer;
      nearest_before = std::min(nearest_before, nearest.z);
    }
  }
}

TEST_F(DialogDrawingTest, OpeningAndDrawingLeaveTheLoadedSheetsAsTheyWere) {
  const std::vector<uint8_t> sheet_b = Bytes(gDialog->sheet_b);
  ASSERT_EQ(DialogOpen(11, gDialog->sheet_a, gDialog->sheet_b, 0, 0, 0, 0, 0, 0, 0), 1);
  EXPECT_EQ(Bytes(gDialog->sheet_b), sheet_b) << "opening";

  RenderSetScreenOffset(work_, 12.0f, 34.0f);
  DialogDrawChoiceLines(1);
  const std::vector<DrawnBatch> drawn = TakeDrawnBatches();
  ASSERT_EQ(drawn.size(), 4u) << "panel, images 9 and 10, cursor bar";
  for (const DrawnBatch& line : {drawn[1], drawn[2]}) {
    EXPECT_EQ((std::vector<float>{line.vertices[5].u, line.vertices[5].v}), (std::vector<float>{400.0f, 66.0f}));
  }
  EXPECT_EQ(Bytes(gDialog->sheet_b), sheet_b) << "drawing the two lines";
  rex::GuestLocal<rex::be<float>> x;
  rex::GuestLocal<rex::be<float>> y;
  RenderGetScreenOffset(work_, x.address(), y.address());
  EXPECT_EQ((std::vector<float>{*x, *y}), (std::vector<float>{12.0f, 34.0f})) << "the 2D offset is restored";
}

}  // namespace
