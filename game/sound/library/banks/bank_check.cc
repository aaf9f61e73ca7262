/*
 * Walks a bank from its head to the entry and wave data of each sound and returns the first fault
 * as text. SoundBankFault tests the head, the sound count and the table of entry offsets, and only
 * then lets EntryFault load a word of that table. Sums are taken in 64 bits, so a huge offset
 * fails instead of wrapping round to a small one.
 */
#include "game/sound/library/banks/bank_check.h"

#include <fmt/format.h>

#include "game/sound/library/banks/bank_records.h"
#include "rex/memory/guest_access.h"
#include "sdk/audio/xa2_records.h"

namespace {

// The least of a format record the voice layer reads: the wave format, and
// for XMA2 waves the extension up to the loop length.
constexpr uint32_t kXma2FormatRead = 48;

std::optional<std::string> EntryFault(uint32_t bank, uint64_t size, int32_t sound, uint32_t sample_offset) {
  const uint32_t offset = rex::Load<uint32_t>(bank + rex::GuestPtr<SoundLibBankHeader>(bank)->entry_table_offset +
                                              4u * static_cast<uint32_t>(sound));
  if (uint64_t{offset} + sizeof(SoundLibSoundEntry) > size) {
    return fmt::format("sound {}'s entry at offset 0x{:X} runs past the end", sound, offset);
  }
  const auto& entry = *rex::GuestPtr<SoundLibSoundEntry>(bank + offset);
  if (entry.format_marker > 0) {
    const uint64_t format = uint64_t{offset} + sizeof(SoundLibSoundEntry);
    if (format + sizeof(sdk::audio::Xa2WaveFormat) > size) {
      return fmt::format("sound {}'s format record runs past the end", sound);
    }
    // The fixed part had to be tested first, because extra_size is itself read from it.
    const uint32_t extra = rex::GuestPtr<sdk::audio::Xa2WaveFormat>(bank + static_cast<uint32_t>(format))->extra_size;
    uint64_t read = sizeof(sdk::audio::Xa2WaveFormat) + extra;
    // An XMA2 record whose extra_size is 0 is still tested for 48 bytes, since that much is read
    // whatever the record claims.
    if (entry.wave_kind == kSoundWaveXma2 && read < kXma2FormatRead) read = kXma2FormatRead;
    if (format + read > size) return fmt::format("sound {}'s format record runs past the end", sound);
  }
  // With sample_offset 0x1000 and data_offset 0xFFFFF000 a 32-bit sum would be 0 and pass; here it
  // is 0x100000000 and fails.
  if (uint64_t{sample_offset} + entry.data_offset + entry.data_length > size) {
    return fmt::format("sound {}'s {} bytes of wave data at offset 0x{:X} of the sample area run past the end", sound,
                       static_cast<uint32_t>(entry.data_length), static_cast<uint32_t>(entry.data_offset));
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> SoundBankFault(uint32_t bank, uint32_t size) {
  if (size < sizeof(SoundLibBankHeader))
    return fmt::format("it is shorter than its {}-byte head", sizeof(SoundLibBankHeader));
  const auto& header = *rex::GuestPtr<SoundLibBankHeader>(bank);
  const int32_t count = header.sound_count;
  // The upper limit is the length of a slot's waves array, and a negative count has to go before
  // the unsigned casts below.
  if (count < 0 || count > kSoundBankMaxSounds) {
    return fmt::format("it counts {} sounds, outside 0..{}", count, kSoundBankMaxSounds);
  }
  const uint32_t sample_offset = header.sample_offset;
  if (sample_offset > size) return fmt::format("its sample area at offset 0x{:X} lies past the end", sample_offset);
  if (uint64_t{header.entry_table_offset} + 4ull * static_cast<uint32_t>(count) > size) {
    return fmt::format("its entry table at offset 0x{:X} runs past the end",
                       static_cast<uint32_t>(header.entry_table_offset));
  }
  for (int32_t sound = 0; sound < count; ++sound) {
    if (auto fault = EntryFault(bank, size, sound, sample_offset)) return fault;
  }
  return std::nullopt;
}
