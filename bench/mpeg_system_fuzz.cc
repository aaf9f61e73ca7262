// libFuzzer target for the system-stream demultiplexer (movies come from
// archives that mods can replace): the input's first byte chooses how many
// bytes each parse is given (all that is left, or a window of 1 to 255 bytes,
// so that headers are cut), the rest is the stream. A caller's loop walks it:
// parse, skip the payload after a packet header, step one byte on where
// nothing was consumed. The bytes after the input are poisoned, so
// AddressSanitizer catches any read past the stream.
#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "bench/guest_fuzz.h"
#include "media/demux/demux.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"

namespace {

constexpr uint32_t kMaxInput = 1 << 20;
constexpr uint32_t kGuard = 4096;
constexpr int32_t kPoolHandles = 8;

void FuzzSystemHeaderSeen(uint32_t, uint32_t info) {
  const auto& record = *rex::GuestPtr<MediaDemuxSystemHeaderInfo>(info);
  if (record.entry_count > kMediaDemuxMaxStreamEntries) __builtin_trap();
}
void FuzzPacketSeen(uint32_t, uint32_t stream_id, int64_t) {
  if (stream_id < 0xBC || stream_id > 0xFF) __builtin_trap();
}

struct Harness {
  Harness() { MediaDemuxInit(kPoolHandles, pool); }
  rex::GuestThreadScope thread;  // the callbacks' records live on a guest stack
  uint32_t pool = sdk::crt::calloc(1, MediaDemuxPoolBytes(kPoolHandles));
  uint32_t input = sdk::crt::calloc(1, kMaxInput + kGuard);
  uint32_t outputs = sdk::crt::calloc(1, 8);
};

}  // namespace

REX_FUNC(FuzzSystemHeaderSeen);
REX_FUNC(FuzzPacketSeen);

extern "C" int LLVMFuzzerInitialize(int*, char***) { return StartGuestFuzzing<Harness>(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > kMaxInput) return 0;
  const Harness& harness = *GuestFuzzHarness<Harness>();
  const uint32_t window = data[0];
  const auto length = static_cast<uint32_t>(size - 1);
  std::memcpy(rex::GuestPtr<uint8_t>(harness.input), data + 1, length);
  ASAN_POISON_MEMORY_REGION(rex::GuestPtr<uint8_t>(harness.input + length), kGuard);

  const uint32_t handle = MediaDemuxCreate();
  MediaDemuxSetSystemHeaderCallback(handle, rex::GuestAddressOfFunction<&FuzzSystemHeaderSeen>(), 0);
  MediaDemuxSetPacketCallback(handle, rex::GuestAddressOfFunction<&FuzzPacketSeen>(), 0);
  uint32_t offset = 0;
  while (offset < length) {
    const uint32_t left = length - offset;
    const uint32_t given = window == 0 ? left : std::min(left, window);
    const uint32_t result = MediaDemuxParse(handle, harness.input + offset, static_cast<int32_t>(given),
                                            harness.outputs, harness.outputs + 4);
    const uint32_t consumed = rex::Load<uint32_t>(harness.outputs);
    const uint32_t flags = rex::Load<uint32_t>(harness.outputs + 4);
    if (consumed > given) __builtin_trap();
    if (result != 0 || (flags & kMediaSysClassEnd) != 0) break;
    offset += consumed;
    if ((flags & kMediaSysClassPacket) != 0) {
      rex::GuestLocal<MediaDemuxPacketInfo> packet;
      MediaDemuxGetPacketInfo(handle, packet.address());
      offset += std::min<uint32_t>(packet->payload_length, length - offset);
    } else if (consumed == 0) {
      ++offset;  // no start code here, or a header the window cuts: look further on
    }
  }
  MediaDemuxRelease(handle);
  ASAN_UNPOISON_MEMORY_REGION(rex::GuestPtr<uint8_t>(harness.input + length), kGuard);
  return 0;
}
