/*
 * Queues sound starts that have to wait for a delay, for a predecessor, or for both. A start
 * enters through SoundLibPlayAdd, SoundLibPlayTick notes its predecessor's end and runs the delay
 * down, and SoundLibPlayTakeFinished hands it out once due and frees its place. A record and its
 * link share an index, and a nonzero id marks the pair as in use, so the two are reset together.
 * The other operations work on one index or scan for an id or a slot, which several records may
 * share.
 */
#include "game/sound/library/instances/play_table.h"

#include "game/sound/library/banks/bank_records.h"
#include "game/sound/library/sound_lib_codes.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

// An idle link passes Due() (delay 0, nothing awaited), so a scan must test the id before it asks.
// Old positional bytes do no harm because SoundLibPlayAdd overwrites the whole record.
void MakeIdle(SoundLibPlayRecord& record, SoundLibPlayLink& link) {
  record.id = 0;
  record.slot = -1;
  record.param = 0xFFFFFFFFu;
  record.entry_index = -1;
  record.bank = 0;
  record.sound = 0;
  record.entry = 0;
  record.priority = -1;
  record.positional = 0;
  record.excluded = 0;
  record.volume = 1.0f;
  record.offset = 0.0f;
  record.mode = 0;
  record.send_offset = 0.0f;
  record.bound_b = 1.0f;
  record.bound_a = 1.0f;
  link = {-1, 0, 0};
}

bool Due(const SoundLibPlayLink& link) { return link.delay <= 0 && (link.instance < 0 || link.finished == 1); }

// Applies `change` to every record with the id; 0 when one matched, else -1.
template <typename Change>
int32_t ForId(uint32_t table, uint32_t id, Change change) {
  // The scan goes on after a match, since one id can own several records. `change` may reset the
  // record it is given, as the id test for that index is already done. Free records carry id 0, so
  // an id of 0 matches them.
  bool matched = false;
  for (int32_t index = 0; index < kSoundPlayRecords; ++index) {
    if (SoundLibPlayTableAt(table).records[index].id != id) continue;
    change(index);
    matched = true;
  }
  return matched ? 0 : -1;
}

}  // namespace

uint32_t SoundLibPlayTableInit(uint32_t table) {
  SoundLibPlayResetAll(table);
  return table;
}

int32_t SoundLibPlayReset(uint32_t table, int32_t index) {
  if (index < 0 || index >= kSoundPlayRecords) return -1;
  MakeIdle(SoundLibPlayTableAt(table).records[index], SoundLibPlayTableAt(table).links[index]);
  return 0;
}

int32_t SoundLibPlayResetAll(uint32_t table) {
  for (int32_t index = 0; index < kSoundPlayRecords; ++index) SoundLibPlayReset(table, index);
  return 0;
}

int32_t SoundLibPlayReleaseSlot(uint32_t table, int32_t slot) {
  for (int32_t index = 0; index < kSoundPlayRecords; ++index) {
    if (SoundLibPlayTableAt(table).records[index].slot == slot) SoundLibPlayReset(table, index);
  }
  return 0;
}

int32_t SoundLibPlayAdd(uint32_t table, uint32_t record, int32_t delay, int32_t instance) {
  for (int32_t index = 0; index < kSoundPlayRecords; ++index) {
    if (SoundLibPlayTableAt(table).records[index].id != 0) continue;
    // The copied id is what marks the place as taken, so it has to be nonzero; with 0 the next add
    // would land here again.
    SoundLibPlayTableAt(table).records[index] = *rex::GuestPtr<SoundLibPlayRecord>(record);
    SoundLibPlayTableAt(table).links[index] = {instance, delay, 0};
    return 0;
  }
  return -1;
}

uint32_t SoundLibPlayGetInfo(uint32_t table, int32_t index, uint32_t out) {
  // Only the range is tested: a free record also succeeds and gives {0, -1, -1}.
  if (index < 0 || index >= kSoundPlayRecords) return kSoundLibFailed;
  const SoundLibPlayRecord& record = SoundLibPlayTableAt(table).records[index];
  auto* words = rex::GuestPtr<rex::be<int32_t>>(out);
  words[0] = static_cast<int32_t>(static_cast<uint32_t>(record.id));
  words[1] = record.slot;
  words[2] = SoundLibPlayTableAt(table).links[index].instance;
  return kSoundLibOk;
}

int32_t SoundLibPlaySetVolume(uint32_t table, uint32_t id, float volume) {
  return ForId(table, id, [&](int32_t index) { SoundLibPlayTableAt(table).records[index].volume = volume; });
}

int32_t SoundLibPlaySetOffset(uint32_t table, uint32_t id, float offset) {
  return ForId(table, id, [&](int32_t index) { SoundLibPlayTableAt(table).records[index].offset = offset; });
}

int32_t SoundLibPlaySetMode(uint32_t table, uint32_t id, int32_t mode) {
  return ForId(table, id, [&](int32_t index) { SoundLibPlayTableAt(table).records[index].mode = mode; });
}

int32_t SoundLibPlayCount(uint32_t table, uint32_t id) {
  int32_t count = 0;
  ForId(table, id, [&](int32_t) { ++count; });
  return count;
}

int32_t SoundLibPlayStop(uint32_t table, uint32_t id) {
  ForId(table, id, [&](int32_t index) {
    // A waiting record is kept and treated as if its predecessor had ended: with delay 0 it is due
    // at once, otherwise its delay starts to run at the next tick that does not hold it.
    if (SoundLibPlayTableAt(table).links[index].instance < 0) {
      SoundLibPlayReset(table, index);
    } else {
      SoundLibPlayTableAt(table).links[index].finished = 1;
    }
  });
  return 0;
}

int32_t SoundLibPlayReleaseId(uint32_t table, uint32_t id) {
  ForId(table, id, [&](int32_t index) { SoundLibPlayReset(table, index); });
  return 0;
}

int32_t SoundLibPlayReleaseIdIf(uint32_t table, uint32_t id, uint32_t flag) {
  if (flag == 1) SoundLibPlayReleaseId(table, id);
  return 0;
}

uint32_t SoundLibPlayTakeFinished(uint32_t table, uint32_t out) {
  for (int32_t index = 0; index < kSoundPlayRecords; ++index) {
    if (SoundLibPlayTableAt(table).records[index].id == 0 || !Due(SoundLibPlayTableAt(table).links[index])) continue;
    *rex::GuestPtr<SoundLibPlayRecord>(out) = SoundLibPlayTableAt(table).records[index];
    // The reset follows the copy because it wipes the record. Each call hands out one start, by
    // lowest index and not by age, so a caller drains the table by repeating until
    // kSoundLibFailed.
    SoundLibPlayReset(table, index);
    return kSoundLibOk;
  }
  return kSoundLibFailed;
}

void SoundLibPlayTick(uint32_t table, int32_t elapsed, uint32_t mode_a, uint32_t mode_b, uint32_t finished) {
  for (int32_t index = 0; index < kSoundPlayRecords; ++index) {
    const SoundLibPlayRecord& record = SoundLibPlayTableAt(table).records[index];
    SoundLibPlayLink& link = SoundLibPlayTableAt(table).links[index];
    if (record.id == 0 || record.sound == 0) continue;
    // Mode word B has no effect unless A is 1. A held record skips the finished word below as well
    // as the countdown.
    if (mode_a == 1) {
      const bool pausable = (rex::GuestPtr<SoundElement>(record.sound)->flags & kSoundElementPausable) != 0;
      if (pausable || mode_b == 1) continue;
    }
    if (record.excluded == 1) continue;
    if (link.instance >= 0) {
      // The mark stays set until the reset, so the word need be 1 in one tick only. The delay runs
      // from that same tick: 30 with 16 elapsed leaves 14, then -2, which is due.
      if (rex::Load<uint32_t>(finished + 4u * static_cast<uint32_t>(index)) == 1) link.finished = 1;
      if (link.finished != 1) continue;
    }
    if (link.delay > 0) link.delay = link.delay - elapsed;
  }
}

REX_FUNC(SoundLibPlayTableInit);
REX_FUNC(SoundLibPlayReset);
REX_FUNC(SoundLibPlayResetAll);
REX_FUNC(SoundLibPlayReleaseSlot);
REX_FUNC(SoundLibPlayAdd);
REX_FUNC(SoundLibPlayGetInfo);
REX_FUNC(SoundLibPlaySetVolume);
REX_FUNC(SoundLibPlaySetOffset);
REX_FUNC(SoundLibPlaySetMode);
REX_FUNC(SoundLibPlayCount);
REX_FUNC(SoundLibPlayStop);
REX_FUNC(SoundLibPlayReleaseId);
REX_FUNC(SoundLibPlayReleaseIdIf);
REX_FUNC(SoundLibPlayTakeFinished);
REX_FUNC(SoundLibPlayTick);
