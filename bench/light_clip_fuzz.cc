// libFuzzer target for the scene-light clips in event-script data. The first
// byte chooses the clip index (its low two bits; 3 also tries index -1); the
// rest is the clip bank, copied to the start of a block of the game memory
// pool and zero-filled behind. The clip is applied to a pool light at times
// before, between and after its keys; the bank's bytes must come out
// unchanged.
//
// Run with `--write-seeds=DIR` (and -runs=0) to write seed banks made by the
// light clip tests' builder: their addresses are those of this program's block.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "bench/guest_fuzz.h"
#include "game/model/light/light_clips.h"
#include "game/model/light/scene_lights.h"
#include "rex/memory/guest_access.h"
#include "tests/game/model/support/light_clip_builder.h"
#include "tests/game/model/support/model_fixture.h"

namespace {

using qvr1::testing::GuestFile;
using qvr1::testing::LightClipPlan;

constexpr uint32_t kBankBytes = 0x4000;  // run with -max_len no larger than this plus one
constexpr float kTimes[] = {0.0f, 0.5f, 1.0f, 3.5f, 9.0f, 19.0f, 1.0e9f, -5.0f};

std::vector<LightClipPlan> SeedClips() {
  LightClipPlan point{.kind = kLightClipPoint,
                      .frames = 20,
                      .main = {{0, 0, 0, 0}, {10, 1, 2, 3}, {20, 2, 0, 0}},
                      .colour = {{0, 1, 1, 1}, {20, 0, 0, 0}}};
  LightClipPlan falloff = point;
  falloff.kind = kLightClipPointFalloff;
  falloff.falloff = {{0, 2, 6, 0}, {10, 4, 10, 0}};
  LightClipPlan directional = point;
  directional.kind = kLightClipDirectional;
  return {point, falloff, directional};
}

// The model tests' fixture, set up once: the fuzzed bank's block is the first
// of the pool, so it lies at the same address in every run.
class LightClipFuzzStage : public qvr1::testing::ModelTest {
 public:
  LightClipFuzzStage() {
    SetUp();
    input_.emplace(kBankBytes);
    SceneLightPoolInit();
    light_ = SceneLightAlloc();
  }
  void TestBody() override {}

  void Run(uint8_t choice, const uint8_t* bank, size_t size) {
    uint8_t* block = rex::GuestPtr<uint8_t>(input_->address());
    std::memcpy(block, bank, size);
    std::fill(block + size, block + kBankBytes, uint8_t{0});
    const int32_t index = choice & 3;
    for (float time : kTimes) {
      SceneLightClipApply(light_, input_->address(), index, time);
      if (index == 3) SceneLightClipApply(light_, input_->address(), -1, time);
    }
    if (std::memcmp(block, bank, size) != 0) __builtin_trap();  // the clip code wrote into the data
  }

  void WriteSeeds(const std::string& folder) {
    const uint32_t block = input_->address();
    input_.emplace(kBankBytes);
    if (input_->address() != block) {
      std::fprintf(stderr, "light clip fuzzer: the seed block moved\n");
      std::abort();
    }
    qvr1::testing::WriteLightClipBank(*input_, SeedClips());
    for (uint8_t index = 0; index < 3; ++index) {
      std::ofstream out(folder + "/clip_" + std::to_string(index), std::ios::binary);
      out.put(static_cast<char>(index));
      out.write(rex::GuestPtr<char>(input_->address()), input_->used());
    }
  }

 private:
  std::optional<GuestFile> input_;
  uint32_t light_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  return StartGuestFuzzingWithSeeds<LightClipFuzzStage>(*argc, *argv);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size - 1 > kBankBytes) return 0;
  GuestFuzzHarness<LightClipFuzzStage>()->Run(data[0], data + 1, size - 1);
  return 0;
}
