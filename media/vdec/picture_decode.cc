/*
 * Decodes one picture from the input buffer into the planes that the caller's output frame names.
 * MediaVdecDecodePicture copies the frame into the context, runs the four setup functions and
 * passes the slices to MediaVdecDecodeSlices, which offers them to the worker pool if the context
 * has a work record and otherwise loops over them itself. MediaVdecDecodeSlice reads a slice
 * header and calls the context's picture handler, so the picture header must be parsed first.
 * Stream damage is mostly not returned as an error: it gathers in the context's status counters,
 * and callers report the difference before and after.
 */
#include "media/vdec/picture_decode.h"

#include <cstddef>
#include <cstring>

#include "media/buffer/buffer_calls.h"
#include "media/vdec/bit_reader.h"
#include "media/vdec/block_transform.h"
#include "media/vdec/decode_entry.h"
#include "media/vdec/macroblock.h"
#include "media/vdec/shared_tables.h"
#include "media/vdec/start_codes.h"
#include "media/vdec/vdec_errors.h"
#include "media/vdec/vdec_headers.h"
#include "media/vdec/vdec_init.h"
#include "media/vdec/vdec_pool.h"
#include "media/vdec/video_decoder.h"
#include "media/vdec/vlc_tables.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

// Its guest address goes into each work request, so the pool finds the three jobs through guest
// memory.
REX_GLOBAL(MediaVdecSliceJobTable, gMediaVdecSliceJobTable);

namespace {

// The first word of TagNumbers that keeps the previous picture's block decoders.
constexpr int32_t kPictureKeepDecoders = 8;
// The low byte of a slice start code is its macroblock row plus 1, so 0x101 is row 0.
constexpr uint32_t kPictureFirstSliceCode = 0x101;
constexpr int32_t kPictureMaxPitch = 16384;
constexpr uint32_t kPictureAlignment = 128;
constexpr uint32_t kPictureTypeP = 2;
constexpr uint32_t kPictureStreamMpeg2 = 2;

// The two reserved words start at -1, not 0; a row result later takes them over from its last
// slice.
void PictureClearResult(MediaVdecSliceResult& result) {
  result = {};
  result.reserved[0] = -1;
  result.reserved[1] = -1;
}

// The target picture's planes are set, 128-byte aligned and distinct, its pitches 128-byte multiples up to 16384.
bool PictureTargetValid(const MediaVdecPictureBuffer& target) {
  const uint32_t planes[3] = {target.planes[0], target.planes[1], target.planes[2]};
  for (uint32_t plane = 0; plane < 3; ++plane) {
    if (planes[plane] == 0 || planes[plane] % kPictureAlignment != 0) return false;
    // Comparing each plane with the next, modulo 3, tests the pairs 0-1, 1-2 and 2-0, which are
    // all there are.
    if (planes[plane] == planes[(plane + 1) % 3]) return false;
  }
  for (const int32_t pitch : {int32_t{target.pitches[0]}, int32_t{target.pitches[1]}}) {
    // A pitch of 768 passes (6 * 128), while 720 leaves a remainder of 80 and is refused.
    if (pitch <= 0 || pitch > kPictureMaxPitch || pitch % static_cast<int32_t>(kPictureAlignment) != 0) return false;
  }
  return true;
}

}  // namespace

// The index order is fixed: row job, context copy, abort. The entries are guest addresses because
// the table lies in guest memory.
void MediaVdecInitSliceJobTable() {
  auto& jobs = *gMediaVdecSliceJobTable;
  jobs[0] = rex::GuestAddressOfFunction<&MediaVdecDecodeSliceRow>();
  jobs[1] = rex::GuestAddressOfFunction<&MediaVdecCloneContext>();
  jobs[2] = rex::GuestAddressOfFunction<&MediaVdecAbortContext>();
}

// Reads frame_copy, so the frame must be copied into the context before this runs.
void MediaVdecSetCurrentPicture(uint32_t context_address) {
  VideoDecoder& context = MediaVdecContextAt(context_address);
  context.current_picture = context.frame_copy.target;
}

// Must run after the P picture's target has been put in the backward descriptor, or the block
// steps would come from the caller's backward picture.
void MediaVdecSetReferencePitches(uint32_t context_address) {
  VideoDecoder& context = MediaVdecContextAt(context_address);
  auto& record = context.output_block_record;
  record[0] = context.params[kMediaVdecParamOutputMode] != 0 ? 4u : 0xFFFFFFFFu;
  // The two chrominance blocks step by the backward reference's pitch 0, the four luminance blocks by its pitch 1.
  const MediaVdecPictureBuffer& backward = context.frame_copy.backward;
  for (uint32_t block = 0; block < 6; ++block) {
    // Blocks 0 and 1 land in words 2 and 4, blocks 2 to 5 in words 6, 8, 10 and 12; the odd words
    // between them are left as they are.
    record[2 + 2 * block] = static_cast<uint32_t>(static_cast<int32_t>(backward.pitches[block < 2 ? 0 : 1]));
  }
}

// The two reconstruction handlers are fixed functions, while the two block handlers come from
// entry 1 of a guest table, which must be filled by then.
void MediaVdecSelectHandlers(uint32_t context_address) {
  VideoDecoder& context = MediaVdecContextAt(context_address);
  context.intra_recon_handler = rex::GuestAddressOfFunction<&MediaVdecTransformIntra>();
  context.non_intra_recon_handler = rex::GuestAddressOfFunction<&MediaVdecTransformCoded>();
  const auto& pair = *rex::GuestPtr<MediaVdecBlockPair>((*gMediaVdecBlockPairs)[1]);
  context.intra_blocks_handler = pair[0];
  context.non_intra_blocks_handler = pair[1];
}

// When the first tag number is 8, the block decoders of the previous picture stay in place, but
// the DC size tables are still chosen anew. If there was no previous picture the decoders may
// still be 0, which MediaVdecDecodePicture tests for after this call.
void MediaVdecSelectBlockDecoders(uint32_t context_address) {
  VideoDecoder& context = MediaVdecContextAt(context_address);
  const bool extended = context.dc_table_select != 0;
  if (context.tag_numbers[0] != kPictureKeepDecoders) {
    // Entries 0 and 1 are the intra decoders for the plain and extended DC tables; entry 2 serves
    // non-intra blocks in both cases.
    const auto& decoders = *rex::GuestPtr<MediaVdecBlockDecoders>(*gMediaVdecBlockDecoderSet);
    context.intra_block_decoder = decoders[extended ? 1 : 0];
    context.non_intra_block_decoder = decoders[2];
  }
  const auto& slots = gMediaVdecTableDir->slots;
  context.dc_size_table_luma = slots[extended ? kVlcSlotDcLuma10 : kVlcSlotDcLuma7];
  context.dc_size_table_chroma = slots[extended ? kVlcSlotDcChroma10 : kVlcSlotDcChroma7];
}

// The input must stand at a slice start code, because the first 32 bits are taken as one without a
// test. The result is cleared first, so an abandoned slice reports no increases and complete 0.
void MediaVdecDecodeSlice(uint32_t context_address, uint32_t input, uint32_t result_address) {
  VideoDecoder& context = MediaVdecContextAt(context_address);
  auto& result = *rex::GuestPtr<MediaVdecSliceResult>(result_address);
  PictureClearResult(result);
  context.slice_error_word = 0;
  context.mb_callback_countdown = context.mb_callback_interval;
  const uint32_t count_a = context.status_count_a;
  const uint32_t count_b = context.status_count_b;
  const uint32_t chunk = MediaVdecFieldAddress(context_address, &VideoDecoder::header_chunk);
  media::BufferTake(input, kMediaLaneData, media::kWholeSide, chunk);
  const uint32_t start = context.header_chunk.data;
  // A negative length becomes 0, so the abandon path below then consumes nothing.
  const auto length = static_cast<uint32_t>(std::max<int32_t>(context.header_chunk.length, 0));
  // A header that the readable data does not hold whole (five bytes, and every byte of its extra
  // information): its start code is consumed so that the picture loop moves on to the next slice.
  const auto abandon = [&] { MediaVdecConsumeRun(input, chunk, std::min<uint32_t>(length, 4)); };
  // The shortest header takes 38 bits: 32 of start code, 5 of quantiser scale and the final 0
  // flag. That needs five bytes.
  if (length < 5) return abandon();
  MediaVdecBitReader bits(context, start, 0);
  const auto row = static_cast<int32_t>(bits.Read(32) & 0xFF) - 1;
  context.mb_row = row;
  // Stands one before the row's first macroblock, so that an address increment of 1 lands on it.
  // Row 2 of a picture 45 macroblocks wide gives 2 * 45 - 1 = 89, and the first macroblock is 90.
  context.mb_address = row * static_cast<int32_t>(context.picture_info.mb_columns) - 1;
  context.mb_column = -1;
  context.quantiser_scale = bits.Read(5);
  // Motion and DC predictors start afresh in every slice, so no slice depends on the vectors or DC
  // values of the one before it. This is what lets rows be decoded by separate workers.
  MediaVdecResetMotionPredictors(MediaVdecFieldAddress(context_address, &VideoDecoder::forward_motion));
  MediaVdecResetMotionPredictors(MediaVdecFieldAddress(context_address, &VideoDecoder::backward_motion));
  MediaVdecResetDcPredictors(context_address);
  while (bits.Peek(1) == 1) {
    bits.Consume(9);
    // A partly used byte counts as used. One extra byte ends the read at bit 46, which is 6 bytes,
    // so the slice goes on only if the length is at least 7.
    if (bits.ByteAddress() + (bits.BitOffset() != 0 ? 1 : 0) - start >= length) return abandon();
  }
  bits.Consume(1);
  // Only whole bytes are consumed below, so the handler needs the bits already used in the first
  // byte left. Without extra information 38 bits were read: 4 bytes are consumed and the offset is
  // 6.
  context.slice_bit_offset = bits.BitOffset();
  MediaVdecConsumeRun(input, chunk, bits.ByteAddress() - start);
  rex::GuestCall(context.picture_handler, context_address, input);
  result.complete = context.mb_address >= context.last_macroblock ? 1u : 0u;
  result.count_a_increase = context.status_count_a - count_a;
  result.count_b_increase = context.status_count_b - count_b;
  result.slice_error = context.slice_error_word;
}

// Decodes successive slices for as long as they carry the start code of the first one, which makes
// up one macroblock row. If the next start code is no slice, the cleared result is returned and
// nothing is decoded.
void MediaVdecDecodeSliceRow(uint32_t context_address, uint32_t input, uint32_t result_address) {
  VideoDecoder& context = MediaVdecContextAt(context_address);
  auto& result = *rex::GuestPtr<MediaVdecSliceResult>(result_address);
  PictureClearResult(result);
  rex::GuestLocal<rex::be<uint32_t>> value;
  if ((MediaVdecNextStartCodeValue(input, value.address()) & kMediaVideoClassSlice) == 0) return;
  const uint32_t row_code = *value;
  rex::GuestLocal<MediaVdecSliceResult> slice;
  for (;;) {
    MediaVdecDecodeSlice(context_address, input, slice.address());
    result.count_a_increase = result.count_a_increase + slice->count_a_increase;
    result.count_b_increase = result.count_b_increase + slice->count_b_increase;
    result.slice_error = result.slice_error + slice->slice_error;
    const uint32_t damage = slice->count_a_increase + slice->slice_error;
    if (damage != 0) {
      context.status_count_a = context.status_count_a + damage;
      // Leaving here skips the rest of the row, but the closing lines still pass on the damaged
      // slice's own state.
      if (context.params[kMediaVdecParamGoOn] == 0) break;
      context.status_count_b = context.status_count_b + damage;
    }
    // The order matters: after the picture's last macroblock, or an abort, no further start code
    // is sought. A failed seek also ends the row.
    if (slice->complete == 1 || context.abort_flag != 0 || MediaVdecSkipToStartCode(context_address, -1, input) != 0) {
      break;
    }
    MediaVdecNextStartCodeValue(input, value.address());
    if (*value != row_code) break;
  }
  // The counters above are sums over the row, whereas these fields are those of the last slice
  // decoded.
  result.reserved[0] = slice->reserved[0];
  result.reserved[1] = slice->reserved[1];
  result.complete = slice->complete;
}

// The plain copy also copies addresses that point into the source context, so both bind calls must
// follow it before the copy is used. Otherwise two workers would write to the same blocks. The
// slot must not be 0, since that is the source itself.
uint32_t MediaVdecCloneContext(uint32_t context, uint32_t copy) {
  const uint32_t target = context + copy * kMediaVdecSlotBytes;
  std::memcpy(rex::GuestPtr<uint8_t>(target), rex::GuestPtr<uint8_t>(context), kMediaVdecContextBytes);
  MediaVdecBindBlockPointers(target);
  MediaVdecBindWorkPointers(target);
  return target;
}

// Each context copy has its own flag, so a worker's copy has to be stopped through its own
// address. Address 0 is ignored.
void MediaVdecAbortContext(uint32_t context) {
  if (context != 0) MediaVdecContextAt(context).abort_flag = 1;
}

int32_t MediaVdecDecodeSlices(uint32_t context_address, uint32_t input) {
  VideoDecoder& context = MediaVdecContextAt(context_address);
  if (const uint32_t record = context.work_record; record != 0) {
    MediaVdecPoolAssignProcessors(record, static_cast<uint32_t>(int32_t{context.params[kMediaVdecParamProcessors]}));
    rex::GuestLocal<MediaVdecWorkRequest> request;
    *request = MediaVdecWorkRequest{};
    request->context = context_address;
    request->job_table = gMediaVdecSliceJobTable.address();
    const int32_t result = MediaVdecDecodeParallel(record, input, request.address());
    // Only a request marked as handled ends here, with the pool's sums added to the counters.
    // Otherwise the loop below decodes the slices one after another.
    if (request->handled == 1) {
      context.status_count_b = context.status_count_b + request->sum_b;
      context.frame_copy.slice_count = request->slice_count;
      context.status_count_a = context.status_count_a + request->sum_a;
      return result;
    }
  }
  uint32_t damage = 0;
  // Starting at the lowest slice code lets the first slice found be of any row.
  uint32_t previous = kPictureFirstSliceCode;
  context.frame_copy.slice_count = 0;
  rex::GuestLocal<MediaChunk> run;
  rex::GuestLocal<MediaVdecSliceResult> result;
  for (;;) {
    if (context.abort_flag != 0) return 0;
    const int32_t found = MediaVdecSkipToStartCode(context_address, -1, input);
    if (found != 0) return static_cast<int32_t>(MediaVdecError(context_address, static_cast<uint32_t>(found)));
    media::BufferTake(input, kMediaLaneData, media::kWholeSide, run.address());
    // Giving the run back at once makes this a look ahead: the start code stays in the input for
    // MediaVdecDecodeSlice to read.
    media::BufferReturn(input, kMediaLaneData, run.address());
    if (run->length < 4 || (MediaMpegStartCodeClass(run->data) & kMediaVideoClassSlice) == 0) break;
    const uint32_t code = 0x100 | rex::Load<uint8_t>(run->data + 3);
    // Codes may repeat, as a row can hold several slices, but not fall. Code 0x103 after 0x105
    // adds 1 to the count and ends the picture.
    if (previous > code) {
      context.status_count_a = context.status_count_a + 1;
      break;
    }
    context.frame_copy.slice_count = static_cast<uint16_t>(context.frame_copy.slice_count + 1);
    previous = code;
    MediaVdecDecodeSlice(context_address, input, result.address());
    damage += result->slice_error;
    if (result->complete != 0) break;
  }
  // A picture that stopped short of its last macroblock counts as one more error, yet the function
  // still returns 0.
  if (context.mb_address != context.last_macroblock) context.status_count_a = context.status_count_a + 1;
  context.status_count_a = context.status_count_a + damage;
  return 0;
}

// The handle, target and stream kind are tested before the context's picture state is touched, so
// a call refused by them leaves that state as it was.
int32_t MediaVdecDecodePicture(uint32_t decoder, uint32_t input, uint32_t frame_address) {
  if (MediaVdecCheckHandle(decoder) != 0) return static_cast<int32_t>(MediaVdecError(0, kMediaVdecBadHandlePicture));
  VideoDecoder& context = MediaVdecContextAt(decoder);
  auto& frame = *rex::GuestPtr<MediaVdecOutputFrame>(frame_address);
  if (!PictureTargetValid(frame.target)) return static_cast<int32_t>(MediaVdecError(decoder, kMediaVdecBadOutputFrame));
  if (context.stream_kind == kPictureStreamMpeg2) return MediaVdecUnsupported();
  const uint32_t count_a = context.status_count_a;
  const uint32_t count_b = context.status_count_b;
  // The setup calls below read this copy, not the caller's frame, so it must come first.
  context.frame_copy = frame;
  if (context.picture_info.picture_coding_type == kPictureTypeP) context.frame_copy.backward = frame.target;
  MediaVdecSetCurrentPicture(decoder);
  MediaVdecSetReferencePitches(decoder);
  MediaVdecSelectHandlers(decoder);
  MediaVdecSelectBlockDecoders(decoder);
  // Slices before any picture header, or the first picture without block decoders: nothing to call.
  if (context.picture_handler == 0 || context.intra_block_decoder == 0 || context.non_intra_block_decoder == 0) {
    return static_cast<int32_t>(MediaVdecError(decoder, kMediaVdecNoBlockDecoder));
  }
  const int32_t result = MediaVdecDecodeSlices(decoder, input);
  // The information is copied out even when the slices returned an error; a zero address means the
  // caller does not want it.
  if (frame.info_buffer != 0) {
    std::memcpy(rex::GuestPtr<uint8_t>(frame.info_buffer), &context.picture_info, sizeof(MediaVdecPictureInfo));
  }
  frame.status_a_increase = context.status_count_a - count_a;
  frame.status_b_increase = context.status_count_b - count_b;
  frame.slice_count = context.frame_copy.slice_count;
  return result;
}

// Moves the input to the next picture, GOP, sequence or sequence end code and leaves it there, so
// that the header parser can read it. Slices and other codes are passed over.
uint32_t MediaVdecSkipToPicture(uint32_t decoder, uint32_t input) {
  if (MediaVdecCheckHandle(decoder) != 0) return MediaVdecError(0, kMediaVdecBadHandleSkip);
  constexpr uint32_t kPictureLevel =
      kMediaVideoClassPicture | kMediaVideoClassGop | kMediaVideoClassSequence | kMediaVideoClassSequenceEnd;
  uint32_t result = kMediaVdecNoPictureStart;
  for (;;) {
    const uint32_t code_class = MediaVdecNextStartCode(input);
    if (code_class == 0) break;
    if ((code_class & kPictureLevel) != 0) {
      result = 0;
      break;
    }
    // Steps over the code just found, or the next search would find it again. Fewer than 4 bytes
    // moved means the data has run out.
    if (MediaSbufTransfer(input, kMediaLaneData, 4) < 4) break;
  }
  return MediaVdecError(decoder, result);
}

// The flag stops the serial loop between slices, while the cancel call reaches work already given
// to the pool.
uint32_t MediaVdecAbort(uint32_t decoder) {
  if (MediaVdecCheckHandle(decoder) != 0) return MediaVdecError(0, kMediaVdecBadHandleAbort);
  VideoDecoder& context = MediaVdecContextAt(decoder);
  context.abort_flag = 1;
  if (context.work_record != 0) MediaVdecWorkCancel(context.work_record);
  return 0;
}

REX_FUNC(MediaVdecInitSliceJobTable);
REX_FUNC(MediaVdecSetCurrentPicture);
REX_FUNC(MediaVdecSetReferencePitches);
REX_FUNC(MediaVdecSelectHandlers);
REX_FUNC(MediaVdecSelectBlockDecoders);
REX_FUNC(MediaVdecDecodeSlice);
REX_FUNC(MediaVdecDecodeSliceRow);
REX_FUNC(MediaVdecCloneContext);
REX_FUNC(MediaVdecAbortContext);
REX_FUNC(MediaVdecDecodeSlices);
REX_FUNC(MediaVdecDecodePicture);
REX_FUNC(MediaVdecSkipToPicture);
REX_FUNC(MediaVdecAbort);
