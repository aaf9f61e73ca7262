/*
 * Brings play records back to idle, singly, for the whole table or for one slot, with
 * SoundLibPlayReset handling each index so that a record and its link are reset together.
 */
#include "game/sound/library/config/play_table.h"

#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

SoundLibPlayTable& Table(uint32_t table) { return *rex::GuestPtr<SoundLibPlayTable>(table); }

// Sets field by field so that positionalBlocks stays untouched; a field added to the record needs
// its idle value here.
void MakeIdle(SoundLibPlayRecord& record, SoundLibPlayLink& link) {
  record.id = 0;
  record.slot = -1;
  record.param = 0xFFFFFFFFu;
  record.entryIndex = -1;
  record.bank = 0;
  record.sound = 0;
  record.entry = 0;
  record.priority = -1;
  record.positional = 0;
  record.excluded = 0;
  record.volume = 1.0f;
  record.offset = 0.0f;
  record.mode = 0;
  record.sendOffset = 0.0f;
  record.boundB = 1.0f;
  record.boundA = 1.0f;
  link = {-1, 0, 0};
}

}  // namespace

uint32_t SoundLibPlayTableInit(uint32_t table) {
  SoundLibPlayResetAll(table);
  return table;
}

int32_t SoundLibPlayReset(uint32_t table, int32_t index) {
  if (index < 0 || index >= kSoundPlayRecords) return -1;
  MakeIdle(Table(table).records[index], Table(table).links[index]);
  return 0;
}

int32_t SoundLibPlayResetAll(uint32_t table) {
  for (int32_t index = 0; index < kSoundPlayRecords; ++index) SoundLibPlayReset(table, index);
  return 0;
}

int32_t SoundLibPlayReleaseSlot(uint32_t table, int32_t slot) {
  for (int32_t index = 0; index < kSoundPlayRecords; ++index) {
    // A slot can own several records, so the scan goes on after a match.
    if (Table(table).records[index].slot == slot) SoundLibPlayReset(table, index);
  }
  return 0;
}

REX_FUNC(SoundLibPlayTableInit);
REX_FUNC(SoundLibPlayReset);
REX_FUNC(SoundLibPlayResetAll);
REX_FUNC(SoundLibPlayReleaseSlot);
