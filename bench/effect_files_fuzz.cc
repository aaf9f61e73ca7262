// libFuzzer target for the battle's effect files: the input after a 1-byte
// control head (the row the file is prepared in: the common file's or a
// player's) is an effect file (header, chunk table, chunks of any kind) inside
// a guarded pool block held as a loaded file. The file is prepared as the
// battle's install step prepares it, every lookup of both tables is asked,
// inside and outside them, and the resources are released again. Nothing
// outside the block is written, every reference the preparation took is
// given back, and a prepared file joins the system work's list C, which is
// emptied after each input.
#include <cstdint>
#include <optional>

#include "bench/guarded_pool_file.h"
#include "game/battle/effect/fx_context.h"
#include "game/battle/effect/fx_files.h"
#include "game/battle/effect_sequences/fx_life.h"
#include "game/core/memory/mem_heap.h"
#include "game/platform/system/guest_vector.h"
#include "game/render/work/system_work.h"
#include "game/render/work/system_work_address.h"
#include "game/services/loader/loader.h"
#include "sdk/crt/allocation.h"
#include "sdk/sys/memory.h"
#include "tests/game/services/loader_pools.h"

namespace {

constexpr size_t kEffectControlBytes = 1;
constexpr uint32_t kHeapBytes = 1 << 20;  // the global heap list C grows in

// The system work's list C, which a prepared effect file joins.
uint32_t ListC() { return rex::GuestAddressOf(&SystemWorkAt(SystemWorkBlock()).lists.c); }

struct Harness : PoolFileHarness {
  Harness() {
    MemHeapConstruct(gGlobalHeap.address());
    MemGlobalHeapCreate(sdk::sys::SysVirtualAlloc(0, kHeapBytes, 0, 0), kHeapBytes, 0);
    *gSystemWork = sdk::crt::calloc(1, sizeof(SystemWork));
    GuestVectorInit(ListC());
  }
  qvr1::testing::LoaderPools loader;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return StartGuestFuzzing<Harness>(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kEffectControlBytes + 1) return 0;
  const size_t file_size = size - kEffectControlBytes;
  const std::optional<GuardedPoolFile> input = GuardedPoolFile::FromInput(data + kEffectControlBytes, file_size);
  if (!input) return 0;
  const GuardedPoolFile& file = *input;
  FxContextClear();
  const uint32_t handle = qvr1::testing::LoaderPools::Handle(1, file.address(), static_cast<uint32_t>(file_size));
  const int32_t row = data[0] % 3 - 1;
  rex::be<uint32_t>& word = row < 0 ? gFxSpawnContext->common.file : FxPlayerRecordOf(row).file.file;
  word = qvr1::testing::LoaderPools::Finished(file.address());
  FxPrepareEffectFiles(0);
  for (int32_t p = -2; p <= kBattlePlayers; ++p) {
    for (int32_t k = -1; k <= kFxFileChunks; ++k) {
      FxGetResource(k, p);
      FxGetModelHandle(k, p);
    }
  }
  FxReleaseResources();
  GuestVector& joined = *rex::GuestPtr<GuestVector>(ListC());
  if (GuestVectorCount(ListC(), 4) > 1) __builtin_trap();  // one file prepared, joined at most once
  joined.end = joined.begin;
  file.CheckGuard();
  // Only the fuzzer's own reference is left.
  if (LoadedDataAt(handle).count != 1) __builtin_trap();
  LoaderReleaseData(handle);
  return 0;
}
