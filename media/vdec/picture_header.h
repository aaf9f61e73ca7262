// The picture header: its fields, the display-order key, the motion-vector
// fields, and the choice of the macroblock handlers for the picture from five
// library-wide tables indexed by picture type. The tables hold the slice
// decoders of I, P and B pictures and their skip, prediction and intra-output
// handlers (picture_header.cc); every other entry holds
// MediaVdecMissingHandler, which only counts its calls.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr uint32_t kMediaVdecPictureTypes = 5;  // 0 forbidden, 1 I, 2 P, 3 B, 4 D
// A picture header whose coding type is 0 or 5-7: consumed, nothing selected.
inline constexpr uint32_t kMediaVdecBadPictureType = 0xFF030321;

using MediaVdecHandlerRow2 = rex::be<uint32_t>[2 * kMediaVdecPictureTypes];
using MediaVdecHandlerRow4 = rex::be<uint32_t>[4 * kMediaVdecPictureTypes];
using MediaVdecPictureTypeTable = rex::be<uint32_t>[kMediaVdecPictureTypes];
REX_DECLARE_GLOBAL(MediaVdecHandlerRow4, gMediaVdecMbHandlers);
REX_DECLARE_GLOBAL(MediaVdecHandlerRow2, gMediaVdecForwardHandlers);
REX_DECLARE_GLOBAL(MediaVdecHandlerRow2, gMediaVdecBackwardHandlers);
REX_DECLARE_GLOBAL(MediaVdecHandlerRow2, gMediaVdecSkipHandlers);
REX_DECLARE_GLOBAL(MediaVdecHandlerRow2, gMediaVdecBidirHandlers);
REX_DECLARE_GLOBAL(MediaVdecPictureTypeTable, gMediaVdecPictureTypeTable);
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gMediaVdecMissingCalls);

// Parses the picture header at the front of the input: 0, -3 when the input does
// not yet hold it whole (left in the input, nothing changed), or kMediaVdecBadPictureType.
int32_t MediaVdecParsePictureHeader(uint32_t decoder, uint32_t input);
void MediaVdecInitHandlerTables();
// Fills a handler table of `bytes` bytes with MediaVdecMissingHandler.
void MediaVdecFillHandlers(uint32_t table, uint32_t bytes);
void MediaVdecMissingHandler();
