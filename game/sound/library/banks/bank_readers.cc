/*
 * Turns a bank address and a sound number into field values or addresses inside the bank. The
 * sound readers go through SoundLibBankEntry, which tests the bank and the number, so they need
 * only handle an entry of 0. Offsets found in the bank are followed without a test against its
 * size; SoundBankFault has to pass the bank first.
 */
#include "game/sound/library/banks/bank_readers.h"

#include <cstddef>

#include "game/sound/library/banks/bank_records.h"
#include "game/sound/library/sound_lib_codes.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

// No null test here: callers compare the bank with 0 before they use the reference.
const SoundLibBankHeader& Header(uint32_t bank) { return *rex::GuestPtr<SoundLibBankHeader>(bank); }

const SoundLibSoundEntry& EntryAt(uint32_t entry) { return *rex::GuestPtr<SoundLibSoundEntry>(entry); }

// Writes one word of the entry, or `missing` when there is no entry.
template <typename T>
uint32_t WriteEntryWord(uint32_t bank, int32_t sound, uint32_t out, rex::be<T> SoundLibSoundEntry::*field, T missing) {
  // A null out is turned away before the lookup, as there is nowhere to put even the default.
  if (out == 0) return kSoundLibFailed;
  const uint32_t entry = SoundLibBankEntry(bank, sound);
  if (entry == 0) {
    // The default is stored on failure too, so a caller that ignores the code doesn't read a stale
    // word.
    rex::Store<T>(out, missing);
    return kSoundLibFailed;
  }
  rex::Store<T>(out, EntryAt(entry).*field);
  return kSoundLibOk;
}

}  // namespace

// The field is an unsigned byte, 0 to 255, so -1 can't be mistaken for a value from a bank.
int32_t SoundLibBankMarker(uint32_t bank) { return bank == 0 ? -1 : Header(bank).marker; }

int32_t SoundLibBankVersionMajor(uint32_t bank) { return bank == 0 ? -1 : Header(bank).version_major; }

int32_t SoundLibBankVersionMinor(uint32_t bank) { return bank == 0 ? -1 : Header(bank).version_minor; }

// A bank whose word has all bits set gives the same result as a null bank.
uint32_t SoundLibBankParam(uint32_t bank) {
  return bank == 0 ? 0xFFFFFFFFu : static_cast<uint32_t>(Header(bank).param);
}

int32_t SoundLibBankSoundCount(uint32_t bank) {
  return bank == 0 ? -1 : static_cast<int32_t>(Header(bank).sound_count);
}

uint32_t SoundLibBankSampleOffset(uint32_t bank) {
  return bank == 0 ? 0 : static_cast<uint32_t>(Header(bank).sample_offset);
}

uint32_t SoundLibBankSampleTotal(uint32_t bank) {
  return bank == 0 ? 0 : static_cast<uint32_t>(Header(bank).sample_total);
}

// For a bank at 0x1000 with its table at offset 28, sound 2 loads the word at 0x1024; if that
// holds 0x40, the entry is at 0x1040.
uint32_t SoundLibBankEntry(uint32_t bank, int32_t sound) {
  if (bank == 0 || sound < 0 || sound >= Header(bank).sound_count) return 0;
  const uint32_t table = bank + Header(bank).entry_table_offset;
  return bank + rex::Load<uint32_t>(table + 4u * static_cast<uint32_t>(sound));
}

uint32_t SoundLibBankEntryChecked(uint32_t bank, int32_t sound) { return SoundLibBankEntry(bank, sound); }

uint32_t SoundLibBankEntryParams(uint32_t bank, int32_t sound) {
  const uint32_t entry = SoundLibBankEntry(bank, sound);
  return entry == 0 ? 0 : entry + offsetof(SoundLibSoundEntry, element);
}

// The record starts right after the 188-byte entry, so an entry at 0x1040 gives 0x10FC.
uint32_t SoundLibBankEntryFormat(uint32_t bank, int32_t sound) {
  const uint32_t entry = SoundLibBankEntry(bank, sound);
  if (entry == 0 || EntryAt(entry).format_marker <= 0) return 0;
  return entry + sizeof(SoundLibSoundEntry);
}

uint32_t SoundLibBankEntryLength(uint32_t bank, int32_t sound, uint32_t out) {
  return WriteEntryWord<uint32_t>(bank, sound, out, &SoundLibSoundEntry::data_length, 0);
}

uint32_t SoundLibBankEntryOffset(uint32_t bank, int32_t sound, uint32_t out) {
  return WriteEntryWord<uint32_t>(bank, sound, out, &SoundLibSoundEntry::data_offset, 0);
}

// The default -1 is not above 0, so it also reads as having no format record.
uint32_t SoundLibBankEntryMarker(uint32_t bank, int32_t sound, uint32_t out) {
  return WriteEntryWord<int32_t>(bank, sound, out, &SoundLibSoundEntry::format_marker, -1);
}

REX_FUNC(SoundLibBankMarker);
REX_FUNC(SoundLibBankVersionMajor);
REX_FUNC(SoundLibBankVersionMinor);
REX_FUNC(SoundLibBankParam);
REX_FUNC(SoundLibBankSoundCount);
REX_FUNC(SoundLibBankSampleOffset);
REX_FUNC(SoundLibBankSampleTotal);
REX_FUNC(SoundLibBankEntry);
REX_FUNC(SoundLibBankEntryChecked);
REX_FUNC(SoundLibBankEntryParams);
REX_FUNC(SoundLibBankEntryFormat);
REX_FUNC(SoundLibBankEntryLength);
REX_FUNC(SoundLibBankEntryOffset);
REX_FUNC(SoundLibBankEntryMarker);
