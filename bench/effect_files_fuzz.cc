// libFuzzer target for the battle's effect files: the input after a 1-byte
// control head (the row the file is prepared in: the common file's or a
// player's) is an effect file (header, chunk table, chunks of any kind) inside
// a guarded pool block held as a loaded file. The file is prepared as the
// battle's install step prepares it, every lookup of both tables is asked,
// inside and outside them, and the resources are released again. Nothing
// outside the block is written and every reference the preparation took is
// given back.
#include <cstdint>
#include <optional>

#include "bench/guarded_pool_file.h"
#include "game/battle/effect/fx_context.h"
#include "game/battle/effect/fx_files.h"
#include "game/battle/effect/fx_life.h"
#include "game/core/steps/step_watch.h"
#include "game/services/loader/loader.h"
#include "tests/game/services/loader_pools.h"

namespace {

constexpr size_t kEffectControlBytes = 1;

// Takes over every step (the render core's work list) without a result.
class EffectFilesStepSink : public StepWatcher {
 public:
  std::optional<StepValue> Hear(const StepCall&) override { return StepValue{std::monostate{}}; }
};

struct Harness : PoolFileHarness {
  Harness() : watch(sink) {}
  qvr1::testing::LoaderPools loader;
  EffectFilesStepSink sink;
  StepWatchScope watch;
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
  file.CheckGuard();
  // Only the fuzzer's own reference is left.
  if (LoadedDataAt(handle).count != 1) __builtin_trap();
  LoaderReleaseData(handle);
  return 0;
}
