// libFuzzer target for the camera and light tracks that event scripts play:
// the input is a selector byte (bit 0: light instead of camera; bits 1-3: the
// time step), three big-endian stack words (play count, track entry, camera
// or light number) and the track file, a guarded block of the game memory
// pool that a handle of the loader holds as a loaded file of the input's
// size. Every camera and light of context 1 is given the file; the selected
// kind is started and its hook run for up to 24 frames, the camera objects
// run every frame. The file and the block behind it must come out unchanged.
//
// Run with `--write-seeds=DIR` (and -runs=0) to write seeds made by the model
// tests' builders: their addresses are those of the fuzzed file's block.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "bench/guarded_pool_file.h"
#include "game/core/constants.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/memory/mem_heap.h"
#include "game/core/tasks/task_manager.h"
#include "game/model/light/light_clips.h"
#include "game/model/light/scene_lights.h"
#include "game/render/work/system_work.h"
#include "game/script/camera/camera_apply.h"
#include "game/script/camera/constants.h"
#include "game/script/camera/track_playback.h"
#include "game/script/engine/constants.h"
#include "game/script/engine/script_context.h"
#include "game/script/engine/script_stack.h"
#include "game/script/event_objects/event_object_delete.h"
#include "game/script/event_objects/event_objects.h"
#include "game/script/resources/slot_tables.h"
#include "game/services/loader/loader.h"
#include "rex/cpu/guest_call.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "tests/game/model/support/light_clip_builder.h"
#include "tests/game/model/support/model_builder.h"
#include "tests/game/platform/renderer_record.h"
#include "tests/game/services/loader_pools.h"

namespace {

constexpr size_t kWords = 3;
constexpr size_t kHeader = 1 + 4 * kWords;
constexpr int kFrames = 24;
constexpr uint32_t kHeapBytes = 0x100000;
constexpr int32_t kContext = 1;
constexpr float kSteps[] = {1.0f, -1.0f, 1.5f, -1.5f, 7.0f, -7.0f, 0.25f, std::numeric_limits<float>::quiet_NaN()};
constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

struct Harness : PoolFileHarness {
  Harness() {
    rex::Store<float>(qvr1::core::kImageOneAddress, 1.0f);
    rex::Store<float>(qvr1::core::kImageZeroAddress, 0.0f);
    rex::Store<float>(kEventCameraSizeAddress, 480.0f);
    rex::Store<uint32_t>(kCameraTrackObjectMethods, rex::GuestAddressOfFunction<&EventObjectDelete>());
    rex::Store<uint32_t>(kCameraTrackObjectMethods + 4, rex::GuestAddressOfFunction<&EventObjCameraApply>());
    for (uint32_t i = 0; i < 16; ++i) rex::Store<float>(gMatrixIdentity.address() + 4 * i, kIdentity[i]);
    MatrixStackInit();
    MatrixIdentity(0);
    // Freeing a pool block (the seeds' files) asks the work block's registry lists, empty here.
    *gSystemWork = sdk::crt::malloc(sizeof(SystemWork));
    sdk::crt::memset(*gSystemWork, 0, sizeof(SystemWork));
    MemHeapConstruct(gGlobalHeap.address());
    MemGlobalHeapCreate(sdk::crt::malloc(kHeapBytes), kHeapBytes, 0);
    TaskSystemInit(64, 8);
    ScriptContextsInit();
    ScriptContextAlloc(-1);
    work = ScriptTaskSpawn(ScriptContextAddress(ScriptContextAlloc(-1)), 0, 0) + kScriptTaskWorkOffset;
    SceneLightPoolInit();
    for (int32_t n = 1; n < kEventLightEntries; ++n) (*gEventLights)[kContext][n].scene_light = SceneLightAlloc();
  }

  // Gives the file to every camera and light of the context, each at the step.
  void Give(uint32_t file, float step) {
    for (EventCameraSlot& camera : (*gEventCameraSlots)[kContext]) {
      camera.track = file;
      camera.time_step = step;
    }
    for (int32_t n = 1; n < kEventLightEntries; ++n) {
      (*gEventLights)[kContext][n].track = file;
      (*gEventLights)[kContext][n].time_step = step;
    }
  }

  static void RunObjects() {
    EventObjectListRun(gEventObjectList.address());
    EventObjectListReset(gEventObjectList.address());
  }

  void WriteSeeds(const std::string& folder) {
    const uint8_t probe = 0;
    const uint32_t address = GuardedPoolFile(&probe, 1).address();
    PoolReset();
    {
      qvr1::testing::GuestFile file(0x1000);
      if (file.address() != address) {
        std::fprintf(stderr, "event track fuzzer: the seed block moved\n");
        std::abort();
      }
      qvr1::testing::WriteCameraCurve(
          file, {{.frames = 9, .eye = {{0, 0, 0, 0}, {8, 8, 0, 0}}, .target = {{0, 0, 0, -1}}, .roll = {{0, 0.0f}}},
                 {.kind = kClipHasViewAngle,
                  .frames = 5,
                  .eye = {{0, 0, 0, 0}, {4, 4, 0, 0}},
                  .target = {{0, 0, 0, -1}},
                  .roll = {{0, 0.0f}},
                  .view_angle = {{0, 1.0f}}}});
      Write(folder + "/camera", 0x02, file);
    }
    PoolReset();
    {
      qvr1::testing::GuestFile file(0x1000);
      qvr1::testing::WriteLightClipBank(
          file, {{.kind = kLightClipPoint, .frames = 9, .main = {{0, 0, 0, 0}, {8, 8, 0, 0}}, .colour = {{0, 1, 1, 1}}},
                 {.kind = kLightClipDirectional,
                  .frames = 5,
                  .main = {{0, 0, 0, 1}, {4, 1, 0, 0}},
                  .colour = {{0, 1, 1, 1}}}});
      Write(folder + "/light", 0x03, file);
    }
  }

  // A seed: the selector, play count 2, entry 1, number 2, then the file's bytes.
  static void Write(const std::string& path, uint8_t selector, const qvr1::testing::GuestFile& file) {
    std::vector<uint8_t> bytes{selector, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 2};
    const uint8_t* data = rex::GuestPtr<uint8_t>(file.address());
    bytes.insert(bytes.end(), data, data + file.used());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }

  qvr1::testing::LoaderPools loader;  // holds the input's file and the seeds'
  uint32_t work = 0;
  qvr1::testing::RendererRecord renderer;  // keeps the view the camera objects give it
};

uint32_t BigEndianWord(const uint8_t* bytes) {
  return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | bytes[3];
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  return StartGuestFuzzingWithSeeds<Harness>(*argc, *argv);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  if (size < kHeader) return 0;
  const std::optional<GuardedPoolFile> file = GuardedPoolFile::FromInput(input + kHeader, size - kHeader);
  if (!file) return 0;
  Harness& harness = *GuestFuzzHarness<Harness>();
  const uint32_t handle = qvr1::testing::LoaderPools::Handle(1, file->address(), static_cast<uint32_t>(size - kHeader));
  const bool light = (input[0] & 1) != 0;
  harness.Give(file->address(), kSteps[(input[0] >> 1) & 7]);
  const uint32_t thread = ScriptWorkAt(harness.work).thread;
  ScriptThread& record = ScriptThreadAt(thread);
  for (size_t k = kWords; k-- > 0;) ScriptPushWord(record, BigEndianWord(input + 1 + 4 * k));
  ScriptTaskWork& work = ScriptWorkAt(harness.work);
  uint32_t result =
      light ? EventCmdLightTrackPlay(harness.work, thread) : EventCmdCameraTrackPlay(harness.work, thread);
  Harness::RunObjects();
  for (int frame = 0; frame < kFrames && result == kScriptWaitResume && work.pre_hook_b != 0; ++frame) {
    result = rex::GuestCall<uint32_t>(work.pre_hook_b, harness.work, thread);
    Harness::RunObjects();
  }
  work.pre_hook_b = 0;
  for (size_t k = 0; k < kWords; ++k) ScriptPopWord(record);
  LoaderReleaseData(handle);
  file->CheckGuard();
  if (std::memcmp(rex::GuestPtr<uint8_t>(file->address()), input + kHeader, size - kHeader) != 0) __builtin_trap();
  return 0;
}
