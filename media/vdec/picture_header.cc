/*
 * Parses an MPEG picture header into the decoder context and chooses the functions that will
 * decode the picture. MediaVdecInitHandlerTables must run first: it fills every table with a
 * counting stub, then sets the entries in use, so an unset combination reaches the stub and not
 * address 0. MediaVdecParsePictureHeader gathers the fields in locals and updates the picture
 * state only once the header is known to be whole, so it can be called again when more data has
 * come. The handlers it stores are the ones the slice code calls later.
 */
#include "media/vdec/picture_header.h"

#include <algorithm>
#include <cstddef>

#include "media/base/bounded_bits.h"
#include "media/buffer/buffer_calls.h"
#include "media/vdec/macroblock.h"
#include "media/vdec/slice_data.h"
#include "media/vdec/start_codes.h"
#include "media/vdec/vdec_errors.h"
#include "media/vdec/vdec_headers.h"
#include "media/vdec/video_decoder.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

// Has four rows of picture types, chosen by decoding mode and macroblock-row setting. The two-row
// tables below are chosen by mode alone, and the picture type table has no mode rows.
REX_GLOBAL(MediaVdecHandlerRow4, gMediaVdecMbHandlers);
REX_GLOBAL(MediaVdecHandlerRow2, gMediaVdecForwardHandlers);
REX_GLOBAL(MediaVdecHandlerRow2, gMediaVdecBackwardHandlers);
REX_GLOBAL(MediaVdecHandlerRow2, gMediaVdecSkipHandlers);
REX_GLOBAL(MediaVdecHandlerRow2, gMediaVdecBidirHandlers);
REX_GLOBAL(MediaVdecPictureTypeTable, gMediaVdecPictureTypeTable);
// Counts the calls that reached the stub, which shows that a picture used a combination with no
// handler.
REX_GLOBAL(rex::be<uint32_t>, gMediaVdecMissingCalls);

namespace {

// Holds one direction's vector fields until the whole header has been read, so that a cut header
// cannot leave a motion record half updated.
struct PictureVector {
  uint32_t full_pel = 0;
  uint32_t f_code = 0;
};

PictureVector ReadPictureVector(media::BoundedBits& bits) {
  PictureVector vector;
  vector.full_pel = bits.Read(1);
  vector.f_code = bits.Read(3);
  return vector;
}

// Derives the values the motion reader needs from f_code. An f_code of 3 gives a residual size of
// 2, a factor of 4 and a shift of 25. An f_code of 0 gives a size of -1 and a factor of 0, and the
// motion reader then refuses the record because its size is not 0-6.
void StorePictureVector(MediaVdecMotion& motion, const PictureVector& vector) {
  const int32_t r_size = static_cast<int32_t>(vector.f_code) - 1;
  motion.full_pel = vector.full_pel;
  motion.r_size = static_cast<uint32_t>(r_size);
  motion.shift = 28 - vector.f_code;
  motion.f = r_size >= 0 ? 1u << r_size : 0u;
}

}  // namespace

void MediaVdecMissingHandler() { *gMediaVdecMissingCalls = *gMediaVdecMissingCalls + 1; }

// The size is in bytes and each entry takes 4, so a remainder below 4 is left unfilled.
void MediaVdecFillHandlers(uint32_t table, uint32_t bytes) {
  const uint32_t missing = rex::GuestAddressOfFunction<&MediaVdecMissingHandler>();
  auto* entries = rex::GuestPtr<rex::be<uint32_t>>(table);
  for (uint32_t index = 0; index < bytes / 4; ++index) entries[index] = missing;
}

// The fills must come before the entries are set, since they overwrite whole tables. Type 0 and
// the rows for modes other than decoding keep the stub.
void MediaVdecInitHandlerTables() {
  MediaVdecFillHandlers(gMediaVdecMbHandlers.address(), sizeof(MediaVdecHandlerRow4));
  MediaVdecFillHandlers(gMediaVdecForwardHandlers.address(), sizeof(MediaVdecHandlerRow2));
  MediaVdecFillHandlers(gMediaVdecBackwardHandlers.address(), sizeof(MediaVdecHandlerRow2));
  MediaVdecFillHandlers(gMediaVdecSkipHandlers.address(), sizeof(MediaVdecHandlerRow2));
  MediaVdecFillHandlers(gMediaVdecBidirHandlers.address(), sizeof(MediaVdecHandlerRow2));
  MediaVdecFillHandlers(gMediaVdecPictureTypeTable.address(), sizeof(MediaVdecPictureTypeTable));
  // Rows 0 and 2 of the intra output serve the decoding mode with either macroblock-row setting.
  for (uint32_t type = 1; type < kMediaVdecPictureTypes; ++type) {
    (*gMediaVdecMbHandlers)[type] = rex::GuestAddressOfFunction<&MediaVdecIntraOutput>();
    (*gMediaVdecMbHandlers)[2 * kMediaVdecPictureTypes + type] = rex::GuestAddressOfFunction<&MediaVdecIntraOutput>();
  }
  constexpr uint32_t kI = 1;
  constexpr uint32_t kP = 2;
  constexpr uint32_t kB = 3;
  (*gMediaVdecPictureTypeTable)[kI] = rex::GuestAddressOfFunction<&MediaVdecSliceDecodeI>();
  (*gMediaVdecPictureTypeTable)[kP] = rex::GuestAddressOfFunction<&MediaVdecSliceDecodeP>();
  (*gMediaVdecPictureTypeTable)[kB] = rex::GuestAddressOfFunction<&MediaVdecSliceDecodeB>();
  // I slices call no skip handler: skipped addresses only advance there.
  (*gMediaVdecSkipHandlers)[kP] = rex::GuestAddressOfFunction<&MediaVdecSkipP>();
  (*gMediaVdecSkipHandlers)[kB] = rex::GuestAddressOfFunction<&MediaVdecSkipB>();
  (*gMediaVdecForwardHandlers)[kP] = rex::GuestAddressOfFunction<&MediaVdecPredictForward>();
  (*gMediaVdecForwardHandlers)[kB] = rex::GuestAddressOfFunction<&MediaVdecPredictForward>();
  (*gMediaVdecBackwardHandlers)[kB] = rex::GuestAddressOfFunction<&MediaVdecPredictBackward>();
  (*gMediaVdecBidirHandlers)[kB] = rex::GuestAddressOfFunction<&MediaVdecPredictBidirectional>();
}

// The input must stand at the picture start code, which is skipped without a test. Returns 0,
// kMediaVdecNeedData for a header that is not all there, or the reported error for a bad picture
// type.
int32_t MediaVdecParsePictureHeader(uint32_t decoder, uint32_t input) {
  VideoDecoder& context = *rex::GuestPtr<VideoDecoder>(decoder);
  const uint32_t chunk = decoder + uint32_t{offsetof(VideoDecoder, header_chunk)};
  media::BufferTake(input, kMediaLaneData, media::kWholeSide, chunk);
  media::BoundedBits bits(context.header_chunk.data,
                          static_cast<uint32_t>(std::max(0, int32_t{context.header_chunk.length})));
  bits.Skip(32);
  const uint32_t temporal_reference = bits.Read(10);
  const uint32_t type = bits.Read(3);
  const uint32_t vbv_delay = bits.Read(16);
  PictureVector forward;
  PictureVector backward;
  // P pictures carry forward fields only, B pictures forward and then backward; the order of these
  // two reads is that of the stream.
  if (type == 2 || type == 3) forward = ReadPictureVector(bits);
  if (type == 3) backward = ReadPictureVector(bits);
  // extra_information_picture: one flag bit and one byte while the flag is 1, then a final 0.
  while (bits.Holds(1) && bits.Peek(1) == 1) bits.Skip(9);
  bits.Skip(1);
  // One test after all reads is enough, because it tells whether any of them ran past the data.
  // The chunk goes back unconsumed, so the next call starts at the same start code.
  if (bits.cut()) {
    media::BufferReturn(input, kMediaLaneData, chunk);
    return kMediaVdecNeedData;
  }

  context.last_header_kind = kMediaVdecHeaderPicture;
  MediaVdecPictureInfo& info = context.picture_info;
  info.temporal_reference = temporal_reference;
  info.picture_coding_type = type;
  context.vbv_delay = vbv_delay;
  // The type indexes the handler tables, so it must be in range before they are used. The bad
  // header is still consumed, so the caller does not meet it again, and the handlers of the
  // previous picture stay in place.
  if (type == 0 || type >= kMediaVdecPictureTypes) {
    MediaVdecConsumeRun(input, chunk, bits.EndByte());
    return static_cast<int32_t>(MediaVdecError(decoder, kMediaVdecBadPictureType));
  }
  // Anchors count from 1 since the last sequence or GOP header; the B pictures
  // sent after anchor N sort between anchors N - 1 and N.
  uint32_t key = 0;
  // In the sent order I, P, B, B after a sequence header the keys are 0x10000, 0x20000, 0x10001
  // and 0x10002, so sorting by key shows both B pictures between the two anchors.
  if (type == 1 || type == 2) {
    context.anchor_count = context.anchor_count + 1;
    context.b_count = 0;
    key = context.anchor_count << 16;
  } else {
    context.b_count = context.b_count + 1;
    key = ((context.anchor_count << 16) - 0x10000) | context.b_count;
  }
  info.display_order_key = key;
  // A picture without a direction leaves that motion record as the last picture set it.
  if (type == 2 || type == 3) StorePictureVector(context.forward_motion, forward);
  if (type == 3) StorePictureVector(context.backward_motion, backward);

  // Row 1 holds only stubs, so in any other mode the macroblock handlers just count their calls.
  const uint32_t row = context.params[kMediaVdecParamMode] == kMediaVdecModeDecode ? 0 : 1;
  const uint32_t mb_row = context.params[kMediaVdecParamMbRow] != 0 ? 1 : 0;  // the table has two such rows
  const uint32_t at = row * kMediaVdecPictureTypes + type;
  context.picture_handler = (*gMediaVdecPictureTypeTable)[type];
  context.skip_handler = (*gMediaVdecSkipHandlers)[at];
  // With decoding mode and the macroblock-row setting on, the row is 0 + 2 * 1 = 2, which holds
  // the intra output just as row 0 does.
  context.intra_output_handler = (*gMediaVdecMbHandlers)[type + kMediaVdecPictureTypes * (row + 2 * mb_row)];
  context.backward_handler = (*gMediaVdecBackwardHandlers)[at];
  context.forward_handler = (*gMediaVdecForwardHandlers)[at];
  // Forward prediction is the starting choice, so the field is set before the first macroblock has
  // picked a direction.
  context.current_prediction_handler = (*gMediaVdecForwardHandlers)[at];
  context.bidir_handler = (*gMediaVdecBidirHandlers)[at];
  // Consumed last, since the fields were read from this chunk; the input then stands behind the
  // header.
  MediaVdecConsumeRun(input, chunk, bits.EndByte());
  return 0;
}

REX_FUNC(MediaVdecParsePictureHeader);
REX_FUNC(MediaVdecInitHandlerTables);
REX_FUNC(MediaVdecFillHandlers);
REX_FUNC(MediaVdecMissingHandler);
