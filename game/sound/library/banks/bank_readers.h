// The bank fields the library reads, by bank address (and sound number). A
// null bank or a sound outside 0..count-1 gives the default each names.
// [the bank readers SoundBankValue, SoundBankEntryCount, SoundBankWaveOffset,
// SoundBankWaveSize, SoundBankEntry, SoundBankElement, SoundBankFormatRecord,
// SoundBankWaveLength, SoundBankWaveOffsetOf, SoundBankFormatFlag]
#pragma once

#include <cstdint>

// Bytes 0, 1 and 2, or -1.
int32_t SoundLibBankMarker(uint32_t bank);
int32_t SoundLibBankVersionMajor(uint32_t bank);
int32_t SoundLibBankVersionMinor(uint32_t bank);
// The parameter word and the sound count, or -1.
uint32_t SoundLibBankParam(uint32_t bank);
int32_t SoundLibBankSoundCount(uint32_t bank);
// The sample-area offset and the sample total, or 0.
uint32_t SoundLibBankSampleOffset(uint32_t bank);
uint32_t SoundLibBankSampleTotal(uint32_t bank);
// The entry of sound n, or 0.
uint32_t SoundLibBankEntry(uint32_t bank, int32_t sound);
uint32_t SoundLibBankEntryChecked(uint32_t bank, int32_t sound);
// The entry's element (play parameters), or 0.
uint32_t SoundLibBankEntryParams(uint32_t bank, int32_t sound);
// The entry's wave format record when its format marker is above 0, else 0.
uint32_t SoundLibBankEntryFormat(uint32_t bank, int32_t sound);
// Write the entry's data length, data offset and format marker to `out` (0);
// without an entry kSoundLibFailed and 0, 0 and -1; a null out kSoundLibFailed alone.
uint32_t SoundLibBankEntryLength(uint32_t bank, int32_t sound, uint32_t out);
uint32_t SoundLibBankEntryOffset(uint32_t bank, int32_t sound, uint32_t out);
uint32_t SoundLibBankEntryMarker(uint32_t bank, int32_t sound, uint32_t out);
