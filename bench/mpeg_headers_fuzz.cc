// libFuzzer target for the video decoder's header layer (movies come from
// archives that mods can replace): the input is an elementary stream, which
// the decode entry walks header by header from a memory buffer of exactly its
// bytes; at each picture the slices are passed over, as picture decoding
// will, until the input runs out or the stream is refused. The bytes after
// the input are poisoned, so AddressSanitizer catches any read past it.
#include <sanitizer/asan_interface.h>

#include <cstdint>
#include <cstring>

#include "bench/guest_fuzz.h"
#include "media/buffer/buffer_calls.h"
#include "media/buffer/memory_buffer.h"
#include "media/vdec/decode_entry.h"
#include "media/vdec/start_codes.h"
#include "media/vdec/vdec_init.h"
#include "media/vdec/video_decoder.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"

namespace {

constexpr uint32_t kMaxInput = 1 << 20;
constexpr uint32_t kGuard = 4096;
constexpr int kMaxPictures = 4096;

// The decoder library's work area of one decoder, and the input block.
struct Harness {
  Harness() { MediaMemBufTableInit(); }
  rex::GuestThreadScope thread;
  uint32_t area = sdk::crt::calloc(1, MediaVdecWorkAreaBytes(kMediaVdecSlotsPerDecoder));
  uint32_t input = sdk::crt::calloc(1, kMaxInput + kGuard);
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return StartGuestFuzzing<Harness>(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  const Harness& harness = *GuestFuzzHarness<Harness>();
  std::memcpy(rex::GuestPtr<uint8_t>(harness.input), data, size);
  ASAN_POISON_MEMORY_REGION(rex::GuestPtr<uint8_t>(harness.input + size), kGuard);
  // A library started afresh, so that no input sees what an earlier one left.
  if (MediaVdecInit(kMediaVdecSlotsPerDecoder, harness.area) != 0) __builtin_trap();
  const uint32_t decoder = MediaVdecCreate();

  const uint32_t input = MediaMemBufCreate(harness.input, static_cast<int32_t>(size));
  rex::GuestLocal<MediaChunk> run;
  for (int picture = 0; picture < kMaxPictures && MediaVdecDecode(decoder, input) == 0; ++picture) {
    if ((MediaVdecPeekStartCodeClass(input, run.address()) & kMediaVideoClassSlice) == 0) break;
    while ((MediaVdecPeekStartCodeClass(input, run.address()) & kMediaVideoClassSlice) != 0) {
      MediaSbufTransfer(input, kMediaLaneData, 4);
      MediaVdecNextStartCode(input);
    }
  }
  media::BufferRelease(input);
  ASAN_UNPOISON_MEMORY_REGION(rex::GuestPtr<uint8_t>(harness.input + size), kGuard);
  return 0;
}
