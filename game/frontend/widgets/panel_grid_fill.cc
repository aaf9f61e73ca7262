// The panel's page functions: whether a page has anything for the side, and
// the three ways the grid is filled from the skill table (by category, the
// seven cells, the rows of kind-4 skills).
#include <cstring>

#include "game/frontend/widgets/constants.h"
#include "game/frontend/widgets/panel_parts.h"
#include "game/frontend/widgets/panel_widget.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

namespace {

constexpr uint8_t kPanelKindCells = 3;
constexpr uint8_t kPanelKindRows = 4;

// Fills the grid row by row: each row takes up to nine entries, a full row
// spilling into the next; what no row can take is counted and logged.
class PanelGridFiller {
 public:
  explicit PanelGridFiller(const char* what) : what_(what) {
    std::memset(gPanelGrid.get(), 0xFF, sizeof(*gPanelGrid));
    side_ = PanelSideRecord(*gPanelSide);
    table_ready_ = *gSkillTable != 0;
    if (!table_ready_) rex::log::Get("frontend").error("the panel's {} finds no skill table", what_);
  }
  ~PanelGridFiller() {
    if (left_out_ == 0) return;
    rex::log::Get("frontend").error("the panel's {} has no place for {} skills", what_, left_out_);
  }
  PanelGridFiller(const PanelGridFiller&) = delete;
  PanelGridFiller& operator=(const PanelGridFiller&) = delete;

  // Visits the skills 0 to 279 in order.
  template <typename Visit>
  void ForEachSkill(Visit visit) {
    if (!table_ready_) return;
    for (int32_t n = 0; n < kPanelSkillIds; ++n) visit(n, *PanelSkill(n));
  }
  // The entry of skill n: its id when the side owns it, else -2.
  int16_t Entry(int32_t n) const {
    return PanelOwns(side_, n) ? static_cast<int16_t>(n) : static_cast<int16_t>(kPanelEntryNotOwned);
  }
  // Puts skill n's entry into the first row from `row` on that has room.
  void Place(int32_t row, int32_t n) {
    while (row < kPanelGridRows && counts_[row] >= kPanelGridColumns) ++row;
    if (row >= kPanelGridRows) {
      ++left_out_;
      return;
    }
    (*gPanelGrid)[row][counts_[row]++] = Entry(n);
  }
  void LeaveOut() { ++left_out_; }

 private:
  const char* what_;
  const SaveRecord* side_ = nullptr;
  bool table_ready_ = false;
  int32_t counts_[kPanelGridRows] = {};
  int32_t left_out_ = 0;
};

// The categories of a page's lines as a mask.
uint32_t PanelPageMask(int32_t page) {
  uint32_t mask = 0;
  for (int32_t line = 0;; ++line) {
    const int32_t category = PanelLineCategory(page, line);
    if (category < 0) return mask;
    mask |= 1u << category;
  }
}

}  // namespace

int32_t PanelWidgetPageStatus(int32_t page) {
  const uint32_t mask = PanelPageMask(page);
  const SaveRecord* side = PanelSideRecord(*gPanelSide);
  if (side == nullptr || mask == 0) return 0;
  if ((side->fighter_mask & mask) != 0) return -1;  // the side's known categories
  for (int32_t n = 0; n < kPanelSkillIds; ++n) {
    const SkillRecord* skill = PanelSkill(n);
    if (skill == nullptr) return 0;
    if (PanelOwns(side, n) && (skill->categories & mask) != 0) return 1;
  }
  return 0;
}

void PanelWidgetGridFillByCategory(int32_t bit) {
  PanelGridFiller filler("category page");
  if (bit < 0 || bit > 31) return;  // a line past the page's lines: an empty grid
  filler.ForEachSkill([&](int32_t n, const SkillRecord& skill) {
    if ((skill.categories & (1u << bit)) == 0) return;
    if (skill.card_kind >= kPanelGridRows) {
      filler.LeaveOut();
      return;
    }
    filler.Place(skill.card_kind, n);
  });
}

void PanelWidgetGridFillRows() {
  PanelGridFiller filler("row page");
  filler.ForEachSkill([&](int32_t n, const SkillRecord& skill) {
    if (skill.card_kind == kPanelKindRows) filler.Place(0, n);
  });
}

void PanelWidgetGridFillCells() {
  PanelGridFiller filler("cell page");
  int32_t k = 0;
  filler.ForEachSkill([&](int32_t n, const SkillRecord& skill) {
    if (skill.card_kind != kPanelKindCells) return;
    if (k == kPanelCellCount) {
      filler.LeaveOut();
      return;
    }
    const PanelCell& cell = kPanelCells[k++];
    (*gPanelGrid)[cell.row][cell.column] = filler.Entry(n);
  });
}

REX_FUNC(PanelWidgetPageStatus);
REX_FUNC(PanelWidgetGridFillByCategory);
REX_FUNC(PanelWidgetGridFillCells);
REX_FUNC(PanelWidgetGridFillRows);
