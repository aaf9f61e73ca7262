// The blend, depth, alpha-test and stencil modes the game's draws use, applied
// through the render state block to a real renderer, as the device values they
// reach: the default blend mode is an alpha blend, the auras' mode additive,
// the default depth word less-or-equal, the fades' word always, and the
// transition models' sided word less-or-equal, as it draws just after a depth
// clear.
#include <gtest/gtest.h>

#include <array>

#include "game/render/state/draw_state.h"
#include "game/render/state/render_state_block.h"
#include "game/render/work/system_work.h"
#include "sdk/gpu/gpu_device.h"
#include "tests/game/render/batch_fixture.h"

namespace {

namespace gpu = sdk::gpu;
using qvr1::testing::BatchTest;

// Device values.
constexpr uint32_t kAdd = 0, kSubtract = 1, kReverseSubtract = 4;
constexpr uint32_t kOne = 1, kSrcAlpha = 6, kInvSrcAlpha = 7;
constexpr uint32_t kEqual = 2, kLessEqual = 3, kGreater = 4, kAlways = 7;
constexpr uint32_t kReplace = 2, kIncrementSaturated = 3;

constexpr uint32_t kFlagBlend = 0x800;
constexpr uint32_t kFlagAlphaTest = 0x1000;
constexpr uint32_t kFadeWord = 0x30000;            // full-screen fades, dims and backdrops
constexpr uint32_t kCutAtZeroWord = 0x30002;       // the start screen's fade
constexpr uint32_t kStencilBWord = 0x0005440A;     // the default word with stencil mode B
constexpr uint32_t kSidedModelsWord = 0x00070002;  // the transition models under the announcement's fade

struct ModeCase {
  const char* what;
  uint32_t mode_word;
  uint32_t flags;
  uint64_t blend_mode;
  uint32_t stencil_switch;
  std::array<uint32_t, 5> blend;    // op, source, destination, source alpha, destination alpha
  std::array<uint32_t, 3> alpha;    // test enable, comparison, reference
  std::array<uint32_t, 2> depth;    // enable, comparison
  std::array<uint32_t, 3> stencil;  // enable, comparison, pass op
};

TEST_F(BatchTest, TheGameModesReachTheDeviceAsTheirBlendDepthAlphaAndStencilValues) {
  const ModeCase cases[] = {
      {"68, the default: alpha blend, a cut-out at one half, less-or-equal depth",
       kDrawModeWordDefault,
       kFlagBlend | kFlagAlphaTest,
       68,
       0,
       {kAdd, kSrcAlpha, kInvSrcAlpha, kOne, kOne},
       {1, kGreater, 128},
       {1, kLessEqual},
       {0, 0, 0}},
      {"72, the auras: additive",
       kDrawModeWordDefault,
       kFlagBlend,
       72,
       0,
       {kAdd, kSrcAlpha, kOne, kOne, kOne},
       {0, 0, 0},
       {1, kLessEqual},
       {0, 0, 0}},
      {"66: destination minus source",
       kDrawModeWordDefault,
       kFlagBlend,
       66,
       0,
       {kReverseSubtract, kSrcAlpha, kOne, kOne, kOne},
       {0, 0, 0},
       {1, kLessEqual},
       {0, 0, 0}},
      {"6: source minus destination",
       kDrawModeWordDefault,
       kFlagBlend,
       6,
       0,
       {kSubtract, kOne, kSrcAlpha, kOne, kOne},
       {0, 0, 0},
       {1, kLessEqual},
       {0, 0, 0}},
      {"fade word: depth always passes",
       kFadeWord,
       kFlagBlend,
       68,
       0,
       {kAdd, kSrcAlpha, kInvSrcAlpha, kOne, kOne},
       {0, 0, 0},
       {1, kAlways},
       {0, 0, 0}},
      {"start-screen fade word: only alpha 0 is cut",
       kCutAtZeroWord,
       kFlagBlend | kFlagAlphaTest,
       68,
       0,
       {kAdd, kSrcAlpha, kInvSrcAlpha, kOne, kOne},
       {1, kGreater, 0},
       {1, kAlways},
       {0, 0, 0}},
      {"the sided models' word: less-or-equal depth, which passes on the cleared depth, and a cut at zero",
       kSidedModelsWord,
       kFlagBlend | kFlagAlphaTest,
       68,
       0,
       {kAdd, kSrcAlpha, kInvSrcAlpha, kOne, kOne},
       {1, kGreater, 0},
       {1, kLessEqual},
       {0, 0, 0}},
      {"stencil mode A writes the reference",
       kDrawModeWordDefault,
       kFlagBlend,
       68,
       1,
       {kAdd, kSrcAlpha, kInvSrcAlpha, kOne, kOne},
       {0, 0, 0},
       {1, kLessEqual},
       {1, kAlways, kReplace}},
      {"stencil mode B draws where the stencil equals it",
       kStencilBWord,
       kFlagBlend,
       68,
       0,
       {kAdd, kSrcAlpha, kInvSrcAlpha, kOne, kOne},
       {1, kGreater, 128},
       {1, kLessEqual},
       {1, kEqual, kIncrementSaturated}},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.what);
    gDrawModeWords->word[0] = c.mode_word;
    SystemWorkAt(work_).switches.stencil_switch = static_cast<uint8_t>(c.stencil_switch);
    // A draw before sets every state the case does not, so each case starts from other values.
    for (auto& state : device().states) state = 0xEE;
    RenderStateApply(work_, c.flags, c.blend_mode, 0);
    const auto* s = device().states;
    EXPECT_EQ(s[gpu::kStateAlphaBlendEnable], 1u);
    EXPECT_EQ((std::array<uint32_t, 5>{s[gpu::kStateBlendOp], s[gpu::kStateSrcBlend], s[gpu::kStateDestBlend],
                                       s[gpu::kStateSrcBlendAlpha], s[gpu::kStateDestBlendAlpha]}),
              c.blend);
    EXPECT_EQ(s[gpu::kStateAlphaTestEnable], c.alpha[0]);
    if (c.alpha[0] != 0) {
      EXPECT_EQ(s[gpu::kStateAlphaFunc], c.alpha[1]);
      EXPECT_EQ(s[gpu::kStateAlphaRef], c.alpha[2]);
    }
    EXPECT_EQ(s[gpu::kStateZEnable], c.depth[0]);
    EXPECT_EQ(s[gpu::kStateZFunc], c.depth[1]);
    EXPECT_EQ(s[gpu::kStateStencilEnable], c.stencil[0]);
    if (c.stencil[0] != 0) {
      EXPECT_EQ(s[gpu::kStateStencilFunc], c.stencil[1]);
      EXPECT_EQ(s[gpu::kStateStencilPass], c.stencil[2]);
    }
  }
}

}  // namespace
