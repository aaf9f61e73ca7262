/*
 * Hands the menu references into the shared game state for its per-player words, and counts
 * clamped to their ranges, so that a stray value costs a warning instead of a zero divisor or a
 * read past the texts.
 */
#include "game/scene/flow/text_menu/text_menu_choices.h"

#include <algorithm>

#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/records/save_record.h"
#include "game/scene/flow/text_menu/text_menu_texts.h"
#include "rex/logging/log.h"

namespace {

int32_t Kept(const char* what, int32_t value, int32_t low, int32_t high) {
  const int32_t kept = std::clamp(value, low, high);
  if (kept != value) {
    rex::log::Get("scene").warn("text menu: the {} {} lies outside {} to {}; {} is used", what, value, low, high, kept);
  }
  return kept;
}

}  // namespace

rex::be<int32_t>& TextMenuFighter(int32_t player) { return gGameState->fighters[player & 1]; }
rex::be<int32_t>& TextMenuVariant(int32_t player) { return gGameState->variants[player & 1]; }

int32_t TextMenuListCount() {
  // A highest of 1 gives 2 rows; a highest of 5 gives 6, which is logged and cut to 3.
  return Kept("short-list count", gGameState->short_list_highest + 1, 1,
              static_cast<int32_t>(kTextMenuListTexts.size()));
}

int32_t TextMenuStageCount() { return Kept("stage count", gGameState->stage_count, kStageCountMin, kStageCountMax); }
