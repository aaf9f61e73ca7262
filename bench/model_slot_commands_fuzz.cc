// libFuzzer target for what the model slot and instance motion commands read
// from a script: the input is a command selector byte, six big-endian stack
// words and the script's data. The selected command runs on model slots of
// context 1 loaded with a known model file, its track-state table and an
// instance with a bound motion; a held motion then runs up to 16 frames.
// Nothing may be written outside context 1's slots and the blocks they own:
// context 0's slots stay zero, the track-state table keeps its header and its
// pool block's guards, and a mesh block keeps its guards (the builder wrote no
// more than its block holds).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "bench/guest_fuzz.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/tasks/task_manager.h"
#include "game/model/create/instance_create.h"
#include "game/model/instance/model_instance.h"
#include "game/model/motion/motion_playback.h"
#include "game/render/resources/pool.h"
#include "game/render/work/system_work.h"
#include "game/script/engine/constants.h"
#include "game/script/engine/script_context.h"
#include "game/script/engine/script_stack.h"
#include "game/script/models/model_slot_commands.h"
#include "game/script/motion/instance_motion.h"
#include "game/script/resources/slot_tables.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "tests/game/model/support/model_builder.h"
#include "tests/game/services/loader_pools.h"

namespace {

using Command = uint32_t (*)(uint32_t, uint32_t);

constexpr Command kCommands[] = {
    EventCmdModelSetStubFlag,   EventCmdModelSetWholeFrame, EventCmdModelSetSpareFloat, EventCmdModelSetLightRadius,
    EventCmdModelSetDrawParams, EventCmdModelSetNodeWord,   EventCmdModelSetOffset,     EventCmdModelSetMeshLevel,
    EventCmdModelBuildMesh,     EventCmdSetMotionStep,      EventCmdInstanceMotionPlay, EventCmdInstanceMotionPlayRange,
};
constexpr size_t kWords = 6;
constexpr size_t kMaxData = 0x200;
constexpr int kHeldFrames = 16;
constexpr int32_t kLoadedSlots[] = {0, 5, 31};
constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

struct Harness {
  Harness() {
    for (uint32_t i = 0; i < 16; ++i) rex::Store<float>(gMatrixIdentity.address() + 4 * i, kIdentity[i]);
    gVecOrigin->w = 1.0f;
    rex::Store<float>(kModelMeshLevelStartAddress, 0.5f);
    MatrixStackInit();
    MatrixIdentity(0);
    PoolCreate(0x100000);
    *gSystemWork = sdk::crt::malloc(sizeof(SystemWork));
    sdk::crt::memset(*gSystemWork, 0, sizeof(SystemWork));
    TaskSystemInit(64, 8);
    ScriptContextsInit();
    ScriptContextAlloc(-1);
    work = ScriptTaskSpawn(ScriptContextAddress(ScriptContextAlloc(-1)), 0, 0) + kScriptTaskWorkOffset;
    data = sdk::crt::malloc(kMaxData);
    files = new qvr1::testing::GuestFile(0x10000);
    file = qvr1::testing::WriteModelFile(
        *files, {{.name = "c01_Hips"}, {.name = "c01_Arm", .parent = 0}, {.name = "c01_Tail", .parent = 0}}, {{}, {}},
        1);
    qvr1::testing::TrackPlan hips{.translation = {{0, 0, 0, 0}, {9, 0, 9, 0}}};
    motion = qvr1::testing::WriteMotionSet(*files, {{"Hips"}, {{.frames = 10, .tracks = {hips}}}});
  }
  // Loads the known model into a few slots of context 1, each with its own table and instance.
  void Load() {
    for (const int32_t m : kLoadedSlots) {
      EventModelSlot& slot = (*gEventModelSlots)[1][m];
      slot.tracked_handle = 0x100;
      slot.tracked_data = file;
      slot.track_states = SwitchSelectionCreate(file, 0);
      slot.instance = ModelInstanceFromFile(slot.track_states, 0, 0);
      if (slot.track_states == 0 || slot.instance == 0) __builtin_trap();
      MotionBind(slot.instance, 0, motion);
    }
  }
  void CheckAndClear() {
    const auto* other = reinterpret_cast<const uint8_t*>(&(*gEventModelSlots)[0]);
    if (std::any_of(other, other + sizeof((*gEventModelSlots)[0]), [](uint8_t b) { return b != 0; })) __builtin_trap();
    for (EventModelSlot& slot : (*gEventModelSlots)[1]) {
      if (slot.mesh != 0) {
        if (PoolBlockSize(slot.mesh) == 0) __builtin_trap();
        PoolFree(slot.mesh);
      }
      if (slot.track_states != 0) {
        if (PoolBlockSize(slot.track_states) == 0 || rex::GuestPtr<SwitchSelection>(slot.track_states)->file != file) {
          __builtin_trap();
        }
        PoolFree(slot.track_states);
      }
      if (slot.instance != 0) PoolFree(slot.instance);
    }
    std::memset(&(*gEventModelSlots)[1], 0, sizeof((*gEventModelSlots)[1]));
  }

  rex::GuestThreadScope thread;
  qvr1::testing::LoaderPools loader;  // holds the known file
  uint32_t work = 0;
  uint32_t data = 0;
  qvr1::testing::GuestFile* files = nullptr;
  uint32_t file = 0;
  uint32_t motion = 0;
};

uint32_t BigEndianWord(const uint8_t* bytes) {
  return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | bytes[3];
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return StartGuestFuzzing<Harness>(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  if (size < 1 + 4 * kWords || size - 1 - 4 * kWords > kMaxData) return 0;
  Harness& harness = *GuestFuzzHarness<Harness>();
  harness.Load();
  const Command command = kCommands[input[0] % std::size(kCommands)];
  const uint32_t length = static_cast<uint32_t>(size - 1 - 4 * kWords);
  std::memcpy(rex::GuestPtr<uint8_t>(harness.data), input + 1 + 4 * kWords, length);
  const uint32_t thread = ScriptWorkAt(harness.work).thread;
  ScriptThread& record = ScriptThreadAt(thread);
  record.v[kRegDataStart] = harness.data;
  record.data_end = harness.data + length;
  for (size_t k = kWords; k-- > 0;) ScriptPushWord(record, BigEndianWord(input + 1 + 4 * k));
  ScriptTaskWork& work = ScriptWorkAt(harness.work);
  work.motion_step = 1.0f;
  uint32_t result = command(harness.work, thread);
  for (int frame = 0; frame < kHeldFrames && result == kScriptWaitResume && work.pre_hook_b != 0; ++frame) {
    result = rex::GuestCall<uint32_t>(work.pre_hook_b, harness.work, thread);
  }
  work.pre_hook_b = 0;
  for (size_t k = 0; k < kWords; ++k) ScriptPopWord(record);
  harness.CheckAndClear();
  return 0;
}
