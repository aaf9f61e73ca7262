/*
 * Creates, checks and destroys small context records in guest memory and runs LZX blocks through
 * the loader's decoder. A context holds only a marker word and the window size as a power-of-two
 * exponent; it keeps no decoder state between calls. Creation has to come first, because
 * SysMemDecompress refuses a context whose marker does not match, and destruction clears that
 * marker.
 */
#include "sdk/sys/decompression.h"

#include <bit>
#include <span>

#include "rex/base/byte_order.h"
#include "rex/cpu/registration.h"
#include "rex/loader/lzx_decoder.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "rex/memory/guest_memory.h"
#include "sdk/sys/memory.h"

namespace sdk::sys {
namespace {

constexpr uint32_t kContextMagic = 0x4C5A5843;  // "LZXC"
constexpr uint32_t kSmallestWindowBits = 15;
constexpr uint32_t kLargestWindowBits = 21;

struct DecompressionContext {
  rex::be<uint32_t> magic;
  rex::be<uint32_t> window_bits;
};

// An empty range passes whatever its address, so a zero-length source or destination does not
// reach the page check.
bool Committed(uint32_t address, uint32_t size) {
  return size == 0 || rex::memory::GuestMemory::Instance().IsCommitted(address, size);
}

}  // namespace

int32_t SysMemCreateDecompressionContext(uint32_t codec, uint32_t parameters, uint32_t, uint32_t context_out) {
  if (codec != kCodecLzx || parameters == 0 || context_out == 0) return kDecompressInvalidArgument;
  const uint32_t window = rex::GuestPtr<LzxCodecParameters>(parameters)->window_size;
  // The position of the lowest set bit: 0x20000 gives 17. A window of 0 gives 32 and, like 0x18000
  // with its two set bits, fails the test below.
  const uint32_t bits = std::countr_zero(window);
  if (!std::has_single_bit(window) || bits < kSmallestWindowBits || bits > kLargestWindowBits) {
    rex::log::Get("sys").error("decompression context: window size {} is not a power of two from 32 KiB to 2 MiB",
                               window);
    return kDecompressInvalidArgument;
  }
  const uint32_t context = SysMemAllocDefault(sizeof(DecompressionContext), 0);
  if (context == 0) return kDecompressFailed;
  auto* record = rex::GuestPtr<DecompressionContext>(context);
  record->magic = kContextMagic;
  record->window_bits = bits;
  rex::Store<uint32_t>(context_out, context);
  return 0;
}

void SysMemDestroyDecompressionContext(uint32_t context) {
  if (context == 0) return;
  // Cleared before the free, so a later call with the stale address is refused as long as the
  // memory still holds this value.
  rex::GuestPtr<DecompressionContext>(context)->magic = 0;
  SysMemFreeDefault(context, 0);
}

int32_t SysMemDecompress(uint32_t context, uint32_t destination, uint32_t destination_size, uint32_t source,
                         uint32_t source_size) {
  if (context == 0 || rex::GuestPtr<DecompressionContext>(context)->magic != kContextMagic || destination_size == 0) {
    return kDecompressInvalidArgument;
  }
  // This word is both input and output: the room must be read before the word is set to 0, and
  // that 0 is what the guest finds after a failure further down.
  const uint32_t room = rex::Load<uint32_t>(destination_size);
  rex::Store<uint32_t>(destination_size, 0);
  if (!Committed(source, source_size) || !Committed(destination, room)) {
    rex::log::Get("sys").error("decompression: source 0x{:08X}+{} or destination 0x{:08X}+{} is not guest memory",
                               source, source_size, destination, room);
    return kDecompressInvalidArgument;
  }
  const int result = rex::loader::DecodeLzx(std::span(rex::GuestPtr<const uint8_t>(source), source_size),
                                            rex::GuestPtr<DecompressionContext>(context)->window_bits,
                                            std::span(rex::GuestPtr<uint8_t>(destination), room));
  if (result != 0) {
    rex::log::Get("sys").error("decompression: damaged LZX block at 0x{:08X} ({} bytes), decoder error {}", source,
                               source_size, result);
    return kDecompressFailed;
  }
  rex::Store<uint32_t>(destination_size, room);
  return 0;
}

}  // namespace sdk::sys

using namespace sdk::sys;
REX_FUNC(SysMemCreateDecompressionContext);
REX_FUNC(SysMemDestroyDecompressionContext);
REX_FUNC(SysMemDecompress);
