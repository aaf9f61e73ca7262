// The text menu's drawings into the debug text grid: a header, then the rows
// or the value of the page, the selected one in the highlight colour.
#include <algorithm>
#include <span>
#include <string_view>

#include "game/render/helpers/debug_text.h"
#include "game/scene/flow/text_menu/text_menu.h"
#include "game/scene/flow/text_menu/text_menu_texts.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

namespace {

constexpr uint32_t kNormalColour = 0x80808080;
constexpr uint32_t kChosenColour = 0x80000080;
constexpr uint32_t kSelectedColour = 0x80404080;

constexpr int32_t kHeaderRow = 10;
constexpr int32_t kFirstRow = 13;
constexpr int32_t kNarrowHeaderColumn = 24;
constexpr int32_t kWideHeaderColumn = 26;
constexpr int32_t kListColumn = 26;
constexpr int32_t kModeColumn = 27;
constexpr int32_t kValueColumn = 31;
constexpr int32_t kPairColumn = 29;
constexpr int32_t kPairColumnStep = 4;

// A guest copy of a text for the length of one call.
class GuestText {
 public:
  // One byte more than the text, for its terminator: "SELECT MODE" has 11 characters and takes 12
  // bytes.
  explicit GuestText(std::string_view text) : storage_(static_cast<uint32_t>(text.size()) + 1) {
    rex::WriteGuestString(storage_.address(), text, text.size() + 1);
  }
  uint32_t address() const { return storage_.address(); }

 private:
  rex::GuestStackAllocation storage_;
};

void Put(int32_t column, int32_t row, std::string_view text) {
  const GuestText guest(text);
  DebugTextPut(column, row, guest.address());
}

void PutNumber(int32_t column, int32_t row, int32_t value) {
  // The format needs a guest copy too; %02d pads to two digits, so the value 7 shows as 07.
  const GuestText format(kTextMenuNumberFormat);
  rex::GuestCall(rex::GuestAddressOfFunction<&DebugTextPrintf>(), column, row, format.address(), value);
}

// Zero means the value can still be moved; anything else marks a choice made, be it the page's
// highlight or a pair player's confirmed flag.
uint32_t SelectedColour(int32_t chosen) { return chosen != 0 ? kChosenColour : kSelectedColour; }

// Rows of texts from kFirstRow on, the one under the cursor in the selected colour.
void PutRows(const TextMenuTask& menu, int32_t column, std::span<const std::string_view> texts, int32_t rows) {
  // The texts are indexed without a check, so rows must not exceed their number. Index 2 lands on
  // grid row 15. Restoring the normal colour on each pass confines the highlight to one row; a
  // cursor outside the rows highlights none.
  for (int32_t i = 0; i < rows; ++i) {
    if (i == menu.cursor) DebugTextSetColor(SelectedColour(menu.highlight));
    Put(column, kFirstRow + i, texts[static_cast<size_t>(i)]);
    DebugTextSetColor(kNormalColour);
  }
}

// Shows the cursor itself, so the numbers start at 00.
void PutValue(const TextMenuTask& menu) {
  DebugTextSetColor(SelectedColour(menu.highlight));
  PutNumber(kValueColumn, kFirstRow, menu.cursor);
  DebugTextSetColor(kNormalColour);
}

}  // namespace

void TextMenuListDraw(uint32_t task) {
  const TextMenuTask& menu = TextMenuAt(task);
  Put(kWideHeaderColumn, kHeaderRow, kTextMenuListHeader);
  // The count comes from the task's work area and is cut to the three texts before PutRows indexes
  // them.
  const int32_t rows = std::clamp<int32_t>(menu.count, 0, static_cast<int32_t>(kTextMenuListTexts.size()));
  PutRows(menu, kListColumn, kTextMenuListTexts, rows);
}

void TextMenuModeDraw(uint32_t task) {
  const TextMenuTask& menu = TextMenuAt(task);
  Put(kWideHeaderColumn, kHeaderRow, kTextMenuModeHeader);
  // The number of rows comes from the texts and not from menu.count; kTextMenuModeRows has to
  // match it for the cursor to reach each row drawn.
  PutRows(menu, kModeColumn, kTextMenuModeTexts, static_cast<int32_t>(kTextMenuModeTexts.size()));
}

void TextMenuFighterDraw(uint32_t task) {
  Put(kNarrowHeaderColumn, kHeaderRow, kTextMenuFighterHeader);
  PutValue(TextMenuAt(task));
}

void TextMenuStageDraw(uint32_t task) {
  Put(kWideHeaderColumn, kHeaderRow, kTextMenuStageHeader);
  PutValue(TextMenuAt(task));
}

void TextMenuPairDraw(uint32_t task) {
  const TextMenuTask& menu = TextMenuAt(task);
  Put(kNarrowHeaderColumn, kHeaderRow, kTextMenuPairHeader);
  for (int32_t player = 0; player < 2; ++player) {
    // The colour follows each player's own confirmation, not menu.highlight; the values stand at
    // columns 29 and 33.
    DebugTextSetColor(SelectedColour(menu.confirmed[player]));
    PutNumber(kPairColumn + kPairColumnStep * player, kFirstRow, menu.pair_value[player]);
  }
  DebugTextSetColor(kNormalColour);
}

REX_FUNC(TextMenuListDraw);
REX_FUNC(TextMenuModeDraw);
REX_FUNC(TextMenuFighterDraw);
REX_FUNC(TextMenuPairDraw);
REX_FUNC(TextMenuStageDraw);
