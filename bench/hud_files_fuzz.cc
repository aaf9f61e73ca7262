// libFuzzer target for the HUD's outside data: the input's first byte picks
// the file and the player's set-up, the rest is the file, loaded into a
// guarded pool block. A command list file is relocated and the player's
// command list built from it: the list is a block of its own, holds only
// records of the file (or placeholder copies with an id of list 2), and
// nothing behind the file is written. A status image file or the common HUD
// data file is prepared by the run-once registry and an id's image looked up.
#include <cstdint>
#include <cstring>
#include <optional>

#include "bench/guarded_pool_file.h"
#include "game/battle/hud/player_status.h"
#include "game/battle/hud/status_files.h"
#include "game/battle/hud/status_tables.h"
#include "game/battle/state/battle_interface.h"
#include "game/battle/state/battle_work.h"
#include "game/core/data/run_once.h"
#include "game/render/resources/pool.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr int32_t kHudFuzzCharacter = 22;  // a character with a list 2

// The player's set-up: skills 1, list 2's second id and the special skill, or none; the special entry or not.
void HudFuzzSetUp(uint8_t choice) {
  BattleWork& work = *gBattleWorkBlock;
  std::memset(static_cast<void*>(&work.player_records[0]), 0, sizeof(work.player_records));
  BattleInterface& face = BattleIf();
  face.setup = rex::GuestAddressOf(&work.player_records[0]);
  PlayerStatus& status = gBattleInterfaceBlock->status[0];
  status = PlayerStatus{};
  face.status_records_a[0] = rex::GuestAddressOf(&status);
  status.setup_record = face.setup;
  status.hud_record = rex::GuestAddressOf(&face.player_block[0]);
  status.character = kHudFuzzCharacter;
  const StatusTables& tables = StatusTablesGet();
  PlayerSkillRecord& block = work.player_records[0];
  if ((choice & 4) != 0) {
    block.skill_count = 3;
    block.skills[0].skill_id = 1;
    block.skills[1].skill_id = tables.lists[kHudFuzzCharacter][1][1];
    block.skills[2].skill_id = tables.special_skill[kHudFuzzCharacter];
  }
  status.special_index = static_cast<int8_t>((choice & 8) != 0 ? 2 : -1);
}

// Whether the record's bytes past its id are those of a record lying in the file.
bool HudFuzzFromFile(const GuardedPoolFile& file, const CommandRecord& record) {
  const auto* bytes = rex::GuestPtr<uint8_t>(file.address());
  for (uint32_t offset = 0; offset + sizeof(CommandRecord) <= file.block(); ++offset) {
    if (std::memcmp(bytes + offset + 4, reinterpret_cast<const uint8_t*>(&record) + 4, 8) == 0) return true;
  }
  return false;
}

void HudFuzzCommandList(const GuardedPoolFile& file) {
  StatusDataRelocate(file.address());
  PlayerStatus& status = gBattleInterfaceBlock->status[0];
  status.command_data = file.address();
  StatusBuildCommandList(0);
  file.CheckGuard();
  if (status.command_count < 0) __builtin_trap();
  if (status.command_count == 0) return;
  const uint32_t list = status.command_list;
  if (list == 0 || PoolBlockSize(list) < static_cast<uint32_t>(status.command_count) * sizeof(CommandRecord)) {
    __builtin_trap();
  }
  const auto* records = rex::GuestPtr<CommandRecord>(list);
  for (int32_t i = 0; i < status.command_count; ++i) {
    if (!HudFuzzFromFile(file, records[i])) __builtin_trap();
  }
}

void HudFuzzImageFile(const GuardedPoolFile& file, uint8_t choice) {
  RunOnce(file.address());
  file.CheckGuard();
  gHudResourceHandles->slot[(choice & 4) != 0 ? kHudCommonSlot : 0].data = file.address();
  rex::GuestLocal<HudImageRef> ref;
  for (const int32_t id : {0, 1, 182, 300, int32_t{choice}}) {
    StatusLookupImage(0, id, ref.address());
    if (ref->index < 0 || ref->source < 0 || ref->source > 1) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return StartGuestFuzzing<PoolFileHarness>(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const uint8_t choice = data[0];
  const std::optional<GuardedPoolFile> input = GuardedPoolFile::FromInput(data + 1, size - 1);
  if (!input) return 0;
  HudFuzzSetUp(choice);
  if ((choice & 3) == 0) {
    HudFuzzCommandList(*input);
  } else {
    HudFuzzImageFile(*input, choice);
  }
  *gHudResourceHandles = HudResourceHandles{};
  return 0;
}
