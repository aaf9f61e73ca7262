// libFuzzer target for the video decoder's picture layer (movies come from
// archives that mods can replace): the input is an elementary stream decoded
// picture by picture (at most 32; at most 32 KiB of input) from a memory
// buffer of exactly its bytes into three picture buffers of the stream's size
// (pictures larger than the harness's buffers are skipped), on the calling
// thread or spread over the workers as the input's length picks. The bytes after
// the input are poisoned, so AddressSanitizer catches any read past it.
#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "bench/guest_fuzz.h"
#include "media/buffer/buffer_calls.h"
#include "media/buffer/memory_buffer.h"
#include "media/vdec/decode_entry.h"
#include "media/vdec/picture_decode.h"
#include "media/vdec/vdec_init.h"
#include "media/vdec/video_decoder.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"

namespace {

constexpr uint32_t kMaxInput = 1 << 15;
constexpr uint32_t kGuard = 4096;
constexpr int kMaxPictures = 32;
constexpr uint32_t kMaxWidth = 768;
constexpr uint32_t kMaxHeight = 576;
constexpr uint32_t kPictureBytes = kMaxWidth * kMaxHeight * 2 + 3 * 128;
// The processors an input decodes on, by its length modulo 8: an even length on
// the calling thread, an odd one with the first worker (processor 1) or, for one
// length in eight, with all five (processors 1 to 5). Each thread decoding beside
// the others slows the whole input under the instrumentation they share (five
// workers cost about four times the calling thread alone, one worker under
// twice), so the five take the fewest inputs.
constexpr int32_t kProcessorsByLength[8] = {0, 0x02, 0, 0x02, 0, 0x02, 0, 0x3E};

// The library is started once; every input gets a decoder made afresh and
// destroyed after its stream.
struct Harness {
  Harness() {
    MediaMemBufTableInit();
    if (MediaVdecInit(kMediaVdecSlotsPerDecoder, area) != 0) __builtin_trap();
  }
  rex::GuestThreadScope thread;
  uint32_t area = sdk::crt::calloc(1, MediaVdecWorkAreaBytes(kMediaVdecSlotsPerDecoder));
  uint32_t input = sdk::crt::calloc(1, kMaxInput + kGuard);
  uint32_t pictures[3] = {sdk::crt::calloc(1, kPictureBytes), sdk::crt::calloc(1, kPictureBytes),
                          sdk::crt::calloc(1, kPictureBytes)};
  uint32_t frame = sdk::crt::calloc(1, sizeof(MediaVdecOutputFrame));
};

// Picture `index` of the harness with pitches for the stream's macroblock width.
void DescribeFuzzPicture(const Harness& harness, uint32_t index, uint32_t columns, MediaVdecPictureBuffer& picture) {
  const auto luma_pitch = static_cast<int16_t>(std::max<uint32_t>(128, (16 * columns + 127) & ~127u));
  const auto chroma_pitch = static_cast<int16_t>(std::max<uint32_t>(128, (8 * columns + 127) & ~127u));
  const uint32_t base = (harness.pictures[index] + 127) & ~127u;
  const uint32_t chroma_bytes = ((static_cast<uint32_t>(chroma_pitch) * kMaxHeight / 2) + 127) & ~127u;
  picture.planes[0] = base;
  picture.planes[1] = base + chroma_bytes;
  picture.planes[2] = base + 2 * chroma_bytes;
  picture.pitches[0] = chroma_pitch;
  picture.pitches[1] = luma_pitch;
}

void DecodeFuzzStream(const Harness& harness, uint32_t decoder, size_t size) {
  const uint32_t input = MediaMemBufCreate(harness.input, static_cast<int32_t>(size));
  auto& frame = *rex::GuestPtr<MediaVdecOutputFrame>(harness.frame);
  const auto& info = rex::GuestPtr<VideoDecoder>(decoder)->picture_info;
  for (int picture = 0; picture < kMaxPictures && MediaVdecDecode(decoder, input) == 0; ++picture) {
    const uint32_t columns = info.mb_columns;
    if (16 * columns > kMaxWidth || 16 * uint32_t{info.mb_rows} > kMaxHeight) {
      if (MediaVdecSkipToPicture(decoder, input) != 0) break;
      continue;
    }
    frame = MediaVdecOutputFrame{};
    for (uint32_t index = 0; index < 3; ++index) {
      MediaVdecPictureBuffer& described = index == 0 ? frame.forward : index == 1 ? frame.backward : frame.target;
      DescribeFuzzPicture(harness, (picture + index) % 3, columns, described);
    }
    if (MediaVdecDecodePicture(decoder, input, harness.frame) != 0) break;
  }
  media::BufferRelease(input);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return StartGuestFuzzing<Harness>(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  const Harness& harness = *GuestFuzzHarness<Harness>();
  std::memcpy(rex::GuestPtr<uint8_t>(harness.input), data, size);
  ASAN_POISON_MEMORY_REGION(rex::GuestPtr<uint8_t>(harness.input + size), kGuard);
  const int32_t processors = kProcessorsByLength[size % 8];
  const uint32_t decoder = MediaVdecCreate();
  if (decoder == 0) __builtin_trap();
  MediaVdecSetParam(decoder, kMediaVdecParamProcessors, processors);
  DecodeFuzzStream(harness, decoder, size);
  if (MediaVdecDestroy(decoder) != 0) __builtin_trap();
  ASAN_UNPOISON_MEMORY_REGION(rex::GuestPtr<uint8_t>(harness.input + size), kGuard);
  return 0;
}
