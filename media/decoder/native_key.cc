#include "media/decoder/native_key.h"

#include <array>

#include "media/base/media_player_errors.h"
#include "media/base/media_string.h"
#include "media/constants.h"
#include "media/decoder/audio_decoder.h"
#include "media/decoder/native_kernels.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

using Triple = std::array<uint16_t, 3>;

constexpr int32_t kKeyTextLength = 8;
constexpr uint32_t kKeyTextBuffer = 16;

void StoreTriple(uint32_t state, uint32_t multiplier, uint32_t increment, const Triple& key) {
  rex::Store<uint16_t>(state, key[0]);
  rex::Store<uint16_t>(multiplier, key[1]);
  rex::Store<uint16_t>(increment, key[2]);
}

bool IsZero(const Triple& key) { return key[0] == 0 && key[1] == 0 && key[2] == 0; }

Triple LibraryKey() {
  const MediaAudioLibrarySettings& settings = *gMediaAudioSettings;
  return {settings.key_state, settings.key_multiplier, settings.key_increment};
}

Triple DecoderKey(const MediaAudioDecoder& record) { return {record.key[0], record.key[1], record.key[2]}; }

// The supplied key: the decoder record's triple, taken from the library's when it is all zero.
Triple SuppliedKey(MediaAudioDecoder& record) {
  if (IsZero(DecoderKey(record))) {
    const Triple library = LibraryKey();
    for (size_t k = 0; k < 3; ++k) record.key[k] = library[k];
  }
  return DecoderKey(record);
}

// The key derived from the sample count rendered as text.
void DeriveFromCount(uint32_t sample_count, uint32_t state, uint32_t multiplier, uint32_t increment) {
  rex::GuestStackAllocation text(kKeyTextBuffer);
  rex::GuestStackAllocation format(sizeof(media::constants::kKeyTextFormat));
  rex::WriteGuestString(format.address(), media::constants::kKeyTextFormat, sizeof(media::constants::kKeyTextFormat));
  MediaSnprintf(text.address(), kKeyTextBuffer, format.address(), sample_count, 0, 0, 0, 0);
  MediaAudioDeriveKey(text.address(), kKeyTextLength, state, multiplier, increment);
}

}  // namespace

void MediaAudioDeriveKey(uint32_t text, int32_t length, uint32_t state, uint32_t multiplier, uint32_t increment) {
  StoreTriple(state, multiplier, increment, {0, 0, 0});
  if (text == 0) return;
  const auto& table = media::constants::kKeyTable;
  Triple key = media::constants::kKeyStart;
  for (uint16_t& accumulator : key) {
    for (int32_t at = 0; at < length; ++at) {
      const int32_t character = static_cast<int8_t>(rex::Load<uint8_t>(text + static_cast<uint32_t>(at)));
      const int32_t product = static_cast<int16_t>(accumulator) * static_cast<int16_t>(table[character + 128]);
      accumulator = table[product % static_cast<int32_t>(table.size())];
    }
  }
  StoreTriple(state, multiplier, increment, key);
}

int32_t MediaAudioSelectKey(uint32_t decoder, uint32_t sample_count, uint32_t state, uint32_t multiplier,
                            uint32_t increment) {
  MediaAudioDecoder& record = media::DecoderAt(decoder);
  const uint8_t version = record.version;
  const uint8_t flags = record.flags;
  if (gMediaAudioSettings->key_mode == 0) {
    if (version >= 4 && flags >= 16) {
      DeriveFromCount(sample_count, state, multiplier, increment);
    } else if (version >= 4 && flags >= 8) {
      StoreTriple(state, multiplier, increment, SuppliedKey(record));
    } else {
      StoreTriple(state, multiplier, increment, {0, 0, 0});
    }
    return 0;
  }
  if (version >= 4) {
    StoreTriple(state, multiplier, increment, SuppliedKey(record));
    return 0;
  }
  if (IsZero(DecoderKey(record)) && IsZero(LibraryKey())) {
    StoreTriple(state, multiplier, increment, {0, 0, 0});
    return 0;
  }
  StoreTriple(state, multiplier, increment, media::constants::kRefusedKey);
  media::PlayerError("media audio decoder: a key is supplied for a stream of version 3 or below");
  return -1;
}

REX_FUNC(MediaAudioDeriveKey);
REX_FUNC(MediaAudioSelectKey);
