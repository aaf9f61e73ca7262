// libFuzzer target for the texture loader's DDS reader: any byte string that
// begins with the DDS magic is handed to GpuCreateTextureFromFileInMemory. The
// input ends exactly at the end of its committed guest block, so a read past it
// faults. A texture it makes must have no more levels than its size has and its
// level memory where the record says; a refused file must leave no object behind.
#include <cstdint>
#include <cstring>

#include "bench/guest_fuzz.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "sdk/gpu/gpu_image.h"
#include "sdk/gpu/gpu_objects.h"
#include "sdk/gpu/gpu_texture.h"
#include "sdk/sys/memory.h"

namespace {

constexpr uint32_t kInputRoom = 0x100000;  // run with -max_len no larger

struct Harness {
  rex::GuestThreadScope thread;
  uint32_t input = sdk::sys::SysVirtualAlloc(0, kInputRoom, 0, 0);
  uint32_t out = sdk::sys::SysVirtualAlloc(0, 4096, 0, 0);
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return StartGuestFuzzing<Harness>(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace sdk::gpu;
  Harness* harness = GuestFuzzHarness<Harness>();
  // Other images go to the image library, which is not ours to fuzz.
  if (size < 4 || size > kInputRoom || std::memcmp(data, "DDS ", 4) != 0) return 0;
  const uint32_t source = harness->input + kInputRoom - static_cast<uint32_t>(size);
  std::memcpy(rex::GuestPtr(source), data, size);
  const uint32_t live = GpuLiveObjectCount();
  if (GpuCreateTextureFromFileInMemory(0, source, static_cast<uint32_t>(size), harness->out) < 0) {
    if (GpuLiveObjectCount() != live) __builtin_trap();  // a refused file left its texture behind
    return 0;
  }
  const uint32_t texture = rex::Load<uint32_t>(harness->out);
  const auto* t = rex::GuestPtr<GpuTexture>(texture);
  if (t->levels == 0 || t->levels > GpuFullLevelCount(t->width, t->height)) __builtin_trap();
  const uint32_t level1 =
      t->levels > 1 ? t->header.data + GpuLevelLayoutOf(t->format, t->width, t->height, 1).offset : 0;
  if (t->mip_data != level1) __builtin_trap();
  GpuRelease(texture);
  return 0;
}
