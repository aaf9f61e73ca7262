/*
 * Takes each opponent record from a file request to usable data and back. ComAiInit files one
 * request per slot, ComAiInstallStep hands the loaded bytes to ComAiInstallData, which lets the
 * record point at them only once they are checked and relocated, and ComAiStart looks up the level
 * and character entries and clears the fight state. The order matters: the base level picked at
 * the install decides which level entry the reset finds. Records and file sizes are globals shared
 * by these steps, and a record whose data is 0 is reset without any file being read.
 */
#include "game/battle/com/com_ai_life.h"

#include "game/battle/battle_log.h"
#include "game/battle/com/com_ai_records.h"
#include "game/battle/state/battle_work.h"
#include "game/render/resources/loaded_file.h"
#include "game/scene/flow/records/game_state.h"
#include "game/services/loader/file_words.h"
#include "game/services/loader/loader.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(ComAiRecords, gComAiRecords);

namespace {

constexpr const char* kComAiOwner = "computer opponent";

// The byte counts of the installed files, for the pick tables' bounds.
struct ComAiDataSizes {
  rex::be<uint32_t> bytes[kComAiSlots];
};
// Written by ComAiInstallData before the first pick table is read; ComAiPickFrom adds the size to
// the file's address to find where the file ends.
REX_GLOBAL(ComAiDataSizes, gComAiDataSizes);

// Does not test record.data, so callers must know it is non-zero.
const ComAiDataFile& ComAiFileOf(const ComAiRecord& record) { return *rex::GuestPtr<ComAiDataFile>(record.data); }

// Whether a table of `count` words at `offset`, each the offset of an entry of
// `entry_size` bytes (offsets less `base`), lies inside a file of `size` bytes.
bool ComAiTableFits(uint32_t data, uint32_t size, uint32_t base, int32_t count, uint32_t table, uint32_t entry_size,
                    const char* what) {
  // The sum is done in 64 bits so that a huge count cannot wrap past the size test. With base 0,
  // table 100, count 30 and size 200 the table would end at 220 and is refused. A table below base
  // makes this difference meaningless, but the test below rejects that case before the offset is
  // used.
  const uint64_t offset = uint64_t{table} - base;
  if (count < 0 || table < base || offset + 4ull * static_cast<uint64_t>(count) > size) {
    BattleLog().error("computer opponent: the data file's {} table ({} entries at 0x{:X}) lies outside its {} bytes",
                      what, count, table, size);
    return false;
  }
  // Runs only once the table itself is known to fit, because each word is read from the file here.
  for (int32_t i = 0; i < count; ++i) {
    const uint32_t entry = rex::Load<uint32_t>(data + static_cast<uint32_t>(offset) + 4u * static_cast<uint32_t>(i));
    if (entry < base || uint64_t{entry} - base + entry_size > size) {
      BattleLog().error("computer opponent: {} entry {} of the data file (at 0x{:X}) lies outside its {} bytes", what,
                        i, entry, size);
      return false;
    }
  }
  return true;
}

bool ComAiFileFits(uint32_t data, uint32_t size) {
  if (size < sizeof(ComAiDataFile)) {
    BattleLog().error("computer opponent: the data file holds {} bytes, less than its header", size);
    return false;
  }
  const ComAiDataFile& file = *rex::GuestPtr<ComAiDataFile>(data);
  if (file.mark != kComAiMarkStored && file.mark != kComAiMarkRelocated) {
    BattleLog().error("computer opponent: the data file starts with 0x{:02X}, not a data file's mark", file.mark);
    return false;
  }
  // A stored file counts its offsets from 0, a relocated one holds addresses. Subtracting the
  // matching base lets the same tests serve both forms.
  const uint32_t base = file.mark == kComAiMarkRelocated ? data : 0u;
  if (!ComAiTableFits(data, size, base, file.character_count, file.character_table, kComAiCharEntrySize, "character") ||
      !ComAiTableFits(data, size, base, file.level_count, file.level_table, sizeof(ComAiLevelEntry), "level")) {
    return false;
  }
  // Only the start of a pick table can be tested, as the header gives no length for it;
  // ComAiPickFrom tests each byte's address when it is read.
  for (int32_t t = 0; t < kComAiPickTables; ++t) {
    const uint32_t table = file.pick_tables[t];
    if (table < base || table - base >= size) {
      BattleLog().error("computer opponent: level-pick table {} of the data file (at 0x{:X}) lies outside its {} bytes",
                        t, table, size);
      return false;
    }
  }
  return true;
}

// Turns offsets into addresses by adding the file's own address; ComAiFileFits must have accepted
// the file, since nothing is tested here. The new mark keeps a later install from adding the
// address twice.
void ComAiRelocate(uint32_t data) {
  ComAiDataFile& file = *rex::GuestPtr<ComAiDataFile>(data);
  file.mark = kComAiMarkRelocated;
  const auto relocate_table = [data](rex::be<uint32_t>& table, int32_t count) {
    // The table word is converted first because the loop walks the table through it. With data at
    // 0x1000, table 0x64 becomes 0x1064, and an entry word 0x80 found there becomes 0x1080.
    table = table + data;
    for (int32_t i = 0; i < count; ++i) {
      const uint32_t word = table + 4u * static_cast<uint32_t>(i);
      rex::Store<uint32_t>(word, rex::Load<uint32_t>(word) + data);
    }
  };
  relocate_table(file.character_table, file.character_count);
  relocate_table(file.level_table, file.level_count);
  for (auto& table : file.pick_tables) table = table + data;
}

// Byte `index` of pick table `table` of the slot's file; -1 (logged) when the
// table has no such byte.
int32_t ComAiPickFrom(int32_t slot, const ComAiRecord& record, int32_t table, int32_t index) {
  const uint32_t address = ComAiFileOf(record).pick_tables[table];
  const uint32_t end = record.data + gComAiDataSizes->bytes[slot];
  // The negative test comes first, since the cast would turn -1 into a huge offset.
  if (index < 0 || address + static_cast<uint32_t>(index) >= end) {
    BattleLog().error("computer opponent: level-pick table {} has no entry {}; slot {} keeps no level", table, index,
                      slot);
    return -1;
  }
  return rex::Load<uint8_t>(address + static_cast<uint32_t>(index));
}

// The level-pick table of kind `kind` chosen by `which`, or -1 (logged) when the kind has no such table.
int32_t ComAiPickTable(int32_t kind, int32_t which) {
  const ComAiPickGroup& group = kComAiPickGroups[kind];
  if (which < 0 || which >= group.count) {
    BattleLog().error("computer opponent: battle kind {} has no level-pick table {}", kind, which);
    return -1;
  }
  // Kind 2 with `which` 1 gives table 10 + 1 = 11; `which` 3 is refused, as that kind has three
  // tables.
  return group.first + which;
}

// Sets the slot's base level by the battle kind; a kind above 7 keeps it, and
// an index the file lacks leaves an invalid level that the reset refuses.
void ComAiPickBaseLevel(int32_t slot, ComAiRecord& record, const BattleWork& work) {
  const int32_t kind = work.params.battle_kind;
  if (kind > 7) return;
  // Read as signed bytes, so 0xFF becomes -1 and is refused as a table or an index instead of
  // reaching far into the file.
  const int32_t a = static_cast<int8_t>(work.com_level);
  const int32_t b = static_cast<int8_t>(work.battle_id);
  int32_t which = 0;
  int32_t index = 0;
  // Kind 0 counts battle_id from 1: com_level 2 and battle_id 3 read byte 2 of table 2, and
  // battle_id 0 gives index -1, which is refused. Kinds 5 to 7 fall to the default and read the
  // first byte of their single table.
  switch (kind) {
    case 0:
      which = a;
      index = b - 1;
      break;
    case 1:
      which = a;
      break;
    case 2:
      which = a;
      index = b;
      break;
    case 3:
      which = gGameState->screen_m_item;
      index = b;
      break;
    case 4:
      index = a;
      break;
    default:
      break;
  }
  const int32_t table = ComAiPickTable(kind, which);
  const int32_t level = table < 0 ? -1 : ComAiPickFrom(slot, record, table, index);
  // A failed pick stores -1 as 255, so ComAiEntryOf refuses it in a file of up to 255 levels.
  record.base_level = static_cast<uint8_t>(level);
}

// Entry `index` of a relocated table of `count` words; 0 (logged) outside it.
uint32_t ComAiEntryOf(uint32_t table, int32_t count, int32_t index, const char* what) {
  if (index < 0 || index >= count) {
    BattleLog().error("computer opponent: the data file has no {} {} (it holds {})", what, index, count);
    return 0u;
  }
  return rex::Load<uint32_t>(table + 4u * static_cast<uint32_t>(index));
}

void ComAiResetRecord(int32_t slot, ComAiRecord& record, const BattleWork& work) {
  if (record.data != 0u) {
    // Kind 4 picks again at every reset, so a com_level changed since the install takes effect
    // here. It has one table, so ComAiPickTable is not needed.
    if (work.params.battle_kind == 4) {
      const int32_t level = ComAiPickFrom(slot, record, kComAiPickGroups[4].first, static_cast<int8_t>(work.com_level));
      record.base_level = static_cast<uint8_t>(level);
    }
    const ComAiDataFile& file = ComAiFileOf(record);
    record.level_entry = ComAiEntryOf(file.level_table, file.level_count, record.base_level, "level");
    record.char_entry = ComAiEntryOf(file.character_table, file.character_count, record.character, "character");
    // The two entries stand or fall together: a missing level also drops the character entry, and
    // the reverse.
    if (record.level_entry == 0u || record.char_entry == 0u) record.level_entry = record.char_entry = 0u;
  }
  record.level = static_cast<int8_t>(record.base_level);
  record.level_timer = 0.0f;
  record.hold = 0.0f;
  record.guard_time = 0.0f;
  record.drift = 0.0f;
  record.plan = kComAiPlanNone;
  record.last_attack = -1;
  record.gauge_asked = record.episode_flag = record.jump_flag = record.new_attack = 0;
  // Equal head and tail mean an empty ring, so the ring's words need no clearing.
  record.episode_count = record.jump_count = record.ring_head = record.ring_tail = 0;
  // Must follow the entry lookup above, because ComAiLevelOf reads level_entry. Without data the
  // gauge starts at 0.
  const ComAiLevelEntry* level = ComAiLevelOf(record);
  record.gauge = level == nullptr ? 0 : level->gauge_base;
}

}  // namespace

ComAiRecord* ComAiRecordOf(int32_t slot) {
  if (slot < 0 || slot >= kComAiSlots) {
    BattleLog().error("computer opponent: player slot {} has no record", slot);
    return nullptr;
  }
  return &gComAiRecords->slots[slot];
}

const ComAiLevelEntry* ComAiLevelOf(const ComAiRecord& record) {
  return record.level_entry == 0u ? nullptr : rex::GuestPtr<ComAiLevelEntry>(record.level_entry);
}

const ComAiCharEntry* ComAiCharOf(const ComAiRecord& record) {
  return record.char_entry == 0u ? nullptr : rex::GuestPtr<ComAiCharEntry>(record.char_entry);
}

uint32_t ComAiLevelEntryAt(const ComAiRecord& record, int32_t level) {
  if (record.data == 0u) return 0u;
  const ComAiDataFile& file = ComAiFileOf(record);
  return ComAiEntryOf(file.level_table, file.level_count, level, "level");
}

void ComAiInit(int32_t character0, int32_t character1) {
  const int32_t characters[kComAiSlots] = {character0, character1};
  for (int32_t slot = 0; slot < kComAiSlots; ++slot) {
    ComAiRecord& record = gComAiRecords->slots[slot];
    // Words left from an earlier battle are dropped before they are overwritten; otherwise nothing
    // would remain to release them by.
    FileWordDrop(record.request, kComAiOwner);
    FileWordDrop(record.handle, kComAiOwner);
    record.data = record.level_entry = record.char_entry = 0u;
    record.character = static_cast<uint8_t>(characters[slot]);
    // Both slots ask for the same file whatever the character; the character only chooses an entry
    // in it at the reset.
    record.request = FileWordRequest(kComAiDataFileId, 1, kComAiOwner);
  }
}

void ComAiInstallStep() {
  for (int32_t slot = 0; slot < kComAiSlots; ++slot) {
    ComAiRecord& record = gComAiRecords->slots[slot];
    // The request word is cleared once taken, so each request is installed at most once and
    // further calls pass the slot by.
    if (record.request == 0u) continue;
    // Works on a copy: after the call the same word is kept as the handle, which ComAiTerm drops
    // later.
    rex::be<uint32_t> word = record.request;
    const uint32_t data = FileWordTakeHandle(word, kComAiOwner);
    record.request = 0u;
    record.handle = word;
    if (data != 0u) ComAiInstallData(slot, data, FileExtentAround(data).size);
  }
}

bool ComAiInstallData(int32_t slot, uint32_t data, uint32_t size) {
  ComAiRecord* record = ComAiRecordOf(slot);
  if (record == nullptr) return false;
  // Cleared before the checks, so a refused file cannot leave the record pointing at an earlier
  // one.
  record->data = record->level_entry = record->char_entry = 0u;
  if (!ComAiFileFits(data, size)) {
    BattleLog().error("computer opponent: slot {} has no data; its computer fighter waits", slot);
    return false;
  }
  // Tables that overlap each other or the header relocate some words twice:
  // the relocated file is checked again.
  if (rex::Load<uint8_t>(data) == kComAiMarkStored) {
    ComAiRelocate(data);
    // A file refused here keeps the relocated mark, so installing the same bytes again tests them
    // as addresses and refuses them again.
    if (!ComAiFileFits(data, size)) {
      BattleLog().error("computer opponent: the data file's tables overlap; slot {} has no data", slot);
      return false;
    }
  }
  // Address and size must both be set before ComAiPickBaseLevel, which reads the pick tables
  // through them. Without battle work the install still succeeds and the base level stays as it
  // was.
  record->data = data;
  gComAiDataSizes->bytes[slot] = size;
  const BattleWork* work = BattleWorkGet();
  if (work != nullptr) ComAiPickBaseLevel(slot, *record, *work);
  return true;
}

void ComAiStart() {
  const BattleWork* work = BattleWorkGet();
  if (work == nullptr) return;
  for (int32_t slot = 0; slot < kComAiSlots; ++slot) ComAiResetRecord(slot, gComAiRecords->slots[slot], *work);
}

void ComAiTerm() {
  for (ComAiRecord& record : gComAiRecords->slots) {
    FileWordDrop(record.request, kComAiOwner);
    FileWordDrop(record.handle, kComAiOwner);
    // The pointers lead into the file just released, so they go with it.
    record.data = record.level_entry = record.char_entry = 0u;
  }
}

void ComAiReset() {
  // Once the words are cleared ComAiTerm has nothing left to drop, so this does not replace it
  // where files must still be released.
  for (ComAiRecord& record : gComAiRecords->slots) record.request = record.handle = 0u;
}

REX_FUNC(ComAiInit);
REX_FUNC(ComAiInstallStep);
REX_FUNC(ComAiStart);
REX_FUNC(ComAiTerm);
REX_FUNC(ComAiReset);
