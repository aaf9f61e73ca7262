// The header layer of the video decoder: sequence, group-of-pictures,
// extension and user-data headers, each handled when its start code is at the
// front of the decoder's input. A handler reads only the readable data: a
// header the data does not yet hold whole stays in the input, and the handler
// answers kMediaVdecNeedData.
#pragma once

#include <cstdint>

// The kinds of the last header, which also index the user-data sinks.
enum MediaVdecHeaderKind : uint32_t {
  kMediaVdecHeaderNone = 0,
  kMediaVdecHeaderSequence = 1,
  kMediaVdecHeaderGop = 2,
  kMediaVdecHeaderPicture = 3,
};

// The stream kind: undecided, MPEG-1, or MPEG-2 (a sequence header followed by an extension).
enum MediaVdecStreamKind : uint32_t {
  kMediaVdecStreamUndecided = 0,
  kMediaVdecStreamMpeg1 = 1,
  kMediaVdecStreamMpeg2 = 2,
};

inline constexpr int32_t kMediaVdecNeedData = -3;

// The tags of sequence-level user data: the full-range DC sizes, and three decoder settings.
inline constexpr char kMediaVdecTagDc[] = "dcrange";
inline constexpr char kMediaVdecTagTriple[] = "decargs";

int32_t MediaVdecParseSequenceHeader(uint32_t decoder, uint32_t input);
int32_t MediaVdecParseGopHeader(uint32_t decoder, uint32_t input);
int32_t MediaVdecSkipExtension(uint32_t decoder, uint32_t input);
int32_t MediaVdecHandleUserData(uint32_t decoder, uint32_t input);
// Delivers the user data whose start code is at `address`, within `length` readable bytes.
int32_t MediaVdecDeliverUserData(uint32_t decoder, uint32_t address, int32_t length);
// Scans `length` bytes of sequence-level user data for the two tags.
void MediaVdecParseTaggedUserData(uint32_t decoder, uint32_t address, int32_t length);
// Decides the stream kind from the readable run that `chunk` describes, once per decoder.
uint32_t MediaVdecDetectStreamKind(uint32_t decoder, uint32_t chunk);
void MediaVdecBindScanOrder(uint32_t decoder);
void MediaVdecDefaultIntraMatrix(uint32_t decoder);
void MediaVdecDefaultNonIntraMatrix(uint32_t decoder);
