// The uncompressed formats the decoder interface accepts besides its native
// one: the library's tagged header (16-byte header units, big-endian samples),
// RIFF WAVE, AIFF and AU. Each has a recognition test on the first bytes and a
// set-up that fills the decoder record and returns the header size (the offset
// of the first sample byte), or what the format answers when it cannot:
// WAVE -1, AIFF and AU 0. No reader looks past the bytes it is given.
// The sample decoders turn interleaved frames into the planar big-endian
// 16-bit output.
#pragma once

#include <cstdint>
#include <cstring>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_access.h"

// Sample layouts (decoder record +156).
enum MediaPcmLayout : int16_t {
  kMediaLayoutLe16 = 0,     // WAVE: 16-bit little-endian; AIFF and AU: 16-bit big-endian
  kMediaLayout8 = 1,        // WAVE: 8-bit unsigned; AIFF and AU: 8-bit signed
  kMediaLayoutSpecial = 2,  // WAVE: 16-bit split frames; AU: the 8-bit expansion table
};

// True when the four bytes at `address` are `tag`.
inline bool MediaTagAt(uint32_t address, const char (&tag)[4]) {
  return std::memcmp(rex::GuestPtr(address), tag, 4) == 0;
}

int32_t MediaTaggedTest(uint32_t data);
int32_t MediaTaggedSetup(uint32_t decoder, uint32_t data, int32_t length);
int32_t MediaWaveTest(uint32_t data);
int32_t MediaWaveSetup(uint32_t decoder, uint32_t data, int32_t length);
int32_t MediaAiffTest(uint32_t data);
int32_t MediaAiffSetup(uint32_t decoder, uint32_t data, int32_t length);
int32_t MediaAuTest(uint32_t data);
int32_t MediaAuSetup(uint32_t decoder, uint32_t data, int32_t length);

// What the AIFF and AU readers find.
struct MediaPcmHeader {
  rex::be<uint32_t> first_sample;  // address of the first sample byte, 0 when the header was not read
  rex::be<uint32_t> rate;
  rex::be<uint32_t> channels;
  rex::be<uint32_t> bits;
  rex::be<uint32_t> sample_count;  // frames (AIFF) or samples per channel (AU)
  rex::be<int32_t> layout;
};
REX_CHECK_SIZE(MediaPcmHeader, 24);

// The address of the first sample byte, or 0; `header` receives the fields.
uint32_t MediaAiffParse(uint32_t data, int32_t length, uint32_t header);
uint32_t MediaAuParse(uint32_t data, int32_t length, uint32_t header);

// Decode steps by codec type: WAVE, AIFF, AU; the tagged header decodes as big-endian 16-bit.
void MediaWaveDecode(uint32_t decoder);
void MediaAiffDecode(uint32_t decoder);
void MediaAuDecode(uint32_t decoder);
void MediaPcmDecodeBe16(uint32_t decoder);
void MediaPcmDecodeLe16(uint32_t decoder);
void MediaPcmDecodeLe16Split(uint32_t decoder);
void MediaPcmDecodeU8(uint32_t decoder);
void MediaPcmDecodeS8(uint32_t decoder);
void MediaPcmDecodeTable(uint32_t decoder);
