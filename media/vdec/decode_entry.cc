/*
 * Moves the decoder from one picture to the next: headers at the front of the input go one by one
 * to their parsers until a slice start code appears, which is left unread. Taken headers leave the
 * input's data lane, so a later call resumes where this one stopped. Parsed values stay in the
 * decoder context, from which the query functions copy them to guest addresses. Parameter slots
 * live there too, and one of them decides whether a drained input means the end or a wait for
 * more.
 */
#include "media/vdec/decode_entry.h"

#include <cstring>
#include <iterator>

#include "media/buffer/buffer_calls.h"
#include "media/buffer/memory_buffer.h"
#include "media/vdec/picture_header.h"
#include "media/vdec/start_codes.h"
#include "media/vdec/vdec_errors.h"
#include "media/vdec/vdec_headers.h"
#include "media/vdec/video_decoder.h"
#include "media/vdec/vlc_tables.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(MediaVdecParamSlots, gVdecDefaults);

namespace {

// The 18-bit rate field with all its bits set, which MPEG-1 keeps for a variable bit rate.
constexpr uint32_t kDecodeVariableBitRate = 0x3FFFF;

VideoDecoder& DecodeContext(uint32_t decoder) { return *rex::GuestPtr<VideoDecoder>(decoder); }

// What running out of input answers: the end of the stream unless the caller
// said more data comes.
int32_t ExhaustedCode(const VideoDecoder& context) {
  return context.params[kMediaVdecParamNeedData] == 0 ? kMediaVdecEndOfStream : kMediaVdecNeedData;
}

}  // namespace

// Returns 0 with the wanted start code still at the front of the input, so the caller can look at
// its class again. `mask` is a set of class bits, and -1 accepts every class.
int32_t MediaVdecSkipToStartCode(uint32_t decoder, int32_t mask, uint32_t input) {
  const int32_t exhausted = ExhaustedCode(DecodeContext(decoder));
  for (;;) {
    const uint32_t code_class = MediaVdecNextStartCode(input);
    if (code_class == 0) return exhausted;
    if ((code_class & static_cast<uint32_t>(mask)) != 0) return 0;
    // An unwanted code is stepped over by its 4 bytes; otherwise the next search would find the
    // same one again.
    if (MediaSbufTransfer(input, kMediaLaneData, 4) < 4) return exhausted;
  }
}

int32_t MediaVdecDecode(uint32_t decoder, uint32_t input) {
  if (MediaVdecCheckHandle(decoder) != 0) return static_cast<int32_t>(MediaVdecError(0, kMediaVdecBadHandleDecode));
  VideoDecoder& context = DecodeContext(decoder);
  context.user_data_length = 0;
  rex::GuestLocal<MediaChunk> run;
  MediaVdecPeekStartCodeClass(input, run.address());
  // An MPEG-2 stream is turned away before the loop hands a header to any parser.
  if (MediaVdecDetectStreamKind(decoder, run.address()) == kMediaVdecStreamMpeg2) return MediaVdecUnsupported();
  for (;;) {
    const int32_t found = MediaVdecSkipToStartCode(decoder, -1, input);
    if (found != 0) return static_cast<int32_t>(MediaVdecError(decoder, static_cast<uint32_t>(found)));
    const uint32_t code_class = MediaVdecPeekStartCodeClass(input, run.address());
    if (code_class == 0 || (code_class & (kMediaVideoClassSlice | kMediaVideoClassFirstSlice)) != 0) return 0;
    if ((code_class & kMediaVideoClassSequenceEnd) != 0) return kMediaVdecEndOfStream;
    int32_t handled = 0;
    if ((code_class & kMediaVideoClassPicture) != 0) {
      handled = MediaVdecParsePictureHeader(decoder, input);
    } else if ((code_class & kMediaVideoClassGop) != 0) {
      handled = MediaVdecParseGopHeader(decoder, input);
    } else if ((code_class & kMediaVideoClassExtension) != 0) {
      handled = MediaVdecSkipExtension(decoder, input);
    } else if ((code_class & kMediaVideoClassUserData) != 0) {
      handled = MediaVdecHandleUserData(decoder, input);
    } else {
      // Whatever class the tests above leave over is taken as a sequence header.
      handled = MediaVdecParseSequenceHeader(decoder, input);
    }
    // A header the input does not hold whole stays there until more data arrives.
    if (handled == kMediaVdecNeedData) {
      // The slot decides the answer here as well: a header cut short ends the stream if no more
      // data was promised. Other parser results do not stop the walk.
      return static_cast<int32_t>(MediaVdecError(decoder, static_cast<uint32_t>(ExhaustedCode(context))));
    }
  }
}

// Wraps the block in a temporary memory buffer for one MediaVdecDecode call. If that buffer cannot
// be made, `consumed` is not written.
int32_t MediaVdecDecodeBuffer(uint32_t decoder, uint32_t block, uint32_t consumed) {
  const uint32_t data = rex::Load<uint32_t>(block);
  const auto size = static_cast<int32_t>(rex::Load<uint32_t>(block + 4));
  const uint32_t input = MediaMemBufCreate(data, size);
  if (input == 0) return kMediaVdecRefused;
  const int32_t result = MediaVdecDecode(decoder, input);
  // Has to come before the release, since it asks the buffer what is left: 4096 bytes with 1000
  // unread give 3096.
  rex::Store<uint32_t>(consumed, static_cast<uint32_t>(size - media::BufferBytes(input, kMediaLaneData)));
  media::BufferRelease(input);
  return result;
}

// Reaches the decoders that exist now and leaves the defaults alone. `slot` is used directly as an
// index, so it must already lie in 0-15, as MediaVdecSetParam checks.
void MediaVdecBroadcastParam(int32_t slot, int32_t value) {
  for (uint32_t index = 0; index < MediaVdecDecoderCount(); ++index) {
    const uint32_t decoder = MediaVdecDecoderAt(index);
    if (MediaVdecCheckHandle(decoder) == 0) DecodeContext(decoder).params[slot] = value;
  }
}

// Decoder 0 stands for all decoders and so skips the handle check.
uint32_t MediaVdecSetParam(uint32_t decoder, int32_t slot, int32_t value) {
  if (decoder != 0 && MediaVdecCheckHandle(decoder) != 0) return MediaVdecError(0, kMediaVdecBadHandleSetParam);
  if (slot < 0 || slot >= kMediaVdecParamCount) return MediaVdecError(decoder, kMediaVdecBadParamSlot);
  // The half-sample setting picks one of two kernel rows.
  if (slot == kMediaVdecParamHalfSample) value = value != 0 ? 1 : 0;
  if (decoder != 0) {
    DecodeContext(decoder).params[slot] = value;
    return 0;
  }
  // Both stores are needed: the broadcast reaches existing decoders, the defaults those created
  // later.
  MediaVdecBroadcastParam(slot, value);
  (*gVdecDefaults)[slot] = value;
  return 0;
}

void MediaVdecSetUserDataBuffer(uint32_t decoder, uint32_t buffer, uint32_t capacity) {
  VideoDecoder& context = DecodeContext(decoder);
  context.user_data_buffer = buffer;
  context.user_data_capacity = capacity;
  // A count gathered in the old buffer must not be reported with the new one.
  context.user_data_length = 0;
}

// An output address of 0 leaves that value out.
void MediaVdecGetUserData(uint32_t decoder, uint32_t buffer_out, uint32_t length_out) {
  const VideoDecoder& context = DecodeContext(decoder);
  if (buffer_out != 0) rex::Store<uint32_t>(buffer_out, context.user_data_buffer);
  if (length_out != 0) rex::Store<uint32_t>(length_out, context.user_data_length);
}

uint32_t MediaVdecSetUserDataSink(uint32_t decoder, uint32_t kind, uint32_t buffer, uint32_t callback, uint32_t user) {
  VideoDecoder& context = DecodeContext(decoder);
  if (kind >= std::size(context.user_data_sinks)) return MediaVdecError(decoder, kMediaVdecBadSinkKind);
  context.user_data_sinks[kind] = {buffer, callback, user};
  return 0;
}

void MediaVdecGetFrameInfo(uint32_t decoder, uint32_t first, uint32_t second) {
  const MediaVdecRecRecord& record = DecodeContext(decoder).rec_record;
  rex::Store<uint32_t>(first, record.control_info[0]);
  rex::Store<uint32_t>(second, record.control_info[1]);
}

uint32_t MediaVdecGetPictureInfo(uint32_t decoder, uint32_t buffer) {
  if (MediaVdecCheckHandle(decoder) != 0) return MediaVdecError(0, kMediaVdecBadHandleDecode);
  // Copied byte for byte, so the fields stay in guest byte order.
  std::memcpy(rex::GuestPtr<uint8_t>(buffer), &DecodeContext(decoder).picture_info, sizeof(MediaVdecPictureInfo));
  return 0;
}

uint32_t MediaVdecGetBitRate(uint32_t decoder, uint32_t out) {
  if (MediaVdecCheckHandle(decoder) != 0) return MediaVdecError(0, kMediaVdecBadHandleBitRate);
  // Handed out in the header's units of 400 bit/s, not in bit/s.
  rex::Store<uint32_t>(out, DecodeContext(decoder).bit_rate);
  return 0;
}

uint32_t MediaVdecGetGopFlags(uint32_t decoder, uint32_t closed_out, uint32_t broken_out) {
  if (MediaVdecCheckHandle(decoder) != 0) return MediaVdecError(0, kMediaVdecBadHandleGopFlags);
  rex::Store<uint32_t>(closed_out, DecodeContext(decoder).closed_gop);
  rex::Store<uint32_t>(broken_out, DecodeContext(decoder).broken_link);
  return 0;
}

uint32_t MediaVdecGetStreamParams(uint32_t decoder, uint32_t size_out, uint32_t delay_out, uint32_t occupancy_out) {
  if (MediaVdecCheckHandle(decoder) != 0) return MediaVdecError(0, kMediaVdecBadHandleStreamParams);
  const VideoDecoder& context = DecodeContext(decoder);
  // The header counts the size in units of 2048 bytes: 20 gives 40960.
  rex::Store<uint32_t>(size_out, context.vbv_buffer_size * 2048);
  rex::Store<uint32_t>(delay_out, context.vbv_delay);
  // Delay in 90 kHz ticks times rate in 400 bit/s units, over 90000 × 8 / 400, in 64 bits.
  const int64_t occupancy = static_cast<int64_t>(context.vbv_delay) * context.bit_rate / 1800;
  // A delay of 9000 ticks (0.1 s) at rate 2875 (1,150,000 bit/s) gives 9000 × 2875 / 1800 = 14375
  // bytes. The variable-rate mark is no real rate, so its product is discarded.
  rex::Store<int32_t>(occupancy_out, context.bit_rate == kDecodeVariableBitRate ? -1 : static_cast<int32_t>(occupancy));
  return 0;
}

REX_FUNC(MediaVdecDecode);
REX_FUNC(MediaVdecDecodeBuffer);
REX_FUNC(MediaVdecSkipToStartCode);
REX_FUNC(MediaVdecSetParam);
REX_FUNC(MediaVdecBroadcastParam);
REX_FUNC(MediaVdecSetUserDataBuffer);
REX_FUNC(MediaVdecGetUserData);
REX_FUNC(MediaVdecSetUserDataSink);
REX_FUNC(MediaVdecGetFrameInfo);
REX_FUNC(MediaVdecGetPictureInfo);
REX_FUNC(MediaVdecGetBitRate);
REX_FUNC(MediaVdecGetGopFlags);
REX_FUNC(MediaVdecGetStreamParams);
