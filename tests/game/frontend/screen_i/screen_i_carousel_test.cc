// The carousel's items against an independent model of the circle: every
// item's placement on each frame of a turn, and its slide after a choice.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/game/frontend/screen_i/screen_i_fixture.h"

namespace qvr1::testing {
namespace {

// Replays reference turns through the running screen and compares the sprite slots with the
// expected values by exact float equality. ReferenceTurns reads the text reference into
// CarouselTurn records, whose rows stay unparsed strings until they are compared. The main test
// loads the screen anew for each turn, taps the direction that leads from `from` to `to`, and
// walks the rows in step with the frames. Rows must come three to a frame, since the row index
// alone decides when the next frame runs.
struct CarouselTurn {
  int32_t from = 0, to = 0, highest = 0;
  std::vector<std::vector<std::string>> moves;   // frame, item, x, y, depth, scale x, scale y, brightness, alpha
  std::vector<std::vector<std::string>> slides;  // frame, item, x
};

std::vector<CarouselTurn> ReferenceTurns() {
  std::vector<CarouselTurn> turns;
  std::ifstream file(QVR1_CAROUSEL_REFERENCE);
  for (std::string line; std::getline(file, line);) {
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    std::vector<std::string> fields;
    for (std::string word; words >> word;) fields.push_back(word);
    if (kind == "TURN") turns.push_back({std::stoi(fields[0]), std::stoi(fields[1]), std::stoi(fields[2]), {}, {}});
    // Rows attach to the latest TURN, so a TURN line must come before them: back() on an empty
    // vector is undefined. Other kinds, such as the PLACE lines read by ReferencePlaces, are
    // skipped.
    if (kind == "MOVE") turns.back().moves.push_back(fields);
    if (kind == "SLIDE") turns.back().slides.push_back(fields);
  }
  return turns;
}

TEST_F(ScreenITest, ItemsFollowTheCircleOnEveryFrameOfATurnAndSlideToTheCentre) {
  const std::vector<CarouselTurn> turns = ReferenceTurns();
  ASSERT_EQ(turns.size(), 5u);
  for (const CarouselTurn& turn : turns) {
    SCOPED_TRACE(::testing::Message() << "turn " << turn.from << " -> " << turn.to << ", highest " << turn.highest);
    ASSERT_GT(RunToSelect(turn.from, turn.highest), 0);
    ASSERT_EQ(LiveTasksNamed(screen_i::kItemTaskName), 3);
    // From 2 to 0, (2 + 1) % 3 is 0, so the tap is right; from 0 to 2 the sum gives 1, so it is
    // left.
    Tap(0, 0, turn.to == (turn.from + 1) % 3 ? kRight : kLeft);
    ASSERT_EQ(*gScreenISelection, turn.to);
    for (size_t row = 0; row < turn.moves.size(); ++row) {
      const std::vector<std::string>& m = turn.moves[row];
      if (row % 3 == 0) Frame();
      const int32_t element = screen_i::kFirstItemElement + std::stoi(m[1]);
      SCOPED_TRACE(::testing::Message() << "frame " << m[0] << ", item " << m[1]);
      const SpriteSlot& slot = Slot(element);
      EXPECT_EQ(slot.position_x, FloatOfBits(m[2]));
      EXPECT_EQ(slot.position_y, FloatOfBits(m[3]));
      EXPECT_EQ(slot.depth, FloatOfBits(m[4]));
      EXPECT_EQ(ElementTask(element).scale_x, FloatOfBits(m[5]));
      EXPECT_EQ(ElementTask(element).scale_y, FloatOfBits(m[6]));
      // One brightness must reach all three channels, although the sheet's place keys hold 0.5 and
      // 0.25 as their second and third colour components.
      for (int32_t c = 0; c < 3; ++c) EXPECT_EQ(slot.colour[c], FloatOfBits(m[7]));
      EXPECT_EQ(slot.colour[3], FloatOfBits(m[8]));
    }
    if (!ScreenIItemLocked(turn.to)) {
      ASSERT_GT(RunUntil([] { return In<&ScreenIStateSelect>(); }), 0);
      // The press lasts for one frame: row 0 runs the frame that reads it, and the Release after
      // that frame keeps later ones from seeing it again.
      Press(0, kA);
      for (size_t row = 0; row < turn.slides.size(); ++row) {
        if (row % 3 == 0) {
          Frame();
          Release();
        }
        const std::vector<std::string>& s = turn.slides[row];
        SCOPED_TRACE(::testing::Message() << "slide frame " << s[0] << ", item " << s[1]);
        EXPECT_EQ(Slot(screen_i::kFirstItemElement + std::stoi(s[1])).position_x, FloatOfBits(s[2]));
      }
    }
    FrontMenuRelease();
    steps_.heard.clear();
  }
}

// Before the first turn every item stands at its place of the table, whatever the selection.
TEST_F(ScreenITest, ItemsStartAtTheirPlacesOfTheTable) {
  const auto places = ReferencePlaces();
  ASSERT_GT(RunToSelect(1), 0);
  Frame();
  for (int32_t item = 0; item < 3; ++item) {
    // Items 0, 1 and 2 stand at places 2, 0 and 1. Adding 3 keeps the index from going negative
    // for item 0, where -1 % 3 would be -1.
    const auto& place = places[static_cast<size_t>((item - 1 + 3) % 3)];
    const int32_t element = screen_i::kFirstItemElement + item;
    EXPECT_EQ(ScreenIImageOf(element), screen_i::kRestItemImages[static_cast<size_t>(item)]);
    EXPECT_EQ(Slot(element).position_x, place[0]) << "item " << item;
    EXPECT_EQ(Slot(element).position_y, place[1]);
    EXPECT_EQ(Slot(element).depth, place[2]);
    EXPECT_EQ(ElementTask(element).scale_x, place[3]);
    EXPECT_EQ(ElementTask(element).scale_y, place[4]);
    EXPECT_EQ(Slot(element).colour[0], place[5]);
  }
  FrontMenuRelease();
}

}  // namespace
}  // namespace qvr1::testing
