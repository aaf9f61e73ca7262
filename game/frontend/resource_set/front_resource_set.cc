#include "game/frontend/resource_set/front_resource_set.h"

#include <algorithm>

#include "game/core/tasks/task_manager.h"
#include "game/frontend/resource_set/front_set_words.h"
#include "game/render/resources/pool.h"
#include "game/scene/flow/records/game_state.h"
#include "game/ui/dialog/dialog_globals.h"
#include "game/ui/sprite/sprite_group.h"
#include "rex/cpu/registration.h"

REX_GLOBAL_AT(FrontResourceSet, gFrontResourceSet, 0x8249BE70);
REX_GLOBAL_AT(rex::be<int32_t>, gFrontSetLastVariant, 0x8230B0F0);

namespace {

constexpr uint32_t kFrontSetRecordLoaded = 4;  // a player record's state word once the record is in
constexpr uint32_t kFrontSetLevelByte = 180;   // the player record's byte that counts towards `level`

// Runs `each` on player 0 and then player 1 with the byte of a loaded record.
template <typename Each>
void ForEachLoadedPlayerByte(Each each) {
  const DialogGlobals& dialog = *gDialog;
  if (dialog.flags_a == kFrontSetRecordLoaded) each(static_cast<int8_t>(dialog.record_area[kFrontSetLevelByte]));
  // Player 1's record: the dialog's second player record and its state word, once the dialog holds them.
}

}  // namespace

int32_t FrontResourceSetFoldLevel(int32_t level) {
  int32_t folded = std::max<int32_t>(level, gGameState->stage_count);
  ForEachLoadedPlayerByte([&folded](int8_t byte) { folded = std::max<int32_t>(folded, byte); });
  // Before any stage is played the count is 0: the screen lists one variant.
  if (folded > kFrontSetMaxLevel) {
    FrontSetLog().warn("resource set: {} selectable variants out of range; {} are listed", folded, kFrontSetMaxLevel);
  }
  return std::clamp(folded, kFrontSetMinLevel, kFrontSetMaxLevel);
}

void FrontResourceSetLoad() {
  FrontResourceSet& set = *gFrontResourceSet;
  for (int32_t i = 0; i < kFrontSetFiles; ++i) {
    // A load that was not released leaves requests open: they are closed, not lost.
    FrontSetCloseRequest(set.requests[i]);
    set.requests[i] = FrontSetRequest(kFrontSetFileIds[i]);
  }
  for (rex::be<uint32_t>& buffer : set.buffers) buffer = 0u;
  set.sprite_group = 0u;
  for (rex::be<uint32_t>& task : set.tasks) task = 0u;
  set.level = FrontResourceSetFoldLevel(set.level);
  const int32_t last = *gFrontSetLastVariant;
  if (last == kFrontSetNoVariant) {
    *gFrontSetLastVariant = kFrontSetDefaultVariant;
    set.variant = kFrontSetDefaultVariant;
    set.alt_variant = 0;
    set.alt_mode = 0;
  } else {
    set.variant = static_cast<int8_t>(last & 0xFF);
    if (set.variant >= kFrontSetAltVariant) set.alt_mode = 1;
    set.alt_variant = set.alt_mode == 1 ? kFrontSetDefaultVariant : 0;
  }
  set.done_flag = 0;
  set.skip_flag = 0;
  FrontResourceSetClearModelSlots();
}

void FrontResourceSetRelease() {
  FrontResourceSet& set = *gFrontResourceSet;
  for (rex::be<uint32_t>& request : set.requests) FrontSetCloseRequest(request);
  for (rex::be<uint32_t>& task : set.tasks) TaskKillWord(task);
  for (rex::be<uint32_t>& buffer : set.buffers) PoolFreeWord(buffer);
  if (set.sprite_group != 0) {
    SpriteGroupDestroy(set.sprite_group);
    set.sprite_group = 0u;
  }
  set.models_requested = 0u;
  FrontSetCloseRequest(set.chain_request);
  FrontSetFreeModelSlots();
}

void FrontResourceSetClearModelSlots() {
  FrontResourceSet& set = *gFrontResourceSet;
  set.models_requested = 0u;
  set.chain_request = 0u;
  for (FrontSetModelSlot& slot : set.slots) {
    for (rex::be<uint32_t>* word : FrontSetSlotWords(slot)) *word = 0u;
  }
}

REX_FUNC(FrontResourceSetLoad);
REX_FUNC(FrontResourceSetRelease);
REX_FUNC(FrontResourceSetClearModelSlots);
