// The block kernels of the native format. A block is one channel's 18 bytes:
// a big-endian scale word (bit 15 set: the stream ends here; otherwise the
// step is its low 13 bits, after the key stream, plus 1) and 32 four-bit
// codes, high nibble first. Each code n gives the sample n x step plus the
// prediction (c1 x h1 + c2 x h2) >> 12, clamped to 16 bits. Stereo data
// interleaves whole blocks (channel 0, channel 1). Samples are written as
// big-endian 16-bit values; `history` points at two s16 (history 1, history 2)
// read at the start and written back when every block was decoded;
// `coefficients` at a MediaAudioCoefficients, `key` at a MediaAudioKey whose
// state advances once per block and is stored at once.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// The decoder library's settings: stereo folded to mono when `downmix` is not
// 0; the key choice of MediaAudioSelectKey; the library-wide key triple (each
// value at the start of its own word).
struct MediaAudioLibrarySettings {
  rex::be<int32_t> downmix;
  rex::be<int32_t> key_mode;
  rex::be<uint16_t> key_state;
  rex::be<uint16_t> unused_10;
  rex::be<uint16_t> key_multiplier;
  rex::be<uint16_t> unused_14;
  rex::be<uint16_t> key_increment;
  rex::be<uint16_t> unused_18;
};
REX_CHECK_SIZE(MediaAudioLibrarySettings, 20);
REX_DECLARE_GLOBAL(MediaAudioLibrarySettings, gMediaAudioSettings);

// Decodes `count` mono blocks; the blocks decoded (fewer when a block ends the stream).
int32_t MediaAudioDecodeMono(uint32_t input, int32_t count, uint32_t output, uint32_t history, uint32_t coefficients,
                             uint32_t key);
// Decodes count / 2 pairs of blocks; count when every pair was decoded, else
// twice the pairs decoded. The folded form writes (L + R) x 7 / 10, clamped,
// to both outputs; each channel's histories follow its own samples.
int32_t MediaAudioDecodeStereo(uint32_t input, int32_t count, uint32_t output0, uint32_t history0, uint32_t output1,
                               uint32_t history1, uint32_t coefficients, uint32_t key);
int32_t MediaAudioDecodeStereoDownmix(uint32_t input, int32_t count, uint32_t output0, uint32_t history0,
                                      uint32_t output1, uint32_t history1, uint32_t coefficients, uint32_t key);
// The folded form when the library's downmix setting is not 0, else the stereo one.
int32_t MediaAudioDecodeStereoSelect(uint32_t input, int32_t count, uint32_t output0, uint32_t history0,
                                     uint32_t output1, uint32_t history1, uint32_t coefficients, uint32_t key);
