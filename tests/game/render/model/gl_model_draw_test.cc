// Models drawn through ModelDrawPart and the GL back end on both paths, read
// back against a numpy model of the model programs: a small rasteriser that
// takes the registers the render core loaded and computes what each program
// family is meant to (the world and clip rows, the lit formula with one and
// four lights, the hemisphere colours and the second light, a one-colour
// stage-0 texture from a texture set or the override's effect texture, the
// region shade from the region pass's depth, the fog and the depth cue of the
// tail), with back-face culling, the depth test and the depth bias (the
// polygon offset of the slope and 24-bit steps). Pixels whose coverage an edge
// decides are left out; the rest match within 1 per channel.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/core/math/math_types.h"
#include "game/core/tasks/task_manager.h"
#include "game/core/tasks/texture_set.h"
#include "game/platform/device/host_programs.h"
#include "game/platform/renderer/render_frame.h"
#include "game/platform/renderer/render_texture.h"
#include "game/platform/renderer/renderer.h"
#include "game/platform/renderer/renderer_slots.h"
#include "game/render/model/model_part_draw.h"
#include "game/render/resources/model_mesh.h"
#include "game/render/resources/system_work_textures.h"
#include "game/render/state/draw_state.h"
#include "game/render/state/light_modes.h"
#include "game/render/work/system_work.h"
#include "game/render/work/system_work_lists.h"
#include "rex/cpu/guest_call.h"
#include "rex/memory/guest_access.h"
#include "sdk/gpu/gpu_backend.h"
#include "sdk/gpu/gpu_device.h"
#include "sdk/gpu/gpu_objects.h"
#include "sdk/gpu/gpu_texture.h"
#include "tests/game/render/batch_fixture.h"
#include "tests/support/gl/gl_context.h"
#include "tests/support/host/python_script.h"
#include "tests/support/references/json_numbers.h"

namespace qvr1::testing {
namespace {

namespace gpu = sdk::gpu;

// Reads a JSON list of cases from its first argument and prints one line per case, pixels row by
// row from the top as rrggbb words. Each case is drawn twice, with the triangle edges moved
// inwards and outwards by 0.75 pixel; where the two pictures differ by more than 1 in a channel
// the word is "-" and the pixel is not compared. A vertex row is position, normal and colour (red,
// green, blue, alpha), the order in which Draw writes it. Draws run in order, so a later one can
// read the depth an earlier one left in another target.
constexpr const char* kModelReference = R"(import json
import sys
import numpy as np

f32 = np.float32
cases = json.loads(sys.argv[1])

def rows_of(c, first):
    return np.array(c[first:first + 4], dtype=f32)

def normalise(v):
    length = np.linalg.norm(v, axis=-1, keepdims=True)
    return np.where(length > 0, v / np.where(length > 0, length, 1), 0).astype(f32)

def vertex_stage(draw):
    c = draw['c']
    v = np.array(draw['vertices'], dtype=f32)
    position, normal, colour = v[:, 0:3], v[:, 3:6], v[:, 6:10]
    number = draw['vertex']
    if draw['rows'] is not None:
        rows = np.array(draw['rows'], dtype=f32).reshape(-1, 3, 4)
        point = np.concatenate([position, np.ones((len(v), 1), f32)], axis=1)
        position = np.einsum('vij,vj->vi', rows, point)
        normal = np.einsum('vij,vj->vi', rows[:, :, :3], normal)
    if number in (12, 29):
        position = position + normal * f32(c[16][0])
    world_rows = rows_of(c, 26 if number in (11, 28) else 8)
    point = np.concatenate([position, np.ones((len(v), 1), f32)], axis=1)
    world = point @ world_rows
    clip = world @ rows_of(c, 0)
    world_normal = normalise(normal @ world_rows[:3, :3])
    base = np.tile(np.array(c[17], f32), (len(v), 1)) if number in (12, 29) else colour * np.array(c[14], f32)
    depth = clip[:, 3]
    cue = np.clip(f32(c[13][0]) + f32(c[13][1]) * depth, 0, 1)
    fog = np.clip((f32(c[12][0]) - depth) * f32(c[12][1]), f32(c[12][2]), f32(c[12][3]))
    region = world @ rows_of(c, 18)
    attributes = np.concatenate([base, world_normal, world[:, :3], region, cue[:, None], fog[:, None]], axis=1)
    return clip, attributes

def triangles(draw):
    i = draw['indices']
    if draw['strip']:
        return [(i[k], i[k + 1], i[k + 2]) for k in range(len(i) - 2)]
    return [tuple(i[k:k + 3]) for k in range(0, len(i) - 2, 3)]

def compare(func, a, b):
    return [np.zeros_like(a, bool), a < b, a == b, a <= b, a > b, a != b, a >= b, np.ones_like(a, bool)][func]

def shade(draw, a, targets):
    p = [np.array(r, f32) for r in draw['p']]
    number = draw['pixel']
    base, n, world, region, cue, fog = a[..., 0:4], a[..., 4:7], a[..., 7:10], a[..., 10:14], a[..., 14], a[..., 15]
    rgb = base[..., :3]
    lit = number - 7 if 7 <= number <= 22 else number - 29 if 29 <= number <= 44 else None
    if 7 <= number <= 22 or number in (5, 6, 51):
        if draw['s0'] is None:
            raise ValueError('a textured program without a stage-0 texture')
        base = base * np.array(draw['s0'], f32)
        rgb = base[..., :3]
        if number == 51:
            rgb = rgb * p[19][:3]
    elif number in (24, 49):
        raise ValueError('programs 24 and 49 are not modelled here')
    if lit is not None:
        n = normalise(n)
        if lit & 1:
            diffuse = sum(np.maximum(np.sum(n * p[4 + k][:3], -1), 0)[..., None] * p[8 + k][:3] for k in range(4))
        else:
            diffuse = np.maximum(np.sum(n * p[4][:3], -1), 0)[..., None] * p[8][:3]
        hemisphere = 0
        if lit & 8:
            t = (f32(0.5) + f32(0.5) * n[..., 1])[..., None]
            hemisphere = p[18][:3] * (1 - t) + p[17][:3] * t
        second = 0
        if lit & 4:
            half = normalise(normalise(p[4][:3]) + normalise(p[14][:3] - world))
            second = p[13][0] * np.maximum(np.sum(n * half, -1), 0)[..., None] ** 16 * p[8][:3]
        rgb = rgb * (p[12][:3] + diffuse + hemisphere) + second
    if number in (6, 28) or (lit is not None and lit & 2):
        depth = targets['region']['depth']
        size = depth.shape[0]
        uv = region[..., :2] / region[..., 3:4]
        tx = np.clip(np.floor(uv[..., 0] * size).astype(int), 0, size - 1)
        ty = np.clip(np.floor(uv[..., 1] * size).astype(int), 0, size - 1)
        occupied = (depth[ty, tx] < f32(1) - f32(1) / 256).astype(f32)[..., None]
        amount = np.clip(p[20][3], 0, 1) * occupied
        rgb = rgb * (1 - amount) + p[20][:3] * amount
    rgb = rgb * (1 - p[2][3]) + p[2][:3] * p[2][3]
    rgb = rgb * (1 - cue)[..., None]
    fog_amount = (p[3][3] * (1 - fog))[..., None]
    return rgb * (1 - fog_amount) + p[3][:3] * fog_amount

def draw_into(draw, targets, grow):
    target = targets[draw['target']]
    h, w = target['depth'].shape
    clip, attributes = vertex_stage(draw)
    ndc = clip[:, :3] / clip[:, 3:4]
    sx = (ndc[:, 0] + 1) / 2 * w
    sy = (1 - ndc[:, 1]) / 2 * h
    py, px = np.mgrid[0:h, 0:w].astype(f32) + f32(0.5)
    enable, func, write = draw['depth']
    for t in triangles(draw):
        x, y = sx[list(t)], sy[list(t)]
        area = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0])
        # Winding as seen on the picture (y down): a positive area is clockwise.
        if abs(area) < 1e-6 or (draw['cull'] == 2 and area > 0) or (draw['cull'] == 6 and area < 0):
            continue
        edges = []
        for k in range(3):
            a, b = (k + 1) % 3, (k + 2) % 3
            e = ((x[b] - x[a]) * (py - y[a]) - (y[b] - y[a]) * (px - x[a])) / area
            length = np.hypot(x[b] - x[a], y[b] - y[a])
            edges.append((e, length / abs(area)))
        bary = np.stack([e for e, _ in edges])
        inside = np.all([e + grow * scale >= 0 for e, scale in edges], axis=0)
        z = sum(bary[k] * ndc[t[k], 2] for k in range(3))
        factor, offset = draw['bias']
        if factor != 0 or offset != 0:
            # The slope of depth across the picture, and the offset in 24-bit depth steps (one step each).
            zs = ndc[list(t), 2]
            dzdx = ((zs[1] - zs[0]) * (y[2] - y[0]) - (zs[2] - zs[0]) * (y[1] - y[0])) / area
            dzdy = ((zs[2] - zs[0]) * (x[1] - x[0]) - (zs[1] - zs[0]) * (x[2] - x[0])) / area
            z = z + f32(factor) * max(abs(dzdx), abs(dzdy)) + f32(offset)
        if enable:
            inside &= compare(func, z, target['depth'])
        if not inside.any():
            continue
        weights = bary / clip[list(t), 3][:, None, None]
        weights = weights / weights.sum(0)
        a = sum(weights[k][..., None] * attributes[t[k]] for k in range(3))
        if target['colour'] is not None:
            rgb = shade(draw, a, targets)
            target['colour'][inside] = rgb[inside]
        if enable and write:
            target['depth'][inside] = z[inside]

def run(case, grow):
    targets = {}
    for name, layout in case['targets'].items():
        w, h = layout['size']
        colour = None
        if layout.get('clear') is not None:
            colour = np.tile(np.array(layout['clear'], f32) / 255, (h, w, 1))
        targets[name] = {'colour': colour, 'depth': np.full((h, w), f32(layout.get('depth', 1)), f32)}
    for draw in case['draws']:
        draw_into(draw, targets, grow)
    return np.clip(np.rint(targets['main']['colour'] * 255), 0, 255).astype(int)

for case in cases:
    shrunk, grown = run(case, -0.75), run(case, 0.75)
    sure = np.all(np.abs(shrunk - grown) <= 1, axis=-1)
    words = []
    for y in range(shrunk.shape[0]):
        for x in range(shrunk.shape[1]):
            r, g, b = shrunk[y, x]
            words.append('%02x%02x%02x' % (r, g, b) if sure[y, x] else '-')
    print(' '.join(words))
)";

// Width and height of the main target. The model gets the same number through EndCase and
// ExpectPictures splits the words by it.
constexpr uint32_t kSize = 64;
// Format of both the colour target and the one-colour texture.
constexpr uint32_t kArgb = 0x18280186;
// In A, R, G, B order; EndCase passes it to the model as 32, 48, 64.
constexpr uint32_t kClear = 0xFF203040;
// A vertex of the first stream is 11 words: position 3, blend weight 1, blend indices 1, normal 3,
// colour 1, texture coordinate 2, so 44 bytes. A record of the second stream is 12 floats, 48
// bytes.
constexpr uint32_t kOneStreamStride = 44, kSecondStreamStride = 48;
// Draw flags of the parts: lighting, colour terms (and a stage-0 texture unless told not), the second light's level.
constexpr uint32_t kLighting = 0x8, kColourTerms = 0x20, kLevel = 0x4000, kNoStage0 = 0x10000000;
// The renderer's cull index of "cull clockwise" (device value 2).
constexpr int32_t kCullClockwise = 1;
// The mode word's depth test with comparison index 0 (less).
constexpr uint32_t kDepthTestLess = 0x10000;

// One vertex as the tests describe it. Draw turns it into guest words for the device and into JSON
// for the model, so a new field has to be added in both places.
struct Vertex {
  std::array<float, 3> position;
  std::array<float, 3> normal;
  uint32_t colour = 0xFFFFFFFF;                                       // A, R, G, B
  std::array<float, 12> rows = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};  // the second stream's record
};

// Geometry for one draw. With two_streams set, the rows of the vertices go into a second buffer
// and the model transforms position and normal by them before the world matrix.
struct Mesh {
  std::vector<Vertex> vertices;
  std::vector<uint16_t> indices;
  // The model takes strip triangles in index order without swapping every second one, so a strip
  // has to be drawn with culling off to compare.
  bool strip = false;
  bool two_streams = false;
};

using Rows = std::array<float, 16>;
// Matrices here are for row vectors: a point is multiplied from the left, elements 12 to 14 are
// the translation, and Multiply(a, b) applies a first.
constexpr Rows kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// x and y scaled into clip space, depth 0.5 - z / 8, w 1.
constexpr Rows kOrtho = {0.4f, 0, 0, 0, 0, 0.4f, 0, 0, 0, 0, -0.125f, 0, 0, 0, 0.5f, 1};
// Looking down -z: clip (x, y, -z / 10, -z).
constexpr Rows kPerspective = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -0.1f, -1, 0, 0, 0, 0};

// The faces of a cube of half-side 1, four vertices and two triangles each.
Mesh Cube(uint32_t colour) {
  Mesh mesh;
  // Vertices are not shared between faces, since each face needs its own normal; that makes 24
  // vertices and 36 indices.
  const std::array<std::array<float, 3>, 6> normals = {
      {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}}};
  for (const auto& n : normals) {
    // Two axes across the face.
    const std::array<float, 3> u = n[0] != 0 ? std::array<float, 3>{0, 1, 0} : std::array<float, 3>{1, 0, 0};
    // The cross product of n and u, so that u, v and n are right-handed and all six faces wind
    // counter-clockwise seen from outside. For n = (0, 0, 1) and u = (1, 0, 0) it gives v = (0, 1,
    // 0). Changing the order of the product would turn every face around and culling would remove
    // the wrong ones.
    const std::array<float, 3> v = {n[1] * u[2] - n[2] * u[1], n[2] * u[0] - n[0] * u[2], n[0] * u[1] - n[1] * u[0]};
    const auto first = static_cast<uint16_t>(mesh.vertices.size());
    for (const auto& [a, b] : {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}}) {
      Vertex vertex;
      for (int k = 0; k < 3; ++k) vertex.position[k] = n[k] + a * u[k] + b * v[k];
      vertex.normal = n;
      vertex.colour = colour;
      mesh.vertices.push_back(vertex);
    }
    // Indices start at the face's own first vertex: the third face begins at 8 and gets 8, 9, 10,
    // 8, 10, 11.
    for (const uint16_t k : {0, 1, 2, 0, 2, 3}) mesh.indices.push_back(static_cast<uint16_t>(first + k));
  }
  return mesh;
}

// A quad facing +z over [x0, x1] x [y0, y1] at height z.
Mesh Quad(float x0, float y0, float x1, float y1, float z, uint32_t colour) {
  Mesh mesh;
  // Counter-clockwise seen from +z, like the cube's faces, provided x0 < x1 and y0 < y1.
  for (const auto& [x, y] : {std::pair{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}) {
    mesh.vertices.push_back({{x, y, z}, {0, 0, 1}, colour});
  }
  mesh.indices = {0, 1, 2, 0, 2, 3};
  return mesh;
}

// A rotation about the axis (unit) by `angle`, as rows for row vectors.
Rows Rotation(std::array<float, 3> axis, float angle) {
  // A positive angle about z turns the x axis towards y: the first row becomes (cos, sin, 0).
  const float c = std::cos(angle), s = std::sin(angle), t = 1 - c;
  const float x = axis[0], y = axis[1], z = axis[2];
  return {t * x * x + c,
          t * x * y + s * z,
          t * x * z - s * y,
          0,
          t * x * y - s * z,
          t * y * y + c,
          t * y * z + s * x,
          0,
          t * x * z + s * y,
          t * y * z - s * x,
          t * z * z + c,
          0,
          0,
          0,
          0,
          1};
}

Rows Translation(float x, float y, float z) { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1}; }

Rows Multiply(const Rows& a, const Rows& b) {
  // Starts from zero because the innermost loop adds onto the elements.
  Rows out{};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      for (int k = 0; k < 4; ++k) out[4 * i + j] += a[4 * i + k] * b[4 * k + j];
    }
  }
  return out;
}

// A case runs as ClearMain, one or more Draws and EndCase; after the last case ExpectPictures runs
// the model once for all of them. Draw notes the registers and states the device holds after the
// draw, so the model works from what the render core really loaded and not from what the test
// meant to set. The parameter selects the back end's path.
class GlModelDrawTest : public BatchTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    QVR1_REQUIRE_GL_OR_SKIP();
    BatchTest::SetUp();
    RegisterHostPrograms();
    InstallGlBackend(GetParam());
    target_ = gpu::GpuCreatePhysicalResource(kSize, kSize, kArgb, 0, 0);
    depth_ = gpu::GpuCreatePhysicalResource(kSize, kSize, gpu::kDepthFormat24S8, 0, 0);
    SystemWorkAt(work_).switches.model_draw_value = -1;
    // Lights start switched off; SetLight turns on the ones a test needs.
    gDrawContext->light_mode = 0;
    gDrawContext->light_enable = {};
    gDrawModeWords->word[0] = kDepthTestLess;
    // World and view at identity leave the orthographic projection, under which x and y from -2.5
    // to 2.5 fill the picture.
    SetMatrices(kIdentity, kIdentity, kOrtho);
    BindMain();
  }
  void TearDown() override {
    for (const uint32_t object : objects_) gpu::GpuRelease(object);
    for (const uint32_t object : {target_, depth_}) {
      // When SetUp ends early for want of GL, gtest still runs TearDown, and these are then 0.
      if (object != 0) gpu::GpuRelease(object);
    }
    BatchTest::TearDown();
    // Removed last, so that the releases above still find the back end in place.
    gpu::GpuInstallBackend(nullptr);
  }

  void SetMatrices(const Rows& world, const Rows& view, const Rows& projection) {
    for (const auto& [slot, rows] : {std::pair{kRenderSlotSetWorld, &world},
                                     {kRenderSlotSetView, &view},
                                     {kRenderSlotSetProjection, &projection}}) {
      // The renderer's operations take the address of a matrix in guest memory, so each one is
      // copied there first.
      const uint32_t m = MemAlloc(sizeof(Matrix44));
      for (int k = 0; k < 16; ++k) rex::GuestPtr<Matrix44>(m)->m[k] = (*rows)[k];
      rex::GuestVirtualCall(renderer_, slot, m);
    }
  }
  // Also needed after a pass into another target, which leaves its own surfaces or none bound.
  void BindMain() {
    gpu::GpuSetRenderTarget(device_, 0, target_);
    gpu::GpuSetDepthStencil(device_, depth_);
  }
  // Depth is cleared to 1, which is the depth the model starts from when a target does not name
  // one. Cases of one test share this target, so each has to clear it before its first draw.
  void ClearMain() { gpu::GpuClear(device_, 0, 0, 0x3F, kClear, 1.0f, 0); }

  // A static buffer of the device with the bytes written big-endian, flushed.
  uint32_t VertexBuffer(const std::vector<uint32_t>& words) {
    const uint32_t buffer = gpu::GpuCreateSmallObjectA(static_cast<uint32_t>(words.size() * 4), 0, 0);
    const uint32_t data = gpu::GpuResourceOpA(buffer, 0, 0, 0);
    for (size_t k = 0; k < words.size(); ++k) rex::Store<uint32_t>(data + static_cast<uint32_t>(4 * k), words[k]);
    gpu::GpuBufferUnlock(buffer);
    // Kept for TearDown to release; the draw itself takes no charge of the buffer.
    objects_.push_back(buffer);
    return buffer;
  }
  uint32_t IndexBuffer(const std::vector<uint16_t>& indices) {
    const uint32_t buffer = gpu::GpuCreateSmallObjectB(static_cast<uint32_t>(indices.size() * 2), 0, 1, 0);
    const uint32_t data = gpu::GpuResourceOpB(buffer, 0, 0, 0);
    for (size_t k = 0; k < indices.size(); ++k) rex::Store<uint16_t>(data + static_cast<uint32_t>(2 * k), indices[k]);
    gpu::GpuResourceFlush(buffer, data, 0);
    objects_.push_back(buffer);
    return buffer;
  }
  // Fields that Draw does not set read as 0, so a part has only the features it was given.
  uint32_t Zeroed(uint32_t size) {
    const uint32_t block = MemAlloc(size);
    std::fill_n(rex::GuestPtr(block), size, uint8_t{0});
    return block;
  }
  // The geometry refers to a buffer through this small object, with the buffer's address in its
  // second word.
  uint32_t Holder(uint32_t buffer) {
    const uint32_t holder = Zeroed(8);
    rex::Store<uint32_t>(holder + 4, buffer);
    return holder;
  }

  // Draws the mesh as one subset through ModelDrawPart (the part's colour
  // white and opaque) and notes the draw for the model.
  void Draw(const Mesh& mesh, uint32_t part_flags, const std::string& target = "main") {
    // The words follow the 44-byte layout exactly; one more or less here would shift every later
    // vertex against the stride.
    std::vector<uint32_t> words;
    for (const Vertex& v : mesh.vertices) {
      for (const float f : v.position) words.push_back(std::bit_cast<uint32_t>(f));
      words.push_back(std::bit_cast<uint32_t>(0.5f));  // blend weight
      words.push_back(0x00010203);                     // blend indices
      for (const float f : v.normal) words.push_back(std::bit_cast<uint32_t>(f));
      words.push_back(v.colour);
      words.push_back(0);  // texture coordinate
      words.push_back(0);
    }
    const uint32_t mesh_data = Zeroed(sizeof(ModelMeshData)), part = Zeroed(sizeof(ModelPart));
    const uint32_t geometry = Zeroed(sizeof(ModelGeometry)), subset = Zeroed(sizeof(ModelSubset));
    auto* m = rex::GuestPtr<ModelMeshData>(mesh_data);
    auto* p = rex::GuestPtr<ModelPart>(part);
    auto* g = rex::GuestPtr<ModelGeometry>(geometry);
    auto* s = rex::GuestPtr<ModelSubset>(subset);
    m->parts = part;
    m->geometry = geometry;
    g->vertex_buffer = Holder(VertexBuffer(words));
    g->index_buffer = Holder(IndexBuffer(mesh.indices));
    // The second stream needs three things together: its buffer, the geometry's link to it and the
    // subset's flag.
    if (mesh.two_streams) {
      std::vector<uint32_t> rows;
      for (const Vertex& v : mesh.vertices) {
        for (const float f : v.rows) rows.push_back(std::bit_cast<uint32_t>(f));
      }
      const uint32_t second = Zeroed(sizeof(ModelSecondStream));
      rex::GuestPtr<ModelSecondStream>(second)->vertex_buffer = Holder(VertexBuffer(rows));
      g->second_stream = second;
      s->second_stream = 1;
    }
    // Either no texture or entry 0 of the current set, depending on whether UseOneColourTexture
    // ran before.
    p->stage0_texture = stage0_texture_;
    p->stage1_texture = kModelNoTexture;
    // Colour terms scale the part's colour by 1/128 (else 1/255).
    for (int k = 0; k < 3; ++k) p->colour[k] = (part_flags & kColourTerms) != 0 ? 128.0f : 255.0f;
    p->colour[3] = 128.0f;
    for (int k = 0; k < 4; ++k) p->light_factors[k] = 1.0f;
    p->part_flags = part_flags;
    s->stream0_word = kOneStreamStride;
    s->primitive_kind = mesh.strip ? kModelPrimitiveStrip : kModelPrimitiveList;
    // The number of triangles: a strip of 8 indices gives 6, the cube's list of 36 gives 12.
    s->range_third = static_cast<uint32_t>(mesh.strip ? mesh.indices.size() - 2 : mesh.indices.size() / 3);
    // Emptied first, so that the draw under test is command 0, both below and in the tests that
    // look at its programs afterwards.
    gpu::GpuClearFrameCommands(device_);
    ModelDrawPart(work_, mesh_data, subset);
    const auto& commands = gpu::GpuFrameCommands(device_);
    // A failed assertion leaves Draw alone, before the draw is added to the JSON; the test body
    // goes on.
    ASSERT_EQ(commands.size(), 1u);
    ASSERT_EQ(commands[0].kind, gpu::GpuCommand::Kind::kDrawIndexed);
    const uint32_t vertex = ProgramOf(commands[0].vertex_shader);
    const uint32_t pixel_shader = commands[0].pixel_shader;
    // A depth-only draw has no pixel program and is noted as -1. The model does not look at the
    // number then, because it shades only into targets that have a colour.
    const int32_t pixel = pixel_shader == 0 ? -1 : static_cast<int32_t>(ProgramOf(pixel_shader));
    const gpu::GpuDevice& d = device();
    std::string json = fmt::format(R"({{"target":"{}","vertex":{},"pixel":{},"strip":{},"indices":[)", target, vertex,
                                   pixel, mesh.strip ? "true" : "false");
    for (size_t k = 0; k < mesh.indices.size(); ++k) json += fmt::format("{}{}", k == 0 ? "" : ",", mesh.indices[k]);
    json += R"(],"vertices":[)";
    for (size_t k = 0; k < mesh.vertices.size(); ++k) {
      const Vertex& v = mesh.vertices[k];
      // The vertex colour is packed as A, R, G, B but the model wants red, green, blue, alpha,
      // each as 0 to 1: 0xFFC08040 becomes 0.753, 0.502, 0.251, 1.
      const float attributes[10] = {v.position[0],
                                    v.position[1],
                                    v.position[2],
                                    v.normal[0],
                                    v.normal[1],
                                    v.normal[2],
                                    static_cast<float>(v.colour >> 16 & 0xFF) / 255.0f,
                                    static_cast<float>(v.colour >> 8 & 0xFF) / 255.0f,
                                    static_cast<float>(v.colour & 0xFF) / 255.0f,
                                    static_cast<float>(v.colour >> 24) / 255.0f};
      json += (k == 0 ? "" : ",") + JsonFloats(attributes, 10);
    }
    json += R"(],"rows":)";
    if (mesh.two_streams) {
      json += "[";
      for (size_t k = 0; k < mesh.vertices.size(); ++k)
        json += (k == 0 ? "" : ",") + JsonFloats(mesh.vertices[k].rows.data(), 12);
      json += "]";
    } else {
      // Without a second stream the model must get null and not an empty list, since null is what
      // makes it skip the bone transform.
      json += "null";
    }
    // With null here the model raises an error for a program that samples stage 0, so a missing
    // texture is not passed over in silence.
    json += R"(,"s0":)" + (stage0_texel_ ? JsonFloats(stage0_texel_->data(), 4) : std::string("null"));
    // The device keeps the slope factor and the offset as the bits of floats. They count only
    // while the offset is enabled; otherwise the model gets two zeroes and leaves the depth as it
    // is.
    const float bias[2] = {d.polygon_offset_front != 0 ? std::bit_cast<float>(uint32_t{d.polygon_offset[0]}) : 0.0f,
                           d.polygon_offset_front != 0 ? std::bit_cast<float>(uint32_t{d.polygon_offset[1]}) : 0.0f};
    json += R"(,"bias":)" + JsonFloats(bias, 2);
    // The model reads vertex rows up to 26 + 3 = 29 and pixel rows up to 20, hence 30 and 21 rows.
    // A program family that reads a higher register needs these counts raised.
    json += fmt::format(R"(,"cull":{},"depth":[{},{},{}],"c":{},"p":{}}})", uint32_t{d.states[gpu::kStateCullMode]},
                        d.states[gpu::kStateZEnable] != 0 ? 1 : 0, uint32_t{d.states[gpu::kStateZFunc]},
                        d.states[gpu::kStateZWriteEnable] != 0 ? 1 : 0, JsonRegisterRows(d.vertex_constants, 30),
                        JsonRegisterRows(d.pixel_constants, 21));
    draws_json_ += (draws_json_.empty() ? "" : ",") + json;
  }
  // Closes the case: its targets and draws as the model reads them.
  void EndCase(const std::string& name, const std::string& region_target = "") {
    // The main target has a clear colour; a target listed without one is depth-only for the model.
    std::string targets = fmt::format(R"("main":{{"size":[{},{}],"clear":[{},{},{}]}})", kSize, kSize,
                                      kClear >> 16 & 0xFF, kClear >> 8 & 0xFF, kClear & 0xFF);
    // Has to be given when a draw of the case names another target, because the model looks each
    // target up by name.
    if (!region_target.empty()) targets += "," + region_target;
    cases_json_ += fmt::format(R"({}{{"name":"{}","targets":{{{}}},"draws":[{}]}})", cases_json_.empty() ? "" : ",",
                               name, targets, draws_json_);
    draws_json_.clear();
    // Read back at once, since the next case draws over the same target.
    pictures_.push_back(gpu::GpuActiveBackend().ReadBack(target_));
    names_.push_back(name);
  }
  // Compares every case's picture with the model's, in one run of the model.
  void ExpectPictures() {
    // The cases were joined by commas and become one JSON list here. Their order is that of
    // pictures_ and names_, which is how a line of output finds its picture.
    std::istringstream model(RunPythonScriptWith(QVR1_NUMPY_PYTHON, kModelReference, {"[" + cases_json_ + "]"}));
    for (size_t k = 0; k < pictures_.size(); ++k) {
      SCOPED_TRACE(names_[k]);
      std::string line;
      ASSERT_TRUE(std::getline(model, line)) << "the model printed no picture";
      std::istringstream words(line);
      const rex::ui::FrameImage& drawn = pictures_[k];
      ASSERT_EQ(drawn.width, static_cast<int>(kSize));
      int compared = 0, wrong = 0;
      for (uint32_t i = 0; i < kSize * kSize; ++i) {
        std::string word;
        ASSERT_TRUE(words >> word);
        // The model is not sure of this pixel, because an edge passes too near.
        if (word == "-") continue;
        const uint32_t expected = std::stoul(word, nullptr, 16);
        // Word 130 is x = 130 % 64 = 2 and y = 130 / 64 = 2.
        const uint8_t* seen = drawn.Pixel(static_cast<int>(i % kSize), static_cast<int>(i / kSize));
        ++compared;
        for (int c = 0; c < 3; ++c) {
          // Red is in the top byte of the word: channel 0 shifts by 16, channel 1 by 8, channel 2
          // by 0.
          const int want = static_cast<int>(expected >> (16 - 8 * c) & 0xFF);
          // A difference of 1 is allowed for rounding. All larger ones are counted, but only the
          // first four of a picture are printed, so a wholly wrong picture does not flood the log.
          if (std::abs(seen[c] - want) > 1 && wrong++ < 4) {
            ADD_FAILURE() << "pixel " << i % kSize << "," << i / kSize << " channel " << c << " is " << int{seen[c]}
                          << ", the model says " << want;
          }
        }
      }
      EXPECT_EQ(wrong, 0);
      // Without this a model that marked every pixel as unsure would let any picture pass; more
      // than 2,048 of the 4,096 have to be compared.
      EXPECT_GT(compared, static_cast<int>(kSize * kSize / 2)) << "most pixels are clear of edges";
    }
  }
  // Light i: the direction towards it in column i of the direction matrix, its colour in row i of the colour matrix.
  void SetLight(int i, std::array<float, 3> towards, std::array<float, 3> colour) {
    for (int k = 0; k < 3; ++k) {
      // Light 1 goes into elements 1, 5 and 9 of the direction matrix, and into elements 4, 5 and
      // 6 of the colour matrix. The direction should have length 1, since the lighting takes its
      // dot product with the normal as it stands.
      gDrawContext->light_dir_matrix.m[4 * k + i] = towards[k];
      gDrawContext->light_color_matrix.m[4 * i + k] = colour[k];
    }
    gDrawContext->light_enable.slot[i] = 1;
  }

  // A texture object over a 4x4 texture of one colour (A, R, G, B), noted as the stage-0 texel of the draws.
  uint32_t OneColourTexture(uint32_t argb) {
    const uint32_t texture = gpu::GpuCreateTexture(4, 4, 1, 1, 0, kArgb, 0, 0);
    objects_.push_back(texture);
    const auto* t = rex::GuestPtr<gpu::GpuTexture>(texture);
    // All texels are the same, so neither filtering nor the zero texture coordinates of the
    // vertices can change what is sampled, and the model needs one colour only. Rows are found by
    // the pitch and not by the width.
    for (uint32_t y = 0; y < 4; ++y) {
      for (uint32_t x = 0; x < 4; ++x) rex::Store<uint32_t>(t->header.data + y * t->pitch + 4 * x, argb);
    }
    // Stays set for the later draws of the test, so it describes the texture made last.
    stage0_texel_ = {static_cast<float>(argb >> 16 & 0xFF) / 255.0f, static_cast<float>(argb >> 8 & 0xFF) / 255.0f,
                     static_cast<float>(argb & 0xFF) / 255.0f, static_cast<float>(argb >> 24) / 255.0f};
    // The game's texture object wraps the device texture. Only the device texture is in objects_,
    // for release at the end.
    const uint32_t object = RenderTextureInit(MemAlloc(sizeof(RenderTexture)));
    rex::GuestPtr<RenderTexture>(object)->texture = texture;
    return object;
  }
  // Makes a one-colour texture entry 0 of the current texture set, which the parts drawn from now on take on stage 0.
  void UseOneColourTexture(uint32_t argb) {
    UseTextureSet(OneColourTexture(argb));
    stage0_texture_ = 0;
  }

  uint32_t target_ = 0, depth_ = 0;
  // Read by each Draw, so a change affects the parts drawn after it.
  int32_t stage0_texture_ = kModelNoTexture;
  // Red, green, blue, alpha of the texture on stage 0, or empty while there is none.
  std::optional<std::array<float, 4>> stage0_texel_;
  std::vector<uint32_t> objects_;
  // The draws of the case in progress, and the finished cases; EndCase moves the first into the
  // second.
  std::string draws_json_, cases_json_;
  // One read-back picture for each finished case, in step with names_.
  std::vector<rex::ui::FrameImage> pictures_;
  std::vector<std::string> names_;
};

// Program numbers show which formula the draw chose. In the untextured lit family, which starts at
// 29, the distance from 29 is a set of bits, and bit 1 means four lights: 29 has one light and 30
// has four.
TEST_P(GlModelDrawTest, LitCubeUnderOneAndFourDirectionalLights) {
  *gSceneLightVector = Vec4{0.1f, 0.15f, 0.2f, 1.0f};  // the ambient term
  // Turned about x first and then about y, so that several faces with different normals are in
  // view and the lights give them different shades.
  const Rows world = Multiply(Rotation({1, 0, 0}, 0.5f), Rotation({0, 1, 0}, 0.7f));
  SetMatrices(world, kIdentity, kOrtho);
  // Back faces culled: a face winds counter-clockwise on the picture seen from outside, clockwise from behind.
  SystemWorkAt(work_).switches.cull_override = 1;
  SystemWorkAt(work_).switches.cull_mode = kCullClockwise;
  // 1 / sqrt(3) in each component makes a direction of length 1.
  const float third = 1.0f / std::sqrt(3.0f);
  SetLight(0, {third, third, third}, {0.8f, 0.6f, 0.4f});
  ClearMain();
  Draw(Cube(0xFFFFFFFF), kLighting);
  EXPECT_EQ(ProgramOf(gpu::GpuFrameCommands(device_)[0].pixel_shader), 29u) << "one light";
  EndCase("one light");
  // Light 0 stays as it was set for the first case, so the four lights are that one and these
  // three.
  SetLight(1, {-1, 0, 0}, {0.0f, 0.5f, 0.0f});
  SetLight(2, {0, -1, 0}, {0.3f, 0.0f, 0.3f});
  SetLight(3, {0, 0, 1}, {0.0f, 0.0f, 0.6f});
  // Enabling lights 1 to 3 is not what selects the program; the mode is changed as well before the
  // four-light draw.
  gDrawContext->light_mode = 1;
  ClearMain();
  Draw(Cube(0xFFC08040), kLighting);
  EXPECT_EQ(ProgramOf(gpu::GpuFrameCommands(device_)[0].pixel_shader), 30u) << "four lights";
  EndCase("four lights");
  ExpectPictures();
}

// Textured lit programs start at 7 and use the same bits: 7 has one light and nothing more, and 19
// is 7 + 12, where 8 is the hemisphere colours and 4 the second light.
TEST_P(GlModelDrawTest, TexturedLitPartTakesStageZeroFromItsTextureSet) {
  *gSceneLightVector = Vec4{0.25f, 0.2f, 0.15f, 1.0f};
  SystemWorkAt(work_).switches.cull_override = 1;
  SystemWorkAt(work_).switches.cull_mode = kCullClockwise;
  SetMatrices(Multiply(Rotation({0, 1, 0}, -0.6f), Rotation({1, 0, 0}, 0.4f)), kIdentity, kOrtho);
  // This direction has length 1: 0.2304 + 0.36 + 0.4096.
  SetLight(0, {0.48f, 0.6f, 0.64f}, {0.9f, 0.8f, 0.7f});
  UseOneColourTexture(0xFF60C0A0);
  ClearMain();
  Draw(Cube(0xFFFFFFFF), kLighting | kColourTerms);
  const gpu::GpuCommand draw = gpu::GpuFrameCommands(device_)[0];
  EXPECT_EQ(ProgramOf(draw.pixel_shader), 7u) << "lit and textured, one light";
  // The texture was made before any vertex or index buffer, so it is the first object in the list.
  EXPECT_EQ(draw.textures[0], objects_.front()) << "the set's entry 0 on stage 0";
  EndCase("textured lit cube");
  // The hemisphere colours (light colours A and B) and the second light (level 6 of the draw flags),
  // seen from an eye 5 in front of the cube (the same picture: the projection takes the view's step back).
  SetMatrices(Multiply(Rotation({0, 1, 0}, -0.6f), Rotation({1, 0, 0}, 0.4f)), Translation(0, 0, -5),
              Multiply(Translation(0, 0, 5), kOrtho));
  SystemWork& w = SystemWorkAt(work_);
  // The switch turns the hemisphere on; the two colours alone would not change the program.
  w.switches.light_colour_switch = 1;
  w.light_colour_a = Vec4{0.3f, 0.25f, 0.1f, 1.0f};
  w.light_colour_b = Vec4{0.05f, 0.1f, 0.3f, 1.0f};
  ClearMain();
  Draw(Cube(0xFFFFFFFF), kLighting | kColourTerms | kLevel | 6u << 16);
  EXPECT_EQ(ProgramOf(gpu::GpuFrameCommands(device_)[0].pixel_shader), 19u) << "textured, W and R";
  // Level 6 arrives as 0.75, and the model multiplies its highlight by this register.
  EXPECT_EQ(device().pixel_constants[13][0], 0.75f) << "the second light's level";
  EndCase("textured cube with the hemisphere and the second light");
  ExpectPictures();
}

TEST_P(GlModelDrawTest, TheEffectTextureOverrideTintsItByTheOverrideColour) {
  SystemWork& w = SystemWorkAt(work_);
  // The effect texture comes from the work block and not from the part, whose own stage 0 is still
  // set to no texture. The stage-0 texel noted for the model is that of the effect texture all the
  // same, as it is the one sampled.
  w.shared_stage_effect.object = OneColourTexture(0xFFE0A040);
  w.switches.override_program = 1;
  // In program 51 the model multiplies the textured colour by these three, taken from pixel
  // register 19, so each channel is scaled differently and a swap of channels would show.
  w.switches.override_colour1 = 0.5f;
  w.switches.override_colour2 = 1.0f;
  w.switches.override_colour3 = 0.25f;
  ClearMain();
  Draw(Quad(-1.5f, -1.5f, 1.5f, 1.5f, 0.0f, 0xFFC0C0C0), 0);
  EXPECT_EQ(ProgramOf(gpu::GpuFrameCommands(device_)[0].pixel_shader), 51u);
  // The override and the link to the texture are undone once the draw is recorded, so the work
  // block no longer refers to the test's texture at teardown.
  w.switches.override_program = 0;
  w.shared_stage_effect.object = 0;
  EndCase("effect texture override");
  ExpectPictures();
}

// The turn gives the plane a depth of about 0.5 + 0.06 * x in its own x. All three quads lie in
// that plane, so the bias alone decides which one is seen.
TEST_P(GlModelDrawTest, DepthBiasMovesCoplanarPartsTowardsOrAwayFromTheEye) {
  // A plane turned about y, so that depth changes across the picture and the slope scale counts.
  SetMatrices(Rotation({0, 1, 0}, 0.5f), kIdentity, kOrtho);
  // No culling or lighting is asked for: the quads keep their vertex colours and the picture shows
  // plainly which of them won the depth test.
  ClearMain();
  Draw(Quad(-2.0f, -2.0f, 2.0f, 2.0f, 0.0f, 0xFFC03020), kColourTerms | kNoStage0);
  // The same plane over the left half pushed away (hidden by "less"), over the right half pulled in front.
  *gDrawParamA = 0.001f;  // the depth bias
  // A positive bias adds to the depth, so the green quad fails the "less" test against the red
  // plane and should not appear.
  Draw(Quad(-2.0f, -1.0f, -0.2f, 1.0f, 0.0f, 0xFF20C040), kColourTerms | kNoStage0);
  EXPECT_NE(device().polygon_offset_front, 0) << "the bias is on";
  *gDrawParamA = -0.001f;
  *gDrawParamB = -1.0f;  // its slope scale
  // The blue quad gets both a negative bias and a negative slope scale. Each takes depth away,
  // which brings it in front of the red plane.
  Draw(Quad(0.2f, -1.0f, 2.0f, 1.0f, 0.0f, 0xFF2040C0), kColourTerms | kNoStage0);
  *gDrawParamA = 0.0f;
  *gDrawParamB = 0.0f;
  // The two bias values are global and are back at 0 before the case is closed, so later draws
  // start without a bias.
  EndCase("depth bias");
  ExpectPictures();
}

// A linear fog from 2 to 10 leaves all of the surface colour at depth 1, (10 - 6) / 8 = 0.5 of it
// at 6 and (10 - 9) / 8 = 0.125 at 9. The three strips thus cover no fog, half and nearly full.
TEST_P(GlModelDrawTest, FogAtThreeDepths) {
  DrawSetFogEnable(1);
  *gFogStart = 2.0f;
  *gFogEnd = 10.0f;
  *gFogAuxA = 1.0f;    // the lowest factor, 1/255
  *gFogAuxB = 255.0f;  // the highest, 1
  *gFogColor = 0x2080E0;
  // This projection sets w to -z, so w is the distance from the eye, and that is what the fog is
  // computed from.
  SetMatrices(kIdentity, kIdentity, kPerspective);
  ClearMain();
  // Strips of the picture a third wide at 1 (before the fog starts), 6 and 9 units away.
  const float depths[] = {1.0f, 6.0f, 9.0f};
  for (int k = 0; k < 3; ++k) {
    // The left edges in clip space are -1, -1/3 and 1/3. Multiplied by the distance they cancel
    // the division by w, so the strips lie side by side whatever their depth.
    const float d = depths[k], left = -1.0f + 2.0f * k / 3.0f;
    // All three end up at depth 0.1 * d / d = 0.1, which does no harm because they do not overlap.
    // The fog flag has to be on the part as well as the global switch.
    Draw(Quad(left * d, -d, (left + 2.0f / 3.0f) * d, d, -d, 0xFFF0F0F0), kColourTerms | kNoStage0 | kDrawFlagFog);
  }
  EXPECT_EQ(device().vertex_constants[12][0], 10.0f) << "vertex constant 12 holds the fog parameters";
  EXPECT_GT(device().pixel_constants[3][3], 0.0f) << "the fog colour is on";
  EndCase("fog");
  ExpectPictures();
}

TEST_P(GlModelDrawTest, TwoBoneSkinnedStripFollowsItsSecondStreamRows) {
  // A strip along x; the left two pairs on bone A (in place), the right two on
  // bone B, turned a quarter about z and lifted.
  Mesh strip;
  strip.strip = true;
  strip.two_streams = true;
  // 0.6 radians, about 34 degrees.
  const Rows bone_b = Rotation({0, 0, 1}, 0.6f);
  // Pairs of vertices at x = -1.6, -0.8, 0 and 0.8. The triangles between the second and the third
  // pair join the two bones and are stretched by the move.
  for (int k = 0; k < 4; ++k) {
    for (const float y : {-0.4f, 0.4f}) {
      Vertex v{{-1.6f + k * 0.8f, y, 0}, {0, 0, 1}, k < 2 ? 0xFFE04020u : 0xFF20C0E0u};
      if (k >= 2) {
        // Rows of the record: the 3x3 part transposed (columns of the row-vector matrix) and the lift in w.
        for (int r = 0; r < 3; ++r) {
          // The program multiplies each record row with a column point, the opposite of the
          // matrices in this file, hence the swapped indices.
          for (int c = 0; c < 3; ++c) v.rows[4 * r + c] = bone_b[4 * c + r];
        }
        // The fourth element of each row is the translation, here (0.2, 0.5, 0). The vertex (0,
        // 0.4, 0) therefore ends up at about (-0.03, 0.83, 0).
        v.rows[3] = 0.2f;
        v.rows[7] = 0.5f;
        v.rows[11] = 0.0f;
      }
      strip.vertices.push_back(v);
    }
  }
  // The strip uses the vertices in the order they were added, lower then upper of each pair.
  for (uint16_t k = 0; k < 8; ++k) strip.indices.push_back(k);
  ClearMain();
  Draw(strip, kColourTerms | kNoStage0);
  EXPECT_EQ(ProgramOf(gpu::GpuFrameCommands(device_)[0].vertex_shader), 30u) << "the two-stream program";
  EndCase("skinned strip");
  ExpectPictures();
}

// Two passes make one case: the first leaves the depth of a square in the region target and the
// second draws a floor that looks that depth up. The model draws both in the same order, so its
// floor reads its own region depth.
TEST_P(GlModelDrawTest, RegionPassShadesTheLitFloorWhereItsModelsStand) {
  SystemWork& w = SystemWorkAt(work_);
  const uint32_t region_target = rex::GuestAddressOf(&w.region.target);
  // A zeroed reference stands for "no target", used for the colour in the first call and for both
  // surfaces in the second.
  const uint32_t none = Zeroed(sizeof(SharedRef));
  // The region pass: a square drawn depth-only into the region target.
  RenderSetTarget(renderer_, none, region_target, 0);
  // Depth 1 means empty. The model counts a texel as occupied below 1 - 1/256, so the square at
  // 0.5 - 1/8 = 0.375 shades the floor and the cleared area does not.
  rex::GuestVirtualCall(renderer_, kRenderSlotClearDepthStencil, 1.0f);
  w.switches.view_pass_active = 1;
  Draw(Quad(-1.0f, -0.5f, 0.5f, 1.0f, 1.0f, 0xFF000000), 0, "region");
  // Switched off before the floor, which needs its colour written again.
  w.switches.view_pass_active = 0;
  RenderSetTarget(renderer_, none, none, 0);  // resolves the region's depth into its texture
  BindMain();
  // The floor, lit, takes the region coordinate from matrix A: the pass's clip rows moved into 0..1.
  const Rows to_texture = {0.5f, 0, 0, 0, 0, -0.5f, 0, 0, 0, 0, 1, 0, 0.5f, 0.5f, 0, 1};
  // The projection comes first, then the move from -1..1 to 0..1 with y turned over. The square's
  // corner (0.5, 1) is at clip (0.2, 0.4) and so at texture coordinate (0.6, 0.3).
  const Rows region_a = Multiply(kOrtho, to_texture);
  for (int k = 0; k < 16; ++k) w.region.matrix_a.m[k] = region_a[k];
  // The first three are the shade's colour and the last its strength: an occupied texel moves the
  // lit colour a quarter of the way towards it.
  w.region.vector = Vec4{0.1f, 0.05f, 0.0f, 0.25f};
  w.switches.region_enable_global = 1;
  *gSceneLightVector = Vec4{0.2f, 0.2f, 0.2f, 1.0f};
  // The light's direction has length 1: 0.36 + 0.64.
  SetLight(0, {0, 0.6f, 0.8f}, {0.7f, 0.7f, 0.6f});
  ClearMain();
  Draw(Quad(-2.2f, -2.2f, 2.2f, 2.2f, 0.0f, 0xFFA0C080), kLighting);
  // 31 is 29 + 2, and bit 2 is the region lookup.
  EXPECT_EQ(ProgramOf(gpu::GpuFrameCommands(device_)[0].pixel_shader), 31u) << "lit with the region";
  // The name has to be the one passed to Draw above. There is no clear colour, so the model keeps
  // depth alone for this target, at a size that sets how finely the square's outline is sampled.
  EndCase("region", R"("region":{"size":[1024,1024]})");
  ExpectPictures();
}

// The same cases run once for each path of the back end, against the same model.
INSTANTIATE_TEST_SUITE_P(Paths, GlModelDrawTest, ::testing::Values("45", "33"));

}  // namespace
}  // namespace qvr1::testing
