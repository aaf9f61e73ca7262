// The video decoder's operations between pictures: the decode entry, which
// walks the input header by header up to the first slice of the next picture,
// the parameter slots, the user-data destinations and the queries of what the
// headers carried.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr uint32_t kMediaVdecBadHandleSetParam = 0xFF030202;
inline constexpr uint32_t kMediaVdecBadHandleDecode = 0xFF03020C;  // also MediaVdecGetPictureInfo
inline constexpr uint32_t kMediaVdecBadHandleBitRate = 0xFF03020D;
inline constexpr uint32_t kMediaVdecBadHandleGopFlags = 0xFF03020E;
inline constexpr uint32_t kMediaVdecBadHandleStreamParams = 0xFF03020F;
inline constexpr uint32_t kMediaVdecBadParamSlot = 0xFF030330;  // a slot outside 0-15
inline constexpr uint32_t kMediaVdecBadSinkKind = 0xFF030331;   // a header kind outside 0-3

inline constexpr int32_t kMediaVdecRefused = -1;
inline constexpr int32_t kMediaVdecEndOfStream = -2;

using MediaVdecParamSlots = rex::be<int32_t>[16];
// The slots every new decoder starts with; MediaVdecInit sets them to the library's template.
REX_DECLARE_GLOBAL(MediaVdecParamSlots, gVdecDefaults);

// 0: a slice start code is at the front of the input; -1 refused stream; -2 sequence end
// or input exhausted (slot 1 = 0); -3 input exhausted (slot 1 ≠ 0); 0xFF03020C invalid decoder.
int32_t MediaVdecDecode(uint32_t decoder, uint32_t input);
// The same over a memory block {address, size}; `consumed` receives the bytes taken.
int32_t MediaVdecDecodeBuffer(uint32_t decoder, uint32_t block, uint32_t consumed);
int32_t MediaVdecSkipToStartCode(uint32_t decoder, int32_t mask, uint32_t input);
uint32_t MediaVdecSetParam(uint32_t decoder, int32_t slot, int32_t value);
void MediaVdecBroadcastParam(int32_t slot, int32_t value);
void MediaVdecSetUserDataBuffer(uint32_t decoder, uint32_t buffer, uint32_t capacity);
void MediaVdecGetUserData(uint32_t decoder, uint32_t buffer_out, uint32_t length_out);
uint32_t MediaVdecSetUserDataSink(uint32_t decoder, uint32_t kind, uint32_t buffer, uint32_t callback, uint32_t user);
void MediaVdecGetFrameInfo(uint32_t decoder, uint32_t first, uint32_t second);
uint32_t MediaVdecGetPictureInfo(uint32_t decoder, uint32_t buffer);
uint32_t MediaVdecGetBitRate(uint32_t decoder, uint32_t out);
uint32_t MediaVdecGetGopFlags(uint32_t decoder, uint32_t closed_out, uint32_t broken_out);
// VBV buffer size in bytes, vbv_delay, and the VBV occupancy in bytes (-1 at a variable bit rate).
uint32_t MediaVdecGetStreamParams(uint32_t decoder, uint32_t size_out, uint32_t delay_out, uint32_t occupancy_out);
