// The primitive group's effect chain run by PrimGroupRun through the GL back
// end on both paths, each effect kind over a frame of a patterned block on a
// flat colour. Every pass of the effects' vertex program is read back as it is
// drawn: the images at its stages, its target, its pixel program, its
// constants and its samplers go to a numpy model of the post-effect programs,
// which computes each pass from the images the pass sampled (so a pass is
// judged on its own, with no error carried from the one before) and compares
// it with what the pass wrote: exactly where every stage samples the nearest
// texel, within 1 where one filters. The passes' programs and target sizes are
// checked against each kind's plan, and the frame with no effect enabled stays
// exactly as drawn. The stage's noise texture reaches the frame as the grey
// texels it wrote.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/core/memory/mem_heap.h"
#include "game/model/effect/colour_kind4.h"
#include "game/model/effect/constants.h"
#include "game/model/effect/depth_kind1.h"
#include "game/model/effect/glow_kind2.h"
#include "game/model/effect/noise_texture.h"
#include "game/model/effect/overlay_kind0.h"
#include "game/model/effect/prim_create.h"
#include "game/model/effect/selective_glow_kind3.h"
#include "game/platform/device/host_programs.h"
#include "game/platform/renderer/render_create_texture.h"
#include "game/platform/renderer/render_frame.h"
#include "game/platform/renderer/screen_passes.h"
#include "game/render/effect/effect_device.h"
#include "game/render/effect/prim_group.h"
#include "game/render/effect/prim_group_run.h"
#include "game/render/view/view_setup.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/gpu/gl/gl_mappings.h"
#include "sdk/gpu/gpu_backend.h"
#include "sdk/gpu/gpu_device.h"
#include "sdk/gpu/gpu_objects.h"
#include "sdk/gpu/gpu_program_library.h"
#include "tests/game/model/effect/effect_resources_rig.h"
#include "tests/game/platform/device_fixture.h"
#include "tests/support/gl/gl_context.h"
#include "tests/support/gl/gpu_draw_recorder.h"
#include "tests/support/host/python_script.h"
#include "tests/support/host/scoped_temp_dir.h"
#include "tests/support/references/json_numbers.h"

namespace {

// What the layer's and the selective glow's draw routines blit into their targets.
uint32_t g_renderer = 0;
// Objects, not references; the fixture keeps the references. They are global because the draw
// routines are plain guest functions that cannot reach the fixture, and TearDown zeroes them.
uint32_t g_layer_picture = 0;
uint32_t g_glow_picture = 0;

}  // namespace

// Draws into whichever target is bound when the effect calls it. Nearest filtering keeps the
// picture's texels exact.
void GlEffectChainTestDrawLayer() { RenderBlitTexture(g_renderer, g_layer_picture, kFilterNearest, 40, 30); }
REX_FUNC(GlEffectChainTestDrawLayer);
uint32_t GlEffectChainTestDrawGlow() {
  RenderBlitTexture(g_renderer, g_glow_picture, kFilterNearest, 60, 40);
  return 1;
}
REX_FUNC(GlEffectChainTestDrawGlow);

namespace {

namespace gpu = sdk::gpu;

// Each pass: its program, target and constants, and for stages 0-3 the image
// file (or none), the filters and the address modes; the images are 8-bit RGBA,
// row 0 at the top. Sampling follows the samplers (nearest: the texel under the
// coordinate; linear: the four around it, weighed); every pass reads its uv at
// the pixel's centre over the whole target.
constexpr const char* kPassModel = R"(import json
import sys
import numpy as np

f32 = np.float32
passes = json.load(open(sys.argv[1]))

def load(image):
    w, h = image['size']
    return np.fromfile(image['file'], np.uint8).reshape(h, w, 4).astype(f32) / f32(255)

def address(i, n, mode):
    if mode == 'repeat':
        return i % n, np.ones(i.shape, bool)
    if mode == 'mirror':
        m = i % (2 * n)
        return np.where(m < n, m, 2 * n - 1 - m), np.ones(i.shape, bool)
    inside = (i >= 0) & (i < n)
    return np.clip(i, 0, n - 1), inside if mode == 'border' else np.ones(i.shape, bool)

def fetch(stage, x, y):
    img = stage['image']
    h, w = img.shape[:2]
    xs, xin = address(x, w, stage['wrap'][0])
    ys, yin = address(y, h, stage['wrap'][1])
    return img[ys, xs] * (xin & yin)[..., None]

# A coordinate on a texel edge may take either texel, on each axis apart:
# `edge` 0 takes the one after the edge, 1 the one before it.
def nearest(x, edge):
    return (np.floor(x) if edge == 0 else np.ceil(x) - 1).astype(int)

def sample(stage, u, v, edge):
    img = stage['image']
    h, w = img.shape[:2]
    if not stage['linear']:
        return fetch(stage, nearest(u * w, edge[0]), nearest(v * h, edge[1]))
    x = u * w - f32(0.5)
    y = v * h - f32(0.5)
    x0 = np.floor(x)
    y0 = np.floor(y)
    fx = (x - x0)[..., None]
    fy = (y - y0)[..., None]
    x0 = x0.astype(int)
    y0 = y0.astype(int)
    top = fetch(stage, x0, y0) * (1 - fx) + fetch(stage, x0 + 1, y0) * fx
    bottom = fetch(stage, x0, y0 + 1) * (1 - fx) + fetch(stage, x0 + 1, y0 + 1) * fx
    return top * (1 - fy) + bottom * fy

def run(program, p, s, u, v, edge):
    sample_at = lambda k, u, v: sample(s[k], u, v, edge)
    s0 = lambda du=0, dv=0: sample_at(0, u + f32(du), v + f32(dv))
    if program == 54:
        return s0()
    if program == 55:
        out = s0()
        out[..., :3] = (out[..., :3] - p[0][0]) * p[0][3] + p[0][1] + p[0][2]
        return out
    if program == 56:
        layer = sample_at(1, u, v)
        du = (layer[..., 0] - f32(0.5)) * 2 * p[0][0] * p[0][1]
        dv = (layer[..., 1] - f32(0.5)) * 2 * p[0][0] * p[0][2]
        out = sample_at(0, u + du, v + dv)
        out[..., :3] += p[0][3] * layer[..., 2:3]
        return out
    if program == 57:
        depth = sample_at(1, u, v)[..., 0]
        t = np.clip((depth - p[1][1]) / (p[1][0] - p[1][1]), 0, 1)
        a = np.clip(np.abs(t - p[1][2]) * p[1][3], 0, 1)[..., None]
        h, w = s[0]['image'].shape[:2]
        blurred = sum(s0(2 * i / f32(w), 2 * j / f32(h)) for j in (-1, 0, 1) for i in (-1, 0, 1)) / f32(9)
        return s0() * (1 - a) + blurred * a
    if program in (58, 59, 60):
        entries = {58: 3, 59: 5, 60: 8}[program]
        offset = lambda k: p[k // 2][0:2] if k % 2 == 0 else p[k // 2][2:4]
        weight = lambda k: p[4 + k // 4][k % 4]
        out = weight(0) * s0()
        for k in range(1, entries):
            o = offset(k - 1)
            out = out + weight(k) * (s0(o[0], o[1]) + s0(-o[0], -o[1]))
        return out
    if program == 61:
        out = s0()
        out[..., :3] = np.maximum(out[..., :3] - p[0][1], 0) * p[0][0]
        return out
    if program == 62:
        out = s0()
        glow = sum(p[1][k] * sample_at(k + 1, u, v)[..., :3] for k in range(3))
        out[..., :3] = p[0][0] * out[..., :3] + p[0][1] * glow
        return out
    if program == 63:
        return sum(p[i][2] * s0(p[i][0], p[i][1]) for i in range(13))
    raise ValueError('pixel program %d is not modelled' % program)

FACTORS = {0: lambda s, d: 0, 1: lambda s, d: 1, 6: lambda s, d: s[..., 3:4], 7: lambda s, d: 1 - s[..., 3:4]}

# How far a pass may stray: nothing where every stage samples the nearest
# texel; else 1 for each unit of weight its filtered reads carry in all (each
# such read is within 1 of the exact value): the blurs' weights sum to at most
# 1, the directional blur's to its intensity, the composite's levels (read
# magnified) to p0.y x (p1.x + p1.y + p1.z).
def tolerance(program, p, stages):
    if not any(s['linear'] for s in stages.values()):
        return 0
    weight = 1
    if program == 62:
        weight = p[0][1] * (p[1][0] + p[1][1] + p[1][2])
    elif program == 63:
        weight = sum(p[i][2] for i in range(13))
    return max(1, int(np.ceil(weight - 1e-4)))

def blended(case, out, before):
    if case['blend'] is None:
        return out
    op, source, destination = case['blend']
    if op != 0:
        raise ValueError('blend op %d is not modelled' % op)
    out = np.clip(out, 0, 1)
    return out * FACTORS[source](out, before) + before * FACTORS[destination](out, before)

written = {}
for n, case in enumerate(passes):
    p = np.array(case['constants'], f32)
    out_image = load(case['target'])
    h, w = out_image.shape[:2]
    stages = {}
    for k, stage in enumerate(case['stages']):
        if stage is not None:
            # The minifying filter where the image is larger than the target, else the magnifying one.
            minified = stage['size'][0] > w or stage['size'][1] > h
            stages[k] = dict(stage, image=load(stage), linear=stage['linear'][0 if minified else 1])
    v, u = np.meshgrid((np.arange(h, dtype=f32) + f32(0.5)) / f32(h), (np.arange(w, dtype=f32) + f32(0.5)) / f32(w),
                       indexing='ij')
    before = written.get(case['target']['surface'])
    seen = np.rint(out_image * 255)
    allowed = tolerance(case['program'], p, stages)
    models = [np.rint(np.clip(blended(case, run(case['program'], p, stages, u, v, edge).astype(f32), before), 0, 1) * 255)
              for edge in ((0, 0), (0, 1), (1, 0), (1, 1))]
    error = np.min([np.abs(seen[..., :3] - model[..., :3]) for model in models], axis=0)
    wrong = np.argwhere(error > allowed)
    written[case['target']['surface']] = seen / f32(255)
    for y, x, c in wrong[:4]:
        print('pass %d (program %d): pixel %d,%d channel %d is %d, the model says %d' %
              (n, case['program'], x, y, c, seen[y, x, c], models[0][y, x, c]))
    print('pass %d: %d wrong' % (n, len(wrong)))
)";

// The layer and glow pictures pack unreduced products into byte channels and rely on coordinates
// of 0 to 7: x * 30 reaches 210 here, but with 16 texels it would reach 450 and spill into the
// next channel.
constexpr uint32_t kBlockSize = 8;
constexpr int kBlockX = 20, kBlockY = 12;
// Alpha, red, green and blue from the top byte. The three colours differ, so swapped channels
// would show.
constexpr uint32_t kFlat = 0xFF406080;
// These also index the group's slots. The effects run in slot order and not in the order they were
// enabled: the last chain test enables 4, 1, 2, 0 and expects the passes of 0, 1, 2, 4.
constexpr uint32_t kLayerKind = 0, kDepthKind = 1, kGlowKind = 2, kSelectiveGlowKind = 3, kColourFilterKind = 4;
constexpr uint32_t kEffectStages = 4;

// Runs each test on one GL path, named by the parameter. A recorder wrapped round the back end
// calls NotePass after each draw; NotePass saves the images and describes the pass as JSON, and
// ExpectPassesModelled hands the collected passes to the Python model. The parameter comes from
// WithParamInterface because the base fixture is already a test class.
class GlEffectChainTest : public qvr1::testing::RenderDeviceTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    RenderDeviceTest::SetUp();
    // May leave SetUp here. GoogleTest still runs TearDown, which therefore has to cope with a
    // null recorder, null pictures and resources that were never built.
    QVR1_REQUIRE_GL_OR_SKIP();
    const char* path = GetParam();
    // Handed to SamplerKeyOf in NotePass, so that the wrap modes told to the model are worked out
    // for the path under test.
    mirror_once_ = std::string(path) == "45";
    // The back end owns the recorder, and the recorder owns the real GL back end; recorder_ only
    // borrows it. The lambda holds this fixture, so TearDown has to take the factory away again.
    gpu::GpuSetBackendFactory([this, path] {
      std::unique_ptr<gpu::GpuBackend> backend = qvr1::testing::MakeGlBackend(path);
      auto recorder = std::make_unique<qvr1::testing::GpuDrawRecorder>(std::move(backend));
      recorder_ = recorder.get();
      return recorder;
    });
    gpu::GpuChooseBackend(gpu::GpuBackendChoice::kOpenGl);
    RegisterHostPrograms();  // as the device set-up does
    // The factory, the choice of back end and the host programs must be in place by now, as the
    // device is brought up here.
    ASSERT_EQ(InitDevice("640x480", 3), 1u);
    // Still null if the device came up without calling the factory, in which case no pass would
    // ever be noted.
    ASSERT_NE(recorder_, nullptr);
    ASSERT_TRUE(resources_.Build(renderer_made_));
    g_renderer = renderer_made_;
    picture_ = MakePicture([](uint32_t x, uint32_t y) {
      // Green depends on y alone and blue on x alone, and neither repeats within the block, so a
      // shift by a texel along either axis changes the picture. The texel at (1, 2) has red 37 +
      // 22 = 59, green 58 + 7 = 65 and blue 53.
      return 0xFF000000u | (x * 37 + y * 11) % 256 << 16 | (y * 29 + 7) % 256 << 8 | (x * 53) % 256;
    });
    // Offsets of up to a third of a layer texel each way (times the strength), and a blue to add.
    g_layer_picture = Object(layer_picture_ = MakePicture([](uint32_t x, uint32_t y) {
                               // The model reads a shift as (channel - 0.5) x 2. Red rises from 80
                               // to 164, which gives -0.37 to 0.29 across x, and green falls from
                               // 176 to 92, which gives 0.38 to -0.28 down y.
                               return 0xFF000000u | (0x50 + x * 12) << 16 | (0xB0 - y * 12) << 8 | (x * 8 + y * 16);
                             }));
    g_glow_picture = Object(glow_picture_ = MakePicture([](uint32_t x, uint32_t y) {
                              // Every third diagonal is bright; the texels between have no green
                              // and at most 210 in red and blue.
                              return (x + y) % 3 == 0 ? 0xFFFFE0A0u : 0xFF000000u | (x * 30) << 16 | (y * 30);
                            }));
    // Hooked up last, so nothing drawn during the set-up is noted.
    recorder_->SetAfterDraw([this](uint32_t device) { NotePass(device); });
  }
  void TearDown() override {
    // Unhooked first, so a draw made while things are released does not reach a fixture that is
    // going away.
    if (recorder_ != nullptr) recorder_->SetAfterDraw({});
    for (const uint32_t picture : {picture_, layer_picture_, glow_picture_}) {
      // The pictures, and then the resources, are released while the device that made them still
      // exists.
      if (picture != 0) StdSharedRelease(rex::GuestPtr<SharedRef>(picture)->control);
    }
    g_renderer = g_layer_picture = g_glow_picture = 0;
    resources_.Release();
    RenderDeviceTest::TearDown();
    // The choice and the factory are process-wide. Left as they were, later tests would come up on
    // GL through a lambda that holds a destroyed fixture.
    gpu::GpuChooseBackend(gpu::GpuBackendChoice::kNull);
    gpu::GpuSetBackendFactory({});
    // The environment also outlives the fixture, and a path left set would carry over into later
    // tests.
    unsetenv("QVR1_GL_PATH");
  }
  uint32_t group() const { return resources_.group(); }
  PrimGroup& Group() { return *rex::GuestPtr<PrimGroup>(group()); }
  template <typename Kind>
  Kind& Effect(uint32_t kind) {
    // Unchecked: the slot must have been filled by PrimCreate, and Kind must be the type that
    // belongs to this kind.
    return *rex::GuestPtr<Kind>(Group().slots[kind]);
  }
  void Enable(uint32_t kind) {
    // Creating an effect does not make it run; the parameter does. The selective glow's test
    // relies on this when it creates the layer but expects no pass from it.
    PrimCreate(group(), kind);
    PrimSetParam(group(), kind, 1);
  }

  // A block-sized picture (a reference) with the texel of each place.
  template <typename Texel>
  uint32_t MakePicture(Texel texel) {
    const uint32_t picture = MemAlloc(sizeof(SharedRef));
    *rex::GuestPtr<SharedRef>(picture) = {};
    RenderCreateTexture(picture, renderer_made_, 0, kBlockSize, kBlockSize, 0, 0);
    const auto* texels = rex::GuestPtr<gpu::GpuTexture>(target(picture).texture);
    for (uint32_t y = 0; y < kBlockSize; ++y) {
      for (uint32_t x = 0; x < kBlockSize; ++x) {
        // Rows lie a pitch apart, which may be more than the 32 bytes of eight texels. Store
        // writes in guest byte order, so alpha is the first byte of a texel.
        rex::Store<uint32_t>(texels->header.data + y * texels->pitch + x * 4, texel(x, y));
      }
    }
    return picture;
  }
  static uint32_t Object(uint32_t picture) { return rex::GuestPtr<SharedRef>(picture)->object; }

  // Writes an image read back from the back end and gives its entry for the model.
  std::string SaveImage(uint32_t object) {
    const rex::ui::FrameImage image = gpu::GpuActiveBackend().ReadBack(object);
    EXPECT_FALSE(image.rgba.empty()) << "object " << object << " has no host image";
    // Numbered by a counter that never goes back, because the model reads the files only at the
    // end and needs every image of every pass still there.
    const std::string file = (dir_.path() / fmt::format("{}.rgba", images_++)).string();
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(image.rgba.data()), static_cast<std::streamsize>(image.rgba.size()));
    last_size_ = fmt::format("{}x{}", image.width, image.height);
    // A fragment without its braces, so that NotePass can add a stage's filters and wrap modes to
    // the same JSON object. The surface number lets the model find what was last written to a
    // target, which it needs when a pass blends.
    return fmt::format(R"("file":"{}","size":[{},{}],"surface":{})", file, image.width, image.height, object);
  }
  static std::string WrapName(GLint wrap) {
    // These names are the ones the model's address function tests for; any other name makes it
    // clamp to the edge.
    switch (wrap) {
      case GL_REPEAT:
        return "repeat";
      case GL_MIRRORED_REPEAT:
        return "mirror";
      case GL_CLAMP_TO_BORDER:
        return "border";
      default:
        return "clamp";
    }
  }
  static const char* Linear(GLint filter) {
    // Only the filter within an image level counts, so GL_NEAREST_MIPMAP_LINEAR is nearest here.
    // The result is a JSON literal, hence the text.
    return filter == GL_LINEAR || filter == GL_LINEAR_MIPMAP_NEAREST || filter == GL_LINEAR_MIPMAP_LINEAR ? "true"
                                                                                                          : "false";
  }
  // After each draw of the effects' quad: what it sampled and wrote, for the model.
  void NotePass(uint32_t device) {
    const gpu::GpuDevice& d = gpu::DeviceRecord(device);
    // The vertex program marks the effects' quads. Draws with any other one enter neither the plan
    // nor the model.
    if (ProgramNumber(d.vertex_shader) != kEffectVertexProgramme) return;
    const uint32_t program = ProgramNumber(d.pixel_shader);
    std::string stages;
    for (uint32_t k = 0; k < kEffectStages; ++k) {
      if (k > 0) stages += ",";
      if (d.textures[k] == 0) {
        // An unbound stage still takes its place in the list, since the model knows a stage by its
        // position.
        stages += "null";
        continue;
      }
      const auto& words = d.fetch_constants[k];
      // The sampler is derived from the fetch constants in force at this draw, so the model
      // filters and wraps as the pass was set up to.
      const gpu::GlSamplerKey key = gpu::SamplerKeyOf(words[0], words[3], words[4], mirror_once_);
      stages += fmt::format(R"({{{},"linear":[{},{}],"wrap":["{}","{}"]}})", SaveImage(d.textures[k]),
                            Linear(key.min_filter), Linear(key.mag_filter), WrapName(key.wrap_s), WrapName(key.wrap_t));
    }
    std::string blend = "null";
    if (d.states[gpu::kStateAlphaBlendEnable] != 0) {
      // The operation, then the source and destination factors. With [0,6,7] the model computes
      // out x alpha + before x (1 - alpha). It raises an error for an operation other than 0 or a
      // factor outside 0, 1, 6 and 7, so an unmodelled blend cannot pass unnoticed.
      blend = fmt::format("[{},{},{}]", uint32_t{d.states[gpu::kStateBlendOp]}, uint32_t{d.states[gpu::kStateSrcBlend]},
                          uint32_t{d.states[gpu::kStateDestBlend]});
    }
    std::string constants;
    // Thirteen registers are as many as any modelled program reads: program 63 takes one for each
    // of its 13 samples.
    for (uint32_t r = 0; r < 13; ++r) {
      const float p[4] = {d.pixel_constants[r][0], d.pixel_constants[r][1], d.pixel_constants[r][2],
                          d.pixel_constants[r][3]};
      constants += fmt::format("{}{}", r == 0 ? "" : ",", qvr1::testing::JsonFloats(p, 4));
    }
    // Must come after the stages: SaveImage leaves the size of its image in last_size_, and the
    // plan below takes that as the target's size.
    const std::string target = SaveImage(d.render_targets[0]);
    // Doubled braces are literal ones to fmt. The objects are joined by commas, and the enclosing
    // brackets are added when the file is written.
    passes_json_ += fmt::format(R"({}{{"program":{},"constants":[{}],"stages":[{}],"blend":{},"target":{{{}}}}})",
                                passes_json_.empty() ? "" : ",", program, constants, stages, blend, target);
    // Gives an entry such as 55@640x480, which is what the tests compare.
    plan_ += fmt::format("{}{}@{}", plan_.empty() ? "" : " ", program, last_size_);
  }

  // The frame: the flat colour with the block drawn at its place, then the
  // chain. Gives the passes' programs and target sizes in order.
  std::string RunChain(float depth = 1.0f) {
    RenderSetTarget(renderer_made_, RenderFrameSlot(renderer_made_), depth_slot(), 0);
    RenderClear(renderer_made_, 15, kFlat, depth, 0);
    RenderBlitTexture(renderer_made_, Object(picture_), kFilterNearest, kBlockX, kBlockY);
    const uint32_t screen = render().current_color_target.object;
    const uint32_t surface = rex::GuestPtr<RenderTexture>(screen)->surface;
    // Taken once the block is drawn and before the chain, so a difference from after_ is the
    // chain's doing.
    before_ = gpu::GpuActiveBackend().ReadBack(surface);
    // Only the plan starts afresh. The JSON keeps growing, so a test can run the chain several
    // times and have all the passes judged by one run of the model.
    plan_.clear();
    PrimGroupRun(group());
    EXPECT_EQ(render().current_color_target.object, screen) << "the chain ends on the screen target";
    // Reads the surface looked up before the run, so both images are of the same one.
    after_ = gpu::GpuActiveBackend().ReadBack(surface);
    return std::exchange(plan_, {});
  }
  static uint32_t ProgramNumber(uint32_t shader) {
    if (!gpu::GpuIsLiveObject(shader, gpu::GpuKind::kVertexShader) &&
        !gpu::GpuIsLiveObject(shader, gpu::GpuKind::kPixelShader))
      return ~0u;
    return gpu::GpuShaderProgramNumber(shader);
  }
  // Every pass noted since the last call against the model.
  void ExpectPassesModelled() {
    const std::string file = (dir_.path() / "passes.json").string();
    // The exchange empties the list, so no pass is judged twice.
    std::ofstream(file) << "[" << std::exchange(passes_json_, {}) << "]";
    // The model prints one summary for each pass, after up to four lines about single wrong
    // pixels. It rounds its result to 8 bits and tries both sides of a texel edge on each axis,
    // keeping the smallest error.
    std::istringstream model(qvr1::testing::RunPythonScriptWith(QVR1_NUMPY_PYTHON, kPassModel, {file}));
    std::string line;
    int lines = 0;
    while (std::getline(model, line)) {
      ++lines;
      // The leading space matters: "10 wrong" contains "0 wrong" but not " 0 wrong". Pixel lines
      // lack the phrase as well, so they are reported along with their summary.
      if (line.find(" 0 wrong") == std::string::npos) ADD_FAILURE() << line;
    }
    // Without this, a run that noted no pass, or a model that printed nothing, would count as a
    // success.
    EXPECT_GT(lines, 0) << "no pass was modelled";
  }

  qvr1::testing::GpuDrawRecorder* recorder_ = nullptr;
  qvr1::testing::EffectResourcesRig resources_;
  qvr1::testing::ScopedTempDir dir_;
  bool mirror_once_ = true;
  uint32_t picture_ = 0, layer_picture_ = 0, glow_picture_ = 0;
  int images_ = 0;
  std::string passes_json_, plan_, last_size_;
  rex::ui::FrameImage before_, after_;
};

TEST_P(GlEffectChainTest, WithNoEffectEnabledTheFrameStaysAsDrawn) {
  // An empty plan means that not even the copy back to the screen runs, so the comparison below
  // can ask for identical bytes.
  EXPECT_EQ(RunChain(), "");
  EXPECT_EQ(after_.rgba, before_.rgba);
}

TEST_P(GlEffectChainTest, TheColourFilterRunsOverTheFrameAndTheCopyBringsItBack) {
  Enable(kColourFilterKind);
  // The filter cannot write the image it is reading, so it draws into another target and program
  // 54 copies the result back.
  EXPECT_EQ(RunChain(), "55@640x480 54@640x480");
  EXPECT_EQ(after_.rgba, before_.rgba) << "the defaults leave the frame";
  PrimObjectKind4& filter = Effect<PrimObjectKind4>(kColourFilterKind);
  filter.params[1] = 0.25f;   // the pivot
  filter.params[2] = 0.375f;  // added back
  filter.params[6] = 0.0625f;
  filter.params[5] = 1.5f;  // the contrast
  RunChain();
  // Judges four passes: two from the run with the defaults and two from the run with the values
  // above.
  ExpectPassesModelled();
}

TEST_P(GlEffectChainTest, TheLayerMovesTheFrameByItsOffsetsAndAddsItsBlue) {
  Enable(kLayerKind);
  EXPECT_EQ(RunChain(), "56@640x480 54@640x480");
  const uint32_t layer_surface =
      rex::GuestPtr<RenderTexture>(Effect<PrimObjectKind0>(kLayerKind).layer_colour.object)->surface;
  const rex::ui::FrameImage layer_image = gpu::GpuActiveBackend().ReadBack(layer_surface);
  EXPECT_EQ(fmt::format("{}x{}", layer_image.width, layer_image.height), "320x240") << "the layer is half the screen";
  // The first run had no routine in the layer's list; from here on the picture is drawn into the
  // layer on each run.
  IdListPush(Group().slots[kLayerKind], rex::GuestAddressOfFunction<&GlEffectChainTestDrawLayer>());
  PrimObjectKind0& layer = Effect<PrimObjectKind0>(kLayerKind);
  layer.layer_param_a = 1.0f;
  layer.layer_param_b = 0.5f;
  RunChain();
  layer.layer_param_a = 8.0f;  // moves whole texels of the frame
  RunChain();
  ExpectPassesModelled();
}

TEST_P(GlEffectChainTest, TheDepthPassBlursByTheDepthsDistanceFromItsFocus) {
  Enable(kDepthKind);
  PrimObjectKind1& depth = Effect<PrimObjectKind1>(kDepthKind);
  gViewCurrent->near_depth = 0.2f;
  struct Case {
    float depth, focus, strength;
  };
  // t = (depth - near) / (1 - near): at the focus a copy, then half and all of the blur.
  for (const Case& c : {Case{0.6f, 0.5f, 1.0f}, Case{0.6f, 0.0f, 1.0f}, Case{1.0f, 0.0f, 4.0f}}) {
    depth.depth_param_a = c.focus;
    depth.depth_param_b = c.strength;
    EXPECT_EQ(RunChain(c.depth), "57@640x480 54@640x480");
  }
  ExpectPassesModelled();
}

TEST_P(GlEffectChainTest, TheGlowBlursItsReducedCopyOnThreeLevelsAndAddsThem) {
  Enable(kGlowKind);
  const std::string plan = RunChain();
  // Program 61 makes the reduced copy. Each blur then takes two passes, the second at half the
  // size, and 62 adds the three levels to the frame. In the model programs 58, 59 and 60 have 3, 5
  // and 8 weights; all but the first serve two samples, which makes 5, 9 and 15 samples.
  EXPECT_EQ(plan, "61@320x240 58@320x240 58@160x120 59@320x240 59@160x120 60@320x240 60@160x120 62@640x480 54@640x480");
  PrimObjectKind2& glow = Effect<PrimObjectKind2>(kGlowKind);
  // Scales what is left above the threshold. The flat colour's red, 0x40 or 0.251, falls below 0.3
  // and becomes 0, while its blue, 0x80 or 0.502, becomes about 0.40.
  glow.base.pre_params[0] = 2.0f;
  glow.base.pre_params[1] = 0.3f;  // the threshold
  glow.composite[0] = 0.75f;
  glow.composite[1] = 0.5f;
  glow.composite[4] = 1.0f;
  glow.composite[5] = 0.5f;
  glow.composite[6] = 0.25f;
  RunChain();
  ExpectPassesModelled();
}

TEST_P(GlEffectChainTest, TheSelectiveGlowBlursWhatItsRoutineDrewAndAddsItOverTheFrame) {
  PrimCreate(group(), kLayerKind);  // its depth target lies at the same EDRAM tile, at another size
  Enable(kSelectiveGlowKind);
  // One copy is the effect's own and the other is the chain's return to the screen target.
  EXPECT_EQ(RunChain(), "54@640x480 54@640x480") << "nothing drawn to glow: a copy";
  PrimObjectKind3& glow = Effect<PrimObjectKind3>(kSelectiveGlowKind);
  glow.draw_callback = rex::GuestAddressOfFunction<&GlEffectChainTestDrawGlow>();
  EXPECT_EQ(RunChain(),
            "61@160x120 63@160x120 63@160x120 63@80x60 63@80x60 63@40x30 63@40x30 54@640x480 54@640x480 54@640x480");
  const auto surface_size = [](const SharedRef& target) {
    const rex::ui::FrameImage image =
        gpu::GpuActiveBackend().ReadBack(rex::GuestPtr<RenderTexture>(target.object)->surface);
    return fmt::format("{}x{}", image.width, image.height);
  };
  // The glow's targets and the layer's depth target must each keep their own size, although the
  // depth targets share a place in EDRAM.
  EXPECT_EQ(surface_size(glow.glow_colour), "160x120");
  EXPECT_EQ(surface_size(glow.glow_depth), "160x120");
  EXPECT_EQ(surface_size(Effect<PrimObjectKind0>(kLayerKind).layer_depth), "320x240");
  glow.base.pre_params[0] = 0.0f;  // the blur reads the glow's own target
  glow.blur_angle = 0.5f;
  // The directional blur's weights add up to this intensity, so the model allows a filtered pass
  // of program 63 an error of 2 instead of 1.
  glow.glow_intensity = 2.0f;
  RunChain();
  ExpectPassesModelled();
}

TEST_P(GlEffectChainTest, TheBattlesKindsRunInOrderEachOverTheLastOnesResult) {
  // Enabled out of order on purpose of the check below, which expects ascending kinds. Only one
  // copy closes the chain, where each effect run alone had its own, because every effect reads the
  // result of the one before it.
  for (const uint32_t kind : {kColourFilterKind, kDepthKind, kGlowKind, kLayerKind}) Enable(kind);
  gViewCurrent->near_depth = 0.2f;
  Effect<PrimObjectKind1>(kDepthKind).depth_param_b = 1.0f;
  Effect<PrimObjectKind4>(kColourFilterKind).params[5] = 1.25f;
  EXPECT_EQ(RunChain(0.6f),
            "56@640x480 57@640x480 61@320x240 58@320x240 58@160x120 59@320x240 59@160x120 60@320x240 60@160x120 "
            "62@640x480 55@640x480 54@640x480");
  ExpectPassesModelled();
}

TEST_P(GlEffectChainTest, TheNoiseTextureDrawsAsTheGreyTexelsItWrote) {
  constexpr uint32_t kSize = 256;  // as the stage makes it: 5 octaves over twice the unit square
  const uint32_t noise = NoiseTextureInit(MemAlloc(sizeof(NoiseTexture)));
  NoiseTextureGenerate(noise, renderer_made_, kSize, kSize, 5, qvr1::effect::kNoiseGain, 2.0f);
  const uint32_t texture = rex::GuestPtr<NoiseTexture>(noise)->texture.object;
  RenderSetTarget(renderer_made_, RenderFrameSlot(renderer_made_), depth_slot(), 0);
  RenderClear(renderer_made_, 15, kFlat, 1.0f, 0);
  // Drawn at the origin without scaling, so frame pixel (x, y) must show texel (x, y). The 256
  // rows fit in the frame's 480.
  RenderBlitTexture(renderer_made_, texture, kFilterNearest, 0, 0);
  const uint32_t surface = rex::GuestPtr<RenderTexture>(render().current_color_target.object)->surface;
  const rex::ui::FrameImage frame = gpu::GpuActiveBackend().ReadBack(surface);
  const auto* texels = rex::GuestPtr<gpu::GpuTexture>(rex::GuestPtr<RenderTexture>(texture)->texture);
  int wrong = 0, greys = 0;
  std::vector<bool> seen_grey(256);
  for (uint32_t y = 0; y < kSize; ++y) {
    for (uint32_t x = 0; x < kSize; ++x) {
      // Skips the alpha byte, which comes first in guest order, and reads one colour byte as the
      // grey that all three channels of the pixel must show.
      const uint8_t grey = rex::Load<uint8_t>(texels->header.data + y * texels->pitch + x * 4 + 1);
      const uint8_t* pixel = frame.Pixel(static_cast<int>(x), static_cast<int>(y));
      if (!seen_grey[grey]) ++greys;
      seen_grey[grey] = true;
      // The count goes up for each wrong pixel, but only the first four are described, so a wholly
      // wrong image does not flood the log.
      if ((pixel[0] != grey || pixel[1] != grey || pixel[2] != grey) && wrong++ < 4) {
        ADD_FAILURE() << "pixel " << x << "," << y << " is " << int{pixel[0]} << "," << int{pixel[1]} << ","
                      << int{pixel[2]} << ", the texture's grey " << int{grey};
      }
    }
  }
  EXPECT_EQ(wrong, 0);
  // A texture of one flat grey would also match its own drawing pixel for pixel, so the number of
  // distinct greys is checked too.
  EXPECT_GT(greys, 64) << "a cloud of many greys";
  rex::GuestVirtualCall<uint32_t>(noise, 0, 1u);
}

// Every test above runs once for each path. GoogleTest names them by index, so a name ending in /0
// is path 45 and one ending in /1 is path 33.
INSTANTIATE_TEST_SUITE_P(Paths, GlEffectChainTest, ::testing::Values("45", "33"));

}  // namespace
