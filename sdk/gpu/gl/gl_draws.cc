// Draws: each reads the device record for its program, target, state, stages
// and constants, and its vertices from guest memory (user vertices swapped into
// the streaming ring) or from the static buffers.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <span>

#include "rex/memory/guest_access.h"
#include "rex/memory/guest_memory.h"
#include "sdk/gpu/gl/gl_backend_internal.h"
#include "sdk/gpu/gpu_device_internal.h"
#include "sdk/gpu/gpu_objects.h"
#include "sdk/gpu/gpu_program_library.h"

namespace sdk::gpu {
namespace {

// Polygon-offset units are 24-bit depth steps.
constexpr float kDepthUnits = 16777216.0f;

// A view of the block's own bytes, not a copy, so the block must outlive it. A smaller size takes
// only the leading bytes, as UploadConstants does for the constant banks.
template <typename T>
std::span<const uint8_t> BytesOf(const T& block, size_t size = sizeof(T)) {
  return {reinterpret_cast<const uint8_t*>(&block), size};
}

}  // namespace

// A missing vertex shader leaves the draw out, but a missing pixel shader is a valid case: its
// number stays empty and the library is asked for a program without one.
std::optional<GLuint> GlBackend::ProgramOf(const GlCallDevice& d, const GlTarget& target) {
  const uint32_t vertex_shader = d.vertex_shader;
  if (!GpuIsLiveObject(vertex_shader, GpuKind::kVertexShader)) {
    problems_.Error("a draw without a vertex shader is left out");
    return std::nullopt;
  }
  const uint32_t pixel_shader = d.pixel_shader;
  std::optional<uint32_t> pixel_number;
  if (GpuIsLiveObject(pixel_shader, GpuKind::kPixelShader)) pixel_number = GpuShaderProgramNumber(pixel_shader);
  // The alpha test and the depth view are part of the program's key, so a draw that changes either
  // may need another program even with the same two shaders.
  const GlDrawKind kind{.alpha_test = d.states[kStateAlphaTestEnable] != 0, .depth_view = target.depth_view};
  const GLuint program = programs_->Get(GpuShaderProgramNumber(vertex_shader), pixel_number, kind);
  if (program == 0) return std::nullopt;
  return program;
}

// The elements are read from guest memory at the first draw that uses a declaration. The layout is
// then kept under the declaration's guest address, and later draws take it from there.
const GlVertexLayout& GlBackend::LayoutOf(uint32_t declaration) {
  auto found = layouts_.find(declaration);
  if (found != layouts_.end()) return found->second;
  const auto* decl = rex::GuestPtr<GpuVertexDeclaration>(declaration);
  return layouts_
      .emplace(declaration,
               VertexLayoutOf(std::span<const GpuVertexElement>(decl->elements, uint32_t{decl->element_count})))
      .first->second;
}

// Gathers what a draw needs before any GL state changes, and gives nothing when a part is missing.
// The target comes first because the choice of program depends on whether it is a depth view.
std::optional<GlBackend::DrawSetup> GlBackend::SetUpDraw(const GlCallDevice& d) {
  DrawSetup setup;
  setup.target = resources_->Target(d.render_target, d.depth_stencil);
  if (setup.target.framebuffer == 0) {
    problems_.Error("a draw without a render target is left out");
    return std::nullopt;
  }
  const std::optional<GLuint> program = ProgramOf(d, setup.target);
  if (!program) return std::nullopt;
  setup.program = *program;
  // ProgramOf has already found the vertex shader to be a live object, so its record can be read
  // here.
  setup.declaration = rex::GuestPtr<GpuShader>(d.vertex_shader)->declaration;
  if (!GpuIsLiveObject(setup.declaration, GpuKind::kVertexDeclaration)) {
    problems_.Error("a draw whose vertex shader has no declaration is left out");
    return std::nullopt;
  }
  setup.layout = &LayoutOf(setup.declaration);
  return setup;
}

// Whether the draw can change neither colour, depth nor stencil whatever it covers, judged from
// the state and the target alone. Both kinds of draw ask this before they touch vertices or GL
// state.
bool GlBackend::DrawsNothing(const GlCallDevice& d, const GlTarget& target) {
  const auto state = [&](GpuState s) { return uint32_t{d.states[s]}; };
  if (target.depth_view) return false;  // it writes depth wherever it draws
  // Stencil is settled before the depth comparison: a pixel that fails the depth test still runs
  // the stencil's depth-fail operation, so even a draw that never passes may change the stencil.
  const bool stencil_writes =
      target.depth != nullptr && state(kStateStencilEnable) != 0 && (state(kStateStencilWriteMask) & 0xFF) != 0;
  if (stencil_writes) return false;
  const bool depth_tested = target.depth != nullptr && state(kStateZEnable) != 0;
  if (depth_tested && ComparisonOf(state(kStateZFunc)) == GL_NEVER) return true;
  const bool colour_writes = target.colour != nullptr && (state(kStateColorWriteEnable) & 0xF) != 0;
  // GL writes no depth while the depth test is off, so the write enable counts only together with
  // the test.
  const bool depth_writes = depth_tested && state(kStateZWriteEnable) != 0;
  return !colour_writes && !depth_writes;
}

// Builds the blend, depth-stencil and raster states whole from the device record, so nothing
// carries over from the draw before.
void GlBackend::ApplyState(const GlCallDevice& d, const GlTarget& target) {
  const auto state = [&](GpuState s) { return uint32_t{d.states[s]}; };
  GlBlendState blend;
  blend.enabled = state(kStateAlphaBlendEnable) != 0 && !target.depth_view;
  blend.colour_op = BlendOpOf(state(kStateBlendOp));
  blend.colour_source = BlendFactorOf(state(kStateSrcBlend));
  blend.colour_destination = BlendFactorOf(state(kStateDestBlend));
  if (state(kStateSeparateAlphaBlendEnable) != 0) {
    blend.alpha_op = BlendOpOf(state(kStateBlendOp));
    blend.alpha_source = BlendFactorOf(state(kStateSrcBlendAlpha));
    blend.alpha_destination = BlendFactorOf(state(kStateDestBlendAlpha));
  } else {
    blend.alpha_op = blend.colour_op;
    blend.alpha_source = blend.colour_source;
    blend.alpha_destination = blend.colour_destination;
  }
  state_->SetBlend(blend);

  GlDepthStencilState ds;
  ds.depth_test = state(kStateZEnable) != 0;
  ds.depth_func = ComparisonOf(state(kStateZFunc));
  ds.depth_write = state(kStateZWriteEnable) != 0;
  if (target.depth_view) {
    // The red output becomes the depth of every pixel drawn.
    ds.depth_test = true;
    // GL writes depth only while the depth test is on, so the test stays on with a comparison that
    // passes every pixel.
    ds.depth_func = GL_ALWAYS;
    ds.depth_write = true;
  }
  ds.stencil_test = state(kStateStencilEnable) != 0;
  ds.stencil_func = ComparisonOf(state(kStateStencilFunc));
  ds.stencil_ref = static_cast<GLint>(state(kStateStencilRef) & 0xFF);
  ds.stencil_read_mask = state(kStateStencilMask) & 0xFF;
  ds.stencil_write_mask = state(kStateStencilWriteMask) & 0xFF;
  ds.stencil_fail = StencilOpOf(state(kStateStencilFail));
  ds.stencil_depth_fail = StencilOpOf(state(kStateStencilZFail));
  ds.stencil_pass = StencilOpOf(state(kStateStencilPass));
  state_->SetDepthStencil(ds);

  GlRasterState raster;
  const uint32_t cull = state(kStateCullMode);
  // Any mode other than 2 and 6 culls nothing.
  raster.cull = cull == 2 ? GL_FRONT : cull == 6 ? GL_BACK : GL_NONE;
  // Front faces wind clockwise on the picture (row 0 at the top).
  raster.front_face = clip_control_ ? GL_CW : GL_CCW;
  raster.polygon_offset = d.polygon_offset_front != 0;
  if (raster.polygon_offset) {
    raster.offset_factor = std::bit_cast<float>(uint32_t{d.polygon_offset[0]});
    // The record holds the bits of a float, so the word is reinterpreted and not converted. A bias
    // of 0.00001 becomes about 168 units.
    raster.offset_units = std::bit_cast<float>(uint32_t{d.polygon_offset[1]}) * kDepthUnits;
  }
  const uint32_t mask = state(kStateColorWriteEnable);
  raster.colour_mask = {(mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0, (mask & 8) != 0};
  const GpuRect& scissor = d.applied_scissor;
  raster.scissor = state(kStateScissorEnable) != 0;
  if (raster.scissor) {
    const GLint s = static_cast<GLint>(target.scale);
    // Left 10 and right 30 at scale 2 give x 20 and width 40. An inverted rectangle becomes an
    // empty one, because GL refuses a negative size with an error and would keep the old box.
    raster.scissor_box = {scissor.left * s, scissor.top * s, std::max(0, scissor.right - scissor.left) * s,
                          std::max(0, scissor.bottom - scissor.top) * s};
  }
  const GpuViewport& viewport = d.viewport;
  if (state(kStateViewportEnable) != 0 && viewport.custom != 0) {
    const float s = static_cast<float>(target.scale);
    // Rounded after scaling, so fractions of a guest pixel survive: an x of 10.25 at scale 2 is
    // 20.5 and becomes 21, where rounding first would give 20.
    raster.viewport = {static_cast<GLint>(std::lround(float{viewport.x} * s)),
                       static_cast<GLint>(std::lround(float{viewport.y} * s)),
                       static_cast<GLint>(std::lround(float{viewport.width} * s)),
                       static_cast<GLint>(std::lround(float{viewport.height} * s))};
  } else {
    // The target's width and height are used as they are, without the scale that the guest's
    // rectangles are given above.
    raster.viewport = {0, 0, static_cast<GLint>(target.width), static_cast<GLint>(target.height)};
  }
  state_->SetRaster(raster);
}

// Sets every stage on each draw, whether or not the program samples it. The sampler depends on
// words 0, 3 and 4 of the stage's fetch constant and on the levels of the texture bound there, so
// a change of texture alone can change the sampler.
void GlBackend::BindStages(const GlCallDevice& d) {
  for (uint32_t k = 0; k < kStages; ++k) {
    state_->BindTexture(k, resources_->SampledTexture(d.textures[k]));
    NoteRead(resources_->SampledEntry(d.textures[k]));
    const auto& words = d.fetch_constants[k];
    state_->BindSampler(k, resources_->Sampler(SamplerKeyOf(words[0], words[3], words[4], clip_control_),
                                               resources_->SampledLevels(d.textures[k])));
  }
}

// Fills the device block from the target and state, then sends it and the two constant banks, each
// to its own uniform buffer and only when its bytes differ from those sent last.
void GlBackend::UploadConstants(const GlCallDevice& d, const GlTarget& target) {
  GlDeviceStateBlock device{};
  device.target[0] = static_cast<float>(target.width);
  device.target[1] = static_cast<float>(target.height);
  device.target[2] = d.states[kStateViewportEnable] == 0 ? 1.0f : 0.0f;
  device.target[3] = clip_control_ ? 0.0f : 1.0f;
  device.alpha_test[0] = static_cast<float>(uint32_t{d.states[kStateAlphaFunc]} & 7);
  device.alpha_test[1] = static_cast<float>(uint32_t{d.states[kStateAlphaRef]} & 0xFF);
  device.output[0] = static_cast<float>(target.scale);
  // The banks as the guest holds them (big-endian) are compared with the last
  // upload, and swapped into host order only when they changed. Comparing
  // finds every change whatever dirty masks the callers passed, and leaves out
  // the uploads of banks set again to the values they held.
  const std::span<const uint8_t> blocks[3] = {BytesOf(d.vertex_constants, kVertexConstantRows * 16),
                                              BytesOf(d.pixel_constants, kPixelConstantRows * 16), BytesOf(device)};
  // The copies below check no bounds, so the limits are proved here: the device block fits the
  // most bytes a block may have, and the pixel bank is no longer than the vertex bank.
  static_assert(sizeof(GlDeviceStateBlock) <= kMostConstantBytes && kPixelConstantRows <= kVertexConstantRows);
  for (size_t k = 0; k < constants_.size(); ++k) {
    const std::span<const uint8_t> bytes = blocks[k];
    SentConstants& sent = constants_[k];
    // The flag forces the first upload: without it, a bank that happened to equal the initial
    // bytes would count as sent while GL's buffer had never received it.
    if (sent.sent && std::memcmp(sent.bytes.data(), bytes.data(), bytes.size()) == 0) continue;
    std::memcpy(sent.bytes.data(), bytes.data(), bytes.size());
    sent.sent = true;
    const uint8_t* host = bytes.data();
    // Blocks 0 and 1 are guest banks and need swapping. Block 2 was built above in host order, and
    // swapping it would spoil it.
    if (k < 2) {
      SwapWords(bytes, swapped_constants_);
      host = swapped_constants_.data();
    }
    gl_.BindBuffer(GL_UNIFORM_BUFFER, sent.buffer);
    gl_.BufferSubData(GL_UNIFORM_BUFFER, 0, static_cast<GLsizeiptr>(bytes.size()), host);
    state_->counters().Upload(bytes.size());
  }
}

// Both callers run this only after their last check that can drop the draw, because MarkDrawn
// records the target as drawn to. They bind the vertex array themselves afterwards.
void GlBackend::Apply(const GlCallDevice& d, const DrawSetup& setup) {
  resources_->Drawing(setup.target);
  MarkDrawn(d, setup.target);
  ApplyState(d, setup.target);
  BindStages(d);
  UploadConstants(d, setup.target);
  state_->UseProgram(setup.program);
  state_->BindFramebuffer(setup.target.framebuffer);
}

// Records the draw for DrawUserVertices and copies the vertex bytes out of guest memory at once,
// so the guest may reuse that memory after the call. A range that is empty, null, past the address
// space or not committed is not copied.
void GlBackend::DrawVertices(uint32_t device, uint32_t primitive, uint32_t count, uint32_t data, uint32_t stride) {
  Timed timed(stats_);
  Call& call = NextCall(device, Call::Kind::kDrawVertices);
  call.words = {primitive, count, stride, 0};
  // The product is taken in 64 bits so that it cannot wrap. At address 0xFFFFFF00 the check below
  // leaves room for 255 bytes, so 16 vertices of 16 bytes (256) are refused.
  const uint64_t size = uint64_t{count} * stride;
  if (size != 0 && data != 0 && size <= uint64_t{0xFFFFFFFFu} - data &&
      rex::memory::GuestMemory::Instance().IsCommitted(data, static_cast<uint32_t>(size))) {
    const uint8_t* bytes = rex::GuestPtr<uint8_t>(data);
    call.vertices.assign(bytes, bytes + size);
  }
  Take(call);
}

// Draws from the bytes DrawVertices copied. The checks that need only the call come first, then
// those that need the target and layout, and GL state changes only once the draw is certain to be
// issued.
void GlBackend::DrawUserVertices(const Call& call) {
  const GlCallDevice& d = call.device;
  const uint32_t primitive = call.words[0], stride = call.words[2];
  const std::optional<GLenum> mode = PrimitiveOf(primitive);
  if (!mode) {
    problems_.Error("draws of primitive type {} are left out", primitive);
    return;
  }
  // The byte swap works on whole 4-byte words from the start of the data, so vertices must begin
  // on a word.
  if (stride % 4 != 0) {
    problems_.Error("draws of vertices {} bytes apart (not whole words) are left out", stride);
    return;
  }
  // An empty draw must stop here: DrawVertices copies nothing for a stride of 0, and the code
  // below divides by the stride.
  if (call.vertices.empty()) return;  // the device record logs vertices outside guest memory
  const uint64_t size = call.vertices.size();
  // What the ring takes: a rectangle list becomes two triangles for every three corners.
  const uint64_t streamed = primitive == kPrimitiveRectList ? size / stride / 3 * 6 * uint64_t{stride} : size;
  // The limit applies to the expanded size: 9 rectangle corners of 16 bytes are 144 bytes as
  // copied but 9 / 3 * 6 * 16 = 288 in the ring. Corners left over after the last full three add
  // nothing.
  if (streamed > kStreamDrawMaxBytes) {
    problems_.Error("a draw of {} bytes of user vertices is more than one GL draw takes ({} bytes); left out", streamed,
                    kStreamDrawMaxBytes);
    return;
  }
  const std::optional<DrawSetup> setup = SetUpDraw(d);
  if (!setup || DrawsNothing(d, setup->target)) return;
  vertices_.resize(static_cast<size_t>(size));
  // Swapped before the coverage tests, which look at vertex values in host order.
  SwapWords(call.vertices, vertices_);
  // Where the draw may leave some pixels as they were, the old contents show through and count as
  // read, so a clear still waiting matters. A draw that covers every pixel needs none of them.
  if (!WritesEveryPixel(d, *setup, primitive, vertices_, stride)) NoteRead(setup->target.colour);
  if (ReadsDepth(d, setup->target)) NoteRead(setup->target.depth);
  std::span<const uint8_t> vertices = vertices_;
  if (primitive == kPrimitiveRectList) {
    ExpandRectangleList(vertices_, stride, *setup->layout, triangles_);
    vertices = triangles_;
  }
  // The test takes the corners as the guest gave them, not the expanded triangles.
  if (vertices.empty() || WritesBackWhatTargetHolds(d, *setup, primitive, vertices_, stride)) return;
  Apply(d, *setup);
  // The ring's answer is a vertex index in units of this stride, not a byte offset, as DrawArrays
  // expects.
  const GLint first = resources_->StreamVertices(vertices, stride);
  state_->BindVertexArray(resources_->VertexArray(setup->declaration, stride, *setup->layout));
  gl_.DrawArrays(*mode, first, static_cast<GLsizei>(vertices.size() / stride));
  stats_.draws += 1;
}

// Records four numbers and copies no vertices: the indices and streams are named by buffers in the
// device record, and DrawIndices looks them up there.
void GlBackend::DrawIndexed(uint32_t device, uint32_t primitive, uint32_t start, uint32_t base, uint32_t count) {
  Timed timed(stats_);
  Call& call = NextCall(device, Call::Kind::kDrawIndexed);
  call.words = {primitive, start, base, count};
  Take(call);
}

void GlBackend::DrawIndices(const Call& call) {
  const GlCallDevice& d = call.device;
  const auto [primitive, start, base, count] = call.words;
  const std::optional<GLenum> mode = PrimitiveOf(primitive);
  // Rectangle lists have a GL mode but need their corners expanded first, which only
  // DrawUserVertices does.
  if (!mode || primitive == kPrimitiveRectList) {
    problems_.Error("indexed draws of primitive type {} are left out", primitive);
    return;
  }
  if (count == 0) return;
  const std::optional<DrawSetup> setup = SetUpDraw(d);
  if (!setup || DrawsNothing(d, setup->target)) return;
  // No coverage test is made for indexed draws, so the colour always counts as read.
  NoteRead(setup->target.colour);
  if (ReadsDepth(d, setup->target)) NoteRead(setup->target.depth);
  const std::array<GlStreamBinding, 2> streams = {
      GlStreamBinding{d.streams[0].buffer, d.streams[0].offset, d.streams[0].stride},
      GlStreamBinding{d.streams[1].buffer, d.streams[1].offset, d.streams[1].stride}};
  const std::optional<GlIndexRange> indices = buffers_->Indices(d.indices, start, count);
  if (!indices) return;
  // Every vertex an index names must lie whole in each stream the declaration reads.
  std::array<uint32_t, 2> extents = {};
  bool second_stream = false;
  for (const GlAttribute& a : setup->layout->attributes) {
    if (a.stream >= extents.size()) continue;
    // The bytes of a vertex that are really read, whatever the stride: 12 bytes at offset 0 and 8
    // bytes at offset 12 make an extent of 20.
    extents[a.stream] = std::max(extents[a.stream], a.offset + a.bytes);
    second_stream = second_stream || a.stream == 1;
  }
  // Added in 64 bits: a base of 0xFFFFFFFF with a highest index of 3 gives 4294967298 and is
  // refused, where 32 bits would wrap to vertex 2.
  const uint64_t highest = uint64_t{indices->highest} + base;
  // The second stream is checked only when an attribute reads it, so a draw that uses one stream
  // is not dropped for what the other holds.
  for (size_t s = 0; s < (second_stream ? 2u : 1u); ++s) {
    const uint32_t held = buffers_->VertexCount(streams[s], extents[s]);
    if (highest >= held) {
      problems_.Error("an indexed draw names vertex {} where stream {} (buffer 0x{:08X}) holds {}; left out", highest,
                      s, streams[s].buffer, held);
      return;
    }
  }
  // Asked for before Apply, so that a failure leaves the draw out before the target is marked as
  // drawn to.
  const GLuint vertex_array = buffers_->VertexArray(setup->declaration, *setup->layout, streams);
  if (vertex_array == 0) return;
  Apply(d, *setup);
  state_->BindVertexArray(vertex_array);
  // The element buffer binding belongs to the bound vertex array, so this must follow
  // BindVertexArray; the other way round it would change the previous array.
  gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices->buffer);
  // With an element buffer bound, GL takes the pointer argument as a byte offset into that buffer.
  gl_.DrawElementsBaseVertex(*mode, static_cast<GLsizei>(count), indices->type,
                             reinterpret_cast<const void*>(indices->byte_offset), static_cast<GLint>(base));
  stats_.draws += 1;
}

}  // namespace sdk::gpu
