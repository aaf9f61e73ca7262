// libFuzzer target for the media player's stream readers (audio files come
// from archives that mods can replace): the input is a stream of any format.
// A player's decode slot takes it from a memory buffer of exactly its bytes,
// as the player's server passes do: the header phase, then decode steps into
// two channel rings whose samples are taken away after each pass, until the
// input is finished, the header is refused or nothing moves any more. The
// bytes after the input are poisoned, so AddressSanitizer catches any read
// past the stream.
#include <sanitizer/asan_interface.h>

#include <cstdint>
#include <cstring>

#include "bench/guest_fuzz.h"
#include "media/buffer/buffer_calls.h"
#include "media/buffer/memory_buffer.h"
#include "media/buffer/stream_buffer.h"
#include "media/init/media_init.h"
#include "media/player/decode_slot.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"

namespace {

constexpr uint32_t kMaxInput = 1 << 20;
constexpr uint32_t kGuard = 4096;
constexpr int32_t kRingBytes = 16384;  // 8,192 samples and 96 of overhang a channel, as a player's
constexpr int32_t kRingMargin = 192;
constexpr int32_t kFeedUnit = 2240;  // a player's at 44,100 Hz and 60 passes a second
constexpr int kMaxPasses = 4096;

// The media library as the stream layer starts it, the input block and the two channel rings.
struct Harness {
  Harness() {
    MediaInit(configuration);
    MediaStreamInit();
    const uint32_t area = sdk::crt::calloc(2, kRingBytes + kRingMargin);
    for (uint32_t k = 0; k < 2; ++k) {
      rex::Store<uint32_t>(rings + 4 * k,
                           MediaSbufCreate(area + k * (kRingBytes + kRingMargin), kRingBytes, kRingMargin));
    }
  }
  rex::GuestThreadScope thread;  // the readers keep their locals on a guest stack
  uint32_t configuration = sdk::crt::calloc(1, 8);
  uint32_t input = sdk::crt::calloc(1, kMaxInput + kGuard);
  uint32_t rings = sdk::crt::calloc(1, 8);  // the two channel buffers' handles, as a player lists them
};

// Takes the samples of a channel ring away, as the output voice does.
void Drain(uint32_t ring) {
  rex::GuestLocal<MediaChunk> chunk;
  for (int side = 0; side < 2; ++side) {
    media::BufferTake(ring, 1, kRingBytes, chunk.address());
    media::BufferAdd(ring, 0, chunk.address());
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return StartGuestFuzzing<Harness>(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  const Harness& harness = *GuestFuzzHarness<Harness>();
  const uint32_t input_block = harness.input;
  const uint32_t rings = harness.rings;
  const auto length = static_cast<int32_t>(size);
  std::memcpy(rex::GuestPtr<uint8_t>(input_block), data, size);
  ASAN_POISON_MEMORY_REGION(rex::GuestPtr<uint8_t>(input_block + length), kGuard);
  const uint32_t input = MediaMemBufCreate(input_block, length);
  for (uint32_t k = 0; k < 2; ++k) media::BufferReset(rex::Load<uint32_t>(rings + 4 * k));
  const uint32_t slot = MediaDecodeCreate(input, 2, rings);
  MediaDecodeRestart(slot);
  int32_t last_output = -1;
  int idle_passes = 0;
  for (int pass = 0; pass < kMaxPasses && idle_passes < 8; ++pass) {
    MediaDecodeService(slot);
    const uint32_t status = MediaDecodeGetStatus(slot);
    if (status == kMediaSlotHeaderError || status == kMediaSlotInputFinished) break;
    // A player refuses a stream of more channels than it has (two at most) before it decodes.
    if (status == kMediaSlotDecoding && MediaDecodeGetChannels(slot) > 2) break;
    if (status == kMediaSlotDecoding) MediaDecodeSetFeedUnit(slot, kFeedUnit);
    for (uint32_t k = 0; k < 2; ++k) Drain(rex::Load<uint32_t>(rings + 4 * k));
    const int32_t output = MediaDecodeGetOutputCount(slot);
    idle_passes = output == last_output ? idle_passes + 1 : 0;
    last_output = output;
  }
  MediaDecodeDestroy(slot);
  media::BufferRelease(input);
  ASAN_UNPOISON_MEMORY_REGION(rex::GuestPtr<uint8_t>(input_block + length), kGuard);
  return 0;
}
