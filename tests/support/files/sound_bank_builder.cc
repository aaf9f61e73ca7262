/*
 * Lays out a sound bank in memory from the sounds added to the builder. Build runs in two passes:
 * the first works out where each entry and wave will lie, the second fills a buffer of exactly
 * that size, so both must agree on the size of every record. The format helpers, PlainElement and
 * SineWave supply the parts of a BankSound. The setters return the builder for chaining, and
 * EntryOffset reads a finished bank's table back.
 */
#include "tests/support/files/sound_bank_builder.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace qvr1::testing {
namespace {

// Aligns the sample area and each wave in it, and is also the block size written by Xma2Format, so
// a change here alters those format records too.
constexpr uint32_t kWaveAlignment = 2048;

// Rounds up to a multiple: with 2048, 2049 gives 4096 while 2048 and 0 stay as they are.
uint32_t AlignUp(uint32_t value, uint32_t alignment) { return (value + alignment - 1) / alignment * alignment; }

// Copies byte by byte, so `at` needs no alignment for T, but nothing checks bounds: the buffer
// must already reach `at + sizeof(T)`.
template <typename T>
void Put(std::vector<uint8_t>& bytes, uint32_t at, const T& record) {
  std::memcpy(bytes.data() + at, &record, sizeof(T));
}

// Must match what Build writes after an entry, or the next entry would overlap this one's format
// record.
uint32_t FormatBytes(const BankSound& sound) {
  return sound.format ? static_cast<uint32_t>(sizeof(sdk::audio::Xa2WaveFormat) + sound.format->extra.size()) : 0;
}

}  // namespace

BankFormat PcmFormat(uint16_t channels, uint32_t rate) {
  // Bytes per frame: two per sample, so mono at 48000 Hz gives 2 and a byte rate of 96000.
  const uint16_t block = static_cast<uint16_t>(2 * channels);
  return {{sdk::audio::kWaveFormatPcm, channels, rate, rate * block, block, 16, 0}, {}};
}

BankFormat Xma2Format(uint16_t channels, uint32_t rate, uint32_t loop_begin, uint32_t loop_length) {
  sdk::audio::Xa2Xma2Extension extension{};
  extension.streams = 1;
  extension.channel_mask = channels == 1 ? 0x4u : 0x3u;
  extension.bytes_per_block = kWaveAlignment;
  extension.loop_begin = loop_begin;
  extension.loop_length = loop_length;
  extension.encoder_version = 4;
  extension.block_count = 1;
  BankFormat format{{sdk::audio::kWaveFormatXma2, channels, rate, rate * 2u * channels, kWaveAlignment, 16,
                     static_cast<uint16_t>(sizeof(extension))},
                    std::vector<uint8_t>(sizeof(extension))};
  std::memcpy(format.extra.data(), &extension, sizeof(extension));
  return format;
}

BankFormat WmaFormat(uint16_t channels, uint32_t rate, uint16_t block) {
  return {{sdk::audio::kWaveFormatWma, channels, rate, 12000, block, 16, 0}, {}};
}

SoundElement PlainElement() {
  SoundElement element{};
  element.next_entry = -1;
  element.base_pan_c = 1.0f;
  element.filter_a = 1.0f;
  element.filter_b = 1.0f;
  element.effect_bus = -1;
  element.priority = 10;
  element.probability = 100;
  element.pitch_scale = -1.0f;
  return element;
}

// One frame is one two-byte sample. An amplitude of 1 peaks at 32767, the top of the signed range;
// a larger one would not fit the 16 bits.
std::vector<uint8_t> SineWave(double frequency, double amplitude, uint32_t frames, uint32_t rate) {
  std::vector<uint8_t> bytes(2u * frames);
  for (uint32_t frame = 0; frame < frames; ++frame) {
    const double value = amplitude * 32767.0 * std::sin(2.0 * std::numbers::pi * frequency * frame / rate);
    // Goes through the signed type first, so negative samples keep their two's complement bits
    // when split, high byte first.
    const auto sample = static_cast<uint16_t>(static_cast<int16_t>(std::lround(value)));
    bytes[2 * frame] = static_cast<uint8_t>(sample >> 8);
    bytes[2 * frame + 1] = static_cast<uint8_t>(sample);
  }
  return bytes;
}

SoundBankBuilder& SoundBankBuilder::Param(uint32_t param) {
  param_ = param;
  return *this;
}

SoundBankBuilder& SoundBankBuilder::Version(uint8_t marker, uint8_t major, uint8_t minor) {
  marker_ = marker;
  major_ = major;
  minor_ = minor;
  return *this;
}

SoundBankBuilder& SoundBankBuilder::Add(BankSound sound) {
  sounds_.push_back(std::move(sound));
  return *this;
}

SoundBankBuilder& SoundBankBuilder::SampleTotal(uint32_t total) {
  sample_total_ = total;
  return *this;
}

std::vector<uint8_t> SoundBankBuilder::Build() const {
  const auto count = static_cast<uint32_t>(sounds_.size());
  std::vector<uint32_t> entry_offsets;
  uint32_t at = AlignUp(kEntryTableOffset + 4 * count, 4);
  for (const BankSound& sound : sounds_) {
    entry_offsets.push_back(at);
    // The format record directly follows its entry, and the padding to 4 comes after both.
    at = AlignUp(at + sizeof(SoundLibSoundEntry) + FormatBytes(sound), 4);
  }
  const uint32_t sample_offset = AlignUp(at, kWaveAlignment);
  std::vector<uint32_t> data_offsets;
  uint32_t sample_end = 0;
  for (const BankSound& sound : sounds_) {
    // Aligned before each wave, not after, so the last one gets no padding: waves of 100 and 50
    // bytes start at 0 and 2048 and the area ends at 2098.
    sample_end = AlignUp(sample_end, kWaveAlignment);
    data_offsets.push_back(sample_end);
    sample_end += static_cast<uint32_t>(sound.data.size());
  }
  std::vector<uint8_t> bytes(sample_offset + sample_end);

  SoundLibBankHeader header{};
  header.marker = marker_;
  header.version_major = major_;
  header.version_minor = minor_;
  header.param = param_;
  header.sound_count = static_cast<int32_t>(count);
  header.sample_offset = sample_offset;
  // An explicit total changes only this field; the sample area keeps its real size.
  header.sample_total = sample_total_.value_or(sample_end);
  header.entry_table_offset = kEntryTableOffset;
  Put(bytes, 0, header);
  for (uint32_t i = 0; i < count; ++i) {
    const BankSound& sound = sounds_[i];
    Put(bytes, kEntryTableOffset + 4 * i, rex::be<uint32_t>(entry_offsets[i]));
    SoundLibSoundEntry entry{};
    entry.wave_kind = sound.wave_kind;
    entry.variation_flags = sound.variation_flags;
    entry.data_length = static_cast<uint32_t>(sound.data.size());
    // Relative to the sample area, unlike the table's entry offsets, which count from the bank's
    // start.
    entry.data_offset = data_offsets[i];
    entry.format_marker = sound.format ? 1 : 0;
    entry.region_a = sound.region_a;
    entry.region_b = sound.region_b;
    entry.chain_length = sound.chain_length;
    entry.element = sound.element;
    Put(bytes, entry_offsets[i], entry);
    if (sound.format) {
      const uint32_t format_at = entry_offsets[i] + sizeof(SoundLibSoundEntry);
      sdk::audio::Xa2WaveFormat format = sound.format->format;
      // Taken from the extra bytes actually held, overriding whatever the format says, so the size
      // and the bytes that follow agree.
      format.extra_size = static_cast<uint16_t>(sound.format->extra.size());
      Put(bytes, format_at, format);
      std::copy(sound.format->extra.begin(), sound.format->extra.end(),
                bytes.begin() + format_at + sizeof(sdk::audio::Xa2WaveFormat));
    }
    std::copy(sound.data.begin(), sound.data.end(), bytes.begin() + sample_offset + data_offsets[i]);
  }
  return bytes;
}

// The conversion on return turns the stored big-endian word into a host integer. `sound` must be
// an index below the bank's sound count, as nothing checks it.
uint32_t SoundBankBuilder::EntryOffset(const std::vector<uint8_t>& bank, int32_t sound) {
  rex::be<uint32_t> offset;
  std::memcpy(&offset, bank.data() + kEntryTableOffset + 4 * sound, 4);
  return offset;
}

}  // namespace qvr1::testing
