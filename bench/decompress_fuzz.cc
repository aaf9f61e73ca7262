// libFuzzer target for the decompression worker's input: any byte string is
// handed to the worker as a compressed file (header, then LZX blocks). The
// input ends exactly at the end of its committed guest block, so a read past it
// faults; the output is followed by guard bytes that must stay untouched.
#include <cstdint>
#include <cstring>

#include "bench/guest_fuzz.h"
#include "game/platform/decompress/decompress_worker.h"
#include "game/platform/decompress/lzx_header.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "sdk/sys/memory.h"

namespace {

constexpr uint32_t kInputRoom = 0x100000;   // run with -max_len no larger
constexpr uint32_t kOutputRoom = 0x400000;  // larger outputs are not tried
constexpr uint32_t kGuardBytes = 256;
constexpr uint8_t kGuard = 0xCD;
constexpr uint32_t kForever = 0xFFFFFFFF;

struct Harness {
  rex::GuestThreadScope thread;
  uint32_t input = sdk::sys::SysVirtualAlloc(0, kInputRoom, 0, 0);
  uint32_t output = sdk::sys::SysVirtualAlloc(0, kOutputRoom + kGuardBytes, 0, 0);
  uint32_t worker = sdk::sys::SysVirtualAlloc(0, sizeof(DecompressWorker), 0, 0);
  Harness() {
    DecompressWorkerInit(worker);
    DecompressWorkerCreate(worker);
  }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return StartGuestFuzzing<Harness>(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Harness* harness = GuestFuzzHarness<Harness>();
  if (size < sizeof(LzxHeader) || size > kInputRoom) return 0;
  const uint32_t source = harness->input + kInputRoom - static_cast<uint32_t>(size);
  std::memcpy(rex::GuestPtr(source), data, size);
  if (LzxHeaderCheck(source) == 0) return 0;
  const uint32_t output_size = LzxHeaderGetSize(source);
  if (output_size > kOutputRoom) return 0;
  uint8_t* guard = rex::GuestPtr<uint8_t>(harness->output + output_size);
  std::memset(guard, kGuard, kGuardBytes);
  if (DecompressWorkerStart(harness->worker, source, harness->output, static_cast<uint32_t>(size)) == 0) return 0;
  if (DecompressWorkerWait(harness->worker, kForever) != 1) __builtin_trap();
  for (uint32_t i = 0; i < kGuardBytes; ++i) {
    if (guard[i] != kGuard) __builtin_trap();  // the worker wrote past the output
  }
  return 0;
}
