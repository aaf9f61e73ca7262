// libFuzzer target for a fighter's held item: the input after a 4-byte
// control head (item number, the two fighters' item slots, and whether the
// pointer words are moved by the block's address) is the fighter's first model
// file inside a guarded pool block held as a loaded file, whose item table the
// drawing reads. Both fighters draw their held items on a stand-in model of 24
// nodes whose bone table names nodes from the input's first bytes; the
// hierarchy drawing is taken over by a step watcher. Nothing outside the block
// is written and the matrix stack is balanced after every draw.
#include <cstdint>
#include <cstring>
#include <optional>

#include "bench/guarded_pool_file.h"
#include "game/battle/fighter/model/fighter_draw.h"
#include "game/battle/state/battle_work.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/steps/step_watch.h"
#include "game/model/instance/model_instance.h"
#include "game/services/loader/loader.h"
#include "rex/memory/guest_access.h"
#include "rex/memory/guest_memory.h"
#include "tests/game/services/loader_pools.h"
#include "tests/support/doubles/sound_calls_noted.h"

namespace {

constexpr size_t kHeldControlBytes = 4;
constexpr int32_t kHeldModelNodes = 24;

// A model instance of kHeldModelNodes identity world matrices.
uint32_t MakeHeldItemModel() {
  auto& memory = rex::memory::GuestMemory::Instance();
  const uint32_t world_bytes = sizeof(Matrix44) * kHeldModelNodes;
  const uint32_t instance = memory.Allocate(rex::memory::Arena::kHeap, sizeof(ModelInstance) + world_bytes, 0x1000);
  const uint32_t world = instance + sizeof(ModelInstance);
  for (int32_t n = 0; n < kHeldModelNodes; ++n) {
    auto* m = rex::GuestPtr<rex::be<float>>(world + sizeof(Matrix44) * static_cast<uint32_t>(n));
    for (int i = 0; i < 16; ++i) m[i] = i % 5 == 0 ? 1.0f : 0.0f;
  }
  InstanceAt(instance).world = world;
  InstanceAt(instance).node_count = kHeldModelNodes;
  return instance;
}

// Takes over every step without a result.
class HeldItemStepSink : public StepWatcher {
 public:
  std::optional<StepValue> Hear(const StepCall&) override { return StepValue{std::monostate{}}; }
};

struct Harness : PoolFileHarness {
  Harness() : model(MakeHeldItemModel()), watch(sink), sound_calls(sink) {}
  qvr1::testing::LoaderPools loader;
  uint32_t model;
  HeldItemStepSink sink;
  StepWatchScope watch;
  qvr1::testing::SoundCallsNoted sound_calls;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const int result = StartGuestFuzzing<Harness>();
  *gBattleWork = gBattleWorkBlock.address();
  return result;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kHeldControlBytes + 4) return 0;
  const std::optional<GuardedPoolFile> input =
      GuardedPoolFile::FromInput(data + kHeldControlBytes, size - kHeldControlBytes);
  if (!input) return 0;
  const GuardedPoolFile& file = *input;
  Harness& harness = *GuestFuzzHarness<Harness>();
  const uint32_t handle =
      qvr1::testing::LoaderPools::Handle(1, file.address(), static_cast<uint32_t>(size - kHeldControlBytes));
  const uint32_t base = file.address();
  if ((data[3] & 1) != 0 && file.Holds(base + 20, 4)) {
    rex::Store<uint32_t>(base + 20, rex::Load<uint32_t>(base + 20) + base);
  }

  BattleWork& work = *gBattleWorkBlock;
  for (int32_t p = 0; p < kBattlePlayers; ++p) {
    FighterWork& f = work.fighters[p];
    f.player_index = p;
    f.opponent = rex::GuestAddressOf(&work.fighters[1 - p]);
    f.model_instance = harness.model;
    f.model_data[0] = base;
    for (int32_t k = 0; k < kFighterRefPointCount; ++k) {
      f.bone_tables[0][k] = static_cast<int16_t>(static_cast<int8_t>(data[(4 + k) % size]));
    }
    f.bone_source = rex::GuestAddressOf(&f.bone_tables[0][0]);
    f.held_item = data[0];
    f.held_item_slot = static_cast<int8_t>(data[1 + p]);
  }
  const int32_t depth = *gMatrixStackDepth;
  for (int32_t p = 0; p < kBattlePlayers; ++p) {
    FighterDrawHeldItem(rex::GuestAddressOf(&work.fighters[p]));
    if (*gMatrixStackDepth != depth) __builtin_trap();
  }
  file.CheckGuard();
  LoaderReleaseData(handle);
  return 0;
}
