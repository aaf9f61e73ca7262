/*
 * Carries each player's status record from set-up to teardown. PlayerStatusInit ties the records
 * to their set-up blocks and requests files, PlayerStatusLoad takes those files over and derives
 * the command lists, flags and HUD slots from them, and PlayerStatusTerm gives everything back.
 * The steps must run in that order, because each works from the handles and addresses the one
 * before left in the records. The records live in gBattleInterfaceBlock, and the skill look-ups at
 * the end read them at any later time.
 */
#include "game/battle/hud/player_status.h"

#include "game/battle/battle_log.h"
#include "game/battle/hud/status_elements.h"
#include "game/battle/hud/status_files.h"
#include "game/battle/hud/status_tables.h"
#include "game/battle/state/battle_files.h"
#include "game/battle/state/battle_interface.h"
#include "game/core/data/run_once.h"
#include "game/render/resources/pool.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr int16_t kSkillFirstShared = 182;
constexpr int16_t kSkillSecondShared = 183;
// Marks a count_shown or wins_shown that is not to be shown; 0 is a real value and still sets the
// has_ flag.
constexpr int16_t kNoSetupValue = -1;

PlayerStatus& StatusRecord(int32_t player) { return gBattleInterfaceBlock->status[player]; }

// The set-up steps read the block at setup_record, while StatusGetEntryValue and StatusFindEntry
// read the one at hud_record.
const PlayerSkillRecord& LiveBlock(const PlayerStatus& status) {
  return *rex::GuestPtr<PlayerSkillRecord>(status.setup_record);
}
const PlayerSkillRecord& CopyBlock(const PlayerStatus& status) {
  return *rex::GuestPtr<PlayerSkillRecord>(status.hud_record);
}

}  // namespace

void StatusFindSkillIndexes(PlayerStatus& status) {
  status.special_index = -1;
  status.skill182_index = -1;
  status.skill183_index = -1;
  const int32_t character = status.character;
  // The character indexes special_skill below, so one outside the table stops here with all three
  // indexes at -1.
  if (character < 0 || character >= kCharacterCount) return;
  const int16_t special = StatusTablesGet().special_skill[character];
  const PlayerSkillRecord& block = LiveBlock(status);
  for (int32_t i = 0; i < StatusEntryCount(block); ++i) {
    const int16_t id = block.skills[i].skill_id;
    // The special skill is tested first: if it is itself 182, special_index takes the entry and
    // skill182_index stays -1. With duplicates the last entry wins.
    if (id == special) {
      status.special_index = static_cast<int8_t>(i);
    } else if (id == kSkillFirstShared) {
      status.skill182_index = static_cast<int8_t>(i);
    } else if (id == kSkillSecondShared) {
      status.skill183_index = static_cast<int8_t>(i);
    }
  }
}

namespace {

void StatusSetupPlayer(int32_t player) {
  PlayerStatus& status = StatusRecord(player);
  const PlayerSkillRecord& block = LiveBlock(status);
  // StatusFindSkillIndexes reads the character from the record, so it has to be stored before that
  // call.
  status.character = block.character;
  const StatusCharEntry* entry = StatusCharEntryOf(block.character);
  if (entry == nullptr) return;
  if (entry->portrait_file != -1) BattleFileRequest(entry->portrait_file, status.portrait_file);
  if (entry->command_file != -1) BattleFileRequest(entry->command_file, status.command_file);
  StatusFindSkillIndexes(status);
  // A further file is requested only if an entry is the special skill or stands in one of the
  // character's two lists; the search ends at the first listed entry.
  bool listed = false;
  for (int32_t i = 0; i < StatusEntryCount(block) && !listed; ++i) {
    const int16_t id = block.skills[i].skill_id;
    listed = StatusListFind(entry->list2, entry->list2_count, id) >= 0 ||
             StatusListFind(entry->list1, entry->list1_count, id) >= 0;
  }
  if (status.special_index != -1 || listed) StatusRequestFile(player, block.character);
}

}  // namespace

void StatusSetCharacterFlags(PlayerStatus& status) {
  const int16_t c = status.character;
  const int16_t v = LiveBlock(status).player_form;
  // At most one flag is set. Character 23 depends on its form: form 0 sets a, form 1 sets b and
  // form 2 sets none.
  status.char_flag_a = (c == 22 || (c == 23 && v == 0)) ? 1 : 0;
  status.char_flag_b = (c == 23 && v == 1) ? 1 : 0;
  status.char_flag_c = (c == 15 && v == 3) ? 1 : 0;
}

int32_t StatusEntryCount(const PlayerSkillRecord& block) {
  const int16_t count = block.skill_count;
  // Callers use the result as their loop bound into skills, so a bad count is refused here before
  // it can index past the array.
  if (count < 0 || count > kSkillSlots) {
    BattleLog().error("hud: a set-up block counts {} skill entries, not 0..{}; it counts none", count, kSkillSlots);
    return 0;
  }
  return count;
}

void PlayerStatusInit() {
  BattleInterface& face = BattleIf();
  for (int32_t p = 0; p < kHudPlayers; ++p) {
    PlayerStatus& status = StatusRecord(p);
    status.hud_record = rex::GuestAddressOf(&face.player_block[p]);
    // Set-up blocks lie 64 bytes apart, so player 1's starts at setup + 64.
    status.setup_record = face.setup + 64u * static_cast<uint32_t>(p);
    face.status_records_a[p] = rex::GuestAddressOf(&status);
    face.status_records_b[p] = rex::GuestAddressOf(&status);
    status.player = static_cast<int16_t>(p);
    status.side = static_cast<int16_t>(p);  // both pointer pairs hold the records in player order
    status.life_rises = 0;
  }
  // Waits for the loop, since StatusSetupPlayer reads the setup_record stored there.
  StatusSetupPlayer(0);
  StatusSetupPlayer(1);
  StatusRequestCommonFile();
}

void PlayerStatusLoadPlayer(int32_t player) {
  if (StatusOfPlayer(player) == nullptr) return;  // not set up
  PlayerStatus& status = StatusRecord(player);
  if (status.portrait_file != 0u) {
    status.portrait_data = BattleFileTake(status.portrait_file);
    if (status.portrait_data != 0u) RunOnce(status.portrait_data);
  }
  if (status.command_file != 0u) {
    status.command_data = BattleFileTake(status.command_file);
    if (status.command_data != 0u) StatusDataRelocate(status.command_data);
  }
  const PlayerSkillRecord& block = LiveBlock(status);
  status.has_count_shown = block.count_shown != kNoSetupValue ? 1 : 0;
  status.has_wins_shown = block.wins_shown != kNoSetupValue ? 1 : 0;
  // Works from the command list file, so it follows the relocation above.
  StatusBuildCommandList(player);
  StatusSetCharacterFlags(status);
  StatusSlotsInit(player);
}

void PlayerStatusLoad() {
  PlayerStatusLoadPlayer(0);
  PlayerStatusLoadPlayer(1);
}

void PlayerStatusTerm() {
  for (int32_t p = 0; p < kHudPlayers; ++p) {
    PlayerStatus& status = StatusRecord(p);
    // The assignment below wipes the list address and both handles, so they are released first.
    // The zeroed address also keeps a second call from freeing the list again.
    if (status.command_list != 0u) PoolFree(status.command_list);
    BattleFileDrop(status.portrait_file);
    BattleFileDrop(status.command_file);
    status = PlayerStatus{};
  }
}

void PlayerStatusClear() {
  StatusRecord(0) = PlayerStatus{};
  StatusRecord(1) = PlayerStatus{};
}

void StatusClearCommandTask() { gBattleInterfaceBlock->status_command_task = 0u; }

int16_t StatusGetEntryValue(int32_t player, int32_t index) {
  const PlayerStatus* status = StatusOfPlayer(player);
  if (status == nullptr || index < 0) return -1;
  const PlayerSkillRecord& block = CopyBlock(*status);
  if (index < StatusEntryCount(block)) return block.skills[index].skill_id;
  // special_index was found in the other block, so it is checked against the array size and not
  // this block's count.
  if (status->special_index < 0 || status->special_index >= kSkillSlots) return -1;
  return block.skills[status->special_index].skill_id;
}

int32_t StatusFindEntry(int32_t player, int32_t skill) {
  const PlayerStatus* status = StatusOfPlayer(player);
  if (status == nullptr) return -1;
  const PlayerSkillRecord& block = CopyBlock(*status);
  for (int32_t i = 0; i < StatusEntryCount(block); ++i) {
    // The first duplicate wins here, whereas StatusFindSkillIndexes keeps the last.
    if (block.skills[i].skill_id == skill) return i;
  }
  // The entry returned here need not hold the skill asked for, so a result of 0 or more does not
  // prove the player has it.
  return status->special_index;
}

REX_FUNC(PlayerStatusInit);
REX_FUNC(PlayerStatusLoad);
REX_FUNC(PlayerStatusLoadPlayer);
REX_FUNC(PlayerStatusTerm);
REX_FUNC(PlayerStatusClear);
REX_FUNC(StatusClearCommandTask);
REX_FUNC(StatusGetEntryValue);
REX_FUNC(StatusFindEntry);
