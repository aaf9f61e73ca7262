// libFuzzer target for camera curve files as the battle scene's camera player
// takes them: the input is the file, copied to the start of a block of the
// game memory pool and zero-filled behind. The file is checked as the
// player's bind checks it; an accepted file is played by the player in curve
// mode, every clip (and one past the last) at times inside, at and past its
// end, with the view rebuilt each time. The file's bytes must come out
// unchanged: the camera code never writes into a loaded file.
//
// Run with `--write-seeds=DIR` (and -runs=0) to write seed files made by the
// model tests' builder: their addresses are those of this program's block.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

#include "bench/guest_fuzz.h"
#include "game/model/data/camera_curve_check.h"
#include "game/scene/battle_scene/battle_scene_work.h"
#include "game/scene/battle_scene/camera/scene_camera.h"
#include "rex/memory/guest_access.h"
#include "tests/game/model/support/model_fixture.h"

namespace {

using qvr1::testing::CameraClipPlan;
using qvr1::testing::GuestFile;

constexpr uint32_t kFileBytes = 0x4000;  // run with -max_len no larger than this
constexpr int32_t kClipsPlayed = 4;
constexpr float kTimes[] = {0.0f, 0.5f, 3.0f, 29.0f, 1000.0f};

// The model tests' fixture, set up once: the fuzzed file's block is the first
// of the pool, so it lies at the same address in every run.
class CameraCurveFuzzStage : public qvr1::testing::ModelTest {
 public:
  CameraCurveFuzzStage() {
    SetUp();
    input_.emplace(kFileBytes);
    BattleSceneCameraBind();
    BattleSceneCameraStart();
  }
  void TestBody() override {}

  void Run(const uint8_t* file, size_t size) {
    uint8_t* block = rex::GuestPtr<uint8_t>(input_->address());
    std::memcpy(block, file, size);
    std::fill(block + size, block + kFileBytes, uint8_t{0});
    if (CameraCurveFileAccepted(input_->address(), "camera curve fuzzer")) Play(input_->address());
    if (std::memcmp(block, file, size) != 0) __builtin_trap();
  }

  void WriteSeeds(const std::string& folder) {
    const auto seed = [&](const std::string& name, const std::vector<CameraClipPlan>& clips) {
      input_.emplace(kFileBytes);
      qvr1::testing::WriteCameraCurve(*input_, clips);
      std::ofstream out(folder + "/" + name, std::ios::binary);
      out.write(rex::GuestPtr<char>(input_->address()), input_->used());
    };
    const CameraClipPlan still{.frames = 1, .eye = {{0, 0, 5, 50}}, .target = {{0, 0, 5, 0}}, .roll = {{0, 0.0f}}};
    const CameraClipPlan moving{.kind = 0x10,
                                .frames = 30,
                                .eye = {{0, 0, 5, 50}, {10, 10, 5, 40}, {29, 0, 8, 30}},
                                .target = {{0, 0, 5, 0}, {29, 1, 4, 0}},
                                .roll = {{0, 0.0f}, {15, 0.3f}},
                                .view_angle = {{0, 0.8f}, {29, 1.2f}}};
    seed("one_clip", {still});
    seed("two_clips", {moving, still});
  }

 private:
  void Play(uint32_t file) {
    SceneCameraPlayer& player = *gSceneCameraPlayer;
    player.curve_data = file;
    gBattleSceneWork->time_step = 1.0f;
    const int32_t clips =
        std::min(static_cast<int32_t>(rex::GuestPtr<CameraCurveFile>(file)->clip_count), kClipsPlayed);
    for (int32_t clip = 0; clip <= clips; ++clip) {
      player.curve = clip;
      for (float time : kTimes) {
        player.time = time;
        BattleSceneCameraApply();
        BattleSceneCameraAdvance();
      }
    }
    player.curve_data = 0u;
  }

  std::optional<GuestFile> input_;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  return StartGuestFuzzingWithSeeds<CameraCurveFuzzStage>(*argc, *argv);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kFileBytes) return 0;
  GuestFuzzHarness<CameraCurveFuzzStage>()->Run(data, size);
  return 0;
}
