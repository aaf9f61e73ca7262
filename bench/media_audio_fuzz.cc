// libFuzzer target for the media player's stream readers (audio files come
// from archives that mods can replace): the input is a stream of any format.
// It is recognised and set up from exactly its own bytes, then decoded run by
// run as the player's decode slot feeds it. The bytes after the input are
// poisoned, so AddressSanitizer catches any read past the stream; every run
// must use no more input than it was given and produce no more samples than
// the channel rings hold.
#include <sanitizer/asan_interface.h>

#include <cstdint>
#include <cstring>

#include "media/decoder/audio_decoder.h"
#include "rex/guest_runtime.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"

namespace {

constexpr uint32_t kMaxInput = 1 << 20;
constexpr uint32_t kGuard = 4096;
constexpr uint32_t kCapacity = 8192;
constexpr uint32_t kStride = 8288;
constexpr int kMaxRuns = 4096;
uint32_t g_input = 0;
uint32_t g_output = 0;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  rex::InitializeGuestRuntime();
  rex::log::SetLevel(spdlog::level::off);
  g_input = sdk::crt::calloc(1, kMaxInput + kGuard);
  g_output = sdk::crt::calloc(2, kStride * 2);
  MediaAudioDecoderLibInit();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  const auto length = static_cast<int32_t>(size);
  std::memcpy(rex::GuestPtr<uint8_t>(g_input), data, size);
  ASAN_POISON_MEMORY_REGION(rex::GuestPtr<uint8_t>(g_input + length), kGuard);
  const uint32_t decoder = MediaAudioDecoderCreate(2, g_output, kCapacity, kStride);
  const int32_t header = MediaAudioDecodeHeader(decoder, g_input, length);
  if (header > length) __builtin_trap();  // a header larger than the bytes it was read from
  int32_t at = header > 0 ? header : length;
  for (int run = 0; run < kMaxRuns && at < length; ++run) {
    MediaAudioFeed(decoder, g_input + static_cast<uint32_t>(at), length - at);
    MediaAudioStart(decoder);
    for (int step = 0; step < 4 && MediaAudioGetState(decoder) != kMediaDecodeOutputReady; ++step) {
      MediaAudioDecode(decoder);
    }
    if (MediaAudioGetState(decoder) != kMediaDecodeOutputReady) break;
    const int32_t used = MediaAudioGetBytesUsed(decoder);
    const int32_t produced = MediaAudioGetProduced(decoder);
    if (used < 0 || used > length - at || produced < 0 || produced > static_cast<int32_t>(kStride)) __builtin_trap();
    MediaAudioOutputDone(decoder);
    if (used == 0) break;
    at += used;
  }
  MediaAudioDecoderDestroy(decoder);
  ASAN_UNPOISON_MEMORY_REGION(rex::GuestPtr<uint8_t>(g_input + length), kGuard);
  return 0;
}
