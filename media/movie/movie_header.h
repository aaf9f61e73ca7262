// The movie header sector and its readers. A stream describes itself in one
// 2048-byte sector: an MPEG-1 pack header, then a private-stream-2 packet
// whose payload lists the versions, general values and stream descriptors.
// Two generations share the frame, the signature at 32 and the version bytes
// at 56: the first stores little-endian and keeps 26 descriptors of any
// stream, the second stores big-endian in separate audio, video and private
// tables. A reader record opened over a copy of the sector verifies it once;
// then each getter returns 1 with its value or 0 when the field is absent,
// choosing the layout by the format version (below 200 the first, up to 299
// the second, from 300 none).
#pragma once

#include <cstdint>
#include <string_view>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// The format's own constants; the sector writer of the tests uses the same.
inline constexpr std::string_view kMovieHeaderSignature1 = "QVR1 MOVIE HEADER FORM 1";
inline constexpr std::string_view kMovieHeaderSignature2 = "QVR1 MOVIE HEADER FORM 2";
// The version text holds "VER " followed by major.minor in decimal.
inline constexpr std::string_view kMovieHeaderVersionKeyword = "VER ";
static_assert(kMovieHeaderSignature1.size() == 24 && kMovieHeaderSignature2.size() == 24);
static_assert(kMovieHeaderVersionKeyword.size() <= 4);

inline constexpr uint32_t kMovieHeaderSignatureOffset = 32;
inline constexpr uint32_t kMovieHeaderVersionBytes = 56;   // major, minor; the second generation's extra pair at 58
inline constexpr uint32_t kMovieHeaderText1 = 96;          // 32 bytes
inline constexpr uint32_t kMovieHeaderText2 = 64;          // 64 bytes
inline constexpr uint32_t kMovieHeader1Descriptors = 384;  // 26 × 64, stream id at byte 24
inline constexpr uint32_t kMovieHeader1DescriptorCount = 26;
inline constexpr uint32_t kMovieHeader1DescriptorSize = 64;
inline constexpr uint32_t kMovieHeader1StreamIdByte = 24;
inline constexpr uint32_t kMovieHeader2Audio = 448;  // 32 × 16
inline constexpr uint32_t kMovieHeader2AudioCount = 32;
inline constexpr uint32_t kMovieHeader2AudioSize = 16;
inline constexpr uint32_t kMovieHeader2Video = 960;  // 16 × 64
inline constexpr uint32_t kMovieHeader2VideoCount = 16;
inline constexpr uint32_t kMovieHeader2VideoSize = 64;
inline constexpr uint32_t kMovieHeader2Private1 = 1984;  // 32 bytes each
inline constexpr uint32_t kMovieHeader2PrivateSize = 32;
inline constexpr uint32_t kMovieHeader2Private2 = 2016;

enum class MovieReaderState : int32_t { kCleared = 0, kOpen = 1, kParsed = 2 };

struct MediaMovieHeaderReader {
  rex::be<MovieReaderState> state;
  rex::be<uint32_t> buffer;          // the sector copy
  rex::be<uint32_t> size;            // at least 2048 once open
  rex::be<int32_t> content_version;  // major × 100 + minor
  rex::be<int32_t> format_version;   // selects the layout
  rex::be<int32_t> extra_version;
};
REX_CHECK_SIZE(MediaMovieHeaderReader, 24);

void MediaMovieHeaderClear(uint32_t reader);
// The reader over `size` bytes at `buffer`, or 0 (null reader, or under 2048 bytes: the record stays cleared).
uint32_t MediaMovieHeaderOpen(uint32_t buffer, uint32_t size, uint32_t reader);
void MediaMovieHeaderClose(uint32_t reader);
// 1 and *out 1 when the sector is a header; 0 with *out -1 (short, or neither
// signature) or 0 (a first-generation header without its version text).
uint32_t MediaMovieHeaderParse(uint32_t reader, uint32_t out);
uint32_t MediaMovieHeaderIsParsed(uint32_t reader);

// Header-level getters: (reader, out word).
uint32_t MediaMovieHeaderGetContentVersion(uint32_t reader, uint32_t major, uint32_t minor);
uint32_t MediaMovieHeaderGetValueA(uint32_t reader, uint32_t out);
uint32_t MediaMovieHeaderGetValueB(uint32_t reader, uint32_t out);
uint32_t MediaMovieHeaderGetValueC(uint32_t reader, uint32_t out);
uint32_t MediaMovieHeaderGetValueD(uint32_t reader, uint32_t out);
uint32_t MediaMovieHeaderGetSummaryCount0(uint32_t reader, uint32_t out);
uint32_t MediaMovieHeaderGetAudioStreamCount(uint32_t reader, uint32_t out);
uint32_t MediaMovieHeaderGetVideoStreamCount(uint32_t reader, uint32_t out);
uint32_t MediaMovieHeaderGetSummaryCount3(uint32_t reader, uint32_t out);
uint32_t MediaMovieHeaderGetSummaryWord0(uint32_t reader, uint32_t out);
uint32_t MediaMovieHeaderGetSummaryWord1(uint32_t reader, uint32_t out);
uint32_t MediaMovieHeaderGetSummaryWord2(uint32_t reader, uint32_t out);
uint32_t MediaMovieHeaderGetSummaryWord3(uint32_t reader, uint32_t out);

// Stream-level getters: (reader, stream id as a byte, out word).
uint32_t MediaMovieHeaderHasStream(uint32_t reader, uint8_t id, uint32_t out);
uint32_t MediaMovieHeaderGetExtFlag(uint32_t reader, uint8_t id, uint32_t out);
uint32_t MediaMovieHeaderGetAudioCoding(uint32_t reader, uint8_t id, uint32_t out);
uint32_t MediaMovieHeaderGetAudioVariant(uint32_t reader, uint8_t id, uint32_t out);
uint32_t MediaMovieHeaderGetAudioValueA(uint32_t reader, uint8_t id, uint32_t out);
uint32_t MediaMovieHeaderGetAudioValueB(uint32_t reader, uint8_t id, uint32_t out);
uint32_t MediaMovieHeaderGetVideoCoding(uint32_t reader, uint8_t id, uint32_t out);
uint32_t MediaMovieHeaderGetVideoValueA(uint32_t reader, uint8_t id, uint32_t out);
uint32_t MediaMovieHeaderGetPictureSize(uint32_t reader, uint8_t id, uint32_t width, uint32_t height);
uint32_t MediaMovieHeaderGetFrameRate(uint32_t reader, uint8_t id, uint32_t out);
uint32_t MediaMovieHeaderGetExtValue1(uint32_t reader, uint8_t id, uint32_t out);
uint32_t MediaMovieHeaderGetExtValue2(uint32_t reader, uint8_t id, uint32_t out);
uint32_t MediaMovieHeaderGetExtFlagLow(uint32_t reader, uint8_t id, uint32_t out);
uint32_t MediaMovieHeaderGetExtFlagHigh(uint32_t reader, uint8_t id, uint32_t out);
uint32_t MediaMovieHeaderGetExtValue3(uint32_t reader, uint8_t id, uint32_t out);
uint32_t MediaMovieHeaderGetExtLevel1(uint32_t reader, uint8_t id, uint32_t out);
uint32_t MediaMovieHeaderGetExtLevel2(uint32_t reader, uint8_t id, uint32_t out);

// 0xC0 audio, 0xE0 video, 0xBD private (0xBD and 0xBF), else 0.
uint32_t MediaMovieStreamClass(uint8_t id);
// The first of the 26 first-generation descriptors with this id, or 0.
uint32_t MediaMovieHeaderFindStream1(uint32_t buffer, uint8_t id);
// The second generation's descriptor of this id, or 0.
uint32_t MediaMovieHeaderFindStream2(uint32_t reader, uint8_t id);
// Thousandths of a frame per second of frame_rate_code 1 to 8, else 0.
int32_t MediaMovieFrameRateFromCode(int32_t code);
// Reads one decimal number of a version text into *out; returns where it stopped.
uint32_t MediaMovieParseDecimal(uint32_t text, uint32_t out);
// 1 with the major and minor after the keyword, or 0 (outputs 0) without it.
uint32_t MediaMovieFindVersionText(uint32_t text, uint32_t major, uint32_t minor);
