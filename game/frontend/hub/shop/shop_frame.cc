/*
 * Manages the shop's files, pool blocks and stock between load and release. ScreenELoad drops what
 * an earlier load left, draws a skill for each row and then requests the files, because the
 * special row's card picture depends on the draw. ScreenERelease ends the tasks and gives back
 * files and pool blocks, while ScreenEReset just zeroes the words. They work on ScreenEGlobals,
 * where a word of 0 means that nothing is held.
 */
#include "game/frontend/hub/shop/shop_frame.h"

#include <algorithm>
#include <iterator>

#include "game/core/tasks/task_manager.h"
#include "game/frontend/hub/hub_file_slots.h"
#include "game/frontend/hub/shop/constants.h"
#include "game/frontend/hub/shop/shop_draw.h"
#include "game/frontend/hub/shop/shop_records.h"
#include "game/frontend/hub_screens.h"
#include "game/frontend/skill_draw.h"
#include "game/render/resources/pool.h"
#include "game/services/loader/file_words.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

namespace {

// The word is cleared after the free, so a second call on it frees nothing.
void ScreenEPoolFree(rex::be<uint32_t>& word) {
  if (word != 0u) PoolFree(word);
  word = 0u;
}

// Closes every request and releases every handle of E's file slots.
void ScreenEFilesDrop() {
  for (int32_t slot = 0; slot < shop::kFileSlots; ++slot) ScreenEFileDrop(slot);
}

}  // namespace

void ScreenEFileRequest(int32_t slot, int32_t id) {
  ScreenEGlobals->requests[slot] = FileWordRequest(id, 1, shop::kFileOwner);
}

void ScreenEFileDrop(int32_t slot) {
  HubFileSlotDrop(ScreenEGlobals->requests[slot], ScreenEGlobals->data[slot], shop::kFileOwner);
}

void ScreenELoad() {
  ScreenEGlobalsRecord& e = *ScreenEGlobals;
  ScreenEFilesDrop();
  ScreenEPoolFree(e.pool_block);
  for (int32_t row = 0; row < shop::kRows; ++row) {
    e.draws[row] = ScreenEDrawSkill(shop::kRowMasks[row]);
    if (e.draws[row] == kSkillDrawNone) rex::log::Get("frontend").error("shop: row {} offers no skill", row);
  }
  // The table index is also the slot: entry n of kFixedFileIds goes into request slot n.
  for (int32_t slot = 0; slot < static_cast<int32_t>(std::size(shop::kFixedFileIds)); ++slot) {
    ScreenEFileRequest(slot, shop::kFixedFileIds[slot]);
  }
  // A special row without a skill has no card picture.
  const int32_t special = e.draws[shop::kRows - 1];
  if (special != kSkillDrawNone) ScreenEFileRequest(shop::kCardSlotA, shop::kSkillPictureBase + special);
  ScreenEFileRequest(shop::kDialogSlot, shop::kDialogFileId);
}

void ScreenERelease() {
  ScreenEGlobalsRecord& e = *ScreenEGlobals;
  // The tasks end before the files and pool blocks they may still use are released. Their ids are
  // then cleared so that later code does not reach a dead task.
  TaskKillGroup(shop::kGroupBits, shop::kClassBits, 0);
  std::fill(std::begin(e.tasks), std::end(e.tasks), 0u);
  ScreenEFilesDrop();
  for (rex::be<uint32_t>& state : e.track_states) ScreenEPoolFree(state);
  for (rex::be<uint32_t>& model : e.models) ScreenEPoolFree(model);
  ScreenEPoolFree(e.pool_block);
}

// Frees nothing, so a live handle in these words would be lost. It leaves the zeros that
// ScreenELoad needs when no earlier load has filled them.
void ScreenEReset() {
  ScreenEGlobalsRecord& e = *ScreenEGlobals;
  std::fill(std::begin(e.tasks), std::end(e.tasks), 0u);
  std::fill(std::begin(e.requests), std::end(e.requests), 0u);
  std::fill(std::begin(e.data), std::end(e.data), 0u);
  std::fill(std::begin(e.track_states), std::end(e.track_states), 0u);
  std::fill(std::begin(e.models), std::end(e.models), 0u);
  e.pool_block = 0u;
}

REX_FUNC(ScreenELoad);
REX_FUNC(ScreenERelease);
REX_FUNC(ScreenEReset);
