// libFuzzer target for a stage's data files: the input holds files A, B and C
// (three big-endian 16-bit sizes, then the files), each placed in a pool block
// with guard bytes behind it and held by a loader handle, marked raw and given
// its kind's tag. The stage is prepared (relocation of B, C and A, the table
// build) and switched in; then the ground queries and the three hit queries
// run on both variants at points the input picks. A refused file A is left
// byte for byte as it came (unless it was relocated and the tables could not
// be built); nothing behind a file's block is written. The cone test's marker
// lines are drawn on the batch tests' real renderer.
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "bench/guest_fuzz.h"
#include "game/core/data/prepared_blocks.h"
#include "game/render/resources/pool.h"
#include "game/services/effects/effect_tasks.h"
#include "game/services/loader/loader.h"
#include "game/stage/control/effect_system.h"
#include "game/stage/control/stage_loading.h"
#include "game/stage/hits/stage_hit_queries.h"
#include "game/stage/hits/stage_surfaces.h"
#include "game/stage/records/stage_hits.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "sdk/gpu/gpu_device.h"
#include "tests/game/render/batch_fixture.h"
#include "tests/game/services/loader_pools.h"
#include "tests/support/image_tables/battle_image_tables.h"
#include "tests/support/image_tables/stage_image_tables.h"
#include "tests/support/stage/stage_data_writer.h"

namespace {

constexpr uint32_t kPoolBytes = 0x100000;
constexpr uint32_t kMaxFileBytes = 0x8000;
constexpr uint32_t kGuardBytes = 64;
constexpr uint8_t kGuard = 0xA5;
constexpr uint32_t kSizeBytes = 6;
const char* const kStageFileTags[3] = {qvr1::testing::kTestStageTagKind1, qvr1::testing::kTestStageTagKind3,
                                       qvr1::testing::kTestStageTagKind2};

// The harness runs over the batch tests' real renderer, on which the cone
// test draws its marker lines; each input starts a new frame record.
class StageFilesHarness : public qvr1::testing::BatchTest {
 public:
  StageFilesHarness() {
    SetUp();
    for (const auto& words : {qvr1::testing::BattleImageWords(), qvr1::testing::StageImageWords()}) {
      for (const qvr1::testing::ImageWord& word : words) rex::Store<uint32_t>(word.address, word.value);
    }
    // The pool's frees look their blocks up in the lists of the fixture's system work block.
    PoolCreate(kPoolBytes);
    loader_.emplace(4, 4);
  }
  void TestBody() override {}

  void WriteSeeds(const std::string& folder) const {
    const qvr1::testing::StageFiles files = qvr1::testing::WriteSyntheticStage();
    std::vector<uint8_t> seed;
    for (const std::vector<uint8_t>* file : {&files.a, &files.b, &files.c}) {
      seed.push_back(static_cast<uint8_t>(file->size() >> 8));
      seed.push_back(static_cast<uint8_t>(file->size()));
    }
    for (const std::vector<uint8_t>* file : {&files.a, &files.b, &files.c}) {
      seed.insert(seed.end(), file->begin(), file->end());
    }
    std::ofstream(folder + "/synthetic_stage", std::ios::binary)
        .write(reinterpret_cast<const char*>(seed.data()), static_cast<std::streamsize>(seed.size()));
  }
  // Forgets the last input's draws.
  void NewFrame() {
    sdk::gpu::GpuClearFrameCommands(device_);
    for (RenderFrameArena& arena : render().frame_arena) arena.top = arena.base;
  }

 private:
  std::optional<qvr1::testing::LoaderPools> loader_;
};

struct PlacedStageFile {
  uint32_t address = 0;
  uint32_t size = 0;
  uint32_t guard = 0;
  std::vector<uint8_t> raw;

  bool GuardKept() const {
    const uint8_t* bytes = rex::GuestPtr<uint8_t>(guard);
    for (uint32_t i = 0; i < kGuardBytes; ++i) {
      if (bytes[i] != kGuard) return false;
    }
    return true;
  }
  bool Unchanged() const { return std::memcmp(rex::GuestPtr<uint8_t>(address), raw.data(), size) == 0; }
};

void RunQueries(const uint8_t* data, size_t size) {
  const auto coordinate = [data, size](size_t i) {
    return static_cast<float>(static_cast<int8_t>(data[i % size])) * 2.0f;
  };
  rex::GuestLocal<StageHitProbe> probe;
  rex::GuestLocal<std::array<Vec4, 2>> segment;
  rex::GuestLocal<StageHitResult> result;
  for (uint32_t variant = 0; variant < 2; ++variant) {
    gEffectWork->current_index = variant;
    const float x = coordinate(7 + variant);
    const float z = coordinate(11 + variant);
    EffectStageFighterUpdate(x, z, 0);
    EffectStageFighterUpdateB(x, z);
    EffectStageFighterUpdateC(x, z);
    *probe = StageHitProbe{Vec4{x, coordinate(13), z, 1.0f}, 4.0f, 16.0f};
    if (StageHitPoint(probe.address(), 0, 0) > static_cast<int32_t>(kStageHitCapacity)) __builtin_trap();
    *segment = {Vec4{x, coordinate(17), z, 1.0f}, Vec4{coordinate(19), coordinate(23), coordinate(29), 1.0f}};
    if (StageHitSegmentNearest(result.address(), segment.address(), segment.address() + 16) >
        static_cast<int32_t>(kStageHitCapacity)) {
      __builtin_trap();
    }
    StageHitSegment(segment.address(), segment.address() + 16);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  return StartGuestFuzzingWithSeeds<StageFilesHarness>(*argc, *argv);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kSizeBytes) return 0;
  uint32_t sizes[3];
  uint64_t total = kSizeBytes;
  for (uint32_t i = 0; i < 3; ++i) {
    sizes[i] = uint32_t{data[2 * i]} << 8 | data[2 * i + 1];
    total += sizes[i];
    if (sizes[i] < 4 || sizes[i] > kMaxFileBytes) return 0;
  }
  if (total > size) return 0;
  GuestFuzzHarness<StageFilesHarness>()->NewFrame();
  PoolReset();
  EffectSystemShutdown();
  EffectTaskInit();
  std::array<PlacedStageFile, 3> files;
  const uint8_t* next = data + kSizeBytes;
  for (uint32_t i = 0; i < 3; ++i) {
    PlacedStageFile& file = files[i];
    file.size = sizes[i];
    file.address = PoolAlloc(file.size, 0, 0, 0);
    file.guard = PoolAlloc(kGuardBytes, 0, 0, 0);
    if (file.address == 0 || file.guard == 0) __builtin_trap();
    std::memset(rex::GuestPtr<uint8_t>(file.address), 0, PoolBlockSize(file.address));
    std::memcpy(rex::GuestPtr<uint8_t>(file.address), next, file.size);
    std::memset(rex::GuestPtr<uint8_t>(file.guard), kGuard, kGuardBytes);
    next += file.size;
    rex::Store<uint8_t>(file.address, '#');
    std::memcpy(rex::GuestPtr<uint8_t>(file.address + 1), kStageFileTags[i], 3);
    file.raw.assign(rex::GuestPtr<uint8_t>(file.address), rex::GuestPtr<uint8_t>(file.address) + file.size);
    StageDataBlock& pending = gEffectWork->pending;
    pending.handles[i] = qvr1::testing::LoaderPools::Handle(1, file.address, file.size);
    pending.files[i] = file.address;
  }
  gEffectWork->stage_active = 1;
  StageDataPrepare();
  for (const PlacedStageFile& file : files) {
    if (!file.GuardKept()) __builtin_trap();
  }
  if (gEffectWork->pending.files[0] == 0) {
    // Refused: file A is as it came unless it was relocated before its tables could not be built.
    if (!PreparedBlockKnown(files[0].address) && !files[0].Unchanged()) __builtin_trap();
  } else {
    StageDataSwitch();
    RunQueries(data, size);
    for (const PlacedStageFile& file : files) {
      if (!file.GuardKept()) __builtin_trap();
    }
  }
  EffectSystemShutdown();
  LoaderReset(0);
  return 0;
}
