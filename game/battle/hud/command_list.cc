// A player's command list, built from its character's command list file: the
// file's records of the skills the player holds, or, with the character's
// special skill, all of them with the placeholder record copied once for each
// skill of the character's list 2. The file is outside data: its records are
// read only inside the loaded file, and only once this run relocated it.
#include <algorithm>
#include <vector>

#include "game/battle/battle_log.h"
#include "game/battle/hud/player_status.h"
#include "game/battle/hud/status_tables.h"
#include "game/battle/state/battle_files.h"
#include "game/battle/state/battle_interface.h"
#include "game/core/data/prepared_blocks.h"
#include "game/render/resources/loaded_file.h"
#include "game/render/resources/pool.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr uint32_t kCommandFileHeader = 12;
constexpr uint32_t kCommandListLine = 1222;
// The list's count is a 16-bit word.
constexpr size_t kCommandListLargest = 0x7FFF;

// The default view, null with count 0, is what a refused file yields; loops over it do nothing.
struct CommandFileView {
  const CommandRecord* records = nullptr;
  int32_t count = 0;
};

// The file's records that lie inside it; none for a file this run did not relocate.
CommandFileView CommandFileRecords(uint32_t file) {
  CommandFileView view;
  if (file == 0u) return view;
  const uint32_t size = FileBytesFrom(file);
  // The word at +8 is used as an address further down, which makes sense just after relocation;
  // the size check covers the header reads.
  if (!PreparedBlockKnown(file) || size < kCommandFileHeader) {
    BattleLog().error("hud: the command list file at 0x{:08X} is not a relocated file; the list is built without it",
                      file);
    return view;
  }
  const int32_t count = rex::Load<int32_t>(file + 4);
  const uint32_t array = rex::Load<uint32_t>(file + 8);
  // Summed in 64 bits so that a file near the top of the address space cannot wrap the end below
  // its start.
  const uint64_t end = uint64_t{file} + size;
  if (array < file + kCommandFileHeader || array > end) {
    BattleLog().error("hud: the command list file at 0x{:08X} has its records outside it; none are used", file);
    return view;
  }
  // The division counts whole records, so one cut off at the end of the file is left out. A
  // negative count becomes 0 and is logged as a mismatch.
  const auto fit = static_cast<int32_t>((end - array) / sizeof(CommandRecord));
  view.count = std::clamp(count, 0, fit);
  if (view.count != count) {
    BattleLog().error("hud: the command list file at 0x{:08X} counts {} records, {} lie inside it", file, count,
                      view.count);
  }
  view.records = rex::GuestPtr<CommandRecord>(array);
  return view;
}

bool InList(uint32_t list, int32_t count, int32_t id) { return StatusListFind(list, count, id) >= 0; }

// The records of the list in the order they are filled.
std::vector<CommandRecord> CommandListRecords(const PlayerStatus& status, const StatusCharEntry& entry,
                                              const CommandFileView& file) {
  const int32_t list2 = std::max<int32_t>(entry.list2_count, 0);
  // An index equal to file.count means no placeholder. With list 2 empty the search is skipped,
  // and a placeholder record in the file is then treated like any other.
  int32_t placeholder = file.count;
  if (list2 > 0) {
    for (int32_t i = 0; i < file.count; ++i) {
      if (file.records[i].skill_id == kCommandPlaceholder) {
        placeholder = i;
        break;
      }
    }
  }
  const bool has_placeholder = placeholder < file.count;
  if (list2 > 0 && !has_placeholder && file.count > 0) {
    BattleLog().error("hud: character {}'s command list file has no placeholder record; list 2 gets no commands",
                      int32_t{status.character});
  }
  // May be called just when has_placeholder holds, or, as below, at the placeholder's own index;
  // otherwise the index lies one past the records.
  auto placeholder_for = [&](int32_t id) {
    CommandRecord copy = file.records[placeholder];
    copy.skill_id = id;
    return copy;
  };
  std::vector<CommandRecord> out;
  // File order is kept and the copies stand where the placeholder stood: records A, placeholder, B
  // with list 2 holding 5 and 9 give A, 5, 9, B.
  if (status.special_index != -1) {
    for (int32_t i = 0; i < file.count; ++i) {
      if (i != placeholder) {
        out.push_back(file.records[i]);
        continue;
      }
      for (int32_t k = 0; k < list2; ++k) {
        out.push_back(placeholder_for(rex::Load<int16_t>(entry.list2 + 2u * static_cast<uint32_t>(k))));
      }
    }
    return out;
  }
  const PlayerSkillRecord& block = *rex::GuestPtr<PlayerSkillRecord>(status.setup_record);
  std::vector<int32_t> seen;
  for (int32_t e = 0; e < StatusEntryCount(block); ++e) {
    const int32_t id = block.skills[e].skill_id;
    // A skill held several times adds its commands once, at the place of its first entry.
    if (std::find(seen.begin(), seen.end(), id) != seen.end()) continue;
    seen.push_back(id);
    // A held skill of list 2 gets its command from the placeholder, not from file records with its
    // id. Without a placeholder it falls through to the search below, which may add several
    // records for one skill.
    if (has_placeholder && InList(entry.list2, list2, id)) {
      out.push_back(placeholder_for(id));
      continue;
    }
    for (int32_t i = 0; i < file.count; ++i) {
      if (file.records[i].skill_id == id) out.push_back(file.records[i]);
    }
  }
  return out;
}

}  // namespace

// Works once per loaded file: success drops the file and clears command_data, so another call
// without a new file finds no records and sets the count to 0.
void StatusBuildCommandList(int32_t player) {
  PlayerStatus* status = StatusOfPlayer(player);
  if (status == nullptr) return;
  const StatusCharEntry* entry = StatusCharEntryOf(status->character);
  if (entry == nullptr) return;
  std::vector<CommandRecord> records = CommandListRecords(*status, *entry, CommandFileRecords(status->command_data));
  // Cut before the cast below, since a larger size would not fit the signed 16-bit count.
  if (records.size() > kCommandListLargest) {
    BattleLog().error("hud: player {} would get {} commands; the list keeps the first {}", player, records.size(),
                      kCommandListLargest);
    records.resize(kCommandListLargest);
  }
  status->command_count = static_cast<int16_t>(records.size());
  if (records.empty()) return;
  const uint32_t list = PoolAllocTagged(static_cast<uint32_t>(records.size() * sizeof(CommandRecord)), 0,
                                        "command_list.cc", kCommandListLine);
  if (list == 0u) {
    BattleLog().error("hud: the pool has no room for player {}'s {} commands; the list stays empty", player,
                      records.size());
    // The count was set before the allocation, so it is taken back; otherwise it would promise
    // records that have no memory.
    status->command_count = 0;
    return;
  }
  const PlayerSkillRecord& block = *rex::GuestPtr<PlayerSkillRecord>(status->setup_record);
  auto* out = rex::GuestPtr<CommandRecord>(list);
  for (size_t r = 0; r < records.size(); ++r) {
    CommandRecord& record = out[r] = records[r];
    // The special skill's index is the default, and the first held entry with the same skill
    // replaces it. With held skills 12, 7, 7, a record for skill 7 gets index 1.
    record.entry_index = status->special_index;
    for (int32_t e = 0; e < StatusEntryCount(block); ++e) {
      if (block.skills[e].skill_id == record.skill_id) {
        record.entry_index = e;
        break;
      }
    }
  }
  status->command_list = list;
  // The records are copied by now, so the file can go. Clearing the address keeps later calls from
  // reading dropped data.
  BattleFileDrop(status->command_file);
  status->command_data = 0u;
}
