/*
 * Parses the headers at the front of the input and stores their fields in the decoder context. A
 * handler takes the readable run into the context's header_chunk, reads from it, then either
 * returns the run whole or consumes what it used; nothing may take a second run in between. The
 * sequence and group handlers write last_header_kind, which later decides where user data goes.
 * User data that follows a sequence header is also searched for tags that change decoder settings.
 * The stream kind is decided separately, from the start code that follows a sequence header.
 */
#include "media/vdec/vdec_headers.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

#include "media/base/bounded_bits.h"
#include "media/buffer/buffer_calls.h"
#include "media/vdec/shared_tables.h"
#include "media/vdec/start_codes.h"
#include "media/vdec/video_decoder.h"
#include "media/vdec/vlc_tables.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

VideoDecoder& HeaderContext(uint32_t decoder) { return *rex::GuestPtr<VideoDecoder>(decoder); }

// The chunk is part of the context, so there is one for each decoder and a new take overwrites it.
// Each take must therefore be matched by a return or a consume.
uint32_t HeaderChunkAddress(uint32_t decoder) { return decoder + uint32_t{offsetof(VideoDecoder, header_chunk)}; }

// Takes all readable data of the input into the context's header chunk.
void TakeHeaderRun(uint32_t decoder, uint32_t input) {
  media::BufferTake(input, kMediaLaneData, media::kWholeSide, HeaderChunkAddress(decoder));
}

// Consumes the first `bytes` of the header chunk and gives the rest back.
void ConsumeHeaderRun(uint32_t decoder, uint32_t input, uint32_t bytes) {
  MediaVdecConsumeRun(input, HeaderChunkAddress(decoder), bytes);
}

// Reads a quantiser matrix of 64 transmitted values into `matrix` in block order.
void ReadHeaderMatrix(media::BoundedBits& bits, std::array<uint8_t, 64>& values) {
  for (auto& value : values) value = static_cast<uint8_t>(bits.Read(8));
}

void StoreHeaderMatrix(const VideoDecoder& context, const std::array<uint8_t, 64>& values,
                       rex::be<float> (&matrix)[64]) {
  // The transmitted values come in scan order, so value n goes to the block position scan[n]. The
  // context's scan_order must be bound before this runs.
  const auto* scan = rex::GuestPtr<uint8_t>(context.scan_order);
  for (uint32_t index = 0; index < values.size(); ++index) {
    // The mask keeps the index within the 64 entries whatever byte the scan table holds.
    matrix[scan[index] & 63] = static_cast<float>(values[index]) * kMediaVdecMatrixScale;
  }
}

// The C runtime's atoi over at most `limit` bytes: leading blanks, a sign, digits.
int32_t BoundedDecimal(const uint8_t* text, int32_t limit) {
  int32_t index = 0;
  while (index < limit && (text[index] == ' ' || (text[index] >= '\t' && text[index] <= '\r'))) ++index;
  bool negative = false;
  if (index < limit && (text[index] == '+' || text[index] == '-')) negative = text[index++] == '-';
  int64_t value = 0;
  // The loop stops once the value reaches INT32_MAX, so the 64-bit sum cannot overflow. For
  // "99999999999" it stops after ten digits at 9999999999, which the next step cuts to 2147483647;
  // with a minus sign the result is -2147483647.
  while (index < limit && text[index] >= '0' && text[index] <= '9' && value < INT32_MAX) {
    value = value * 10 + (text[index++] - '0');
  }
  value = std::min<int64_t>(value, INT32_MAX);
  return static_cast<int32_t>(negative ? -value : value);
}

// Appends `bytes` bytes to the data side of a stream buffer, in at most two pieces; the rest is dropped.
void CopyIntoSink(uint32_t sink, uint32_t source, int32_t bytes) {
  rex::GuestLocal<MediaChunk> space;
  for (int piece = 0; piece < 2 && bytes > 0; ++piece) {
    // Each pass asks for room for all that is left and may be granted less. The granted space is
    // filled first and only then added to the data side, so a reader of the sink does not meet
    // unwritten bytes.
    media::BufferTake(sink, kMediaLaneFree, bytes, space.address());
    const int32_t taken = space->length;
    if (taken <= 0) return;
    std::memcpy(rex::GuestPtr<uint8_t>(space->data), rex::GuestPtr<uint8_t>(source), static_cast<size_t>(taken));
    media::BufferAdd(sink, kMediaLaneData, space.address());
    source += static_cast<uint32_t>(taken);
    bytes -= taken;
  }
}

}  // namespace

void MediaVdecBindScanOrder(uint32_t decoder) { HeaderContext(decoder).scan_order = *gMediaVdecScanOrder; }

void MediaVdecDefaultIntraMatrix(uint32_t decoder) {
  // Copies 64 words, one for each float of the matrix.
  MediaCopyWords(decoder + uint32_t{offsetof(VideoDecoder, intra_matrix)}, *gMediaVdecDefaultIntraAddress, 64);
}

void MediaVdecDefaultNonIntraMatrix(uint32_t decoder) {
  // All entries are equal, so neither the scan order nor the scale of StoreHeaderMatrix comes into
  // it.
  for (auto& entry : HeaderContext(decoder).non_intra_matrix) entry = 1.0f;
}

int32_t MediaVdecParseSequenceHeader(uint32_t decoder, uint32_t input) {
  VideoDecoder& context = HeaderContext(decoder);
  TakeHeaderRun(decoder, input);
  // A negative length is raised to 0 before the cast, which would otherwise turn it into a huge
  // unsigned size.
  media::BoundedBits bits(context.header_chunk.data,
                          static_cast<uint32_t>(std::max(0, int32_t{context.header_chunk.length})));
  // Steps over the four bytes of the start code itself.
  bits.Skip(32);
  const uint32_t horizontal = bits.Read(12);
  const uint32_t vertical = bits.Read(12);
  const uint32_t aspect = bits.Read(4);
  const uint32_t frame_rate = bits.Read(4);
  const uint32_t bit_rate = bits.Read(18);
  // The marker bit, which carries no value.
  bits.Skip(1);
  const uint32_t vbv_buffer_size = bits.Read(10);
  const uint32_t constrained = bits.Read(1);
  // The matrices are read into locals first, so that a header that turns out to be cut leaves the
  // context's matrices as they were.
  std::array<uint8_t, 64> intra{};
  std::array<uint8_t, 64> non_intra{};
  const bool load_intra = bits.Read(1) != 0;
  if (load_intra) ReadHeaderMatrix(bits, intra);
  const bool load_non_intra = bits.Read(1) != 0;
  if (load_non_intra) ReadHeaderMatrix(bits, non_intra);
  // One test after the last read covers the whole header. Up to here only header_chunk has
  // changed, so the same header can be parsed again from its start once more data has arrived.
  if (bits.cut()) {
    media::BufferReturn(input, kMediaLaneData, HeaderChunkAddress(decoder));
    return kMediaVdecNeedData;
  }

  context.tag_numbers[0] = 0;
  context.last_header_kind = kMediaVdecHeaderSequence;
  // Back to the default selection; a tag in the user data after this header may set it again, so
  // the reset has to come first.
  context.dc_table_select = 0;
  // Must come before the matrices are stored, because StoreHeaderMatrix reads the scan order from
  // the context.
  MediaVdecBindScanOrder(decoder);
  MediaVdecPictureInfo& info = context.picture_info;
  info.sequence_count = info.sequence_count + 1;
  context.anchor_count = 0;
  context.b_count = 0;
  info.display_order_key = 0;
  info.horizontal_size = horizontal;
  info.vertical_size = vertical;
  context.aspect_ratio = aspect;
  info.frame_rate_code = frame_rate;
  context.bit_rate = bit_rate;
  context.vbv_buffer_size = vbv_buffer_size;
  context.constrained_flag = constrained;
  if (load_intra) {
    StoreHeaderMatrix(context, intra, context.intra_matrix);
  } else {
    // A sequence header without a matrix brings the default back; a matrix loaded by an earlier
    // header does not carry over.
    MediaVdecDefaultIntraMatrix(decoder);
  }
  if (load_non_intra) {
    StoreHeaderMatrix(context, non_intra, context.non_intra_matrix);
  } else {
    MediaVdecDefaultNonIntraMatrix(decoder);
  }
  // Rounds up to whole macroblocks of 16 pixels: 350 by 240 gives 365 >> 4 = 22 columns and 255 >>
  // 4 = 15 rows, so the last macroblock is 329. A size of 0 gives -1.
  info.mb_columns = (horizontal + 15) >> 4;
  info.mb_rows = (vertical + 15) >> 4;
  context.last_macroblock = static_cast<int32_t>(info.mb_columns * info.mb_rows) - 1;
  info.bit_rate = bit_rate;
  info.vbv_buffer_size = vbv_buffer_size;
  info.aspect_ratio = static_cast<uint8_t>(aspect);
  info.constrained_parameters_flag = static_cast<uint8_t>(constrained);
  ConsumeHeaderRun(decoder, input, bits.EndByte());
  return 0;
}

int32_t MediaVdecParseGopHeader(uint32_t decoder, uint32_t input) {
  VideoDecoder& context = HeaderContext(decoder);
  TakeHeaderRun(decoder, input);
  media::BoundedBits bits(context.header_chunk.data,
                          static_cast<uint32_t>(std::max(0, int32_t{context.header_chunk.length})));
  // After the 32 bits of the start code come 27 more, 59 in all, so a run of fewer than eight
  // bytes is cut.
  bits.Skip(32);
  const uint32_t drop_frame = bits.Read(1);
  const uint32_t hours = bits.Read(5);
  const uint32_t minutes = bits.Read(6);
  // The marker bit between minutes and seconds.
  bits.Skip(1);
  const uint32_t seconds = bits.Read(6);
  const uint32_t pictures = bits.Read(6);
  const uint32_t closed_gop = bits.Read(1);
  const uint32_t broken_link = bits.Read(1);
  if (bits.cut()) {
    media::BufferReturn(input, kMediaLaneData, HeaderChunkAddress(decoder));
    return kMediaVdecNeedData;
  }
  MediaVdecPictureInfo& info = context.picture_info;
  context.last_header_kind = kMediaVdecHeaderGop;
  info.gop_count = info.gop_count + 1;
  // Picture counting starts afresh with each group, as it does at a sequence header.
  context.anchor_count = 0;
  context.b_count = 0;
  info.display_order_key = 0;
  info.drop_frame_flag = drop_frame;
  info.time_code_hours = hours;
  info.time_code_minutes = minutes;
  info.time_code_seconds = seconds;
  info.time_code_pictures = pictures;
  context.closed_gop = closed_gop;
  context.broken_link = broken_link;
  ConsumeHeaderRun(decoder, input, bits.EndByte());
  return 0;
}

int32_t MediaVdecSkipExtension(uint32_t decoder, uint32_t input) {
  TakeHeaderRun(decoder, input);
  // The extension's own start code has to be consumed first, or the search below would stop at it
  // again and the input would not advance.
  ConsumeHeaderRun(decoder, input, 4);
  MediaVdecNextStartCode(input);
  return 0;
}

int32_t MediaVdecHandleUserData(uint32_t decoder, uint32_t input) {
  TakeHeaderRun(decoder, input);
  const MediaChunk& run = HeaderContext(decoder).header_chunk;
  // Delivery comes before the consume because it reads the bytes of the run, which is given back
  // to the input right after. A sink's callback thus runs while the run is still held.
  const int32_t status = MediaVdecDeliverUserData(decoder, run.data, run.length);
  ConsumeHeaderRun(decoder, input, 4);
  MediaVdecNextStartCode(input);
  return status;
}

int32_t MediaVdecDeliverUserData(uint32_t decoder, uint32_t address, int32_t length) {
  VideoDecoder& context = HeaderContext(decoder);
  // The bytes up to the next start code, start code included; without one the
  // last three bytes are held back as a possible partial start code.
  int32_t delivered = length - 3 <= 4 ? std::min(length, 4) : length - 3;
  // Starts behind the user data's own start code and ends where four bytes are still readable.
  // With 20 bytes the offsets tried are 4 to 16; a start code at 12 delivers 12 bytes, none
  // delivers 17. With 7 bytes nothing is tried and 4 are delivered.
  for (int32_t offset = 4; offset <= length - 4; ++offset) {
    if (MediaMpegStartCodeClass(address + static_cast<uint32_t>(offset)) != 0) {
      delivered = offset;
      break;
    }
  }
  const uint32_t kind = context.last_header_kind;
  if (kind == kMediaVdecHeaderSequence) MediaVdecParseTaggedUserData(decoder, address, delivered);
  // The kind is used as an index, so it is checked against the number of sinks first.
  if (kind < std::size(context.user_data_sinks)) {
    const MediaVdecUserDataSink& sink = context.user_data_sinks[kind];
    // A sink without a buffer gets no callback either. With one, the bytes are copied before the
    // callback, so the callee finds them there.
    if (sink.buffer != 0) {
      CopyIntoSink(sink.buffer, address, delivered);
      if (sink.callback != 0) rex::GuestCall(sink.callback, static_cast<uint32_t>(sink.user), kind);
    }
  }
  if (kind == kMediaVdecHeaderPicture && context.user_data_buffer != 0) {
    // Each delivery overwrites this buffer from its start and is cut to its capacity, whereas a
    // sink is appended to.
    const uint32_t copied =
        std::min<uint32_t>(static_cast<uint32_t>(std::max(delivered, 0)), context.user_data_capacity);
    std::memcpy(rex::GuestPtr<uint8_t>(context.user_data_buffer), rex::GuestPtr<uint8_t>(address), copied);
    context.user_data_length = copied;
  }
  return 0;
}

void MediaVdecParseTaggedUserData(uint32_t decoder, uint32_t address, int32_t length) {
  VideoDecoder& context = HeaderContext(decoder);
  const auto* bytes = rex::GuestPtr<uint8_t>(address);
  constexpr int32_t kTagBytes = 7;
  // Every read stays within the delivered bytes.
  const auto decimal_at = [&](int32_t offset) {
    // An offset at or past the end reads as 0, so a tag cut off before its number acts as if the
    // number were 0.
    return offset < length ? BoundedDecimal(bytes + offset, length - offset) : 0;
  };
  for (int32_t offset = 4; offset + 4 <= length; ++offset) {
    if (MediaMpegStartCodeClass(address + static_cast<uint32_t>(offset)) != 0) return;
    // Too few bytes remain for a tag, but the loop goes on, looking only for a start code.
    if (offset + kTagBytes > length) continue;
    if (std::memcmp(bytes + offset, kMediaVdecTagDc, kTagBytes) == 0) {
      // The number begins 16 bytes after the start of the tag; any nonzero value selects 3. The
      // scan continues, so a later tag overrides an earlier one.
      context.dc_table_select = decimal_at(offset + 16) != 0 ? 3 : 0;
    } else if (std::memcmp(bytes + offset, kMediaVdecTagTriple, kTagBytes) == 0) {
      // The three numbers begin 16, 24 and 32 bytes after the start of the tag.
      for (int32_t word = 0; word < 3; ++word) context.tag_numbers[word] = decimal_at(offset + 16 + 8 * word);
    }
  }
}

uint32_t MediaVdecDetectStreamKind(uint32_t decoder, uint32_t chunk) {
  VideoDecoder& context = HeaderContext(decoder);
  // Once made, the decision stands until MediaVdecSetupContext resets it.
  if (context.stream_kind != kMediaVdecStreamUndecided) return context.stream_kind;
  const MediaChunk& run = *rex::GuestPtr<MediaChunk>(chunk);
  const uint32_t sequence = MediaMpegFindStartCode(run.data, run.length, kMediaVideoClassSequence);
  if (sequence == 0) return kMediaVdecStreamUndecided;
  const uint32_t after = sequence + 4;
  // The bytes left behind the sequence start code: for a run of 100 bytes at 0x1000 with the code
  // at 0x1010, the search goes on at 0x1014 with 80 bytes.
  const int32_t left = run.length - static_cast<int32_t>(after - run.data);
  const uint32_t next = MediaMpegFindStartCode(after, left, -1);
  // The kind stays undecided, so a later call with a longer run tries again.
  if (next == 0) return kMediaVdecStreamUndecided;
  context.stream_kind =
      (MediaMpegStartCodeClass(next) & kMediaVideoClassExtension) != 0 ? kMediaVdecStreamMpeg2 : kMediaVdecStreamMpeg1;
  return context.stream_kind;
}

REX_FUNC(MediaVdecParseSequenceHeader);
REX_FUNC(MediaVdecParseGopHeader);
REX_FUNC(MediaVdecSkipExtension);
REX_FUNC(MediaVdecHandleUserData);
REX_FUNC(MediaVdecDeliverUserData);
REX_FUNC(MediaVdecParseTaggedUserData);
REX_FUNC(MediaVdecDetectStreamKind);
REX_FUNC(MediaVdecBindScanOrder);
REX_FUNC(MediaVdecDefaultIntraMatrix);
REX_FUNC(MediaVdecDefaultNonIntraMatrix);
