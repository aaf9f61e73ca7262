// The header of the media library's native audio format, big-endian:
//   +0 u16 signature 0x8000, +2 u16 data offset N (the header is N + 4 bytes),
//   +4 encoding type, +5 block size, +6 bits per sample, +7 channels,
//   +8 u32 sample rate, +12 u32 samples per channel, +16 u16 cutoff frequency,
//   +18 version, +19 flags;
// version 4 and above: four s16 initial histories at +24; the loop record at
// +32 (version 4) or +20 (any other version); the "AINF" information chunk
// after it. A stream ends at a marker: u16 0x8001, u16 n, n more bytes.
//
// Each reader checks the length it needs, then the signature, then the data
// offset's minimum (N compared as a signed 16-bit value), and answers 0, -1
// (too short) or -2 (not this format, no loop, no chunk). Nothing is written to
// the stream; outputs are written only as each reader says.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"

inline constexpr uint16_t kNativeSignature = 0x8000;
inline constexpr uint16_t kNativeEndMarker = 0x8001;

// What MediaAudioHeaderParse reads.
struct MediaNativeHeaderInfo {
  rex::be<uint16_t> header_size;  // N + 4
  uint8_t encoding;
  uint8_t bits_per_sample;
  uint8_t block_size;
  uint8_t channels;
  rex::be<uint16_t> unused_6;
  rex::be<uint32_t> sample_rate;
  rex::be<uint32_t> sample_count;
  rex::be<uint32_t> samples_per_block;
};
REX_CHECK_SIZE(MediaNativeHeaderInfo, 20);

// What MediaAudioGetLoop reads.
struct MediaNativeLoop {
  rex::be<int32_t> word0;  // sign-extended, not interpreted
  rex::be<uint16_t> flag;  // 1: the stream loops
  rex::be<uint16_t> word3;
  rex::be<uint32_t> start_sample;
  rex::be<uint32_t> start_byte;
  rex::be<uint32_t> end_sample;
  rex::be<uint32_t> end_byte;
};
REX_CHECK_SIZE(MediaNativeLoop, 24);

// Length >= 16 and the signature; fills `info` on success.
int32_t MediaAudioHeaderParse(uint32_t data, int32_t length, uint32_t info);
// Length >= 18, N >= 14: the u16 cutoff.
int32_t MediaAudioGetCutoff(uint32_t data, int32_t length, uint32_t cutoff);
// Length >= 20, N >= 16: the version and flags bytes.
int32_t MediaAudioGetVersion(uint32_t data, int32_t length, uint32_t version, uint32_t flags);
// Length >= 20, N >= 16; version 4 and above also length >= 32, N >= 28: the
// histories (two s16 per array: channel 0, channel 1); 0 below version 4.
int32_t MediaAudioGetHistories(uint32_t data, int32_t length, uint32_t history1, uint32_t history2);
// The loop record: flag cleared first, then as described; -2 when the flag is not 1.
int32_t MediaAudioGetLoop(uint32_t data, int32_t length, uint32_t loop);
// The "AINF" chunk: size cleared first; identifier 16 bytes, volume s16, pan two s16.
int32_t MediaAudioFindInfoChunk(uint32_t data, int32_t length, uint32_t chunk_size, uint32_t identifier,
                                uint32_t volume, uint32_t pan);
// Length >= 16 and 0x8001 at 0: the marker's size (u16 at 2, plus 4) as a u16.
int32_t MediaAudioEndMarkerParse(uint32_t data, int32_t length, uint32_t marker_size);
// Searches the signature at the even offsets of the region: 0 and the
// offset, or -1 and offset 0. The offset is a 32-bit word, so a header 64 KiB
// or more into the region is found where it is.
int32_t MediaAudioFindHeader(uint32_t region, int32_t length, uint32_t offset);
