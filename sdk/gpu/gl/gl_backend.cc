/*
 * Builds and tears down the OpenGL back end and follows the lifetime of the guest objects it
 * mirrors. Init loads the GL functions, chooses between the 4.5 and 3.3 paths, then creates the
 * helpers that share gl_ and the state shadow. Guest objects are known by their 32-bit address: a
 * release queues the address, and DeleteReleased later drops what is kept under it. Held work is
 * dealt with before a release, a frame surface mark or a read-back, since each of these depends on
 * it or could disturb it.
 */
#include "sdk/gpu/gl/gl_backend.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "rex/cvar/runtime_flags.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "rex/ui/graphics_failure.h"
#include "sdk/gpu/gl/gl_backend_internal.h"
#include "sdk/gpu/gpu_objects.h"
#include "sdk/gpu/gpu_program_library.h"

namespace sdk::gpu {

GlBackend::GlBackend(std::shared_ptr<rex::ui::GuestGlContext> context) : context_(std::move(context)) {}

GlBackend::~GlBackend() {
  if (!context_->MakeCurrent()) return;
  {
    // The flag is set and the returned fences are deleted under one lock, so another holder of
    // that lock sees both done or neither.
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
  // Reset by hand rather than left to member destruction, so that these go while the context is
  // current and before driver_.
  programs_.reset();
  buffers_.reset();
  resources_.reset();
  for (SentConstants& block : constants_) gl_.DeleteBuffers(1, &block.buffer);
  gl_.DeleteVertexArrays(1, &empty_vertex_array_);
  gl_.DeleteFramebuffers(1, &depth_copy_framebuffer_);
  gl_.DeleteBuffers(1, &gamma_buffer_);
  driver_.reset();
}

bool GlBackend::Init(std::string* error) {
  if (!context_->MakeCurrent()) {
    *error = "the GL context cannot be made current on the device's thread";
    return false;
  }
  if (!gl_.Load(*context_, error)) return false;
  driver_ = std::make_unique<GlDriverMessages>(gl_, diagnostics_);
  const char* path = std::getenv("QVR1_GL_PATH");
  // Only the exact value "33" forces the 3.3 path on a driver that offers ClipControl.
  const bool force_33 = path != nullptr && std::string_view(path) == "33";
  clip_control_ = gl_.ClipControl != nullptr && !force_33;
  name_ = fmt::format("OpenGL ({}; {} path, {})", context_->description(), clip_control_ ? "4.5" : "3.3",
                      reinterpret_cast<const char*>(gl_.GetString(GL_RENDERER)));
  // A missing extension is reported but does not fail Init.
  if (!gl_.HasExtension("GL_EXT_texture_compression_s3tc")) {
    rex::ui::ReportGraphicsFailure(
        "The GL driver lacks GL_EXT_texture_compression_s3tc; textures in BC1-3 formats draw black");
  }
  // Replaces OpenGL's default lower-left origin and -1 to 1 depth range. On the 3.3 path the
  // defaults stay, and GlPrograms learns which convention holds through clip_control_.
  if (clip_control_) gl_.ClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
  // Must exist before the next three helpers, which are all given a reference to it.
  state_ = std::make_unique<GlStateShadow>(gl_);
  // Read once and used for both the anisotropy limit and the resources, so the two cannot
  // disagree.
  const uint32_t samples = FrameSamples();
  resources_ = std::make_unique<GlResources>(gl_, *state_, problems_, MaxAnisotropy(samples), DrawScale(), samples);
  buffers_ = std::make_unique<GlStaticBuffers>(gl_, *state_, problems_);
  programs_ = std::make_unique<GlPrograms>(gl_, *state_, clip_control_);
  if (!programs_->Init(error)) return false;
  depth_copy_map_location_ = gl_.GetUniformLocation(programs_->depth_copy(), "depth_copy_map");
  gl_.GenFramebuffers(1, &depth_copy_framebuffer_);
  // A generated framebuffer name becomes an object when it is first bound, so binding has to come
  // before the label and the buffer settings.
  state_->BindFramebuffer(depth_copy_framebuffer_);
  gl_.Label(GL_FRAMEBUFFER, depth_copy_framebuffer_, "depth copy");
  gl_.DrawBuffer(GL_NONE);
  gl_.ReadBuffer(GL_NONE);
  state_->BindFramebuffer(0);
  // These arrays run parallel to constants_: the same index picks size, binding and name, so a new
  // block needs an entry in each. A constant row takes 16 bytes.
  const GLsizeiptr sizes[3] = {kVertexConstantRows * 16, kPixelConstantRows * 16, sizeof(GlDeviceStateBlock)};
  const GLuint bindings[3] = {kVertexConstantsBinding, kPixelConstantsBinding, kDeviceStateBinding};
  const char* names[3] = {"vertex constants", "pixel constants", "device state"};
  for (size_t k = 0; k < constants_.size(); ++k) {
    GLuint& buffer = constants_[k].buffer;
    gl_.GenBuffers(1, &buffer);
    gl_.BindBuffer(GL_UNIFORM_BUFFER, buffer);
    gl_.BufferData(GL_UNIFORM_BUFFER, sizes[k], nullptr, GL_DYNAMIC_DRAW);
    gl_.BindBufferBase(GL_UNIFORM_BUFFER, bindings[k], buffer);
    gl_.Label(GL_BUFFER, buffer, "{}", names[k]);
  }
  gl_.GenVertexArrays(1, &empty_vertex_array_);
  gl_.GenBuffers(1, &gamma_buffer_);
  gl_.BindBuffer(GL_UNIFORM_BUFFER, gamma_buffer_);
  gl_.BufferData(GL_UNIFORM_BUFFER, kGammaRampEntries * 16, nullptr, GL_DYNAMIC_DRAW);
  gl_.BindBufferBase(GL_UNIFORM_BUFFER, kGammaRampBinding, gamma_buffer_);
  gl_.Label(GL_BUFFER, gamma_buffer_, "gamma ramp");
  returns_->delete_sync = gl_.DeleteSync;
  // OpenGL keeps an error until it is read, so this one check can catch a failure from any of the
  // set-up calls above, without telling which.
  const GLenum problem = gl_.GetError();
  if (problem != GL_NO_ERROR) {
    *error = fmt::format("the GL back end's set-up failed (GL error 0x{:04X})", problem);
    return false;
  }
  return true;
}

float GlBackend::MaxAnisotropy(uint32_t frame_samples) {
  GLint major = 0, minor = 0;
  gl_.GetIntegerv(GL_MAJOR_VERSION, &major);
  gl_.GetIntegerv(GL_MINOR_VERSION, &minor);
  // Anisotropic filtering is core from GL 4.6: 4.6 and 5.0 pass here, while 4.5 needs one of the
  // extensions.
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
  // Starts at 1, meaning no anisotropy, so a query that writes nothing leaves filtering off.
  GLfloat driver_most = 1.0f;
  gl_.GetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY, &driver_most);
  const float most = MaxAnisotropyOf(setting, driver_most);
  const auto* renderer = reinterpret_cast<const char*>(gl_.GetString(GL_RENDERER));
  if (most > 1.0f && frame_samples > 1 && renderer != nullptr && AnisotropyStallsMultisampledFrames(renderer)) {
    rex::log::Get("gpu").warn(
        "anisotropic filtering is left off while the frame is multisampled on {}: its filter's work grows with each "
        "pixel's footprint, and a face seen edge on can hold a frame for seconds; textures are filtered as with the "
        "setting Off (turn MSAA 2x off to have it)",
        renderer);
    return 1.0f;
  }
  return most;
}

// The x setting decides and is clamped to 1 to 4; y can only cause the warning. With x = 6 and y =
// 2 the frame draws at 4x.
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

// Queues the address without forgetting anything yet, so the mirrored data stays under it until
// DeleteReleased runs.
void GlBackend::ObjectReleased(uint32_t object) {
  // The calls held may read the record.
  FinishHeldWork(object);
  releases_ += 1;
  std::lock_guard guard(released_lock_);
  released_.push_back(object);
}

void GlBackend::FrameSurfaceMarked(uint32_t surface) {
  CarryOutHeld();
  // A record released earlier at the same address is forgotten first, with its mark.
  DeleteReleased();
  resources_->MarkFrameSurface(surface);
}

void GlBackend::DeleteReleased() {
  {
    std::lock_guard guard(released_lock_);
    if (released_.empty()) return;
    // Swapping empties the queue in one step, so the Forget calls run without the lock and a
    // release arriving meanwhile goes into the next batch. releasing_ is cleared at the end, which
    // hands released_ an empty list here.
    releasing_.swap(released_);
  }
  // The queue holds addresses without their kind, so every holder is asked to forget each one.
  for (const uint32_t object : releasing_) {
    resources_->Forget(object);
    buffers_->Forget(object);
    layouts_.erase(object);
  }
  releasing_.clear();
}

void GlBackend::ProgramLinked(uint32_t vertex_shader) {
  Timed timed(stats_);
  const auto* shader = rex::GuestPtr<GpuShader>(vertex_shader);
  // Stays empty when no live pixel shader is attached, and the program is then requested for the
  // vertex shader alone.
  std::optional<uint32_t> pixel_number;
  if (GpuIsLiveObject(shader->pixel_shader, GpuKind::kPixelShader)) {
    pixel_number = GpuShaderProgramNumber(shader->pixel_shader);
  }
  // The draws without an alpha test into a colour target, the most common kind; others compile at their first draw.
  programs_->Get(GpuShaderProgramNumber(vertex_shader), pixel_number, GlDrawKind{});
}

rex::ui::FrameImage GlBackend::ImageOf(const GlTexture& texture) {
  rex::ui::FrameImage image;
  image.width = static_cast<int>(texture.host_width());
  image.height = static_cast<int>(texture.host_height());
  image.rgba = resources_->ReadPixels(texture);
  return image;
}

rex::ui::FrameImage GlBackend::ReadBack(uint32_t object) {
  // Carries out the held calls first so that the image includes their drawing. An object without a
  // texture gives an empty image.
  CarryOutHeld();
  GlTexture* texture = resources_->TextureOf(object);
  if (texture == nullptr) return {};
  return ImageOf(*texture);
}

// A back end is handed out only after Init succeeds; otherwise the result is null and error
// carries the reason.
std::unique_ptr<GpuBackend> CreateGlBackend(std::shared_ptr<rex::ui::GuestGlContext> context, std::string* error) {
  auto backend = std::make_unique<GlBackend>(std::move(context));
  if (!backend->Init(error)) return nullptr;
  return backend;
}

}  // namespace sdk::gpu
