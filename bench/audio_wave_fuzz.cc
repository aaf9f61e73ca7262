// libFuzzer target for the reading of source wave formats and the decoding of
// compressed waves (both come from sound banks, which mods can replace): the
// first 52 bytes are a format record as guest memory holds it (18 bytes and an
// XMA2 extension), the next byte limits the packets (its low five bits, 1 to
// 32: the decoder's state carries from packet to packet, and longer runs only
// repeat what a few packets reach), the rest is the wave.
#include <cstdint>
#include <cstring>
#include <span>

#include "rex/guest_runtime.h"
#include "rex/logging/log_sinks.h"
#include "rex/memory/guest_access.h"
#include "sdk/audio/codec/wave_decoder.h"
#include "sdk/audio/xa2_source_format.h"
#include "sdk/crt/allocation.h"

namespace {

constexpr size_t kFormatBytes = 52;
uint32_t g_format = 0;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  rex::InitializeGuestRuntime();
  rex::log::SetLevel(spdlog::level::off);
  g_format = sdk::crt::calloc(1, kFormatBytes);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kFormatBytes + 1) return 0;
  std::memcpy(rex::GuestPtr<uint8_t>(g_format), data, kFormatBytes);
  const auto format = sdk::audio::ReadSourceFormat(g_format);
  if (!format || format->kind != sdk::audio::mix::SampleKind::kDecoded) return 0;
  const uint32_t packets = (data[kFormatBytes] & 31u) + 1u;
  const auto wave = sdk::audio::codec::DecodeWave(format->codec,
                                                  std::span(data + kFormatBytes + 1, size - kFormatBytes - 1), packets);
  if (wave.samples.size() != size_t{wave.frames} * format->channels) __builtin_trap();
  return 0;
}
