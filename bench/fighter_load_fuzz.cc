// libFuzzer target for fighter loading over stored files (a mod can replace a
// fighter's files): the input is a control byte and then three parts, each a
// big-endian 32-bit length and its bytes: the model file of model slot 0, the
// motion bank that slots 0, 1 and the opponent's slot 4 bind (the fighter's
// banks 4 and 5), and the motion table. Control byte: bits 0 to 4 the
// character (0 to 24, taken modulo 25), bit 5 variant 1, bit 6 both fighters
// load the input's files (else fighter 1 loads the builder's own). Both
// fighters share the builder's command table and script bank. The install
// step adopts and prepares the fighters, each round's preparation runs once,
// and the fighters are released; afterwards no model slot of either fighter
// may be left, nor a request. With "--write-seeds=<folder>" the harness
// writes its seeds: the stored files of the test game data's fighter for
// several characters and variants, each file cut short, and an empty motion
// table.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/fuzz_parts.h"
#include "bench/guest_fuzz.h"
#include "game/battle/fighter/life/fighter_life.h"
#include "game/battle/fighter/model/fighter_load.h"
#include "game/battle/fighter_core/constants.h"
#include "game/core/memory/mem_heap.h"
#include "game/model/light/scene_lights.h"
#include "game/platform/resources/shared_registry.h"
#include "game/platform/system/system_object.h"
#include "game/render/resources/relocators.h"
#include "game/sound/sound_commands.h"
#include "rex/memory/guest_access.h"
#include "tests/game/battle/fighter_fixture.h"
#include "tests/game/services/loader_counts.h"
#include "tests/game/services/loader_pools.h"
#include "tests/support/battle/demo_battle_fighter_files.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/fighter/fighter_model_plan.h"

namespace {

constexpr int kFighterFuzzParts = 3;  // the model file, the motion bank, the motion table
constexpr size_t kFighterFuzzPartMax = 0x40000;
constexpr int32_t kFighterFuzzCharacters = 25;

struct FighterFuzzInput {
  uint8_t control = 0;
  std::vector<uint8_t> parts[kFighterFuzzParts];
};

FighterFuzzInput FighterFuzzParse(const uint8_t* data, size_t size) {
  FighterFuzzInput in;
  qvr1::fuzz::SplitFuzzParts(data, size, std::span(&in.control, 1), in.parts, kFighterFuzzPartMax);
  return in;
}

class FighterLoadFuzzStage : public qvr1::testing::FighterCoreTest {
 public:
  FighterLoadFuzzStage() {
    SetUp();
    SceneLightPoolInit();
    *gSoundLoadState = 0;
    RunOnceTableFill();
    // The platform's registry, which the release of a model file asks to let go of its geometry.
    gSystem->resource_holder.object = SharedRegistryInit(MemAlloc(sizeof(SharedRegistry)));
    recorder_.otherwise = qvr1::testing::kSkip;
    builder_ = std::make_unique<qvr1::testing::SyntheticFighter>();
    own_[0] = qvr1::testing::DemoFighterModelFile(qvr1::testing::kFighterSchemeColours[0]);
    own_[1] = qvr1::testing::DemoFighterMotionBank();
    own_[2] = qvr1::testing::DemoFighterMotionTable();
  }
  void TestBody() override {}

  void Run(const FighterFuzzInput& in) {
    const qvr1::testing::ForgetHeardOnExit forget(recorder_);
    std::vector<std::unique_ptr<qvr1::testing::GuestFile>> stored;
    const auto store = [&stored](const std::vector<uint8_t>& bytes) -> uint32_t {
      if (bytes.empty()) return 0;
      const auto size = static_cast<uint32_t>(bytes.size());
      stored.push_back(std::make_unique<qvr1::testing::GuestFile>(size));
      std::memcpy(rex::GuestPtr<uint8_t>(stored.back()->Take(size)), bytes.data(), size);
      return stored.back()->address();
    };
    const uint32_t model = store(in.parts[0]);
    const uint32_t bank = store(in.parts[1]);
    const uint32_t table = store(in.parts[2]);
    const bool both = (in.control & 0x40) != 0;
    const uint32_t own_model = both ? model : store(own_[0]);
    const uint32_t own_bank = both ? bank : store(own_[1]);
    const uint32_t own_table = both ? table : store(own_[2]);
    using qvr1::testing::LoaderPools;
    for (int32_t p = 0; p < 2; ++p) {
      FighterWork& f = Fighter(p);
      f.character = static_cast<int16_t>(p == 0 ? (in.control & 0x1F) % kFighterFuzzCharacters : 0);
      f.variant = static_cast<int16_t>(p == 0 ? in.control >> 5 & 1 : 0);
      f.slot_files_a[0] = LoaderPools::Finished(p == 0 ? model : own_model);
      f.extra_files[0] = LoaderPools::Finished(p == 0 ? bank : own_bank);
      f.extra_files[1] = LoaderPools::Finished(p == 0 ? bank : own_bank);
      f.file_b = LoaderPools::Finished(p == 0 ? table : own_table);
      f.file_a = LoaderPools::Finished(builder_->command_table());
      f.file_c = LoaderPools::Finished(builder_->script_bank());
    }
    if (FighterLoadFinish(0) == 1) FighterPrepareRound();
    FighterTerm();
    // The next frame's start retires what the release gave back: the model files' mesh buffers go, and the input
    // ends having freed all it allocated, so libFuzzer scans for no leak.
    SharedRegistryRetire(PlatformRegistry(), PlatformRenderer());
    for (int32_t p = 0; p < 2; ++p) {
      for (int32_t k = 0; k < kFighterModelSlots; ++k) {
        if (Fighter(p).slot_instances[k] != 0) __builtin_trap();
      }
    }
    if (qvr1::testing::RequestsTaken() != 0) __builtin_trap();
  }

  void WriteSeeds(const std::string& folder) {
    const std::vector<uint8_t>(&files)[kFighterFuzzParts] = own_;
    const auto half = [](const std::vector<uint8_t>& bytes) {
      return std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2));
    };
    struct Seed {
      std::string name;
      uint8_t control;
      std::vector<uint8_t> parts[kFighterFuzzParts];
    };
    const Seed seeds[] = {
        {"character_0", 0x40, {files[0], files[1], files[2]}},
        {"character_4_variant_1", 0x24, {files[0], files[1], files[2]}},
        {"character_21", 0x15, {files[0], files[1], files[2]}},
        {"model_cut_short", 0x00, {half(files[0]), files[1], files[2]}},
        {"bank_cut_short", 0x03, {files[0], half(files[1]), files[2]}},
        {"table_cut_short", 0x02, {files[0], files[1], half(files[2])}},
        {"no_table", 0x01, {files[0], files[1], {}}},
    };
    std::filesystem::create_directories(folder);
    for (const Seed& seed : seeds) {
      std::ofstream out(std::filesystem::path(folder) / seed.name, std::ios::binary);
      out.put(static_cast<char>(seed.control));
      for (const std::vector<uint8_t>& part : seed.parts) qvr1::fuzz::WriteFuzzPart(out, part);
    }
  }

 private:
  // The test game data's stored files of fighter 1 (the model file, the motion bank, the motion table), made once.
  std::vector<uint8_t> own_[kFighterFuzzParts];
  qvr1::testing::StepRecorder recorder_;
  StepWatchScope watch_{recorder_};
  qvr1::testing::SoundCallsNoted sound_calls_{recorder_};
  std::unique_ptr<qvr1::testing::SyntheticFighter> builder_;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  return StartGuestFuzzingWithSeeds<FighterLoadFuzzStage>(*argc, *argv);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GuestFuzzHarness<FighterLoadFuzzStage>()->Run(FighterFuzzParse(data, size));
  return 0;
}
