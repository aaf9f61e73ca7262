/*
 * Checks the debug text grid of 64 columns by 28 rows, kept as one array of characters and one of
 * colours, both indexed by row * 64 + column. A test sets the current colour, writes a text and
 * then looks at the cells it should have reached and at their neighbours. Written counts non-zero
 * characters over the whole grid, so it also catches a stray write elsewhere; it relies on the
 * characters being zero when a test begins.
 */
#include "game/render/helpers/debug_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "rex/memory/guest_memory.h"
#include "tests/support/guest/guest_test.h"

namespace {

constexpr uint32_t kLine = 0x80808080;
constexpr uint32_t kHighlight = 0x80404080;
constexpr uint32_t kOldColour = 0x11223344;

class DebugTextTest : public qvr1::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    // A colour that no test writes, so that a cell still holding it was not touched.
    for (auto& cell : gDebugTextColors->cell) cell = kOldColour;
    strings_.emplace(kStringBytes);
  }
  void TearDown() override {
    strings_.reset();
    GuestTest::TearDown();
  }

  // A guest copy of text, kept until the test ends.
  uint32_t Text(std::string_view text) {
    // Texts are laid one after another, each with its terminator, so several can be alive in one
    // call, as the format and its argument are in the Printf tests. Together they have to fit in
    // 4,096 bytes.
    const uint32_t at = strings_->address() + used_;
    const auto bytes = static_cast<uint32_t>(text.size() + 1);
    used_ += bytes;
    EXPECT_LE(used_, kStringBytes);
    rex::WriteGuestString(at, text, bytes);
    return at;
  }

  static char Char(int cell) { return static_cast<char>(gDebugTextChars->cell[cell]); }
  static uint32_t Colour(int cell) { return gDebugTextColors->cell[cell]; }
  // The characters of cells [first, first + count).
  static std::string Cells(int first, int count) {
    return std::string(reinterpret_cast<const char*>(gDebugTextChars->cell) + first, static_cast<size_t>(count));
  }
  // Cells that hold a character.
  static int Written() {
    int written = 0;
    for (uint8_t c : gDebugTextChars->cell) written += c != 0;
    return written;
  }

  // The call goes through the guest calling convention, so the variable argument reaches the
  // formatter the way a guest caller would pass it.
  static void Printf(int32_t column, int32_t row, uint32_t format, uint32_t argument) {
    rex::GuestCall(rex::GuestAddressOfFunction<&DebugTextPrintf>(), column, row, format, argument);
  }

 private:
  static constexpr uint32_t kStringBytes = 4096;
  std::optional<rex::GuestStackAllocation> strings_;
  uint32_t used_ = 0;
};

TEST_F(DebugTextTest, ATextLongerThanItsRowGoesOnAtTheStartOfTheNext) {
  DebugTextSetColor(kLine);
  // The text starts in cell 2 * 64 + 60 = 188. Four characters fill cells 188 to 191 and the other
  // three go on in 192 to 194, the start of row 3.
  DebugTextPut(60, 2, Text("ABCDEFG"));
  EXPECT_EQ(Cells(2 * 64 + 60, 4), "ABCD");
  EXPECT_EQ(Cells(3 * 64, 3), "EFG");
  EXPECT_EQ(Written(), 7);
  for (int cell = 2 * 64 + 60; cell < 3 * 64 + 3; ++cell) EXPECT_EQ(Colour(cell), kLine) << cell;
  // Cells 187 and 195, just outside the text, keep their old colour.
  EXPECT_EQ(Colour(2 * 64 + 59), kOldColour);
  EXPECT_EQ(Colour(3 * 64 + 3), kOldColour);
}

TEST_F(DebugTextTest, EmptyAndNullTextsWriteNoCell) {
  DebugTextSetColor(kLine);
  DebugTextPut(0, 0, Text(""));
  DebugTextPut(0, 0, 0);
  EXPECT_EQ(Written(), 0);
  // The terminator of the empty text must not colour a cell either.
  EXPECT_EQ(Colour(0), kOldColour);
}

TEST_F(DebugTextTest, ClearEmptiesTheCharactersAndKeepsColoursAndTheCurrentColour) {
  DebugTextSetColor(kHighlight);
  DebugTextPut(5, 1, Text("menu"));
  DebugTextClear();
  EXPECT_EQ(Written(), 0);
  // Cell 69 was coloured by the text before the clear.
  EXPECT_EQ(Colour(64 + 5), kHighlight);
  DebugTextPut(0, 0, Text("next frame"));
  EXPECT_EQ(Colour(0), kHighlight);
}

// Writes stay inside the 1,792 cells: a start outside the grid writes nothing,
// a text running past the last cell is cut there.
TEST_F(DebugTextTest, WritesStayInsideTheGrid) {
  struct Case {
    int32_t column, row;
    std::string_view text;
    int first_cell, written;
  };
  // The first case starts in cell 27 * 64 + 60 = 1788, so 4 of its 10 characters fit before 1792.
  // Column 70 of row 0 is cell 70, which shows as row 1, column 6.
  const Case cases[] = {
      {60, 27, "0123456789", 1788, 4},                             // runs past the last cell
      {0, 28, "below", 0, 0},                                      // first cell past the grid
      {63, 27, "xy", 1791, 1},                                     // starts on the last cell
      {-1, 0, "left", 0, 0},                                       // before the first cell
      {0, -1, "above", 0, 0},          {70, 0, "wrapped", 70, 7},  // a column past 63 is still a cell of the grid
  };
  DebugTextSetColor(kLine);
  // The grid's neighbours, where guest memory holds any (it may be the first global).
  const auto& memory = rex::memory::GuestMemory::Instance();
  const uint32_t before_address = gDebugTextChars.address() - 4;
  const bool before_mapped = memory.IsCommitted(before_address, 4);
  const uint32_t before_grid = before_mapped ? rex::Load<uint32_t>(before_address) : 0;
  // The word right behind the last character cell; a text not cut at the end would change it.
  const uint32_t after_grid = rex::Load<uint32_t>(gDebugTextChars.address() + kDebugTextCells);
  for (const Case& c : cases) {
    DebugTextClear();
    DebugTextPut(c.column, c.row, Text(c.text));
    EXPECT_EQ(Written(), c.written) << c.column << "," << c.row;
    EXPECT_EQ(Cells(c.first_cell, c.written), c.text.substr(0, static_cast<size_t>(c.written)));
  }
  if (before_mapped) {
    EXPECT_EQ(rex::Load<uint32_t>(before_address), before_grid);
  }
  EXPECT_EQ(rex::Load<uint32_t>(gDebugTextChars.address() + kDebugTextCells), after_grid);
  EXPECT_EQ(*gDebugTextColor, kLine);
}

TEST_F(DebugTextTest, PrintfFormatsItsArgumentsIntoTheGrid) {
  DebugTextSetColor(kLine);
  Printf(2, 4, Text("stage %02d"), 7u);
  EXPECT_EQ(Cells(4 * 64 + 2, 8), "stage 07");
  EXPECT_EQ(Written(), 8);
}

TEST_F(DebugTextTest, PrintfCutsAFormattedTextLongerThanItsBufferTo255Characters) {
  // The 255 characters fill cells 0 to 254, and cell 255, the last of row 3, has to stay empty.
  Printf(0, 0, Text("%s"), Text(std::string(600, 'x')));
  EXPECT_EQ(Written(), 255);
  EXPECT_EQ(Char(254), 'x');
  EXPECT_EQ(Char(255), '\0');
}

TEST_F(DebugTextTest, PrintfOfExactly255CharactersKeepsThemAll) {
  // 254 characters and the exclamation mark make exactly 255, so the last one shows that the cut
  // does not come one too early.
  Printf(0, 0, Text("%s!"), Text(std::string(254, 'y')));
  EXPECT_EQ(Written(), 255);
  EXPECT_EQ(Char(254), '!');
}

}  // namespace
