/*
 * Picks fields out of a native-format header at fixed offsets and stores them at guest addresses
 * the caller gives. The readers keep no state between calls and can be used in any order; those
 * that read the header itself begin with Check and go on only when it returns 0. The version byte
 * decides where the loop record lies, and the loop flag then decides where the information chunk
 * lies. MediaAudioFindHeader supplies a start offset that the others can be pointed at.
 */
#include "media/decoder/native_header.h"

#include <cstring>

#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr int32_t kTooShort = -1;
constexpr int32_t kMismatch = -2;
constexpr uint32_t kInfoChunkBytes = 32;  // tag, size, identifier, volume, reserved, two pans

uint16_t U16(uint32_t data, uint32_t offset) { return rex::Load<uint16_t>(data + offset); }
uint32_t U32(uint32_t data, uint32_t offset) { return rex::Load<uint32_t>(data + offset); }
uint8_t Byte(uint32_t data, uint32_t offset) { return rex::Load<uint8_t>(data + offset); }

// The data offset N as the readers compare it: a signed 16-bit value.
int32_t DataOffset(uint32_t data) { return static_cast<int16_t>(U16(data, 2)); }

// The common checks: the length, the signature, the data offset's minimum (-1 skips it).
int32_t Check(uint32_t data, int32_t length, int32_t needed, int32_t minimum_offset) {
  if (length < needed) return kTooShort;
  if (U16(data, 0) != kNativeSignature) return kMismatch;
  // An N of 0x8000 or more is negative here and fails every minimum. Where a caller sets a
  // minimum, it is the needed length less 4, because the header is N + 4 bytes: 18 bytes go with N
  // >= 14.
  if (minimum_offset >= 0 && DataOffset(data) < minimum_offset) return kTooShort;
  return 0;
}

constexpr uint8_t kVersionByte = 18;
constexpr uint8_t kExactLoopVersion = 4;

// The loop record's offset: 32 for version 4 exactly, else 20.
uint32_t LoopOffset(uint32_t data) { return Byte(data, kVersionByte) == kExactLoopVersion ? 32 : 20; }

}  // namespace

int32_t MediaAudioHeaderParse(uint32_t data, int32_t length, uint32_t info) {
  if (const int32_t result = Check(data, length, 16, -1); result != 0) return result;
  auto* out = rex::GuestPtr<MediaNativeHeaderInfo>(info);
  const auto block = static_cast<int8_t>(Byte(data, 5));
  const auto bits = static_cast<int8_t>(Byte(data, 6));
  out->header_size = static_cast<uint16_t>(U16(data, 2) + 4);
  out->encoding = Byte(data, 4);
  out->block_size = Byte(data, 5);
  out->bits_per_sample = Byte(data, 6);
  out->channels = Byte(data, 7);
  out->sample_rate = U32(data, 8);
  out->sample_count = U32(data, 12);
  // A block's first 16 bits are its scale word and the rest are codes: 18 bytes at 4 bits give
  // (144 - 16) / 4 = 32 samples. A bit count of 0 gives 0 instead of a division by it.
  out->samples_per_block = bits == 0 ? 0u : static_cast<uint32_t>((block * 8 - 16) / bits);
  return 0;
}

int32_t MediaAudioGetCutoff(uint32_t data, int32_t length, uint32_t cutoff) {
  if (const int32_t result = Check(data, length, 18, 14); result != 0) return result;
  rex::Store<uint16_t>(cutoff, U16(data, 16));
  return 0;
}

int32_t MediaAudioGetVersion(uint32_t data, int32_t length, uint32_t version, uint32_t flags) {
  if (const int32_t result = Check(data, length, 20, 16); result != 0) return result;
  rex::Store<uint8_t>(version, Byte(data, kVersionByte));
  rex::Store<uint8_t>(flags, Byte(data, 19));
  return 0;
}

int32_t MediaAudioGetHistories(uint32_t data, int32_t length, uint32_t history1, uint32_t history2) {
  if (const int32_t result = Check(data, length, 20, 16); result != 0) return result;
  int16_t h1[2] = {0, 0};
  int16_t h2[2] = {0, 0};
  if (Byte(data, kVersionByte) >= 4) {
    // Check covered only 20 bytes, and the histories end at byte 32.
    if (length < 32 || DataOffset(data) < 28) return kTooShort;
    // The header keeps each channel's two histories together, while the outputs are grouped by
    // history: +24 and +28 go to history1, +26 and +30 to history2.
    h1[0] = static_cast<int16_t>(U16(data, 24));
    h2[0] = static_cast<int16_t>(U16(data, 26));
    h1[1] = static_cast<int16_t>(U16(data, 28));
    h2[1] = static_cast<int16_t>(U16(data, 30));
  }
  for (uint32_t channel = 0; channel < 2; ++channel) {
    rex::Store<int16_t>(history1 + 2 * channel, h1[channel]);
    rex::Store<int16_t>(history2 + 2 * channel, h2[channel]);
  }
  return 0;
}

int32_t MediaAudioGetLoop(uint32_t data, int32_t length, uint32_t loop) {
  auto* out = rex::GuestPtr<MediaNativeLoop>(loop);
  out->flag = 0;
  if (const int32_t result = Check(data, length, 20, 16); result != 0) return result;
  const bool exact = Byte(data, kVersionByte) == kExactLoopVersion;
  if (length < (exact ? 60 : 48) || DataOffset(data) < (exact ? 56 : 44)) return kTooShort;
  const uint32_t at = LoopOffset(data);
  out->word0 = static_cast<int16_t>(U16(data, at));
  out->flag = U16(data, at + 2);
  // A flag other than 1 stays in the output together with word0, so a caller must go by the result
  // or compare the flag with exactly 1.
  if (out->flag != 1) return kMismatch;
  out->word3 = U16(data, at + 6);
  out->start_sample = U32(data, at + 8);
  out->start_byte = U32(data, at + 12);
  out->end_sample = U32(data, at + 16);
  out->end_byte = U32(data, at + 20);
  return 0;
}

int32_t MediaAudioFindInfoChunk(uint32_t data, int32_t length, uint32_t chunk_size, uint32_t identifier,
                                uint32_t volume, uint32_t pan) {
  rex::Store<uint32_t>(chunk_size, 0);
  if (const int32_t result = Check(data, length, 20, 16); result != 0) return result;
  const bool exact = Byte(data, kVersionByte) == kExactLoopVersion;
  if (length < (exact ? 72 : 60) || DataOffset(data) < (exact ? 68 : 56)) return kTooShort;
  const bool loops = U16(data, LoopOffset(data) + 2) != 0;
  // A full loop record takes 24 bytes; with a zero flag just its first 4 (word0 and flag) are
  // present. Version 4 therefore gives 32 + 24 = 56 or 32 + 4 = 36, and other versions 20 + 24 =
  // 44 or 20 + 4 = 24.
  const uint32_t at = exact ? (loops ? 56 : 36) : (loops ? 44 : 24);
  // After a loop record the chunk ends past the bytes checked above: it must lie in the given ones.
  if (length < static_cast<int32_t>(at + kInfoChunkBytes)) return kTooShort;
  if (std::memcmp(rex::GuestPtr(data + at), "AINF", 4) != 0) return kMismatch;
  // Nothing but the cleared size is written before the tag has matched, so on failure the size is
  // 0 and the other outputs keep their old values.
  rex::Store<uint32_t>(chunk_size, U32(data, at + 4));
  std::memmove(rex::GuestPtr(identifier), rex::GuestPtr(data + at + 8), 16);
  rex::Store<uint16_t>(volume, U16(data, at + 24));
  rex::Store<uint16_t>(pan, U16(data, at + 28));
  rex::Store<uint16_t>(pan + 2, U16(data, at + 30));
  return 0;
}

int32_t MediaAudioEndMarkerParse(uint32_t data, int32_t length, uint32_t marker_size) {
  if (length < 16) return kTooShort;
  if (U16(data, 0) != kNativeEndMarker) return kMismatch;
  rex::Store<uint16_t>(marker_size, static_cast<uint16_t>(U16(data, 2) + 4));
  return 0;
}

int32_t MediaAudioFindHeader(uint32_t region, int32_t length, uint32_t offset) {
  // The bound keeps the two-byte read inside the region: a length of 5 tests offsets 0 and 2, and
  // a length below 2 finds nothing.
  for (int32_t at = 0; at + 1 < length; at += 2) {
    // The first 0x8000 at an even offset wins, whatever follows it, so a hit still has to be
    // parsed before it counts as a header.
    if (rex::Load<uint16_t>(region + static_cast<uint32_t>(at)) == kNativeSignature) {
      rex::Store<uint32_t>(offset, static_cast<uint32_t>(at));
      return 0;
    }
  }
  rex::Store<uint32_t>(offset, 0);
  return -1;
}

REX_FUNC(MediaAudioHeaderParse);
REX_FUNC(MediaAudioGetCutoff);
REX_FUNC(MediaAudioGetVersion);
REX_FUNC(MediaAudioGetHistories);
REX_FUNC(MediaAudioGetLoop);
REX_FUNC(MediaAudioFindInfoChunk);
REX_FUNC(MediaAudioEndMarkerParse);
REX_FUNC(MediaAudioFindHeader);
