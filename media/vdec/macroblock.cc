/*
 * Turns a macroblock's motion vectors and residuals into output samples. Vector components are
 * read from the bitstream as differences to running predictors; a prediction is then interpolated
 * from one or two reference pictures into scratch buffers in the context, and a combining kernel
 * joins it with the residuals in the output picture. Intra macroblocks go straight to a storing
 * kernel, and skipped ones are filled by stepping the position back and walking forward again. All
 * of this works from the context's current row, column and address, which must agree with each
 * other, and kernels get their arguments through records there that each call overwrites.
 */
#include "media/vdec/macroblock.h"

#include <algorithm>
#include <cstddef>

#include "media/vdec/bit_reader.h"
#include "media/vdec/direct_call.h"
#include "media/vdec/pixel_kernels.h"
#include "media/vdec/shared_tables.h"
#include "media/vdec/video_decoder.h"
#include "media/vdec/vlc_tables.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

// Mid-grey 128 in the DC scale of 8 per sample step: 128 × 8 = 1024.
constexpr uint32_t kMacroblockDcReset = 1024;

// Split by block size so that a kernel address is compared with four candidates at most before
// falling back to a guest call.
template <rex::GuestValue... Args>
void MacroblockInterpolate(bool luminance, uint32_t kernel, Args... args) {
  if (luminance) {
    MediaVdecCall<&MediaVdecInterp16Full, &MediaVdecInterp16HalfX, &MediaVdecInterp16HalfY, &MediaVdecInterp16HalfXY>(
        kernel, args...);
  } else {
    MediaVdecCall<&MediaVdecInterp8Full, &MediaVdecInterp8HalfX, &MediaVdecInterp8HalfY, &MediaVdecInterp8HalfXY>(
        kernel, args...);
  }
}
// The largest residual length MPEG-1 allows, as its f_code runs from 1 to 7 and the length is one
// less.
constexpr uint32_t kMacroblockMaxResidualBits = 6;

// The current macroblock's offsets in pictures with the given pitches.
MediaVdecSkipOffsets MacroblockOffsets(const VideoDecoder& context, const MediaVdecPictureBuffer& picture) {
  const int32_t row = context.mb_row;
  const int32_t column = context.mb_column;
  MediaVdecSkipOffsets offsets;
  // Pitch 0 serves both chroma planes, pitch 1 luma. Row 2, column 3 with pitches 176 and 352
  // gives chroma 2 × 8 × 176 + 24 = 2840 and luma 2 × 16 × 352 + 48 = 11312.
  offsets.chroma = static_cast<uint32_t>(row * 8 * picture.pitches[0] + column * 8);
  offsets.luma = static_cast<uint32_t>(row * 16 * picture.pitches[1] + column * 16);
  return offsets;
}

// The macroblock column modulo 16, as long as the luma pitch is a multiple of 16 and the row part
// drops out: 11312 >> 4 = 707, and 707 & 15 = 3. It indexes the kernel tables.
uint32_t MacroblockColumnIndex(uint32_t luma_offset) { return (luma_offset >> 4) & 15; }

// Points the block target record at the current macroblock of the output picture; the column index.
uint32_t MacroblockTargets(VideoDecoder& context) {
  // The odd words of the record take the addresses: one block in each chroma plane, then the four
  // luma blocks, left to right and top to bottom. The even words are left as they are.
  const MediaVdecPictureBuffer& picture = context.current_picture;
  const MediaVdecSkipOffsets offsets = MacroblockOffsets(context, picture);
  const uint32_t luma = picture.planes[2] + offsets.luma;
  const uint32_t below = luma + static_cast<uint32_t>(8 * picture.pitches[1]);
  // Each written by itself: through a local array and a loop, the compiler stored the addresses on the stack first.
  context.output_block_record[1] = picture.planes[0] + offsets.chroma;
  context.output_block_record[3] = picture.planes[1] + offsets.chroma;
  context.output_block_record[5] = luma;
  context.output_block_record[7] = luma + 8;
  context.output_block_record[9] = below;
  context.output_block_record[11] = below + 8;
  return MacroblockColumnIndex(offsets.luma);
}

// Holds a vector component (half samples) so that the block from `origin` stays within [0, extent).
int32_t MacroblockHoldVector(int32_t vector, int32_t origin, int32_t extent) {
  // With extent 352 and origin 48 the vector is held to -96 through 2 × (352 - 16 - 48) = 576.
  // Both limits are even, so a block held at the edge needs no half-sample neighbour beyond it.
  // The max with 0 keeps the upper limit from falling below the lower one, which std::clamp
  // requires.
  return std::clamp(vector, -2 * origin, 2 * std::max(extent - 16 - origin, 0) + 0);
}

// The prediction of the current macroblock from one reference, at `offsets` in it, into the packed blocks at
// `buffer`.
void MacroblockPredictFrom(uint32_t context_address, uint32_t buffer, const MediaVdecSkipOffsets& offsets,
                           uint32_t reference_address, uint32_t motion_address) {
  VideoDecoder& context = MediaVdecContextAt(context_address);
  const auto& reference = *rex::GuestPtr<MediaVdecPictureBuffer>(reference_address);
  const auto& motion = *rex::GuestPtr<MediaVdecMotion>(motion_address);
  const int32_t width = 16 * static_cast<int32_t>(context.picture_info.mb_columns);
  const int32_t height = 16 * static_cast<int32_t>(context.picture_info.mb_rows);
  const int32_t x = MacroblockHoldVector(motion.predictors[2], 16 * context.mb_column, width);
  const int32_t y = MacroblockHoldVector(motion.predictors[3], 16 * context.mb_row, height);
  const int32_t reduced = context.params[3];
  const int32_t chroma_pitch = reference.pitches[0];
  const int32_t luma_pitch = reference.pitches[1];
  // Chroma halves the vector towards zero, while the later shifts by 1 round down and leave the
  // low bit as the half-sample step. A luma x of -3 starts at sample -2 plus a half; its chroma x
  // is -1, which starts at sample -1 plus a half.
  const int32_t chroma_x = x / 2;
  const int32_t chroma_y = y / 2;
  auto& record = context.predict_record;
  const uint32_t record_address = MediaVdecFieldAddress(context_address, &VideoDecoder::predict_record);
  const uint32_t chroma_kernel = (*gMediaVdecPredictKernels)[MediaVdecPredictKernelIndex(false, reduced, x, y)];
  const uint32_t chroma_shift = static_cast<uint32_t>((chroma_y >> 1) * chroma_pitch + (chroma_x >> 1));
  // The one record serves all three planes, so each field must be set before the kernel call that
  // reads it; the pitch changes again for luma.
  record.source_pitch = static_cast<uint32_t>(chroma_pitch);
  for (uint32_t plane = 0; plane < 2; ++plane) {
    record.destination = buffer + 64 * plane;
    record.source = reference.planes[plane] + offsets.chroma + chroma_shift;
    MacroblockInterpolate(false, chroma_kernel, record_address);
  }
  // The packed layout is 64 bytes for each chroma block, then the 16 x 16 luma block from byte
  // 128.
  record.destination = buffer + 128;
  record.source_pitch = static_cast<uint32_t>(luma_pitch);
  record.source = reference.planes[2] + offsets.luma + static_cast<uint32_t>((y >> 1) * luma_pitch + (x >> 1));
  MacroblockInterpolate(true, (*gMediaVdecPredictKernels)[MediaVdecPredictKernelIndex(true, reduced, x, y)],
                        record_address);
}

// The prediction of the current macroblock from one or two references, combined into the output.
void MacroblockPredict(uint32_t context_address, bool forward, bool backward) {
  VideoDecoder& context = MediaVdecContextAt(context_address);
  const uint32_t forward_picture = MediaVdecFieldAddress(context_address, &VideoDecoder::frame_copy);
  // Using the address of frame_copy itself relies on `forward` being the first member of
  // MediaVdecOutputFrame.
  const uint32_t backward_picture = forward_picture + static_cast<uint32_t>(offsetof(MediaVdecOutputFrame, backward));
  // With two references the offsets come from the forward picture and serve both, so the two must
  // share their pitches.
  const MediaVdecPictureBuffer& offsets_picture = forward ? context.frame_copy.forward : context.frame_copy.backward;
  const MediaVdecSkipOffsets offsets = MacroblockOffsets(context, offsets_picture);
  // A single prediction lands in prediction_a whichever its direction, since the combining call
  // carries no direction; prediction_b is used for the second of two.
  uint32_t buffer = MediaVdecFieldAddress(context_address, &VideoDecoder::prediction_a);
  if (forward) {
    MacroblockPredictFrom(context_address, buffer, offsets, forward_picture,
                          MediaVdecFieldAddress(context_address, &VideoDecoder::forward_motion));
    buffer = MediaVdecFieldAddress(context_address, &VideoDecoder::prediction_b);
  }
  if (backward) {
    MacroblockPredictFrom(context_address, buffer, offsets, backward_picture,
                          MediaVdecFieldAddress(context_address, &VideoDecoder::backward_motion));
  }
  const uint32_t column = MacroblockTargets(context);
  const MediaVdecColumnKernel& entry =
      (forward && backward ? *gVdecCombineAverageKernels : *gVdecCombineKernels)[column];
  MediaVdecCall<&MediaVdecCombineBlocks, &MediaVdecCombineAverage>(
      entry.kernel, MediaVdecFieldAddress(context_address, &VideoDecoder::clip_centre_k),
      MediaVdecFieldAddress(context_address, &VideoDecoder::output_block_record), uint32_t{context.mb_pattern},
      uint32_t{entry.zero_mask});
}

// Steps the macroblock position back over `increment` - 1 skipped macroblocks.
void MacroblockStepBack(VideoDecoder& context, uint32_t increment) {
  // At column 1 of row 5 in a picture 22 wide, an increment of 4 goes back 3: column -2 becomes 20
  // in row 4, and the address drops from 111 to 108. The width test keeps the loop from running
  // forever on a width of 0.
  const auto back = static_cast<int32_t>(increment) - 1;
  const auto width = static_cast<int32_t>(context.picture_info.mb_columns);
  context.mb_address = context.mb_address - back;
  int32_t column = context.mb_column - back;
  int32_t row = context.mb_row;
  while (column < 0 && width > 0) {
    column += width;
    row -= 1;
  }
  context.mb_column = column;
  context.mb_row = row;
}

// Moves row, column and address together, so that it undoes MacroblockStepBack one macroblock at a
// time.
void MacroblockAdvance(VideoDecoder& context) {
  int32_t column = context.mb_column + 1;
  if (column >= static_cast<int32_t>(context.picture_info.mb_columns)) {
    column = 0;
    context.mb_row = context.mb_row + 1;
  }
  context.mb_column = column;
  context.mb_address = context.mb_address + 1;
}

}  // namespace

// Clears the vector that the prediction reads from words 2 and 3 along with the rest, so a
// prediction made next uses no motion. The residual length and full-pel flag stay.
void MediaVdecResetMotionPredictors(uint32_t motion) {
  auto& record = *rex::GuestPtr<MediaVdecMotion>(motion);
  for (auto& word : record.predictors) word = 0;
}

void MediaVdecResetDcPredictors(uint32_t context) {
  for (auto& predictor : MediaVdecContextAt(context).dc_predictors) predictor = kMacroblockDcReset;
}

// The bit position goes back into the context on success alone; after a bad code the context still
// points at that code.
int32_t MediaVdecReadMotionComponent(uint32_t context_address, uint32_t motion_address, uint32_t output,
                                     uint32_t predictor) {
  VideoDecoder& context = MediaVdecContextAt(context_address);
  MediaVdecBitReader bits(context);
  if (MediaVdecReadMotionWith(bits, motion_address, output, predictor) != 0) return -1;
  bits.Store(context);
  return 0;
}

int32_t MediaVdecReadMotionWith(MediaVdecBitReader& bits, uint32_t motion_address, uint32_t output,
                                uint32_t predictor) {
  const auto& motion = *rex::GuestPtr<MediaVdecMotion>(motion_address);
  const uint32_t look = bits.Peek(11);
  // Values from 128 up are settled by their top 5 bits in the first table; smaller ones index the
  // second with all 11. A look of 512 takes entry 512 >> 6 = 8. Each 16-bit entry holds the code
  // length above a signed code.
  const auto& slots = gMediaVdecTableDir->slots;
  const uint32_t entry = look >= 128 ? rex::Load<uint16_t>(slots[kVlcSlotMotion1] + 2 * (look >> 6))
                                     : rex::Load<uint16_t>(slots[kVlcSlotMotion2] + 2 * look);
  const uint32_t r_size = motion.r_size;
  // Checked before bits are consumed or a value is stored, so a failure changes nothing.
  if ((entry & 0xFF) == kVlcMotionInvalidEntry || r_size > kMacroblockMaxResidualBits) return -1;
  bits.Consume(entry >> 8);
  const int32_t code = static_cast<int8_t>(entry & 0xFF);
  int32_t value = rex::Load<int32_t>(predictor);
  // Code 0 has no residual bits in the stream and leaves the predictor as it was.
  if (code != 0) {
    int32_t delta = code;
    if (r_size != 0) {
      const auto residual = static_cast<int32_t>(bits.Read(r_size));
      const int32_t f = 1 << r_size;
      const int32_t scaled = code * f;
      // The residual fills the gap between multiples of f. With r_size 2, code 3 and residual 1: f
      // = 4, scaled = 12, delta = 12 - (4 - 1 - 1) = 10; code -3 gives -10.
      delta = scaled > 0 ? scaled - (f - 1 - residual) : scaled + (f - 1 - residual);
    }
    // Wraps the sum into 5 + r_size signed bits, that is -16f to 16f - 1. With r_size 0, 15 + 3 =
    // 18 becomes -14. The left shift is made unsigned so that it cannot overflow.
    const uint32_t shift = (27 - r_size) & 31;
    value = static_cast<int32_t>(static_cast<uint32_t>(value + delta) << shift) >> shift;
    rex::Store<int32_t>(predictor, value);
  }
  // Full-pel vectors are doubled to half samples in the output, while the predictor keeps its
  // coded units for the next difference.
  rex::Store<int32_t>(output, motion.full_pel != 0 ? value * 2 : value);
  return 0;
}

// The same prediction for callers that bring their own offsets in guest memory.
void MediaVdecPredictMacroblock(uint32_t context_address, uint32_t buffer, uint32_t offsets_address,
                                uint32_t reference_address, uint32_t motion_address) {
  MacroblockPredictFrom(context_address, buffer, *rex::GuestPtr<MediaVdecSkipOffsets>(offsets_address),
                        reference_address, motion_address);
}

void MediaVdecIntraOutput(uint32_t context_address) {
  VideoDecoder& context = MediaVdecContextAt(context_address);
  // MacroblockTargets fills the output record that the kernel is then given, besides choosing the
  // table entry.
  const MediaVdecColumnKernel& entry = (*gVdecStoreKernels)[MacroblockTargets(context)];
  MediaVdecCall<&MediaVdecStoreBlocks>(entry.kernel, context_address,
                                       MediaVdecFieldAddress(context_address, &VideoDecoder::output_block_record),
                                       uint32_t{context.clip_centre}, uint32_t{entry.zero_mask});
}

void MediaVdecPredictForward(uint32_t context) { MacroblockPredict(context, true, false); }
void MediaVdecPredictBackward(uint32_t context) { MacroblockPredict(context, false, true); }
void MediaVdecPredictBidirectional(uint32_t context) { MacroblockPredict(context, true, true); }

void MediaVdecCallPrediction(uint32_t handler, uint32_t context) {
  MediaVdecCall<&MediaVdecPredictForward, &MediaVdecPredictBackward, &MediaVdecPredictBidirectional>(handler, context);
}

// Expects the position of the macroblock after the skipped ones and ends there again. At address
// 50 with increment 3 it goes back to 48, copies 48 and 49 from the forward picture to the
// `backward` one, and stops at 50. An increment of 1 copies nothing.
void MediaVdecSkipP(uint32_t context_address, uint32_t increment) {
  VideoDecoder& context = MediaVdecContextAt(context_address);
  const int32_t end = context.mb_address;
  MacroblockStepBack(context, increment);
  const uint32_t forward = MediaVdecFieldAddress(context_address, &VideoDecoder::frame_copy);
  const uint32_t destination = forward + static_cast<uint32_t>(offsetof(MediaVdecOutputFrame, backward));
  // The kernel takes its offsets by guest address, so they need a place on the guest stack.
  rex::GuestLocal<MediaVdecSkipOffsets> offsets;
  while (context.mb_address < end) {
    *offsets = MacroblockOffsets(context, context.frame_copy.forward);
    const MediaVdecColumnKernel& entry = (*gVdecSkipCopyKernels)[MacroblockColumnIndex(offsets->luma)];
    MediaVdecCall<&MediaVdecSkipCopyPlain>(entry.kernel, offsets.address(), forward, destination,
                                           uint32_t{entry.zero_mask});
    MacroblockAdvance(context);
  }
}

void MediaVdecSkipB(uint32_t context_address, uint32_t increment) {
  VideoDecoder& context = MediaVdecContextAt(context_address);
  // Without a pattern no residual of an earlier macroblock is added. The current handler then
  // repeats its prediction at each skipped position with the vectors still in the context.
  context.mb_pattern = 0;
  const int32_t end = context.mb_address;
  MacroblockStepBack(context, increment);
  while (context.mb_address < end) {
    MediaVdecCallPrediction(context.current_prediction_handler, context_address);
    MacroblockAdvance(context);
  }
}

// Registration gives these functions the guest addresses that handler slots can hold and that
// MediaVdecCall compares.
REX_FUNC(MediaVdecResetMotionPredictors);
REX_FUNC(MediaVdecResetDcPredictors);
REX_FUNC(MediaVdecReadMotionComponent);
REX_FUNC(MediaVdecPredictMacroblock);
REX_FUNC(MediaVdecIntraOutput);
REX_FUNC(MediaVdecPredictForward);
REX_FUNC(MediaVdecPredictBackward);
REX_FUNC(MediaVdecPredictBidirectional);
REX_FUNC(MediaVdecSkipP);
REX_FUNC(MediaVdecSkipB);
