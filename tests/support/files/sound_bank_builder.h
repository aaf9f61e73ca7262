// Sound banks built by hand for the sound library's tests (and those of the
// driver above it) and for the test game data: a bank of version 2.1 with an
// entry table, entries with their elements and wave format records, and a
// sample area whose waves start on 2048-byte boundaries.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "game/sound/library/banks/bank_records.h"
#include "sdk/audio/xa2_records.h"

namespace qvr1::testing {

// A wave format record as the bank holds it: the 18-byte format and its extra bytes.
struct BankFormat {
  sdk::audio::Xa2WaveFormat format{};
  std::vector<uint8_t> extra;
};

// A 16-bit big-endian PCM format of `channels` channels at `rate`.
BankFormat PcmFormat(uint16_t channels, uint32_t rate);
// An XMA2 format record with its 34-byte extension and the loop given.
BankFormat Xma2Format(uint16_t channels, uint32_t rate, uint32_t loop_begin, uint32_t loop_length);
// A WMA format record of `block` bytes per packet.
BankFormat WmaFormat(uint16_t channels, uint32_t rate, uint16_t block);

// The play parameters of a sound that plays at once, always, in group 0 at
// priority 10, with no send, filters open.
SoundElement PlainElement();

struct BankSound {
  uint32_t wave_kind = kSoundWavePcm;
  uint32_t variation_flags = 0;
  std::vector<uint8_t> data;                               // the wave's bytes
  std::optional<BankFormat> format = PcmFormat(1, 48000);  // none: format marker 0
  uint32_t region_a = 0;
  uint32_t region_b = 0;
  int32_t chain_length = 1;
  SoundElement element = PlainElement();
};

// 16-bit big-endian samples of a sine of `frequency` Hz at `amplitude` (0 to 1), one channel.
std::vector<uint8_t> SineWave(double frequency, double amplitude, uint32_t frames, uint32_t rate = 48000);

class SoundBankBuilder {
 public:
  SoundBankBuilder& Param(uint32_t param);
  SoundBankBuilder& Version(uint8_t marker, uint8_t major, uint8_t minor);
  SoundBankBuilder& Add(BankSound sound);
  // The sample total charged to the budget; by default the sample area's size.
  SoundBankBuilder& SampleTotal(uint32_t total);

  std::vector<uint8_t> Build() const;

  // Where Build puts things, for tests that damage a bank on purpose.
  static constexpr uint32_t kEntryTableOffset = sizeof(SoundLibBankHeader);
  static uint32_t EntryOffset(const std::vector<uint8_t>& bank, int32_t sound);

 private:
  uint32_t param_ = 0x00C0FFEE;
  uint8_t marker_ = kSoundBankMarker;
  uint8_t major_ = kSoundBankVersionMajor;
  uint8_t minor_ = kSoundBankVersionMinor;
  std::optional<uint32_t> sample_total_;
  std::vector<BankSound> sounds_;
};

}  // namespace qvr1::testing
