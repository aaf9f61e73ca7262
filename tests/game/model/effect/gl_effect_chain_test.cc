// The primitive group's effect chain run by PrimGroupRun through the GL back
// end on both paths, over a frame of a patterned block on a flat colour, read
// back from the screen target against a numpy model of the passes: each pass
// of the effects' vertex program (the whole target) is given to the model with
// its pixel program and constant p0 as the device held them, and the model
// applies them in order to the frame (the colour filter,
// `(s0 - p0.x) * p0.w + p0.y + p0.z`, and the copy) with every pass's
// result stored as 8-bit channels. The frame with no effect enabled stays
// exactly as drawn.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/core/memory/mem_heap.h"
#include "game/model/effect/colour_kind4.h"
#include "game/model/effect/prim_create.h"
#include "game/platform/device/host_programs.h"
#include "game/platform/renderer/render_create_texture.h"
#include "game/platform/renderer/render_frame.h"
#include "game/platform/renderer/screen_passes.h"
#include "game/render/effect/effect_device.h"
#include "game/render/effect/prim_group.h"
#include "game/render/effect/prim_group_run.h"
#include "rex/memory/guest_access.h"
#include "sdk/gpu/gpu_backend.h"
#include "sdk/gpu/gpu_device.h"
#include "sdk/gpu/gpu_objects.h"
#include "sdk/gpu/gpu_program_library.h"
#include "tests/game/model/effect/effect_resources_rig.h"
#include "tests/game/platform/device_fixture.h"
#include "tests/support/gl_context.h"
#include "tests/support/gpu_draw_recorder.h"
#include "tests/support/json_numbers.h"
#include "tests/support/python_script.h"

namespace {

namespace gpu = sdk::gpu;

constexpr const char* kChainModel = R"(import json
import sys
import numpy as np

f32 = np.float32
cases = json.loads(sys.argv[1])

for case in cases:
    w, h = case['size']
    ox, oy = case['block_at']
    picture = np.tile(np.array(case['clear'], f32) / 255, (h, w, 1))
    block = np.array(case['block'], dtype=np.uint32).reshape(case['block_size'], case['block_size'])
    rgb = np.stack([(block >> s) & 0xFF for s in (16, 8, 0)], -1).astype(f32) / f32(255)
    picture[oy:oy + rgb.shape[0], ox:ox + rgb.shape[1]] = rgb
    for program, p0 in case['passes']:
        p0 = np.array(p0, f32)
        if program == 55:
            picture = (picture - p0[0]) * p0[3] + p0[1] + p0[2]
        elif program != 54:
            raise ValueError('pixel program %d is not modelled' % program)
        picture = np.rint(np.clip(picture, 0, 1) * 255) / f32(255)
    out = np.rint(picture * 255).astype(int)
    print(' '.join('%02x%02x%02x' % tuple(out[y, x]) for y in range(h) for x in range(w)))
)";

constexpr uint32_t kBlockSize = 8;
constexpr int kBlockX = 20, kBlockY = 12;
constexpr uint32_t kFlat = 0xFF406080;
constexpr uint32_t kColourFilterKind = 4;

class GlEffectChainTest : public qvr1::testing::RenderDeviceTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    RenderDeviceTest::SetUp();
    QVR1_REQUIRE_GL_OR_SKIP();
    const char* path = GetParam();
    gpu::GpuSetBackendFactory([this, path] {
      std::unique_ptr<gpu::GpuBackend> backend = qvr1::testing::MakeGlBackend(path);
      auto recorder = std::make_unique<qvr1::testing::GpuDrawRecorder>(std::move(backend));
      recorder_ = recorder.get();
      return recorder;
    });
    gpu::GpuChooseBackend(gpu::GpuBackendChoice::kOpenGl);
    RegisterHostPrograms();  // as the device set-up does
    ASSERT_EQ(InitDevice("640x480", 3), 1u);
    ASSERT_NE(recorder_, nullptr);
    ASSERT_TRUE(resources_.Build(renderer_made_));
    picture_ = MemAlloc(sizeof(SharedRef));
    *rex::GuestPtr<SharedRef>(picture_) = {};
    RenderCreateTexture(picture_, renderer_made_, 0, kBlockSize, kBlockSize, 0, 0);
    const auto* texels = rex::GuestPtr<gpu::GpuTexture>(target(picture_).texture);
    for (uint32_t y = 0; y < kBlockSize; ++y) {
      for (uint32_t x = 0; x < kBlockSize; ++x) {
        const uint32_t texel = 0xFF000000u | (x * 37 + y * 11) % 256 << 16 | (y * 29 + 7) % 256 << 8 | (x * 53) % 256;
        block_.push_back(texel);
        rex::Store<uint32_t>(texels->header.data + y * texels->pitch + x * 4, texel);
      }
    }
  }
  void TearDown() override {
    if (picture_ != 0) StdSharedRelease(rex::GuestPtr<SharedRef>(picture_)->control);
    resources_.Release();
    RenderDeviceTest::TearDown();
    gpu::GpuChooseBackend(gpu::GpuBackendChoice::kNull);
    gpu::GpuSetBackendFactory({});
    unsetenv("QVR1_GL_PATH");
  }
  uint32_t group() const { return resources_.group(); }
  PrimGroup& Group() { return *rex::GuestPtr<PrimGroup>(group()); }

  // The frame: the flat colour with the block drawn at its place, then the chain.
  void RunChain(const std::string& name) {
    RenderSetTarget(renderer_made_, RenderFrameSlot(renderer_made_), depth_slot(), 0);
    RenderClear(renderer_made_, 15, kFlat, 1.0f, 0);
    RenderBlitTexture(renderer_made_, rex::GuestPtr<SharedRef>(picture_)->object, kFilterNearest, kBlockX, kBlockY);
    const uint32_t screen = render().current_color_target.object;
    recorder_->TakeDraws();
    PrimGroupRun(group());
    std::string passes;
    for (const qvr1::testing::RecordedGpuDraw& draw : recorder_->TakeDraws()) {
      if (ProgramNumber(draw.device.vertex_shader) != kEffectVertexProgramme) continue;
      const float p0[4] = {draw.device.pixel_constants[0][0], draw.device.pixel_constants[0][1],
                           draw.device.pixel_constants[0][2], draw.device.pixel_constants[0][3]};
      passes += fmt::format("{}[{},{}]", passes.empty() ? "" : ",", ProgramNumber(draw.device.pixel_shader),
                            qvr1::testing::JsonFloats(p0, 4));
    }
    ASSERT_EQ(render().current_color_target.object, screen) << "the chain ends on the screen target";
    const uint32_t surface = rex::GuestPtr<RenderTexture>(screen)->surface;
    pictures_.push_back(gpu::GpuActiveBackend().ReadBack(surface));
    std::string block;
    for (const uint32_t texel : block_) block += fmt::format("{}{}", block.empty() ? "" : ",", texel);
    cases_json_ += fmt::format(
        R"({}{{"size":[{},{}],"clear":[{},{},{}],"block":[{}],"block_size":{},"block_at":[{},{}],"passes":[{}]}})",
        cases_json_.empty() ? "" : ",", pictures_.back().width, pictures_.back().height, kFlat >> 16 & 0xFF,
        kFlat >> 8 & 0xFF, kFlat & 0xFF, block, kBlockSize, kBlockX, kBlockY, passes);
    names_.push_back(name);
  }
  static uint32_t ProgramNumber(uint32_t shader) {
    if (!gpu::GpuIsLiveObject(shader, gpu::GpuKind::kVertexShader) &&
        !gpu::GpuIsLiveObject(shader, gpu::GpuKind::kPixelShader))
      return ~0u;
    return gpu::GpuShaderProgramNumber(shader);
  }
  void ExpectPictures(const std::vector<int>& tolerances) {
    std::istringstream model(
        qvr1::testing::RunPythonScriptWith(QVR1_NUMPY_PYTHON, kChainModel, {"[" + cases_json_ + "]"}));
    for (size_t k = 0; k < pictures_.size(); ++k) {
      SCOPED_TRACE(names_[k]);
      const rex::ui::FrameImage& drawn = pictures_[k];
      int wrong = 0;
      for (int i = 0; i < drawn.width * drawn.height; ++i) {
        std::string word;
        ASSERT_TRUE(model >> word);
        const uint32_t expected = std::stoul(word, nullptr, 16);
        const uint8_t* seen = drawn.Pixel(i % drawn.width, i / drawn.width);
        for (int c = 0; c < 3; ++c) {
          const int want = static_cast<int>(expected >> (16 - 8 * c) & 0xFF);
          if (std::abs(seen[c] - want) > tolerances[k] && wrong++ < 4) {
            ADD_FAILURE() << "pixel " << i % drawn.width << "," << i / drawn.width << " channel " << c << " is "
                          << int{seen[c]} << ", the model says " << want;
          }
        }
      }
      EXPECT_EQ(wrong, 0);
    }
  }

  qvr1::testing::GpuDrawRecorder* recorder_ = nullptr;
  qvr1::testing::EffectResourcesRig resources_;
  uint32_t picture_ = 0;
  std::vector<uint32_t> block_;
  std::string cases_json_;
  std::vector<rex::ui::FrameImage> pictures_;
  std::vector<std::string> names_;
};

TEST_P(GlEffectChainTest, TheColourFilterRunsOverTheFrameAndTheCopyBringsItBack) {
  RunChain("no effect enabled");
  PrimCreate(group(), kColourFilterKind);
  PrimSetParam(group(), kColourFilterKind, 1);
  RunChain("the filter at its defaults");
  PrimObjectKind4& filter = *rex::GuestPtr<PrimObjectKind4>(Group().slots[kColourFilterKind]);
  filter.params[1] = 0.25f;   // the pivot
  filter.params[2] = 0.375f;  // added back
  filter.params[6] = 0.0625f;
  filter.params[5] = 1.5f;  // the contrast
  RunChain("the filter raising the contrast");
  ExpectPictures({0, 0, 1});
}

INSTANTIATE_TEST_SUITE_P(Paths, GlEffectChainTest, ::testing::Values("45", "33"));

}  // namespace
