/*
 * Keeps three HUD file slots, one per player and a shared one, and turns ids into image references
 * inside the loaded files. A request stores a handle in a slot, HudResourcesLoad later adds the
 * data and prepares it, and release or clear ends the cycle. The look-ups read only the data word,
 * so they need the load step to have run first. Which image an id gets depends on the character's
 * two lists in the status tables, with the common file as the fallback.
 */
#include "game/battle/hud/status_files.h"

#include "game/battle/battle_log.h"
#include "game/battle/fighter_core/fighter_skills.h"
#include "game/battle/hud/constants.h"
#include "game/battle/hud/status_tables.h"
#include "game/battle/state/battle_files.h"
#include "game/battle/state/battle_interface.h"
#include "game/core/data/run_once.h"
#include "game/render/resources/reloc_file.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(HudResourceHandles, gHudResourceHandles);

namespace {

constexpr uint32_t kStatusDataHeader = 12;
constexpr uint32_t kStatusDataOffsetAt = 8;
constexpr int32_t kNoStatusFile = -1;

// Requires the 12 header bytes before touching the offset at +8. The first word keeps its low 24
// bits; its top byte becomes the prepared mark.
void StatusDataBody(const RelocFile& file) {
  file.Require(file.address(), kStatusDataHeader);
  file.Relocate(file.address() + kStatusDataOffsetAt);
  file.SetWord(file.address(), (rex::Load<uint32_t>(file.address()) & 0x00FFFFFFu) | uint32_t{kFilePrepared} << 24);
}

HudImageRef ImageRefOf(uint32_t data, int32_t index, int16_t source) {
  HudImageRef ref{};
  ref.data = data;
  ref.index = static_cast<int16_t>(index);
  ref.source = source;
  return ref;
}

// The image of `id` among the player's own lists, or false.
bool StatusOwnImage(int32_t player, int32_t id, HudImageRef& out) {
  const PlayerStatus* status = StatusOfPlayer(player);
  if (status == nullptr) return false;
  const StatusCharEntry* entry = StatusCharEntryOf(status->character);
  if (entry == nullptr) return false;
  const uint32_t data = gHudResourceHandles->slot[player].data;
  // List 2 is searched first, so an id present in both lists takes its list 2 image. Ids own two
  // consecutive images, hence the doubled position.
  const int32_t in2 = StatusListFind(entry->list2, entry->list2_count, id);
  if (in2 >= 0) {
    out = ImageRefOf(data, 2 * in2, 0);
    return true;
  }
  const int32_t in1 = StatusListFind(entry->list1, entry->list1_count, id);
  if (in1 >= 0) {
    // List 1's images follow all of list 2's: with five ids in list 2, position 1 of list 1 gives
    // image 2 * (5 + 1) = 12.
    out = ImageRefOf(data, 2 * (entry->list2_count + in1), 0);
    return true;
  }
  return false;
}

}  // namespace

void StatusRequestFile(int32_t slot, int32_t character) {
  if (slot < 0 || slot >= kHudPlayers || character < 0 || character >= kCharacterCount) {
    BattleLog().error("hud: no status image file for slot {} and character {}", slot, character);
    return;
  }
  const int32_t id = StatusTablesGet().file_ids[character];
  if (id == kNoStatusFile) return;
  BattleFileRequest(id, gHudResourceHandles->slot[slot].handle);
}

void StatusRequestCommonFile() {
  HudResourceHandle& common = gHudResourceHandles->slot[kHudCommonSlot];
  if (common.handle != 0u) return;
  BattleFileRequest(hud_constants::kCommonStatusFile, common.handle);
}

void HudResourcesLoad() {
  for (HudResourceHandle& slot : gHudResourceHandles->slot) {
    if (slot.handle == 0u) continue;
    slot.data = BattleFileTake(slot.handle);
    // A slot whose take yields no data keeps 0 and is not prepared.
    if (slot.data != 0u) RunOnce(slot.data);
  }
}

void HudResourcesRelease() {
  for (HudResourceHandle& slot : gHudResourceHandles->slot) {
    BattleFileDrop(slot.handle);
    slot.data = 0u;
  }
}

void HudResourcesClear() {
  for (HudResourceHandle& slot : gHudResourceHandles->slot) {
    slot.handle = 0u;
    slot.data = 0u;
  }
}

void StatusDataRelocate(uint32_t file) { RelocRun("StatusDataRelocate", file, &StatusDataBody); }

void StatusLookupImage(int32_t player, int32_t id, uint32_t out) {
  HudImageRef& ref = *rex::GuestPtr<HudImageRef>(out);
  // Id 0 skips the player's own lists and is resolved from the common file alone.
  if (id != 0 && StatusOwnImage(player, id, ref)) return;
  const StatusTables& tables = StatusTablesGet();
  const uint32_t common = gHudResourceHandles->slot[kHudCommonSlot].data;
  for (int32_t i = 0; i < kStatusCommonIdCount; ++i) {
    if (tables.common_ids[i] == id) {
      ref = ImageRefOf(common, i, 1);
      return;
    }
  }
  // An id found nowhere still fills the reference, with the common file's first image.
  ref = ImageRefOf(common, 0, 1);
}

int32_t SkillRecordGetDisplayIndex(int32_t id) {
  if (id < 0 || id >= kSkillTableEntries || *gSkillTable == 0u) return 0;
  return rex::GuestPtr<SkillRecord>(*gSkillTable)[id].card_kind;
}

REX_FUNC(StatusRequestFile);
REX_FUNC(StatusRequestCommonFile);
REX_FUNC(HudResourcesLoad);
REX_FUNC(HudResourcesRelease);
REX_FUNC(HudResourcesClear);
REX_FUNC(StatusDataRelocate);
REX_FUNC(StatusLookupImage);
REX_FUNC(SkillRecordGetDisplayIndex);
