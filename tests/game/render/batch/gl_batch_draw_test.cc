// The primitive batch and the element quads drawn through the GL back end on
// both paths, read back against a numpy model of the device: every draw the
// game's functions made is given to the model as the device record held it
// (programs, constants, states, samplers, the stage-0 texels, the vertices),
// and the model transforms, rasterises, samples (nearest or bilinear, wrapping
// or mirrored), applies the batch programs' tail (the constant colour, the
// depth cue, the fog), the alpha test and the blend. Pixels whose coverage an
// edge decides are left out; flat fills match exactly, the rest within 1.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "game/core/math/math_types.h"
#include "game/core/memory/mem_heap.h"
#include "game/platform/device/host_programs.h"
#include "game/platform/renderer/render_texture.h"
#include "game/platform/renderer/renderer_slots.h"
#include "game/render/batch/element_quad.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/batch/prim_vertex.h"
#include "game/render/shapes/shape_data.h"
#include "game/render/state/draw_state.h"
#include "rex/cpu/guest_call.h"
#include "rex/memory/guest_access.h"
#include "sdk/gpu/gpu_backend.h"
#include "sdk/gpu/gpu_device.h"
#include "sdk/gpu/gpu_texture.h"
#include "tests/game/render/batch_fixture.h"
#include "tests/support/gl/gl_context.h"
#include "tests/support/gl/gpu_draw_recorder.h"
#include "tests/support/host/python_script.h"
#include "tests/support/references/json_numbers.h"

namespace qvr1::testing {
namespace {

namespace gpu = sdk::gpu;

// Takes one argument, a JSON array of cases, and prints one line per case: width times height
// words, row by row from the top, each six hex digits or "-". Every case is replayed twice, with
// triangle edges moved 0.75 target pixels inwards and then outwards, and a pixel gets a colour
// only where both pictures agree. The move is in pixels because it is scaled by edge length over
// area into the edge weights. Dividing by the signed area makes either winding fill, so nothing is
// culled. Depth is not modelled, and a program or primitive it does not know raises an error.
constexpr const char* kDeviceModel = R"(import json
import sys
import numpy as np

f32 = np.float32
cases = json.loads(sys.argv[1])

def compare(func, a, b):
    return [np.zeros_like(a, bool), a < b, a == b, a <= b, a > b, a != b, a >= b, np.ones_like(a, bool)][func]

def address(i, n, mode):
    if mode == 0:
        return i % n
    if mode == 1:
        period = i % (2 * n)
        return np.where(period < n, period, 2 * n - 1 - period)
    return np.clip(i, 0, n - 1)

def sample(texture, uv):
    if texture is None:
        return np.array([0, 0, 0, 1], f32)
    texels = np.array(texture['texels'], dtype=np.uint32)
    h, w = texture['size'][1], texture['size'][0]
    image = np.stack([(texels >> s) & 0xFF for s in (16, 8, 0, 24)], -1).astype(f32).reshape(h, w, 4) / f32(255)
    x, y = uv[..., 0] * w, uv[..., 1] * h
    mode_u, mode_v = texture['address']
    if texture['filter'] == 0:
        return image[address(np.floor(y).astype(int), h, mode_v), address(np.floor(x).astype(int), w, mode_u)]
    x, y = x - f32(0.5), y - f32(0.5)
    x0, y0 = np.floor(x).astype(int), np.floor(y).astype(int)
    fx, fy = (x - x0)[..., None], (y - y0)[..., None]
    at = lambda i, j: image[address(j, h, mode_v), address(i, w, mode_u)]
    top = at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx
    bottom = at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx
    return top * (1 - fy) + bottom * fy

def factor(code, src, dst):
    one = np.ones_like(src)
    return {0: 0 * one, 1: one, 4: src, 5: 1 - src, 6: src[..., 3:4] * one, 7: (1 - src[..., 3:4]) * one,
            8: dst, 9: 1 - dst, 10: dst[..., 3:4] * one, 11: (1 - dst[..., 3:4]) * one,
            16: np.concatenate([np.minimum(src[..., 3:4], 1 - dst[..., 3:4]) * one[..., :3], one[..., 3:]], -1)}[code]

def combine(op, s, d):
    return [s + d, s - d, np.minimum(s, d), np.maximum(s, d), d - s][op]

def blend(draw, src, dst):
    enable, op, source, destination, separate, source_alpha, destination_alpha = draw['blend']
    if not enable:
        return src
    rgb = combine(op, src * factor(source, src, dst), dst * factor(destination, src, dst))
    if separate:
        alpha = combine(op, src * factor(source_alpha, src, dst), dst * factor(destination_alpha, src, dst))
    else:
        alpha = rgb
    return np.concatenate([rgb[..., :3], alpha[..., 3:]], -1)

def vertex_stage(draw):
    c = [np.array(r, f32) for r in draw['c']]
    v = np.array(draw['vertices'], dtype=f32)
    point = np.concatenate([v[:, 0:3], np.ones((len(v), 1), f32)], 1)
    if draw['vertex'] in (5, 6):
        point = point @ np.stack(c[8:12])
    clip = point @ np.stack(c[0:4])
    d = clip[:, 3]
    cue = np.clip(c[13][0] + c[13][1] * d, 0, 1)
    fog = np.clip((c[12][0] - d) * c[12][1], c[12][2], c[12][3])
    return clip, np.concatenate([v[:, 3:9], cue[:, None], fog[:, None]], 1)

def triangles(primitive, n):
    if primitive == 4:
        return [(k, k + 1, k + 2) for k in range(0, n - 2, 3)]
    if primitive == 5:
        return [(0, k, k + 1) for k in range(1, n - 1)]
    if primitive == 6:
        return [(k, k + 1, k + 2) if k % 2 == 0 else (k + 1, k, k + 2) for k in range(n - 2)]
    raise ValueError('primitive %d is not modelled' % primitive)

def shade(draw, a):
    p = [np.array(r, f32) for r in draw['p']]
    colour, uv, cue, fog = a[..., 0:4], a[..., 4:6], a[..., 6], a[..., 7]
    if draw['pixel'] == 5:
        colour = colour * sample(draw['texture'], uv)
    elif draw['pixel'] != 27:
        raise ValueError('pixel program %d is not modelled' % draw['pixel'])
    rgb = colour[..., :3] * (1 - p[2][3]) + p[2][:3] * p[2][3]
    rgb = rgb * (1 - cue)[..., None]
    amount = (p[3][3] * (1 - fog))[..., None]
    rgb = rgb * (1 - amount) + p[3][:3] * amount
    return np.concatenate([rgb, colour[..., 3:]], -1)

def draw_into(draw, picture, grow):
    h, w = picture.shape[:2]
    clip, attributes = vertex_stage(draw)
    ndc = clip[:, :2] / clip[:, 3:4]
    sx, sy = (ndc[:, 0] + 1) / 2 * w, (1 - ndc[:, 1]) / 2 * h
    py, px = np.mgrid[0:h, 0:w].astype(f32) + f32(0.5)
    for t in triangles(draw['primitive'], len(clip)):
        x, y = sx[list(t)], sy[list(t)]
        area = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0])
        if abs(area) < 1e-6:
            continue
        edges = []
        for k in range(3):
            i, j = (k + 1) % 3, (k + 2) % 3
            e = ((x[j] - x[i]) * (py - y[i]) - (y[j] - y[i]) * (px - x[i])) / area
            edges.append((e, np.hypot(x[j] - x[i], y[j] - y[i]) / abs(area)))
        inside = np.all([e + grow * scale >= 0 for e, scale in edges], axis=0)
        if not inside.any():
            continue
        weights = np.stack([e for e, _ in edges]) / clip[list(t), 3][:, None, None]
        weights = weights / weights.sum(0)
        a = sum(weights[k][..., None] * attributes[t[k]] for k in range(3))
        out = shade(draw, a)
        enable, func, reference = draw['alpha_test']
        if enable:
            inside &= compare(func, np.rint(np.clip(out[..., 3], 0, 1) * 255), reference)
        written = np.rint(np.clip(blend(draw, out, picture), 0, 1) * 255) / f32(255)
        mask = np.array([(draw['mask'] >> k) & 1 for k in range(4)], bool)
        picture[inside] = np.where(mask, written[inside], picture[inside])

def run(case, grow):
    w, h = case['size']
    picture = np.tile(np.array(case['clear'], f32) / 255, (h, w, 1))
    for draw in case['draws']:
        draw_into(draw, picture, grow)
    return np.rint(picture * 255).astype(int)

for case in cases:
    shrunk, grown = run(case, -0.75), run(case, 0.75)
    sure = np.all(shrunk == grown, axis=-1)
    words = []
    for y in range(shrunk.shape[0]):
        for x in range(shrunk.shape[1]):
            r, g, b = shrunk[y, x, :3]
            words.append('%02x%02x%02x' % (r, g, b) if sure[y, x] else '-')
    print(' '.join(words))
)";

// The target is a tenth of the 640x480 frame: a frame pixel on a multiple of 10 is a target pixel's edge.
constexpr uint32_t kTargetWidth = 64, kTargetHeight = 48;
// Shared by the target and the texture. The model unpacks each texel as alpha, red, green, blue
// from the top byte down, so DrawsJson checks that a bound texture has this format.
constexpr uint32_t kColourFormat = 0x18280186;
// Alpha, red, green, blue from the top byte: 0xFF305070 is red 48, green 80, blue 112, alpha 255.
// Clear fills the target with it and EndCase gives the model the same value to start from.
constexpr uint32_t kBackground = 0xFF305070;
// Draw flags: the batch's colour on every vertex, stage 0 textured, blended, the colour constant, fog.
constexpr uint32_t kBatchColour = 0x100, kTextured = 0x20, kBlended = 0x800, kColourConstant = 0x8000;
// The batch's shape word: a list of triangles or a strip.
constexpr uint32_t kList = 0, kStrip = 1;
// A 4x4 texture of sixteen different colours.
constexpr uint32_t kTexels[16] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF804020, 0xFF208040,
                                  0xFF402080, 0xFF000000, 0xFFC0C000, 0xFF00C0C0, 0xFFC000C0, 0xFF606060,
                                  0x80FF8000, 0xFF0080FF, 0xFF80FF00, 0xFFA0A0A0};

// Reads one big-endian float from recorded vertex bytes. The copy avoids an unaligned load, and
// the caller must make sure that four bytes follow `at`.
float FloatAt(const std::vector<uint8_t>& bytes, size_t at) {
  rex::be<uint32_t> word;
  std::memcpy(&word, bytes.data() + at, sizeof(word));
  // The conversion to uint32_t puts the bytes in host order; the bit cast has to come after it.
  return std::bit_cast<float>(uint32_t{word});
}

// Runs each test once per GL path named by the parameter. A test builds its cases one at a time
// (Clear, begin, vertices, flush, EndCase) and calls ExpectPictures once at the end, so the model
// is started only once per test. The recorder sits in front of the real back end: the same draws
// make the picture and feed the model.
class GlBatchDrawTest : public BatchTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    QVR1_REQUIRE_GL_OR_SKIP();
    BatchTest::SetUp();
    RegisterHostPrograms();  // as the device set-up does
    std::unique_ptr<gpu::GpuBackend> backend = MakeGlBackend(GetParam());
    ASSERT_NE(backend, nullptr);
    auto recorder = std::make_unique<GpuDrawRecorder>(std::move(backend));
    // The pointer is kept before ownership moves to the installed back end. It is good only until
    // TearDown replaces that back end.
    recorder_ = recorder.get();
    gpu::GpuInstallBackend(std::move(recorder));
    target_ = gpu::GpuCreatePhysicalResource(kTargetWidth, kTargetHeight, kColourFormat, 0, 0);
    gpu::GpuSetRenderTarget(device_, 0, target_);
    // With no depth buffer bound, draws simply land on top of each other in the order they were
    // made, which is how the model replays them.
    gpu::GpuSetDepthStencil(device_, 0);
    // The layout kinds' world (c8-c11) is the current matrix: the identity.
    element_ = MemAlloc(sizeof(ShapeElement));
    // Clears the fields that SetElement does not write, so the draw routines do not read leftover
    // heap bytes.
    std::fill_n(rex::GuestPtr(element_), sizeof(ShapeElement), uint8_t{0});
    texture_ = gpu::GpuCreateTexture(4, 4, 1, 1, 0, kColourFormat, 0, 0);
    const auto* t = rex::GuestPtr<gpu::GpuTexture>(texture_);
    // Rows are `pitch` bytes apart, which may be more than the 16 bytes of four texels. Texel 6,
    // for example, is row 1, column 2, and goes to pitch + 8.
    for (uint32_t k = 0; k < 16; ++k) rex::Store<uint32_t>(t->header.data + k / 4 * t->pitch + k % 4 * 4, kTexels[k]);
    // The batches name textures by index, not by address, so the texture is wrapped in a
    // RenderTexture and made the current set; the tests then refer to it as index 0.
    const uint32_t object = RenderTextureInit(MemAlloc(sizeof(RenderTexture)));
    rex::GuestPtr<RenderTexture>(object)->texture = texture_;
    UseTextureSet(object);
  }
  void TearDown() override {
    // TearDown also runs when SetUp stopped early, for instance because no back end could be made,
    // so either handle may still be 0. Both are released while the back end is still installed,
    // and the back end goes last.
    for (const uint32_t object : {target_, texture_}) {
      if (object != 0) gpu::GpuRelease(object);
    }
    BatchTest::TearDown();
    gpu::GpuInstallBackend(nullptr);
  }

  ShapeElement& Element() { return *rex::GuestPtr<ShapeElement>(element_); }
  // An element of the given corners at `position` (frame pixels), in `colour`.
  void SetElement(Vec4 corner0, Vec4 corner1, Vec4 position, Vec4 colour, float angle, uint32_t flags,
                  uint32_t draw_flags) {
    // Overwrites the one shared element, so it must be called before DrawElement for each new
    // shape. Corners are offsets from `position`: with x from -100 to 100 at 320, the quad spans
    // frame pixels 220 to 420.
    ShapeElement& e = Element();
    e.corner0 = corner0;
    e.corner1 = corner1;
    e.tex_coord0 = {0.0f, 0.0f, 1.0f, 1.0f};
    e.tex_coord1 = {1.0f, 1.0f, 1.0f, 1.0f};
    e.position = position;
    e.colour = colour;
    e.angle = angle;
    e.flags = flags;
    e.draw_flags = draw_flags;
    // The index has to agree with the flag: 0 is the only texture in the set, and -1 goes with an
    // untextured batch.
    e.texture_index = (draw_flags & kTextured) != 0 ? 0 : -1;
  }
  // The element as its dispatcher draws it: a kind-6 batch in the element's colour around one routine.
  void DrawElement(void (*routine)(uint32_t, int32_t), int32_t strip) {
    const ShapeElement& e = Element();
    // The colour is passed as the guest address of the element's own field, so it is whatever
    // SetElement stored last.
    PrimBeginKind6(strip != 0 ? kStrip : kList, e.draw_flags, element_ + offsetof(ShapeElement, colour),
                   e.texture_index, kDrawBlendModeDefault, 0);
    routine(element_, strip);
    PrimFlush();
  }
  // Must open every case. The cases share one target, and the model starts each picture from this
  // colour, so pixels left from an earlier case would count as differences.
  void Clear() { gpu::GpuClear(device_, 0, 0, 0xF, kBackground, 1.0f, 0); }

  // The draws since the last case, as the model reads them.
  std::string DrawsJson() {
    std::string json;
    // Taking the draws empties the recorder, which is what keeps the cases apart. Call this once
    // per case.
    for (const RecordedGpuDraw& draw : recorder_->TakeDraws()) {
      const gpu::GpuDevice& d = draw.device;
      // States come from the device copy stored with the draw, not from the live device, which the
      // flush and later batches have changed since.
      const auto state = [&d](gpu::GpuState s) { return uint32_t{d.states[s]}; };
      // The two known layouts are 16 bytes (position, then a colour word) and 24 bytes (the same,
      // then u and v). Any other stride fails the test and the draw is left out of the JSON.
      if (draw.stride != 16 && draw.stride != 24) {
        ADD_FAILURE() << "a draw of vertices " << draw.stride << " bytes apart is not modelled";
        continue;
      }
      std::string vertices;
      for (size_t at = 0; at + draw.stride <= draw.vertices.size(); at += draw.stride) {
        // The colour word is alpha, red, green, blue from the top, but the model wants x, y, z, r,
        // g, b, a, u, v. So 0x80FF8000 becomes 1, 0.502, 0, 0.502. Vertices without texture
        // coordinates get zeros, so each row has nine numbers.
        rex::be<uint32_t> colour;
        std::memcpy(&colour, draw.vertices.data() + at + 12, 4);
        const float v[9] = {FloatAt(draw.vertices, at),
                            FloatAt(draw.vertices, at + 4),
                            FloatAt(draw.vertices, at + 8),
                            static_cast<float>(colour >> 16 & 0xFF) / 255.0f,
                            static_cast<float>(colour >> 8 & 0xFF) / 255.0f,
                            static_cast<float>(colour & 0xFF) / 255.0f,
                            static_cast<float>(colour >> 24) / 255.0f,
                            draw.stride == 24 ? FloatAt(draw.vertices, at + 16) : 0.0f,
                            draw.stride == 24 ? FloatAt(draw.vertices, at + 20) : 0.0f};
        vertices += (vertices.empty() ? "" : ",") + JsonFloats(v, 9);
      }
      std::string texture = "null";
      // With nothing bound at stage 0 the model gets null, and a textured program then samples
      // opaque black.
      if (d.textures[0] != 0) {
        // The record holds only the texture's address, and the texels are read here rather than at
        // the draw. A test must therefore leave the texture unchanged until EndCase.
        const auto* t = rex::GuestPtr<gpu::GpuTexture>(d.textures[0]);
        EXPECT_EQ(uint32_t{t->format}, kColourFormat);
        std::string texels;
        for (uint32_t y = 0; y < t->height; ++y) {
          for (uint32_t x = 0; x < t->width; ++x) {
            texels += fmt::format("{}{}", texels.empty() ? "" : ",",
                                  rex::Load<uint32_t>(t->header.data + y * t->pitch + 4 * x));
          }
        }
        // Word 0 holds the address modes, u in bits 10 to 12 and v in bits 13 to 15; the model
        // takes 0 as wrap, 1 as mirror and the rest as clamp. Word 3 holds two 2-bit filters, at
        // bits 19 and 21. The model has a single filter, nearest for 0 and otherwise bilinear, so
        // the two must be equal.
        const uint32_t word0 = d.fetch_constants[0][0], word3 = d.fetch_constants[0][3];
        EXPECT_EQ(word3 >> 19 & 3, word3 >> 21 & 3) << "one filter for magnifying and minifying";
        texture = fmt::format(R"({{"size":[{},{}],"texels":[{}],"filter":{},"address":[{},{}]}})", uint32_t{t->width},
                              uint32_t{t->height}, texels, word3 >> 21 & 3, word0 >> 10 & 7, word0 >> 13 & 7);
      }
      // The names and the order inside the lists are a contract with the script, which unpacks
      // `blend` and `alpha_test` by position. Fourteen vertex registers reach c13, the depth cue,
      // and four pixel registers reach p3, the fog colour; a model that reads a higher register
      // needs a larger count here. The comparisons with 0 print as true or false, which JSON
      // accepts.
      json += fmt::format(R"({}{{"vertex":{},"pixel":{},"primitive":{},"vertices":[{}],"c":{},"p":{},"texture":{},)"
                          R"("blend":[{},{},{},{},{},{},{}],"alpha_test":[{},{},{}],"mask":{}}})",
                          json.empty() ? "" : ",", ProgramOf(d.vertex_shader), ProgramOf(d.pixel_shader),
                          draw.primitive, vertices, JsonRegisterRows(d.vertex_constants, 14),
                          JsonRegisterRows(d.pixel_constants, 4), texture, state(gpu::kStateAlphaBlendEnable) != 0,
                          state(gpu::kStateBlendOp), state(gpu::kStateSrcBlend), state(gpu::kStateDestBlend),
                          state(gpu::kStateSeparateAlphaBlendEnable) != 0, state(gpu::kStateSrcBlendAlpha),
                          state(gpu::kStateDestBlendAlpha), state(gpu::kStateAlphaTestEnable) != 0,
                          state(gpu::kStateAlphaFunc), state(gpu::kStateAlphaRef), state(gpu::kStateColorWriteEnable));
    }
    return json;
  }
  // Closes a case: the picture read back and the draws that made it.
  void EndCase(const std::string& name) {
    // The JSON, the picture and the name are appended together, so index k means the same case in
    // all three.
    cases_json_ += fmt::format(R"({}{{"size":[{},{}],"clear":[{},{},{},{}],"draws":[{}]}})",
                               cases_json_.empty() ? "" : ",", kTargetWidth, kTargetHeight, kBackground >> 16 & 0xFF,
                               kBackground >> 8 & 0xFF, kBackground & 0xFF, kBackground >> 24, DrawsJson());
    pictures_.push_back(gpu::GpuActiveBackend().ReadBack(target_));
    names_.push_back(name);
  }
  // Every case's picture against the model's, in one run of the model; `exact` cases allow no difference.
  void ExpectPictures(const std::vector<bool>& exact) {
    // The cases are stored joined by commas, and the brackets added here make them one array.
    // `exact` needs one entry per EndCase, in the same order.
    std::istringstream model(RunPythonScriptWith(QVR1_NUMPY_PYTHON, kDeviceModel, {"[" + cases_json_ + "]"}));
    for (size_t k = 0; k < pictures_.size(); ++k) {
      SCOPED_TRACE(names_[k]);
      std::string line;
      ASSERT_TRUE(std::getline(model, line)) << "the model printed no picture";
      std::istringstream words(line);
      const rex::ui::FrameImage& drawn = pictures_[k];
      ASSERT_EQ(drawn.width, static_cast<int>(kTargetWidth));
      const int tolerance = exact[k] ? 0 : 1;
      int compared = 0, changed = 0, wrong = 0;
      for (uint32_t i = 0; i < kTargetWidth * kTargetHeight; ++i) {
        std::string word;
        // A left-out pixel still takes a word, so the i-th word stays the i-th pixel: with a width
        // of 64, word 130 is pixel 2,2.
        ASSERT_TRUE(words >> word);
        if (word == "-") continue;
        const uint32_t expected = std::stoul(word, nullptr, 16);
        const uint8_t* seen = drawn.Pixel(static_cast<int>(i % kTargetWidth), static_cast<int>(i / kTargetWidth));
        ++compared;
        // Counts compared pixels that the model expects to differ from the background. Without the
        // check on it below, a case that draws nothing on either side would pass.
        changed += expected != (kBackground & 0xFFFFFF) ? 1 : 0;
        for (int c = 0; c < 3; ++c) {
          const int want = static_cast<int>(expected >> (16 - 8 * c) & 0xFF);
          // The increment runs only for a channel outside the tolerance. All of them are counted,
          // but only the first four are printed, so a picture that is wrong everywhere does not
          // flood the log.
          if (std::abs(seen[c] - want) > tolerance && wrong++ < 4) {
            ADD_FAILURE() << "pixel " << i % kTargetWidth << "," << i / kTargetWidth << " channel " << c << " is "
                          << int{seen[c]} << ", the model says " << want;
          }
        }
      }
      EXPECT_EQ(wrong, 0);
      // At least half of the 3072 pixels must have been compared, so a case cannot pass because
      // most of its pixels were left out.
      EXPECT_GT(compared, static_cast<int>(kTargetWidth * kTargetHeight / 2)) << "most pixels are clear of edges";
      EXPECT_GT(changed, 20) << "the draws show";
    }
  }

  GpuDrawRecorder* recorder_ = nullptr;
  uint32_t target_ = 0, texture_ = 0, element_ = 0;
  std::string cases_json_;
  std::vector<rex::ui::FrameImage> pictures_;
  std::vector<std::string> names_;
};

// The element routines draw through kind-6 batches, whose positions are frame pixels. The cases
// differ in rotation, blending, texture and depth, and the two plain forms must give the same
// fill.
TEST_P(GlBatchDrawTest, ElementQuadsPlainTurnedTexturedWithTheirEdgePassAndPastTheFarPlane) {
  const Vec4 colour{0.8f, 0.4f, 0.2f, 1.0f};
  // Plain, as a strip and as two triangles: flat fills on target pixel edges.
  for (const int32_t strip : {1, 0}) {
    // The quad covers frame pixels 220 to 420 by 180 to 300, which is target pixels 22 to 42 by 18
    // to 30 with no partly covered pixel. The colour falls on whole bytes (204, 102, 51), so an
    // exact match can be asked for.
    SetElement({-100, -60, 0, 1}, {100, 60, 0, 1}, {320, 240, 0, 1}, colour, 0.0f, 0, kBatchColour);
    Clear();
    DrawElement(&ElementDrawPlain, strip);
    EndCase(strip != 0 ? "plain strip" : "plain triangles");
  }
  // Turned by 30 degrees and blended at half alpha.
  SetElement({-150, -80, 0, 1}, {150, 80, 0, 1}, {300, 250, 0, 1}, {0.2f, 0.9f, 0.6f, 0.5f}, 30.0f, 0,
             kBatchColour | kBlended);
  // The tilted edges cross pixels, and the blend with the background rounds, so this case is
  // compared within 1.
  Clear();
  DrawElement(&ElementDrawPlain, 1);
  EndCase("turned and blended");
  // Textured (bilinear, the texture stretched over the quad), with the edge pass's two blended copies.
  SetElement({-200, -120, 0, 1}, {200, 120, 0, 1}, {320, 240, 0, 1}, {1.0f, 1.0f, 1.0f, 1.0f}, 0.0f,
             kElementFlagEdgePass, kBatchColour | kTextured);
  // The quad is 40 by 24 target pixels, so one texel spans 10 by 6 and the filter's ramps are wide
  // enough to be compared. The edge pass adds draws to the same case, and the model replays them
  // over the same picture in order.
  Clear();
  DrawElement(&ElementDrawTextured, 1);
  EndCase("textured with the edge pass");
  // Placed past the far plane, as the top menu's ring is (near depth 480): drawn at the far plane.
  SetElement({-100, -60, 0, 1}, {100, 60, 0, 1}, {320, 240, 480, 1}, colour, 0.0f, 0, kBatchColour);
  // The model projects only x, y and w and never clips by depth, so it expects the whole quad of
  // the plain cases. A back end that clipped at the far plane would leave the background here.
  Clear();
  DrawElement(&ElementDrawPlain, 1);
  EndCase("past the far plane");
  // One entry per EndCase above. The opaque flat fills are exact; the blended and the filtered
  // case may be off by 1.
  ExpectPictures({true, true, false, false, true});
}

// Three cases drawn with the batch calls directly. The draw globals keep their values from one
// case to the next, so each case sets what its flags use.
TEST_P(GlBatchDrawTest, TexturedBatchesSampleStageZeroUnderTheColourConstantAndFog) {
  // The vertex calls take guest addresses, so the values need storage in guest memory. Each vertex
  // of a batch uses its own slot k, 0 to 3, and the slots are reused only after the flush.
  rex::GuestLocal<Vec4> corners[4];
  const auto at = [&corners](int k, float x, float y) {
    *corners[k] = Vec4{x, y, 0.0f, 1.0f};
    return corners[k].address();
  };
  rex::GuestLocal<Vec4> uv[4];
  const auto tex = [&uv](int k, float u, float v) {
    *uv[k] = Vec4{u, v, 0.0f, 0.0f};
    return uv[k].address();
  };
  const uint32_t colour = MemAlloc(sizeof(Vec4));
  *rex::GuestPtr<Vec4>(colour) = Vec4{1.0f, 0.75f, 0.5f, 1.0f};
  // Kind 4 (world rectangles): two corners make a rectangle; the texture once over it, bilinear.
  Clear();
  // The rectangle covers target pixels 8 to 56 by 6 to 42, so each texel of the 4x4 texture spans
  // 12 by 9 pixels.
  PrimBeginKind4(kBatchColour | kTextured, colour, 0, kDrawBlendModeDefault, 0);
  PrimVertexUV(at(0, 80, 60), tex(0, 0, 0));
  PrimVertexUV(at(1, 560, 420), tex(1, 1, 1));
  PrimFlush();
  EndCase("textured rectangle");
  // Kind 6 (world triangles) as a strip, the texture repeated twice and mirrored (state c), and
  // under the constant colour (world kinds take colour B).
  *gDrawColorB = 0x20C04000u;
  *gDrawAlphaB = 0x60;
  Clear();
  // Coordinates run from -1 to 1, so half of the samples have negative texel numbers. Mirrored,
  // texel -1 is texel 0 again: -1 modulo 8 is 7, and 8 - 1 - 7 is 0. The constant's weight is 0x60
  // / 255, about 0.38, so the textured colour keeps about 0.62 of itself.
  PrimBeginKind6(kStrip, kBatchColour | kTextured | kColourConstant, colour, 0, kDrawBlendModeDefault, 0xF);
  PrimVertexUV(at(0, 100, 40), tex(0, -1, -1));
  PrimVertexUV(at(1, 540, 40), tex(1, 1, -1));
  PrimVertexUV(at(2, 100, 440), tex(2, -1, 1));
  PrimVertexUV(at(3, 540, 440), tex(3, 1, 1));
  PrimFlush();
  EndCase("mirrored strip under the constant colour");
  // Kind 6 again with fog (start 0, end 2: half fogged at w 1), blended over the background.
  DrawSetFogEnable(1);
  *gFogStart = 0.0f;
  *gFogEnd = 2.0f;
  *gFogAuxA = 64.0f;  // the lowest factor, a quarter
  *gFogAuxB = 255.0f;
  *gFogColor = 0x2080E0;
  *rex::GuestPtr<Vec4>(colour) = Vec4{1.0f, 1.0f, 1.0f, 0.75f};
  Clear();
  // At w 1 the fog factor is (2 - 1) * 0.5 = 0.5, which lies between the limits 64/255 and 1 and
  // so is not clamped. The colour constant is still set from the case before but has no effect,
  // since its flag is not given.
  PrimBeginKind6(kList, kBatchColour | kTextured | kBlended | kDrawFlagFog, colour, 0, kDrawBlendModeDefault, 0);
  PrimVertexUV(at(0, 60, 30), tex(0, 0, 0));
  PrimVertexUV(at(1, 600, 60), tex(1, 1, 0));
  PrimVertexUV(at(2, 200, 460), tex(2, 0.5f, 1));
  PrimFlush();
  // Fog is a global switch, turned off only after the flush so that the batch is drawn with it on.
  DrawSetFogEnable(0);
  EndCase("fogged blended triangle");
  ExpectPictures({false, false, false});
}

// The string goes unchanged to MakeGlBackend, and SetUp fails if that returns no back end for it.
INSTANTIATE_TEST_SUITE_P(Paths, GlBatchDrawTest, ::testing::Values("45", "33"));

}  // namespace
}  // namespace qvr1::testing
