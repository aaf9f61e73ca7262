/*
 * Decodes the macroblocks of one slice of an I, P or B picture. SliceDecoder takes the readable
 * run of the input and keeps a bit reader over it; Run parses the fields of a macroblock, then
 * Reconstruct calls the handlers held in the context. The reader is a local copy of the context's
 * bit state, so it must be stored before a call that reads bits and reloaded after it. The run
 * stays taken until MediaVdecConsumeRun hands it back, at a refill and at the end of the slice.
 */
#include "media/vdec/slice_data.h"

#include <algorithm>
#include <cstddef>

#include "media/buffer/buffer_calls.h"
#include "media/vdec/bit_reader.h"
#include "media/vdec/block_transform.h"
#include "media/vdec/direct_call.h"
#include "media/vdec/macroblock.h"
#include "media/vdec/start_codes.h"
#include "media/vdec/video_decoder.h"
#include "media/vdec/vlc_codes.h"
#include "media/vdec/vlc_tables.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

enum SlicePicture : uint32_t { kSliceI = 1, kSliceP = 2, kSliceB = 3 };

// Macroblock type flags as the table entries carry them; 0x0A, for example, is forward prediction
// with a coded pattern. Flag 0x20 describes the entry instead: the increment lookup already
// covered the type code, so Run reads no separate one.
constexpr uint32_t kSliceTypeQuant = 0x10;
constexpr uint32_t kSliceTypeForward = 0x08;
constexpr uint32_t kSliceTypeBackward = 0x04;
constexpr uint32_t kSliceTypePattern = 0x02;
constexpr uint32_t kSliceTypeIntra = 0x01;
constexpr uint32_t kSliceTypeIncluded = 0x20;
// Below this many readable bytes the input is taken again before the next macroblock.
constexpr int32_t kSliceRefillBytes = 2048;

// The slice's reader with the context: bits go to the context around every
// call that reads them and come back afterwards.
class SliceDecoder {
 public:
  // Members are built in declaration order, and Start uses input_, context_ and chunk_, so bits_
  // has to stay the last member declared.
  SliceDecoder(uint32_t context, uint32_t input)
      : address_(context),
        input_(input),
        context_(*rex::GuestPtr<VideoDecoder>(context)),
        chunk_(context + static_cast<uint32_t>(offsetof(VideoDecoder, header_chunk))),
        bits_(Start(context_.slice_bit_offset)) {}

  void Run(SlicePicture picture);

 private:
  MediaVdecBitReader Start(uint32_t bit_offset) {
    media::BufferTake(input_, kMediaLaneData, media::kWholeSide, chunk_);
    return MediaVdecBitReader(context_, context_.header_chunk.data, bit_offset);
  }
  // Whole bytes read of the input chunk, and a partly read byte when `partial`.
  uint32_t Consumed(bool partial) const {
    const uint32_t read =
        bits_.ByteAddress() + (partial && bits_.BitOffset() != 0 ? 1 : 0) - context_.header_chunk.data;
    // Held within the chunk's length, with a negative length taken as 0, so the split that follows
    // gets no more bytes than the run has, even if the reader stands beyond its end.
    return std::min(read, static_cast<uint32_t>(std::max<int32_t>(context_.header_chunk.length, 0)));
  }
  // Calls `function`, one of `Functions` directly, with the bits in the context.
  template <auto... Functions, typename... Args>
  int32_t CallReading(uint32_t function, Args... args) {
    bits_.Store(context_);
    const int32_t result = MediaVdecCall<Functions...>(function, address_, args...);
    bits_ = MediaVdecBitReader(context_);
    return result;
  }
  uint32_t Field(uint32_t offset) const { return address_ + offset; }
  // Decodes the address increment into the context; false at an invalid code.
  bool ReadIncrement(SlicePicture picture);
  // Both components of a direction's vector; false at an invalid motion code.
  bool ReadVector(uint32_t motion);
  void Reconstruct(SlicePicture picture);

  uint32_t address_;
  uint32_t input_;
  VideoDecoder& context_;
  uint32_t chunk_;
  MediaVdecBitReader bits_;
};

// Loops over stuffing and escapes until a real increment arrives. An entry packs the code length
// in bits 0-3, the increment in bits 4-9 and the type flags from bit 10 up. An increment of 35
// comes as an escape, which adds 33, and the code for 2. Escapes advance mb_address at once, so it
// may have moved even when the result is false.
bool SliceDecoder::ReadIncrement(SlicePicture picture) {
  const auto& slots = gMediaVdecTableDir->slots;
  for (;;) {
    uint32_t entry;
    if (picture == kSliceI) {
      const uint32_t look = bits_.Peek(12);
      // With one of the top four bits set, the top six are enough as an index; a smaller value
      // indexes the second table whole. 0x500 reads entry 20 of the first, 0x0C3 entry 195 of the
      // second.
      entry = look >= 256 ? rex::Load<uint16_t>(slots[kVlcSlotMbaI1] + 2 * (look >> 6))
                          : rex::Load<uint16_t>(slots[kVlcSlotMbaI2] + 2 * look);
    } else {
      const uint32_t look = bits_.Peek(11);
      const bool b = picture == kSliceB;
      entry = look >= 128 ? rex::Load<uint16_t>(slots[b ? kVlcSlotMbaB1 : kVlcSlotMbaP1] + 2 * (look >> 6))
                          : rex::Load<uint16_t>(slots[b ? kVlcSlotMbaB2 : kVlcSlotMbaP2] + 2 * look);
    }
    bits_.Consume(entry & 15);
    const auto value = static_cast<int32_t>((entry >> 4) & 63);
    if (value == kVlcIncrementStuffing) continue;
    if (value == kVlcIncrementEscape) {
      context_.mb_address = context_.mb_address + 33;
      continue;
    }
    if (value == kVlcIncrementInvalid || value == 0) return false;
    context_.mb_type = entry >> 10;
    context_.mb_address = context_.mb_address + value;
    return true;
  }
}

bool SliceDecoder::ReadVector(uint32_t motion) {
  const uint32_t predictors = motion + static_cast<uint32_t>(offsetof(MediaVdecMotion, predictors));
  // The motion reader is always the decoder's own: it reads with the slice's reader, and the context's bit state
  // is then where its calls would have left it.
  const bool valid = MediaVdecReadMotionWith(bits_, motion, predictors + 8, predictors) == 0 &&
                     MediaVdecReadMotionWith(bits_, motion, predictors + 12, predictors + 4) == 0;
  bits_.Store(context_);
  return valid;
}

// Intra macroblocks leave the DC predictors running, while predicted ones reset them. The vector
// predictors are reset here just for B pictures: in a P picture Run has already done so for a type
// without the forward flag.
void SliceDecoder::Reconstruct(SlicePicture picture) {
  const uint32_t type = context_.mb_type;
  const uint32_t forward = Field(offsetof(VideoDecoder, forward_motion));
  const uint32_t backward = Field(offsetof(VideoDecoder, backward_motion));
  if ((type & kSliceTypeIntra) != 0) {
    CallReading<&MediaVdecDecodeIntraBlocks>(context_.intra_blocks_handler);
    MediaVdecCall<&MediaVdecIntraOutput>(context_.intra_output_handler, address_);
    if (picture == kSliceB) {
      MediaVdecResetMotionPredictors(forward);
      MediaVdecResetMotionPredictors(backward);
    }
    return;
  }
  if (picture == kSliceI) return;
  uint32_t prediction = context_.forward_handler;
  if (picture == kSliceB) {
    // Backward only, forward only or both: the slots after the current one.
    const uint32_t slot = (type >> 2) & 3;
    prediction = rex::Load<uint32_t>(Field(offsetof(VideoDecoder, current_prediction_handler)) + 4 * slot);
    context_.current_prediction_handler = prediction;
  }
  // A zero pattern means that no coefficients follow in the bitstream. The prediction call after
  // it goes without the store and reload of the reader, so a prediction handler must not consume
  // bits.
  if (context_.mb_pattern != 0) CallReading<&MediaVdecDecodeCodedBlocks>(context_.non_intra_blocks_handler);
  MediaVdecCallPrediction(prediction, address_);
  MediaVdecResetDcPredictors(address_);
}

void SliceDecoder::Run(SlicePicture picture) {
  const uint32_t forward = Field(offsetof(VideoDecoder, forward_motion));
  const uint32_t backward = Field(offsetof(VideoDecoder, backward_motion));
  const auto width = static_cast<int32_t>(context_.picture_info.mb_columns);
  const auto& slots = gMediaVdecTableDir->slots;
  bool first = true;
  // 23 zero bits open a start code, which ends the slice. The width test also protects the column
  // loop below, which would not end with a width of 0.
  while (bits_.Peek(23) != 0 && width > 0) {
    const int32_t start = context_.mb_address;
    // Failures break out of the loop instead of returning, so the bytes read are still handed back
    // and the next start code is still sought.
    if (!ReadIncrement(picture) || context_.mb_address > context_.last_macroblock) break;
    const int32_t increment = context_.mb_address - start;
    int32_t column = context_.mb_column + increment;
    int32_t row = context_.mb_row;
    // With 22 columns, column 20 and an increment of 5 give 25, hence column 3 of the next row.
    while (column >= width) {
      row += 1;
      column -= width;
    }
    context_.mb_column = column;
    context_.mb_row = row;
    // The slice's first increment just sets the position; later ones above 1 mean skipped
    // macroblocks. The handler runs with address, column and row already at the coded macroblock,
    // and the increment it receives is one more than the number skipped.
    if (picture != kSliceI && !first && increment > 1) {
      MediaVdecCall<&MediaVdecSkipP, &MediaVdecSkipB>(context_.skip_handler, address_,
                                                      static_cast<uint32_t>(increment));
      if (picture == kSliceP) MediaVdecResetMotionPredictors(forward);
      MediaVdecResetDcPredictors(address_);
    }
    if (picture != kSliceI) {
      if ((context_.mb_type & kSliceTypeIncluded) == 0) {
        // The entry holds the code length in its low byte and the type flags in its high byte. The
        // reads from here on (type, quantiser, forward vector, backward vector, pattern) follow
        // the bitstream order and cannot be rearranged.
        const uint32_t entry = picture == kSliceP ? rex::Load<uint16_t>(slots[kVlcSlotMbTypeP] + 2 * bits_.Peek(5))
                                                  : rex::Load<uint16_t>(slots[kVlcSlotMbTypeB] + 2 * bits_.Peek(6));
        bits_.Consume(entry & 0xFF);
        context_.mb_type = entry >> 8;
      }
    }
    if ((context_.mb_type & kSliceTypeQuant) != 0) context_.quantiser_scale = bits_.Read(5);
    if (picture != kSliceI) {
      if ((context_.mb_type & kSliceTypeForward) != 0) {
        if (!ReadVector(forward)) break;
      } else if (picture == kSliceP) {
        MediaVdecResetMotionPredictors(forward);
      }
      if (picture == kSliceB && (context_.mb_type & kSliceTypeBackward) != 0 && !ReadVector(backward)) break;
      uint32_t pattern = 0;
      if ((context_.mb_type & kSliceTypePattern) != 0) {
        const uint32_t entry = rex::Load<uint16_t>(slots[kVlcSlotCbp] + 2 * bits_.Peek(9));
        bits_.Consume(entry & 0xFF);
        // The mask drops the code length, at most 9, from the low four bits; the shift then puts
        // the entry's bit 15 at bit 31.
        pattern = (entry & 0xFFF0) << 16;
      }
      context_.mb_pattern = pattern;
    }
    Reconstruct(picture);
    if (context_.abort_flag != 0) break;
    context_.mb_callback_countdown = context_.mb_callback_countdown - 1;
    if (context_.mb_callback_countdown <= 0) {
      // Reloaded before the call, and also when no function is set.
      context_.mb_callback_countdown = context_.mb_callback_interval;
      if (context_.mb_callback_function != 0) {
        rex::GuestCall(context_.mb_callback_function, uint32_t{context_.mb_callback_user});
      }
    }
    first = false;
    const uint32_t consumed = Consumed(false);
    // Whole bytes are handed back and a partly read one is kept: after 3 bytes and 5 bits, 3 bytes
    // are consumed and the new reader starts at bit 5 of the fourth. The bit offset must be saved
    // first, as Start replaces the reader.
    if (context_.header_chunk.length - static_cast<int32_t>(consumed) > kSliceRefillBytes) continue;
    const uint32_t bit_offset = bits_.BitOffset();
    MediaVdecConsumeRun(input_, chunk_, consumed);
    bits_ = Start(bit_offset);
  }
  // Start codes are byte-aligned, so a partly read byte can be given up here.
  MediaVdecConsumeRun(input_, chunk_, Consumed(true));
  MediaVdecNextStartCode(input_);
}

}  // namespace

void MediaVdecSliceDecodeI(uint32_t context, uint32_t input) { SliceDecoder(context, input).Run(kSliceI); }
void MediaVdecSliceDecodeP(uint32_t context, uint32_t input) { SliceDecoder(context, input).Run(kSliceP); }
void MediaVdecSliceDecodeB(uint32_t context, uint32_t input) { SliceDecoder(context, input).Run(kSliceB); }

REX_FUNC(MediaVdecSliceDecodeI);
REX_FUNC(MediaVdecSliceDecodeP);
REX_FUNC(MediaVdecSliceDecodeB);
