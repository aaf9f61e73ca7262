// libFuzzer target for the key smoothing command's reads of a loaded motion:
// the input is five big-endian stack words (word 0 first: key, track, clip,
// motion slot, model slot) and then patches of three bytes each (a 16-bit
// big-endian offset and a byte) laid over a known motion file, so that its
// counts, flags and addresses come out of step with its contents. The motion
// is bound at slot 2 of an instance in model slots 0, 5 and 31 of context 1
// (the binding refuses a file its check does not accept) and the command runs
// once. The command may change no more than six bytes, all inside the motion
// file's bytes; the instance, context 0's slots and a guarded block behind
// the motion must stay as they were.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "bench/guest_fuzz.h"
#include "game/core/tasks/task_manager.h"
#include "game/model/create/instance_create.h"
#include "game/model/instance/model_instance.h"
#include "game/model/motion/motion_playback.h"
#include "game/render/resources/pool.h"
#include "game/render/work/system_work.h"
#include "game/script/engine/constants.h"
#include "game/script/engine/script_context.h"
#include "game/script/engine/script_stack.h"
#include "game/script/models/model_blend_commands.h"
#include "game/script/resources/slot_tables.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "tests/game/model/support/model_builder.h"
#include "tests/game/services/loader_pools.h"

namespace {

using qvr1::testing::GuestFile;
using qvr1::testing::TrackPlan;

constexpr size_t kWords = 5;
constexpr size_t kPatchBytes = 3;
constexpr int32_t kMotionSlot = 2;
constexpr int32_t kLoadedSlots[] = {0, 5, 31};
constexpr uint32_t kGuardBytes = 64;
constexpr uint8_t kGuard = 0xA5;
constexpr size_t kMostChanged = 6;

struct Harness {
  Harness() {
    PoolCreate(0x40000);
    // Freeing a pool block asks the work block's registry lists, empty here.
    *gSystemWork = sdk::crt::malloc(sizeof(SystemWork));
    sdk::crt::memset(*gSystemWork, 0, sizeof(SystemWork));
    TaskSystemInit(64, 8);
    ScriptContextsInit();
    ScriptContextAlloc(-1);
    work = ScriptTaskSpawn(ScriptContextAddress(ScriptContextAlloc(-1)), 0, 0) + kScriptTaskWorkOffset;
  }
  rex::GuestThreadScope thread;
  qvr1::testing::LoaderPools loader;  // holds the input's files
  uint32_t work = 0;
};

// Two clips of two tracks, one with 8-byte and one with 12-byte track records, and one without rotations.
qvr1::testing::MotionPlan KnownMotion() {
  const TrackPlan keyed{.rotation = {{0, 1, 2, 3}, {1, -1, 5, 9}, {2, 7, 8, -9}, {3, 0, 0, 0}},
                        .translation = {{0, 1, 2, 3}},
                        .scale = {{0, 1, 1, 1}}};
  const TrackPlan single{.rotation = {{0, 4, 4, 4}}, .translation = {{0, 1, 1, 1}}, .scale = {{0, 2, 2, 2}}};
  return {{"Hips", "Leg"},
          {{.flags = 0x1, .frames = 12, .tracks = {keyed, single}},
           {.flags = 0x11, .frames = 12, .tracks = {single, keyed}},
           {.flags = 0x0, .frames = 12, .tracks = {keyed, keyed}}}};
}

std::vector<uint8_t> BytesAt(uint32_t address, uint32_t length) {
  const uint8_t* bytes = rex::GuestPtr<uint8_t>(address);
  return {bytes, bytes + length};
}

uint32_t BigEndianWord(const uint8_t* bytes) {
  return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | bytes[3];
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return StartGuestFuzzing<Harness>(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  if (size < 4 * kWords) return 0;
  Harness& harness = *GuestFuzzHarness<Harness>();
  PoolReset();
  GuestFile models(0x4000);
  const uint32_t instance = ModelInstanceCreate(
      qvr1::testing::WriteModelData(models, {{.name = "Hips"}, {.name = "Leg", .parent = 0}}), 0, 0);
  GuestFile motions(0x1000);
  const uint32_t set = qvr1::testing::WriteMotionSet(motions, KnownMotion());
  const uint32_t guard = PoolAlloc(kGuardBytes, 0, 0, 0);
  if (instance == 0 || guard == 0) __builtin_trap();
  std::memset(rex::GuestPtr<uint8_t>(guard), kGuard, kGuardBytes);
  uint8_t* motion_bytes = rex::GuestPtr<uint8_t>(motions.address());
  for (size_t at = 4 * kWords; at + kPatchBytes <= size; at += kPatchBytes) {
    const uint32_t offset = (uint32_t{input[at]} << 8 | input[at + 1]) % motions.used();
    motion_bytes[offset] = input[at + 2];
  }
  MotionBind(instance, kMotionSlot, set);
  for (const int32_t m : kLoadedSlots) (*gEventModelSlots)[1][m].instance = instance;

  const std::vector<uint8_t> motion_before = BytesAt(motions.address(), motions.capacity());
  const std::vector<uint8_t> instance_before = BytesAt(instance, PoolBlockSize(instance));
  const uint32_t thread = ScriptWorkAt(harness.work).thread;
  ScriptThread& record = ScriptThreadAt(thread);
  for (size_t k = kWords; k-- > 0;) ScriptPushWord(record, BigEndianWord(input + 4 * k));
  if (EventCmdModelKeySmooth(harness.work, thread) != kScriptContinue) __builtin_trap();
  for (size_t k = 0; k < kWords; ++k) ScriptPopWord(record);

  const std::vector<uint8_t> motion_after = BytesAt(motions.address(), motions.capacity());
  std::vector<size_t> changed;
  for (size_t i = 0; i < motion_after.size(); ++i) {
    if (motion_after[i] != motion_before[i]) changed.push_back(i);
  }
  if (changed.size() > kMostChanged || (!changed.empty() && changed.back() >= motions.used())) __builtin_trap();
  if (!changed.empty() && changed.back() - changed.front() >= kMostChanged) __builtin_trap();
  if (BytesAt(instance, PoolBlockSize(instance)) != instance_before) __builtin_trap();
  const uint8_t* guard_bytes = rex::GuestPtr<uint8_t>(guard);
  if (std::any_of(guard_bytes, guard_bytes + kGuardBytes, [](uint8_t b) { return b != kGuard; })) __builtin_trap();
  const auto* other = reinterpret_cast<const uint8_t*>(&(*gEventModelSlots)[0]);
  if (std::any_of(other, other + sizeof((*gEventModelSlots)[0]), [](uint8_t b) { return b != 0; })) __builtin_trap();
  std::memset(&(*gEventModelSlots)[1], 0, sizeof((*gEventModelSlots)[1]));
  return 0;
}
