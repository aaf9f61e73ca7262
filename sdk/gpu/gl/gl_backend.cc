#include "sdk/gpu/gl/gl_backend.h"

#include <fmt/format.h>

#include <array>
#include <bit>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "rex/cvar/runtime_flags.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "rex/memory/guest_memory.h"
#include "rex/ui/graphics_failure.h"
#include "rex/ui/guest_draw_stats.h"
#include "sdk/gpu/gl/gl_diagnostic_log.h"
#include "sdk/gpu/gl/gl_frame_handover.h"
#include "sdk/gpu/gl/gl_functions.h"
#include "sdk/gpu/gl/gl_mappings.h"
#include "sdk/gpu/gl/gl_programs.h"
#include "sdk/gpu/gl/gl_resources.h"
#include "sdk/gpu/gl/gl_state.h"
#include "sdk/gpu/gl/gl_static_buffers.h"
#include "sdk/gpu/gpu_device_internal.h"
#include "sdk/gpu/gpu_objects.h"
#include "sdk/gpu/gpu_program_library.h"
#include "sdk/gpu/gpu_texture.h"

namespace sdk::gpu {
namespace {

// Frame textures: three in turn, more while the presenter holds them (a stalled paint).
constexpr uint32_t kFrameRing = 3;
constexpr uint32_t kMostFrameTextures = 8;
// How long a frame waits for the presenter to give a frame texture back when
// it holds every one (three frames at 60 a second); the frame is not presented
// when none comes back, so that a stalled presenter cannot stop the game.
constexpr std::chrono::milliseconds kFrameReturnWait{50};
constexpr uint32_t kStages = 4;
constexpr uint32_t kGammaRampEntries = 256;
// Polygon-offset units are 24-bit depth steps.
constexpr float kDepthUnits = 16777216.0f;

double ThreadMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

struct DeviceStateBlock {
  float target[4];
  float alpha_test[4];
  float output[4];
};

float ArgbChannel(uint32_t colour, uint32_t shift) { return static_cast<float>((colour >> shift) & 0xFF) / 255.0f; }

class GlBackend final : public GpuBackend {
 public:
  explicit GlBackend(std::shared_ptr<rex::ui::GuestGlContext> context) : context_(std::move(context)) {}
  ~GlBackend() override;
  bool Init(std::string* error);

  const std::string& name() const override { return name_; }
  void DrawVertices(uint32_t device, uint32_t primitive, uint32_t count, uint32_t data, uint32_t stride) override;
  void DrawIndexed(uint32_t device, uint32_t primitive, uint32_t start, uint32_t base, uint32_t count) override;
  void Clear(uint32_t device, uint32_t flags, uint32_t colour, float depth, uint32_t stencil) override;
  void Resolve(uint32_t device, uint32_t flags, const GpuResolveRegion& region, uint32_t texture) override;
  void ClearColourTarget(uint32_t device, uint32_t colour) override;
  void ProgramLinked(uint32_t vertex_shader) override;
  void ObjectReleased(uint32_t object) override {
    std::lock_guard guard(released_lock_);
    released_.push_back(object);
  }
  void FrameSurfaceMarked(uint32_t surface) override {
    // A record released earlier at the same address is forgotten first, with its mark.
    DeleteReleased();
    resources_->MarkFrameSurface(surface);
  }
  void FinishFrame(uint32_t device) override;
  bool ShowFrame(uint32_t device) override;
  rex::ui::FrameImage LastFrame(uint32_t device) override;
  rex::ui::FrameImage ReadBack(uint32_t object) override;
  GpuBackendFrameStats LastFrameStats() const override { return last_stats_; }

 private:
  // Times the back end's work on the issuing thread.
  class Timed {
   public:
    explicit Timed(GpuBackendFrameStats& stats) : stats_(stats), start_(ThreadMilliseconds()) {}
    ~Timed() { stats_.cpu_ms += ThreadMilliseconds() - start_; }

   private:
    GpuBackendFrameStats& stats_;
    double start_;
  };
  struct FrameTexture {
    GLuint texture = 0;
    GLuint framebuffer = 0;
    int width = 0, height = 0;
    GLsync ready = nullptr;
  };
  // The presenter's returns of the frames handed to it, shared with the
  // callbacks it holds, which may run after the back end is gone.
  struct FrameReturns {
    std::mutex lock;
    std::condition_variable returned;  // a frame texture is no longer held
    PFNGLDELETESYNCPROC delete_sync = nullptr;
    bool backend_gone = false;
    std::vector<bool> held;        // per frame texture: with the presenter, not returned yet
    std::vector<GLsync> released;  // per frame texture: the presenter's fence after its last read
  };
  // The frame texture to draw the next frame into: one the presenter does not
  // hold (the window may be showing any it holds). None when the presenter
  // still holds every one after kFrameReturnWait.
  std::optional<uint32_t> NextFrameTexture();
  // The back buffer drawn into the frame texture through the gamma ramp.
  void DrawFrameTexture(const GpuDevice& d, const GlTexture& back_buffer, FrameTexture& frame);

  // What every draw needs from the device record; none (logged once) when a part is missing.
  struct DrawSetup {
    GLuint program = 0;
    GlTarget target;
    uint32_t declaration = 0;
    GlVertexLayout layout;
  };
  void LogOnce(const std::string& text);
  // Deletes the host objects of records released since (any thread may release).
  void DeleteReleased();
  std::optional<GLuint> ProgramOf(const GpuDevice& d);
  std::optional<DrawSetup> SetUpDraw(const GpuDevice& d);
  // Sets the state, stages, constants, program and target of a draw.
  void Apply(const GpuDevice& d, const DrawSetup& setup);
  void ApplyState(const GpuDevice& d, const GlTarget& target);
  void BindStages(const GpuDevice& d);
  void UploadConstants(const GpuDevice& d, const GlTarget& target);
  void ClearTarget(uint32_t device, bool colour, const float rgba[4], bool depth, float depth_value, bool stencil,
                   int stencil_value);
  void UploadGammaRamp(const GpuDevice& d);
  // The anisotropy anisotropic samplers take: the video setting's within the driver's most.
  float MaxAnisotropy();
  // The internal resolution scale: host pixels per guest pixel of every surface, in each direction.
  uint32_t DrawScale();
  // The samples of the frame's surfaces: 2 with the multisampling setting on, else 1.
  static uint32_t FrameSamples();
  rex::ui::FrameImage ImageOf(const GlTexture& texture);

  std::shared_ptr<rex::ui::GuestGlContext> context_;
  std::string name_;
  GlFunctions gl_;
  bool clip_control_ = false;
  std::unique_ptr<GlStateShadow> state_;
  std::unique_ptr<GlResources> resources_;
  std::unique_ptr<GlStaticBuffers> buffers_;
  std::unique_ptr<GlPrograms> programs_;
  GLuint constant_buffers_[3] = {};
  std::vector<uint8_t> last_constants_[3];
  GLuint empty_vertex_array_ = 0;
  GLuint gamma_buffer_ = 0;
  std::optional<uint32_t> gamma_applied_;
  GLint display_gamma_location_ = -1;
  std::optional<float> display_gamma_;
  std::vector<FrameTexture> frames_;
  std::optional<uint32_t> last_frame_;
  std::optional<uint32_t> unshown_frame_;  // finished and not handed to the presenter yet
  bool frame_left_out_logged_ = false;
  std::shared_ptr<FrameReturns> returns_ = std::make_shared<FrameReturns>();
  std::set<std::string> logged_;
  std::mutex released_lock_;
  std::vector<uint32_t> released_;
  GpuBackendFrameStats stats_, last_stats_;
  GlDiagnosticLog diagnostics_;
};

GlBackend::~GlBackend() {
  if (!context_->MakeCurrent()) return;
  {
    std::lock_guard guard(returns_->lock);
    returns_->backend_gone = true;
    for (GLsync fence : returns_->released) {
      if (fence != nullptr) gl_.DeleteSync(fence);
    }
  }
  for (FrameTexture& f : frames_) {
    if (f.ready != nullptr) gl_.DeleteSync(f.ready);
    gl_.DeleteFramebuffers(1, &f.framebuffer);
    gl_.DeleteTextures(1, &f.texture);
  }
  programs_.reset();
  buffers_.reset();
  resources_.reset();
  gl_.DeleteBuffers(3, constant_buffers_);
  gl_.DeleteVertexArrays(1, &empty_vertex_array_);
  gl_.DeleteBuffers(1, &gamma_buffer_);
}

bool GlBackend::Init(std::string* error) {
  if (!context_->MakeCurrent()) {
    *error = "the GL context cannot be made current on the device's thread";
    return false;
  }
  if (!gl_.Load(*context_, error)) return false;
  const char* path = std::getenv("QVR1_GL_PATH");
  const bool force_33 = path != nullptr && std::string_view(path) == "33";
  clip_control_ = gl_.ClipControl != nullptr && !force_33;
  name_ = fmt::format("OpenGL ({}; {} path, {})", context_->description(), clip_control_ ? "4.5" : "3.3",
                      reinterpret_cast<const char*>(gl_.GetString(GL_RENDERER)));
  if (!gl_.HasExtension("GL_EXT_texture_compression_s3tc")) {
    rex::ui::ReportGraphicsFailure(
        "The GL driver lacks GL_EXT_texture_compression_s3tc; textures in BC1-3 formats draw black");
  }
  if (clip_control_) gl_.ClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
  state_ = std::make_unique<GlStateShadow>(gl_);
  resources_ = std::make_unique<GlResources>(gl_, *state_, clip_control_, MaxAnisotropy(), DrawScale(), FrameSamples());
  buffers_ = std::make_unique<GlStaticBuffers>(gl_, *state_);
  programs_ = std::make_unique<GlPrograms>(gl_, *state_, clip_control_);
  if (!programs_->Init(error)) return false;
  display_gamma_location_ = gl_.GetUniformLocation(programs_->present(), "display_gamma");
  gl_.GenBuffers(3, constant_buffers_);
  const GLsizeiptr sizes[3] = {kVertexConstantRows * 16, kPixelConstantRows * 16, sizeof(DeviceStateBlock)};
  const GLuint bindings[3] = {kVertexConstantsBinding, kPixelConstantsBinding, kDeviceStateBinding};
  for (int k = 0; k < 3; ++k) {
    gl_.BindBuffer(GL_UNIFORM_BUFFER, constant_buffers_[k]);
    gl_.BufferData(GL_UNIFORM_BUFFER, sizes[k], nullptr, GL_DYNAMIC_DRAW);
    gl_.BindBufferBase(GL_UNIFORM_BUFFER, bindings[k], constant_buffers_[k]);
  }
  gl_.GenVertexArrays(1, &empty_vertex_array_);
  gl_.GenBuffers(1, &gamma_buffer_);
  gl_.BindBuffer(GL_UNIFORM_BUFFER, gamma_buffer_);
  gl_.BufferData(GL_UNIFORM_BUFFER, kGammaRampEntries * 16, nullptr, GL_DYNAMIC_DRAW);
  gl_.BindBufferBase(GL_UNIFORM_BUFFER, kGammaRampBinding, gamma_buffer_);
  returns_->delete_sync = gl_.DeleteSync;
  const GLenum problem = gl_.GetError();
  if (problem != GL_NO_ERROR) {
    *error = fmt::format("the GL back end's set-up failed (GL error 0x{:04X})", problem);
    return false;
  }
  return true;
}

float GlBackend::MaxAnisotropy() {
  GLint major = 0, minor = 0;
  gl_.GetIntegerv(GL_MAJOR_VERSION, &major);
  gl_.GetIntegerv(GL_MINOR_VERSION, &minor);
  const bool core = major > 4 || (major == 4 && minor >= 6);
  const int32_t setting = FLAGS_anisotropic_override_storage_();
  if (!core && !gl_.HasExtension("GL_EXT_texture_filter_anisotropic") &&
      !gl_.HasExtension("GL_ARB_texture_filter_anisotropic")) {
    if (setting != 0) {
      rex::log::Get("gpu").warn(
          "the GL driver has no anisotropic filtering (GL 4.6 or GL_EXT_texture_filter_anisotropic); anisotropic "
          "textures are filtered linearly");
    }
    return 1.0f;
  }
  GLfloat driver_most = 1.0f;
  gl_.GetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY, &driver_most);
  return MaxAnisotropyOf(setting, driver_most);
}

uint32_t GlBackend::DrawScale() {
  const int32_t x = FLAGS_draw_resolution_scale_x_storage_(), y = FLAGS_draw_resolution_scale_y_storage_();
  const uint32_t scale = static_cast<uint32_t>(std::clamp(x, 1, 4));
  if (y != x) {
    rex::log::Get("gpu").warn("the internal resolution scale is one for both directions: {}x{} draws at {}x", x, y,
                              scale);
  }
  return scale;
}

uint32_t GlBackend::FrameSamples() {
  const uint32_t samples = FLAGS_native_2x_msaa_storage_() ? 2 : 1;
  rex::log::Get("gpu").info("the frame's targets draw with {} sample{}", samples, samples == 1 ? "" : "s");
  return samples;
}

void GlBackend::LogOnce(const std::string& text) {
  if (!logged_.insert(text).second) return;
  rex::log::Get("gpu").error("{}", text);
  diagnostics_.Problem(text);
}

void GlBackend::DeleteReleased() {
  std::vector<uint32_t> released;
  {
    std::lock_guard guard(released_lock_);
    if (released_.empty()) return;
    released.swap(released_);
  }
  for (const uint32_t object : released) {
    resources_->Forget(object);
    buffers_->Forget(object);
  }
}

std::optional<GLuint> GlBackend::ProgramOf(const GpuDevice& d) {
  const uint32_t vertex_shader = d.vertex_shader;
  if (!GpuIsLiveObject(vertex_shader, GpuKind::kVertexShader)) {
    LogOnce("a draw without a vertex shader is left out");
    return std::nullopt;
  }
  const uint32_t pixel_shader = d.pixel_shader;
  std::optional<uint32_t> pixel_number;
  if (GpuIsLiveObject(pixel_shader, GpuKind::kPixelShader)) pixel_number = GpuShaderProgramNumber(pixel_shader);
  const GLuint program = programs_->Get(GpuShaderProgramNumber(vertex_shader), pixel_number);
  if (program == 0) return std::nullopt;
  return program;
}

void GlBackend::ProgramLinked(uint32_t vertex_shader) {
  Timed timed(stats_);
  const auto* shader = rex::GuestPtr<GpuShader>(vertex_shader);
  std::optional<uint32_t> pixel_number;
  if (GpuIsLiveObject(shader->pixel_shader, GpuKind::kPixelShader)) {
    pixel_number = GpuShaderProgramNumber(shader->pixel_shader);
  }
  programs_->Get(GpuShaderProgramNumber(vertex_shader), pixel_number);
}

void GlBackend::ApplyState(const GpuDevice& d, const GlTarget& target) {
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
  raster.cull = cull == 2 ? GL_FRONT : cull == 6 ? GL_BACK : GL_NONE;
  // Front faces wind clockwise on the picture (row 0 at the top).
  raster.front_face = clip_control_ ? GL_CW : GL_CCW;
  raster.polygon_offset = d.polygon_offset_front != 0;
  if (raster.polygon_offset) {
    raster.offset_factor = std::bit_cast<float>(uint32_t{d.polygon_offset[0]});
    raster.offset_units = std::bit_cast<float>(uint32_t{d.polygon_offset[1]}) * kDepthUnits;
  }
  const uint32_t mask = state(kStateColorWriteEnable);
  raster.colour_mask = {(mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0, (mask & 8) != 0};
  const GpuRect& scissor = d.applied_scissor;
  raster.scissor = state(kStateScissorEnable) != 0;
  if (raster.scissor) {
    const GLint s = static_cast<GLint>(target.scale);
    raster.scissor_box = {scissor.left * s, scissor.top * s, std::max(0, scissor.right - scissor.left) * s,
                          std::max(0, scissor.bottom - scissor.top) * s};
  }
  const GpuViewport& viewport = d.viewport;
  if (state(kStateViewportEnable) != 0 && viewport.custom != 0) {
    const float s = static_cast<float>(target.scale);
    raster.viewport = {static_cast<GLint>(std::lround(float{viewport.x} * s)),
                       static_cast<GLint>(std::lround(float{viewport.y} * s)),
                       static_cast<GLint>(std::lround(float{viewport.width} * s)),
                       static_cast<GLint>(std::lround(float{viewport.height} * s))};
  } else {
    raster.viewport = {0, 0, static_cast<GLint>(target.width), static_cast<GLint>(target.height)};
  }
  state_->SetRaster(raster);
}

void GlBackend::BindStages(const GpuDevice& d) {
  for (uint32_t k = 0; k < kStages; ++k) {
    state_->BindTexture(k, resources_->SampledTexture(d.textures[k]));
    const auto& words = d.fetch_constants[k];
    state_->BindSampler(k, resources_->Sampler(SamplerKeyOf(words[0], words[3], words[4], clip_control_),
                                               resources_->SampledLevels(d.textures[k])));
  }
}

void GlBackend::UploadConstants(const GpuDevice& d, const GlTarget& target) {
  DeviceStateBlock device{};
  device.target[0] = static_cast<float>(target.width);
  device.target[1] = static_cast<float>(target.height);
  device.target[2] = d.states[kStateViewportEnable] == 0 ? 1.0f : 0.0f;
  device.target[3] = clip_control_ ? 0.0f : 1.0f;
  device.alpha_test[0] = d.states[kStateAlphaTestEnable] != 0 ? 1.0f : 0.0f;
  device.alpha_test[1] = static_cast<float>(uint32_t{d.states[kStateAlphaFunc]} & 7);
  device.alpha_test[2] = static_cast<float>(uint32_t{d.states[kStateAlphaRef]} & 0xFF);
  device.output[0] = target.depth_view ? 1.0f : 0.0f;
  device.output[1] = static_cast<float>(target.scale);
  // The banks as the guest holds them (big-endian) are compared with the last
  // upload, and swapped into host order only when they changed.
  const std::pair<const void*, size_t> blocks[3] = {{d.vertex_constants, kVertexConstantRows * 16},
                                                    {d.pixel_constants, kPixelConstantRows * 16},
                                                    {&device, sizeof(device)}};
  for (int k = 0; k < 3; ++k) {
    const auto* bytes = static_cast<const uint8_t*>(blocks[k].first);
    std::vector<uint8_t>& last = last_constants_[k];
    if (last.size() == blocks[k].second && std::memcmp(last.data(), bytes, last.size()) == 0) continue;
    last.assign(bytes, bytes + blocks[k].second);
    std::vector<uint8_t> host(last);
    if (k < 2) SwapWords(last, host);
    gl_.BindBuffer(GL_UNIFORM_BUFFER, constant_buffers_[k]);
    gl_.BufferSubData(GL_UNIFORM_BUFFER, 0, static_cast<GLsizeiptr>(host.size()), host.data());
    state_->counters().Upload(host.size());
  }
}

std::optional<GlBackend::DrawSetup> GlBackend::SetUpDraw(const GpuDevice& d) {
  const std::optional<GLuint> program = ProgramOf(d);
  if (!program) return std::nullopt;
  DrawSetup setup;
  setup.program = *program;
  setup.target = resources_->Target(d.render_targets[0], d.depth_stencil);
  if (setup.target.framebuffer == 0) {
    LogOnce("a draw without a render target is left out");
    return std::nullopt;
  }
  setup.declaration = rex::GuestPtr<GpuShader>(d.vertex_shader)->declaration;
  if (!GpuIsLiveObject(setup.declaration, GpuKind::kVertexDeclaration)) {
    LogOnce("a draw whose vertex shader has no declaration is left out");
    return std::nullopt;
  }
  const auto* decl = rex::GuestPtr<GpuVertexDeclaration>(setup.declaration);
  setup.layout = VertexLayoutOf(std::span<const GpuVertexElement>(decl->elements, uint32_t{decl->element_count}));
  return setup;
}

void GlBackend::Apply(const GpuDevice& d, const DrawSetup& setup) {
  resources_->Drawing(setup.target);
  ApplyState(d, setup.target);
  BindStages(d);
  UploadConstants(d, setup.target);
  state_->UseProgram(setup.program);
  state_->BindFramebuffer(setup.target.framebuffer);
}

void GlBackend::DrawVertices(uint32_t device, uint32_t primitive, uint32_t count, uint32_t data, uint32_t stride) {
  Timed timed(stats_);
  DeleteReleased();
  const GpuDevice& d = DeviceRecord(device);
  const std::optional<GLenum> mode = PrimitiveOf(primitive);
  if (!mode) {
    LogOnce(fmt::format("draws of primitive type {} are left out", primitive));
    return;
  }
  if (stride % 4 != 0) {
    LogOnce(fmt::format("draws of vertices {} bytes apart (not whole words) are left out", stride));
    return;
  }
  const uint64_t size = uint64_t{count} * stride;
  if (size == 0 || data == 0 || size > uint64_t{0xFFFFFFFFu} - data ||
      !rex::memory::GuestMemory::Instance().IsCommitted(data, static_cast<uint32_t>(size))) {
    return;  // the device record logs vertices outside guest memory
  }
  const std::optional<DrawSetup> setup = SetUpDraw(d);
  if (!setup) return;
  std::vector<uint8_t> vertices(static_cast<size_t>(size));
  SwapWords({rex::GuestPtr<uint8_t>(data), vertices.size()}, vertices);
  if (primitive == kPrimitiveRectList) vertices = ExpandRectangleList(vertices, stride, setup->layout);
  if (vertices.empty()) return;
  Apply(d, *setup);
  const GLint first = resources_->StreamVertices(vertices, stride);
  state_->BindVertexArray(resources_->VertexArray(setup->declaration, stride, setup->layout));
  gl_.DrawArrays(*mode, first, static_cast<GLsizei>(vertices.size() / stride));
  stats_.draws += 1;
}

void GlBackend::DrawIndexed(uint32_t device, uint32_t primitive, uint32_t start, uint32_t base, uint32_t count) {
  Timed timed(stats_);
  DeleteReleased();
  const GpuDevice& d = DeviceRecord(device);
  const std::optional<GLenum> mode = PrimitiveOf(primitive);
  if (!mode || primitive == kPrimitiveRectList) {
    LogOnce(fmt::format("indexed draws of primitive type {} are left out", primitive));
    return;
  }
  if (count == 0) return;
  const std::optional<DrawSetup> setup = SetUpDraw(d);
  if (!setup) return;
  const std::array<GlStreamBinding, 2> streams = {
      GlStreamBinding{d.streams[0].buffer, d.streams[0].offset, d.streams[0].stride},
      GlStreamBinding{d.streams[1].buffer, d.streams[1].offset, d.streams[1].stride}};
  const std::optional<GlIndexRange> indices = buffers_->Indices(d.indices, start, count);
  if (!indices) return;
  // Every vertex an index names must lie whole in each stream the declaration reads.
  std::array<uint32_t, 2> extents = {};
  bool second_stream = false;
  for (const GlAttribute& a : setup->layout.attributes) {
    if (a.stream >= extents.size()) continue;
    extents[a.stream] = std::max(extents[a.stream], a.offset + a.bytes);
    second_stream = second_stream || a.stream == 1;
  }
  const uint64_t highest = uint64_t{indices->highest} + base;
  for (size_t s = 0; s < (second_stream ? 2u : 1u); ++s) {
    const uint32_t held = buffers_->VertexCount(streams[s], extents[s]);
    if (highest >= held) {
      LogOnce(fmt::format("an indexed draw names vertex {} where stream {} (buffer 0x{:08X}) holds {}; left out",
                          highest, s, streams[s].buffer, held));
      return;
    }
  }
  const GLuint vertex_array = buffers_->VertexArray(setup->declaration, setup->layout, streams);
  if (vertex_array == 0) return;
  Apply(d, *setup);
  state_->BindVertexArray(vertex_array);
  gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices->buffer);
  gl_.DrawElementsBaseVertex(*mode, static_cast<GLsizei>(count), indices->type,
                             reinterpret_cast<const void*>(indices->byte_offset), static_cast<GLint>(base));
  stats_.draws += 1;
}

void GlBackend::ClearTarget(uint32_t device, bool colour, const float rgba[4], bool depth, float depth_value,
                            bool stencil, int stencil_value) {
  const GpuDevice& d = DeviceRecord(device);
  const GlTarget target = resources_->Target(d.render_targets[0], d.depth_stencil);
  if (target.framebuffer == 0) return;
  resources_->Drawing(target);
  state_->OpenWrites();
  state_->BindFramebuffer(target.framebuffer);
  const bool has_colour = !target.depth_view && d.render_targets[0] != 0;
  const bool has_depth = target.depth_view || d.depth_stencil != 0;
  if (colour && has_colour) gl_.ClearBufferfv(GL_COLOR, 0, rgba);
  if (!has_depth) return;
  if (depth && stencil) {
    gl_.ClearBufferfi(GL_DEPTH_STENCIL, 0, depth_value, stencil_value);
  } else if (depth) {
    gl_.ClearBufferfv(GL_DEPTH, 0, &depth_value);
  } else if (stencil) {
    gl_.ClearBufferiv(GL_STENCIL, 0, &stencil_value);
  }
}

void GlBackend::Clear(uint32_t device, uint32_t flags, uint32_t colour, float depth, uint32_t stencil) {
  Timed timed(stats_);
  DeleteReleased();
  const float rgba[4] = {ArgbChannel(colour, 16), ArgbChannel(colour, 8), ArgbChannel(colour, 0),
                         ArgbChannel(colour, 24)};
  ClearTarget(device, (flags & 0xF) != 0, rgba, (flags & 16) != 0, std::clamp(depth, 0.0f, 1.0f), (flags & 32) != 0,
              static_cast<int>(stencil & 0xFF));
}

void GlBackend::ClearColourTarget(uint32_t device, uint32_t colour) {
  Timed timed(stats_);
  float rgba[4];
  for (uint32_t k = 0; k < 4; ++k) rgba[k] = std::clamp(rex::Load<float>(colour + 4 * k), 0.0f, 1.0f);
  ClearTarget(device, true, rgba, false, 0, false, 0);
}

void GlBackend::Resolve(uint32_t device, uint32_t flags, const GpuResolveRegion& region, uint32_t texture) {
  Timed timed(stats_);
  DeleteReleased();
  const GpuDevice& d = DeviceRecord(device);
  const uint32_t surface = (flags & kResolveDepthFlag) != 0 ? d.depth_stencil : d.render_targets[0];
  GlTexture* source = resources_->SurfaceTexture(surface);
  GlTexture* destination = resources_->ResolveDestination(texture);
  if (source == nullptr || destination == nullptr) {
    LogOnce(fmt::format("a resolve from 0x{:08X} into 0x{:08X} has no host source or destination", surface, texture));
    return;
  }
  if (source->depth != destination->depth) {
    LogOnce(fmt::format("a resolve between depth and colour (0x{:08X} into 0x{:08X}) is left out", surface, texture));
    return;
  }
  resources_->ResolveSamples(*source);
  // The rectangle inside the source, moved to the point, inside the destination.
  int32_t x0 = std::max(region.rect[0], 0), y0 = std::max(region.rect[1], 0);
  int32_t x1 = std::min<int32_t>(region.rect[2], static_cast<int32_t>(source->width));
  int32_t y1 = std::min<int32_t>(region.rect[3], static_cast<int32_t>(source->height));
  const int32_t dx = region.point[0] - region.rect[0], dy = region.point[1] - region.rect[1];
  x0 = std::max(x0, -dx), y0 = std::max(y0, -dy);
  x1 = std::min<int32_t>(x1, static_cast<int32_t>(destination->width) - dx);
  y1 = std::min<int32_t>(y1, static_cast<int32_t>(destination->height) - dy);
  if (x0 >= x1 || y0 >= y1) return;
  // The rectangles in host pixels: each side at its own scale.
  const int32_t s = static_cast<int32_t>(source->scale), t = static_cast<int32_t>(destination->scale);
  if (clip_control_ && source->internal_format == destination->internal_format && s == t) {
    // A copy of the texels, no pass through the rasteriser.
    gl_.CopyImageSubData(source->name, GL_TEXTURE_2D, 0, x0 * s, y0 * s, 0, destination->name, GL_TEXTURE_2D, 0,
                         (x0 + dx) * s, (y0 + dy) * s, 0, (x1 - x0) * s, (y1 - y0) * s, 1);
    return;
  }
  state_->OpenWrites();
  const GLenum attachment = source->depth ? GL_DEPTH_STENCIL_ATTACHMENT : GL_COLOR_ATTACHMENT0;
  gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, resources_->read_framebuffer());
  gl_.FramebufferTexture2D(GL_READ_FRAMEBUFFER, attachment, GL_TEXTURE_2D, source->name, 0);
  gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, resources_->draw_framebuffer());
  gl_.FramebufferTexture2D(GL_DRAW_FRAMEBUFFER, attachment, GL_TEXTURE_2D, destination->name, 0);
  const GLbitfield mask = source->depth ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : GL_COLOR_BUFFER_BIT;
  gl_.BlitFramebuffer(x0 * s, y0 * s, x1 * s, y1 * s, (x0 + dx) * t, (y0 + dy) * t, (x1 + dx) * t, (y1 + dy) * t, mask,
                      GL_NEAREST);
  gl_.FramebufferTexture2D(GL_READ_FRAMEBUFFER, attachment, GL_TEXTURE_2D, 0, 0);
  gl_.FramebufferTexture2D(GL_DRAW_FRAMEBUFFER, attachment, GL_TEXTURE_2D, 0, 0);
  gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
  state_->ForgetFramebuffer();
}

void GlBackend::UploadGammaRamp(const GpuDevice& d) {
  if (gamma_applied_ == uint32_t{d.gamma_applied}) return;
  gamma_applied_ = d.gamma_applied;
  // Each entry as the value shown, its top 10 bits over 1023, one row of four floats a step.
  std::array<float, kGammaRampEntries * 4> shown{};
  for (uint32_t i = 0; i < kGammaRampEntries; ++i) {
    for (uint32_t channel = 0; channel < 3; ++channel) {
      shown[i * 4 + channel] = static_cast<float>(uint32_t{d.gamma_ramp[channel][i]} >> 6) / 1023.0f;
    }
  }
  gl_.BindBuffer(GL_UNIFORM_BUFFER, gamma_buffer_);
  gl_.BufferSubData(GL_UNIFORM_BUFFER, 0, sizeof(shown), shown.data());
  state_->counters().Upload(sizeof(shown));
}

void GlBackend::FinishFrame(uint32_t device) {
  {
    Timed timed(stats_);
    DeleteReleased();
    const GpuDevice& d = DeviceRecord(device);
    unshown_frame_.reset();
    GlTexture* back_buffer = resources_->SurfaceTexture(d.back_buffer);
    const std::optional<uint32_t> next = back_buffer != nullptr ? NextFrameTexture() : std::nullopt;
    if (next) {
      resources_->ResolveSamples(*back_buffer);
      DrawFrameTexture(d, *back_buffer, frames_[*next]);
      last_frame_ = next;
      unshown_frame_ = next;
    }
  }
  last_stats_ = stats_;
  stats_ = {};
  diagnostics_.Frame(state_->counters(), last_stats_.draws, last_stats_.cpu_ms);
  state_->counters() = {};
  rex::ui::PublishGuestDrawStats(last_stats_.cpu_ms, last_stats_.draws);
}

void GlBackend::DrawFrameTexture(const GpuDevice& d, const GlTexture& back_buffer, FrameTexture& frame) {
  const int width = static_cast<int>(back_buffer.host_width());
  const int height = static_cast<int>(back_buffer.host_height());
  if (frame.texture == 0 || frame.width != width || frame.height != height) {
    if (frame.texture == 0) gl_.GenTextures(1, &frame.texture);
    if (frame.framebuffer == 0) gl_.GenFramebuffers(1, &frame.framebuffer);
    state_->BindTexture(0, frame.texture);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    state_->BindFramebuffer(frame.framebuffer);
    gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frame.texture, 0);
    frame.width = width;
    frame.height = height;
  }
  UploadGammaRamp(d);
  state_->SetBlend({});
  GlDepthStencilState ds;
  ds.depth_write = false;
  state_->SetDepthStencil(ds);
  GlRasterState raster;
  raster.front_face = state_->raster().front_face;
  raster.viewport = {0, 0, width, height};
  state_->SetRaster(raster);
  state_->BindFramebuffer(frame.framebuffer);
  state_->UseProgram(programs_->present());
  // The display gamma is read at every present: the setting may change while the game runs.
  const float display_gamma = static_cast<float>(FLAGS_gamma_override_storage_());
  if (display_gamma_ != display_gamma) {
    gl_.Uniform1f(display_gamma_location_, display_gamma);
    display_gamma_ = display_gamma;
  }
  state_->BindTexture(0, back_buffer.name);
  state_->BindSampler(0, 0);
  state_->BindVertexArray(empty_vertex_array_);
  gl_.DrawArrays(GL_TRIANGLES, 0, 3);
  if (frame.ready != nullptr) gl_.DeleteSync(frame.ready);
  frame.ready = gl_.FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  gl_.Flush();
}

std::optional<uint32_t> GlBackend::NextFrameTexture() {
  GLsync fence = nullptr;
  uint32_t next = 0;
  {
    std::unique_lock guard(returns_->lock);
    FrameReturns& r = *returns_;
    // The textures in turn from the one after the last frame's.
    const auto free_texture = [&]() -> std::optional<uint32_t> {
      const uint32_t count = static_cast<uint32_t>(frames_.size());
      const uint32_t first = last_frame_ ? (*last_frame_ + 1) % count : 0;
      for (uint32_t k = 0; k < count; ++k) {
        if (!r.held[(first + k) % count]) return (first + k) % count;
      }
      return std::nullopt;
    };
    std::optional<uint32_t> free = frames_.size() >= kFrameRing ? free_texture() : std::nullopt;
    if (!free && frames_.size() < kMostFrameTextures) {
      free = static_cast<uint32_t>(frames_.size());
      frames_.emplace_back();
      r.held.push_back(false);
      r.released.push_back(nullptr);
    }
    if (!free && !r.returned.wait_for(guard, kFrameReturnWait, [&] { return (free = free_texture()).has_value(); })) {
      guard.unlock();
      // A stalled presenter, not a fault of the game: a warning, once.
      if (!std::exchange(frame_left_out_logged_, true)) {
        const std::string text = fmt::format(
            "the presenter held every frame texture for {} ms: a frame is left out rather than drawn over one the "
            "window may show",
            kFrameReturnWait.count());
        rex::log::Get("gpu").warn("{}", text);
        diagnostics_.Problem(text);
      }
      return std::nullopt;
    }
    next = *free;
    fence = std::exchange(r.released[next], nullptr);
  }
  // The presenter's last read of the texture comes before this frame's draw.
  if (fence != nullptr) {
    gl_.WaitSync(fence, 0, GL_TIMEOUT_IGNORED);
    gl_.DeleteSync(fence);
  }
  return next;
}

bool GlBackend::ShowFrame(uint32_t) {
  if (!unshown_frame_) return false;
  const uint32_t index = *std::exchange(unshown_frame_, std::nullopt);
  FrameTexture& frame = frames_[index];
  const bool as_texture = context_->shares_with_presenter();
  if (as_texture) {
    std::lock_guard guard(returns_->lock);
    returns_->held[index] = true;
  }
  rex::ui::GuestTextureFrame presented{.texture = frame.texture,
                                       .ready_fence = frame.ready,
                                       .width = frame.width,
                                       .height = frame.height,
                                       .released = [returns = returns_, index](void* done) {
                                         std::lock_guard guard(returns->lock);
                                         const auto fence = static_cast<GLsync>(done);
                                         if (returns->backend_gone) {
                                           if (fence != nullptr) returns->delete_sync(fence);
                                           return;
                                         }
                                         if (returns->released[index] != nullptr)
                                           returns->delete_sync(returns->released[index]);
                                         returns->released[index] = fence;
                                         returns->held[index] = false;
                                         returns->returned.notify_all();
                                       }};
  const bool shown = HandOverFrame(*context_, std::move(presented), [this] { return LastFrame(0); });
  if (as_texture && !shown) {
    std::lock_guard guard(returns_->lock);
    returns_->held[index] = false;
  }
  return shown;
}

rex::ui::FrameImage GlBackend::LastFrame(uint32_t) {
  if (!last_frame_) return {};
  const FrameTexture& frame = frames_[*last_frame_];
  return ImageOf({.name = frame.texture,
                  .width = static_cast<uint32_t>(frame.width),
                  .height = static_cast<uint32_t>(frame.height)});
}

rex::ui::FrameImage GlBackend::ImageOf(const GlTexture& texture) {
  rex::ui::FrameImage image;
  image.width = static_cast<int>(texture.host_width());
  image.height = static_cast<int>(texture.host_height());
  image.rgba = resources_->ReadPixels(texture);
  return image;
}

rex::ui::FrameImage GlBackend::ReadBack(uint32_t object) {
  GlTexture* texture = resources_->TextureOf(object);
  if (texture == nullptr) return {};
  return ImageOf(*texture);
}

}  // namespace

std::unique_ptr<GpuBackend> CreateGlBackend(std::shared_ptr<rex::ui::GuestGlContext> context, std::string* error) {
  auto backend = std::make_unique<GlBackend>(std::move(context));
  if (!backend->Init(error)) return nullptr;
  return backend;
}

}  // namespace sdk::gpu
