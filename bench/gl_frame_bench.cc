// The GL back end on the test game data's demo battle, in the whole program
// under an Xvfb server of its own, on llvmpipe:
// - the whole frame: for 600 frames of the fight, the guest thread's time from
//   the end of one present to the next frame's end, its present pass included,
//   with its GPU work done (glFinish), against the 16.7 ms of a 60 Hz frame;
// - where a frame's time goes: for 120 frames every call of the back end is
//   bracketed by glFinish and its time (its GPU work on llvmpipe and its own
//   issuing) added to its kind (each draw by its pixel program, the clears,
//   the resolves, the present pass); the rest of the frame is the game's;
// - the back end's CPU cost: 600 frames of the fight are recorded (the device
//   record and the vertices of each draw, and the GL state the back end set for
//   it); at the end of each, its draws are issued again through the back end
//   and through a plain GL loop that sets every state at every draw with the
//   vertices in host order ready, the same programs, textures and constants,
//   the two in turns which goes first; the issuing thread's CPU time of the two
//   is compared (goal: at most 1.3x) as the ratio of the sums, and as the
//   median and spread (10th to 90th percentile) of the frames' paired ratios.
// The figures are printed with the load average before and after; the program
// ends with 0 whatever they are (1 when the run could not measure them).
//
// llvmpipe draws with as many threads as it would on a player's machine (one a
// core) unless LP_NUM_THREADS is set. The launcher's settings are its defaults
// (2x multisampling on); `--no-msaa` turns the multisampling off.
//
// Measured on an idle machine (15 cores, load 1.7-3.4 before the runs), three
// runs one after the other:
// - the whole frame: llvmpipe's own 15 threads, a median of 9.83 ms (99th
//   percentile 11.8 ms, 1 frame of 600 over 16.7 ms): within a 60 Hz frame;
//   8 threads 14.2 ms (99th 16.2 ms, 4 over); 2 threads 54.2 ms (every frame
//   over: each pass over the whole picture, the filtered copy, the present
//   pass's gamma ramp and one full-screen vertex-colour quad, costs two
//   threads 6-14 ms, and the game's own work waits on them);
// - where a frame's time goes with 15 threads, each call bracketed by glFinish
//   (19.3 ms a frame): the fighters' 40 lit meshes 5.6 ms, four resolves 2.9 ms, the
//   filtered copy 2.2 ms, four clears 1.2 ms, the full-screen quad 1.1 ms, the
//   present pass 1.0 ms, the game's own work 3.6 ms;
// - issuing: back end 0.187 ms against the plain loop's 0.169 ms a frame (9
//   draws); ratio of the sums 1.11, paired ratios a median of 1.08 (10th-90th
//   percentile 0.83-1.40): within the 1.3x goal. With 2 threads 1.11 and 1.08.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "bench/decode_turns.h"
#include "rex/cvar/runtime_flags.h"
#include "rex/guest_runtime.h"
#include "rex/logging/log.h"
#include "rex/ui/gl_presenter.h"
#include "rex/ui/message_box.h"
#include "rex/ui/windowed_app_context.h"
#include "sdk/gpu/gl/gl_backend.h"
#include "sdk/gpu/gpu_backend.h"
#include "sdk/gpu/gpu_device.h"
#include "sdk/gpu/gpu_device_internal.h"
#include "sdk/gpu/gpu_program_library.h"
#include "sdk/gpu/gpu_texture.h"
#include "src/launcher/settings/user_flags.h"
#include "src/launcher/settings/user_settings.h"
#include "src/main/qvr1_app.h"
#include "tests/support/game_data_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/scoped_temp_dir.h"
#include "tests/support/xvfb_display.h"

namespace {

namespace gpu = sdk::gpu;

constexpr int kTimedFrames = 600;
constexpr int kProfiledFrames = 120;
constexpr int kRecordedFrames = 600;
constexpr int kStepLimit = 20000;
constexpr double kFrameBudgetMs = 1000.0 / 60.0;
constexpr double kGoalRatio = 1.3;
constexpr GLuint kUniformBlocks = 3;
constexpr GLuint kStages = 4;
constexpr GLuint kAttributes = 9;

// One GL draw as the back end issued it: every state it depends on, read back
// from GL at the draw, and its vertices as the vertex buffer held them.
struct Attribute {
  GLint enabled = 0, size = 0, type = 0, normalized = 0, integer = 0, relative_offset = 0;
};
struct PlainDraw {
  GLenum mode = 0;
  GLsizei count = 0;
  GLint program = 0, framebuffer = 0;
  GLint viewport[4] = {};
  GLboolean scissor = GL_FALSE;
  GLint scissor_box[4] = {};
  GLboolean blend = GL_FALSE;
  GLint blend_equation[2] = {}, blend_factors[4] = {};
  GLboolean depth_test = GL_FALSE, depth_write = GL_FALSE;
  GLint depth_func = 0;
  GLboolean stencil_test = GL_FALSE;
  GLint stencil[7] = {};  // func, ref, read mask, write mask, fail, depth fail, pass
  GLboolean cull = GL_FALSE;
  GLint cull_face = 0, front_face = 0;
  GLboolean colour_mask[4] = {};
  GLboolean polygon_offset = GL_FALSE;
  GLfloat offset_factor = 0, offset_units = 0;
  GLint textures[kStages] = {}, samplers[kStages] = {};
  std::vector<uint8_t> constants[kUniformBlocks];
  std::array<Attribute, kAttributes> attributes;
  GLint stride = 0;
  std::vector<uint8_t> vertices;
  GLuint vertex_array = 0;  // the plain loop's, for this attribute layout
};

void ReadBuffer(GLuint buffer, GLintptr offset, GLsizeiptr size, std::vector<uint8_t>& out) {
  GLint previous = 0;
  glGetIntegerv(GL_COPY_READ_BUFFER_BINDING, &previous);
  glBindBuffer(GL_COPY_READ_BUFFER, buffer);
  out.resize(static_cast<size_t>(size));
  glGetBufferSubData(GL_COPY_READ_BUFFER, offset, size, out.data());
  glBindBuffer(GL_COPY_READ_BUFFER, static_cast<GLuint>(previous));
}

PlainDraw ReadDraw(GLenum mode, GLint first, GLsizei count) {
  PlainDraw p;
  p.mode = mode;
  p.count = count;
  glGetIntegerv(GL_CURRENT_PROGRAM, &p.program);
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &p.framebuffer);
  glGetIntegerv(GL_VIEWPORT, p.viewport);
  p.scissor = glIsEnabled(GL_SCISSOR_TEST);
  glGetIntegerv(GL_SCISSOR_BOX, p.scissor_box);
  p.blend = glIsEnabled(GL_BLEND);
  glGetIntegerv(GL_BLEND_EQUATION_RGB, &p.blend_equation[0]);
  glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &p.blend_equation[1]);
  glGetIntegerv(GL_BLEND_SRC_RGB, &p.blend_factors[0]);
  glGetIntegerv(GL_BLEND_DST_RGB, &p.blend_factors[1]);
  glGetIntegerv(GL_BLEND_SRC_ALPHA, &p.blend_factors[2]);
  glGetIntegerv(GL_BLEND_DST_ALPHA, &p.blend_factors[3]);
  p.depth_test = glIsEnabled(GL_DEPTH_TEST);
  glGetIntegerv(GL_DEPTH_FUNC, &p.depth_func);
  glGetBooleanv(GL_DEPTH_WRITEMASK, &p.depth_write);
  p.stencil_test = glIsEnabled(GL_STENCIL_TEST);
  const GLenum stencil[7] = {GL_STENCIL_FUNC,           GL_STENCIL_REF,  GL_STENCIL_VALUE_MASK,
                             GL_STENCIL_WRITEMASK,      GL_STENCIL_FAIL, GL_STENCIL_PASS_DEPTH_FAIL,
                             GL_STENCIL_PASS_DEPTH_PASS};
  for (int k = 0; k < 7; ++k) glGetIntegerv(stencil[k], &p.stencil[k]);
  p.cull = glIsEnabled(GL_CULL_FACE);
  glGetIntegerv(GL_CULL_FACE_MODE, &p.cull_face);
  glGetIntegerv(GL_FRONT_FACE, &p.front_face);
  glGetBooleanv(GL_COLOR_WRITEMASK, p.colour_mask);
  p.polygon_offset = glIsEnabled(GL_POLYGON_OFFSET_FILL);
  glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &p.offset_factor);
  glGetFloatv(GL_POLYGON_OFFSET_UNITS, &p.offset_units);
  GLint active = 0;
  glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
  for (GLuint unit = 0; unit < kStages; ++unit) {
    glActiveTexture(GL_TEXTURE0 + unit);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &p.textures[unit]);
    glGetIntegerv(GL_SAMPLER_BINDING, &p.samplers[unit]);
  }
  glActiveTexture(static_cast<GLenum>(active));
  for (GLuint block = 0; block < kUniformBlocks; ++block) {
    GLint buffer = 0;
    GLint64 start = 0, size = 0;
    glGetIntegeri_v(GL_UNIFORM_BUFFER_BINDING, block, &buffer);
    glGetInteger64i_v(GL_UNIFORM_BUFFER_START, block, &start);
    glGetInteger64i_v(GL_UNIFORM_BUFFER_SIZE, block, &size);
    if (buffer == 0) continue;
    if (size == 0) {
      GLint whole = 0;
      glGetNamedBufferParameteriv(static_cast<GLuint>(buffer), GL_BUFFER_SIZE, &whole);
      size = whole - start;
    }
    ReadBuffer(static_cast<GLuint>(buffer), start, size, p.constants[block]);
  }
  // Each attribute's place: its binding's buffer and offset plus its own offset
  // (the bindings are one per attribute, or one for all); the vertex starts at
  // the lowest of them, the position's.
  GLint buffer = 0;
  GLint64 base = -1;
  std::array<GLint64, kAttributes> place{};
  for (GLuint k = 0; k < kAttributes; ++k) {
    Attribute& a = p.attributes[k];
    glGetVertexAttribiv(k, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &a.enabled);
    if (a.enabled == 0) continue;
    glGetVertexAttribiv(k, GL_VERTEX_ATTRIB_ARRAY_SIZE, &a.size);
    glGetVertexAttribiv(k, GL_VERTEX_ATTRIB_ARRAY_TYPE, &a.type);
    glGetVertexAttribiv(k, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &a.normalized);
    glGetVertexAttribiv(k, GL_VERTEX_ATTRIB_ARRAY_INTEGER, &a.integer);
    GLint binding = 0, relative = 0, offset = 0;
    glGetVertexAttribiv(k, GL_VERTEX_ATTRIB_BINDING, &binding);
    glGetVertexAttribiv(k, GL_VERTEX_ATTRIB_RELATIVE_OFFSET, &relative);
    glGetIntegeri_v(GL_VERTEX_BINDING_BUFFER, static_cast<GLuint>(binding), &buffer);
    glGetIntegeri_v(GL_VERTEX_BINDING_OFFSET, static_cast<GLuint>(binding), &offset);
    glGetIntegeri_v(GL_VERTEX_BINDING_STRIDE, static_cast<GLuint>(binding), &p.stride);
    place[k] = GLint64{offset} + relative;
    if (base < 0 || place[k] < base) base = place[k];
  }
  for (GLuint k = 0; k < kAttributes; ++k) {
    if (p.attributes[k].enabled != 0) p.attributes[k].relative_offset = static_cast<GLint>(place[k] - base);
  }
  if (buffer != 0 && p.stride > 0) {
    ReadBuffer(static_cast<GLuint>(buffer), static_cast<GLintptr>(base) + GLintptr{first} * p.stride,
               GLsizeiptr{count} * p.stride, p.vertices);
  }
  return p;
}

// The plain loop: its own vertex and constant buffers, a vertex array per
// attribute layout (made while recording), and every state set at every draw.
class PlainLoop {
 public:
  void Init() {
    glGenBuffers(1, &stream_);
    glGenBuffers(kUniformBlocks, constants_);
    for (GLuint block = 0; block < kUniformBlocks; ++block) {
      glBindBuffer(GL_UNIFORM_BUFFER, constants_[block]);
      glBufferData(GL_UNIFORM_BUFFER, 4096, nullptr, GL_STREAM_DRAW);
    }
  }
  void Prepare(PlainDraw& p) {
    std::vector<GLint> key{p.stride};
    for (const Attribute& a : p.attributes) {
      key.insert(key.end(), {a.enabled, a.size, a.type, a.normalized, a.integer, a.relative_offset});
    }
    GLuint& array = layouts_[key];
    if (array == 0) {
      glGenVertexArrays(1, &array);
      glBindVertexArray(array);
      glBindBuffer(GL_ARRAY_BUFFER, stream_);
      for (GLuint k = 0; k < kAttributes; ++k) {
        const Attribute& a = p.attributes[k];
        if (a.enabled == 0) continue;
        glEnableVertexAttribArray(k);
        const auto* offset = reinterpret_cast<const void*>(static_cast<uintptr_t>(a.relative_offset));
        if (a.integer != 0) {
          glVertexAttribIPointer(k, a.size, static_cast<GLenum>(a.type), p.stride, offset);
        } else {
          glVertexAttribPointer(k, a.size, static_cast<GLenum>(a.type), static_cast<GLboolean>(a.normalized), p.stride,
                                offset);
        }
      }
      glBindVertexArray(0);
    }
    p.vertex_array = array;
  }
  void Issue(const std::vector<PlainDraw>& draws) {
    // A new store each frame, the size of the frame's vertices (and a stride's
    // alignment each), as a streaming buffer is orphaned.
    GLsizeiptr frame_bytes = 0;
    for (const PlainDraw& p : draws) frame_bytes += static_cast<GLsizeiptr>(p.vertices.size()) + p.stride;
    glBindBuffer(GL_ARRAY_BUFFER, stream_);
    glBufferData(GL_ARRAY_BUFFER, std::max<GLsizeiptr>(frame_bytes, 1), nullptr, GL_STREAM_DRAW);
    GLintptr at = 0;
    for (const PlainDraw& p : draws) {
      if (p.stride <= 0 || p.vertices.empty()) continue;
      glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(p.framebuffer));
      glViewport(p.viewport[0], p.viewport[1], p.viewport[2], p.viewport[3]);
      Toggle(GL_SCISSOR_TEST, p.scissor);
      glScissor(p.scissor_box[0], p.scissor_box[1], p.scissor_box[2], p.scissor_box[3]);
      Toggle(GL_BLEND, p.blend);
      glBlendEquationSeparate(static_cast<GLenum>(p.blend_equation[0]), static_cast<GLenum>(p.blend_equation[1]));
      glBlendFuncSeparate(static_cast<GLenum>(p.blend_factors[0]), static_cast<GLenum>(p.blend_factors[1]),
                          static_cast<GLenum>(p.blend_factors[2]), static_cast<GLenum>(p.blend_factors[3]));
      Toggle(GL_DEPTH_TEST, p.depth_test);
      glDepthFunc(static_cast<GLenum>(p.depth_func));
      glDepthMask(p.depth_write);
      Toggle(GL_STENCIL_TEST, p.stencil_test);
      glStencilFuncSeparate(GL_FRONT_AND_BACK, static_cast<GLenum>(p.stencil[0]), p.stencil[1],
                            static_cast<GLuint>(p.stencil[2]));
      glStencilMaskSeparate(GL_FRONT_AND_BACK, static_cast<GLuint>(p.stencil[3]));
      glStencilOpSeparate(GL_FRONT_AND_BACK, static_cast<GLenum>(p.stencil[4]), static_cast<GLenum>(p.stencil[5]),
                          static_cast<GLenum>(p.stencil[6]));
      Toggle(GL_CULL_FACE, p.cull);
      glCullFace(static_cast<GLenum>(p.cull_face));
      glFrontFace(static_cast<GLenum>(p.front_face));
      glColorMask(p.colour_mask[0], p.colour_mask[1], p.colour_mask[2], p.colour_mask[3]);
      Toggle(GL_POLYGON_OFFSET_FILL, p.polygon_offset);
      glPolygonOffset(p.offset_factor, p.offset_units);
      glUseProgram(static_cast<GLuint>(p.program));
      for (GLuint unit = 0; unit < kStages; ++unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(p.textures[unit]));
        glBindSampler(unit, static_cast<GLuint>(p.samplers[unit]));
      }
      for (GLuint block = 0; block < kUniformBlocks; ++block) {
        if (p.constants[block].empty()) continue;
        glBindBuffer(GL_UNIFORM_BUFFER, constants_[block]);
        glBufferSubData(GL_UNIFORM_BUFFER, 0, static_cast<GLsizeiptr>(p.constants[block].size()),
                        p.constants[block].data());
        glBindBufferBase(GL_UNIFORM_BUFFER, block, constants_[block]);
      }
      at = (at + p.stride - 1) / p.stride * p.stride;
      const auto size = static_cast<GLsizeiptr>(p.vertices.size());
      glBufferSubData(GL_ARRAY_BUFFER, at, size, p.vertices.data());
      glBindVertexArray(p.vertex_array);
      glDrawArrays(p.mode, static_cast<GLint>(at / p.stride), p.count);
      at += size;
    }
  }

 private:
  static void Toggle(GLenum capability, GLboolean on) {
    if (on) {
      glEnable(capability);
    } else {
      glDisable(capability);
    }
  }
  GLuint stream_ = 0;
  GLuint constants_[kUniformBlocks] = {};
  std::map<std::vector<GLint>, GLuint> layouts_;
};

enum class Phase { kWaiting, kTiming, kProfiling, kRecording, kDone };

struct Figures {
  std::vector<double> frame_ms;
  double frame_backend_ms = 0;               // the back end's own CPU time in the timed frames
  std::vector<double> backend_ms, plain_ms;  // per recorded frame
  int recorded_frames = 0;
  size_t draws = 0, plain_draws = 0;
  std::map<std::string, double> profile_ms;  // by kind of call, over the profiled frames
  std::map<std::string, int> profile_calls;
  double profiled_frames_ms = 0;
  int profiled_frames = 0;
};

std::atomic<Phase> g_phase{Phase::kWaiting};
Figures g_figures;  // written on the guest's thread until g_phase is kDone
PFNGLDRAWARRAYSPROC g_draw_arrays = nullptr;
std::vector<PlainDraw>* g_plain_capture = nullptr;  // the guest's thread's, while a recorded draw runs

void APIENTRY ObservedDrawArrays(GLenum mode, GLint first, GLsizei count) {
  if (g_plain_capture != nullptr) g_plain_capture->push_back(ReadDraw(mode, first, count));
  g_draw_arrays(mode, first, count);
}

// The guest's context, handing the back end the observed glDrawArrays.
class ObservedContext final : public rex::ui::GuestGlContext {
 public:
  explicit ObservedContext(std::unique_ptr<rex::ui::GuestGlContext> inner) : inner_(std::move(inner)) {}
  bool MakeCurrent() override { return inner_->MakeCurrent(); }
  void* ProcAddress(const char* name) override {
    void* address = inner_->ProcAddress(name);
    if (std::strcmp(name, "glDrawArrays") != 0) return address;
    g_draw_arrays = reinterpret_cast<PFNGLDRAWARRAYSPROC>(address);
    return reinterpret_cast<void*>(&ObservedDrawArrays);
  }
  const std::string& description() const override { return inner_->description(); }
  bool shares_with_presenter() const override { return inner_->shares_with_presenter(); }

 private:
  std::unique_ptr<rex::ui::GuestGlContext> inner_;
};

// A draw as the device was at it.
struct RecordedDraw {
  std::vector<uint8_t> device;
  uint32_t primitive, count, data, stride;
};

// The GL back end, timed and recorded around.
class ObservingBackend final : public gpu::GpuBackend {
 public:
  explicit ObservingBackend(std::unique_ptr<gpu::GpuBackend> inner) : inner_(std::move(inner)) { plain_.Init(); }
  const std::string& name() const override { return inner_->name(); }
  void DrawVertices(uint32_t device, uint32_t primitive, uint32_t count, uint32_t data, uint32_t stride) override {
    if (g_phase == Phase::kRecording) {
      const auto* record = reinterpret_cast<const uint8_t*>(&gpu::DeviceRecord(device));
      recorded_.push_back({{record, record + sizeof(gpu::GpuDevice)}, primitive, count, data, stride});
      g_plain_capture = &plain_draws_;
    }
    Profiled(DrawKind(device), [&] { inner_->DrawVertices(device, primitive, count, data, stride); });
    g_plain_capture = nullptr;
  }
  void DrawIndexed(uint32_t device, uint32_t primitive, uint32_t start, uint32_t base, uint32_t count) override {
    Profiled(DrawKind(device), [&] { inner_->DrawIndexed(device, primitive, start, base, count); });
  }
  void Clear(uint32_t device, uint32_t flags, uint32_t colour, float depth, uint32_t stencil) override {
    Profiled("clears", [&] { inner_->Clear(device, flags, colour, depth, stencil); });
  }
  void Resolve(uint32_t device, uint32_t flags, const gpu::GpuResolveRegion& region, uint32_t texture) override {
    Profiled("resolves", [&] { inner_->Resolve(device, flags, region, texture); });
  }
  void ClearColourTarget(uint32_t device, uint32_t colour) override {
    Profiled("clears", [&] { inner_->ClearColourTarget(device, colour); });
  }
  void ProgramLinked(uint32_t vertex_shader) override { inner_->ProgramLinked(vertex_shader); }
  void ObjectReleased(uint32_t object) override { inner_->ObjectReleased(object); }
  void FrameSurfaceMarked(uint32_t surface) override { inner_->FrameSurfaceMarked(surface); }
  void FinishFrame(uint32_t device) override {
    if (g_phase == Phase::kRecording) {
      Replay(device);
      if (++g_figures.recorded_frames == kRecordedFrames) g_phase = Phase::kDone;
    }
    Profiled("the present pass", [&] { inner_->FinishFrame(device); });
    const double frame_ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frame_start_).count();
    if (g_phase == Phase::kProfiling) {
      g_figures.profiled_frames_ms += frame_ms;
      if (++g_figures.profiled_frames == kProfiledFrames) g_phase = Phase::kRecording;
    }
    if (g_phase == Phase::kTiming) {
      glFinish();
      g_figures.frame_ms.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frame_start_).count());
      g_figures.frame_backend_ms += inner_->LastFrameStats().cpu_ms;
      if (g_figures.frame_ms.size() == kTimedFrames) g_phase = Phase::kProfiling;
    }
  }
  bool ShowFrame(uint32_t device) override {
    const bool shown = inner_->ShowFrame(device);
    frame_start_ = std::chrono::steady_clock::now();
    return shown;
  }
  rex::ui::FrameImage LastFrame(uint32_t device) override { return inner_->LastFrame(device); }
  rex::ui::FrameImage ReadBack(uint32_t object) override { return inner_->ReadBack(object); }
  gpu::GpuBackendFrameStats LastFrameStats() const override { return inner_->LastFrameStats(); }

 private:
  // While profiling, the call's time with its GPU work done, added to its kind.
  template <typename Call>
  void Profiled(const std::string& kind, Call call) {
    if (g_phase != Phase::kProfiling) {
      call();
      return;
    }
    glFinish();
    const auto start = std::chrono::steady_clock::now();
    call();
    glFinish();
    g_figures.profile_ms[kind] +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    g_figures.profile_calls[kind] += 1;
  }
  static std::string DrawKind(uint32_t device) {
    if (g_phase != Phase::kProfiling) return {};
    const gpu::GpuDevice& d = gpu::DeviceRecord(device);
    const auto number = [](uint32_t shader) {
      return shader == 0 ? std::string("none") : std::to_string(gpu::GpuShaderProgramNumber(shader));
    };
    const uint32_t target = d.render_targets[0];
    const std::string size = target == 0 ? std::string("no colour target")
                                         : fmt::format("{}x{}", uint32_t{rex::GuestPtr<gpu::GpuSurface>(target)->width},
                                                       uint32_t{rex::GuestPtr<gpu::GpuSurface>(target)->height});
    return fmt::format("draws of vertex {} with pixel {} into {}", number(d.vertex_shader), number(d.pixel_shader),
                       size);
  }

  // The frame's draws again, through the back end and through the plain loop,
  // in turns which goes first; the device record is left as the frame left it.
  void Replay(uint32_t device) {
    auto& record = gpu::DeviceRecord(device);
    std::vector<uint8_t> end(sizeof(gpu::GpuDevice));
    std::memcpy(end.data(), &record, end.size());
    for (PlainDraw& p : plain_draws_) plain_.Prepare(p);
    glFinish();
    const auto through_backend = [&] {
      const double start = qvr1::bench::NowMilliseconds(qvr1::bench::TurnClock::kThread);
      for (const RecordedDraw& draw : recorded_) {
        std::memcpy(&record, draw.device.data(), draw.device.size());
        inner_->DrawVertices(device, draw.primitive, draw.count, draw.data, draw.stride);
      }
      g_figures.backend_ms.push_back(qvr1::bench::NowMilliseconds(qvr1::bench::TurnClock::kThread) - start);
      glFinish();
    };
    const auto through_plain_loop = [&] {
      const double start = qvr1::bench::NowMilliseconds(qvr1::bench::TurnClock::kThread);
      plain_.Issue(plain_draws_);
      g_figures.plain_ms.push_back(qvr1::bench::NowMilliseconds(qvr1::bench::TurnClock::kThread) - start);
      glFinish();
    };
    if (g_figures.recorded_frames % 2 == 0) {
      through_backend();
      through_plain_loop();
    } else {
      through_plain_loop();
      through_backend();
    }
    std::memcpy(&record, end.data(), end.size());
    g_figures.draws += recorded_.size();
    g_figures.plain_draws += plain_draws_.size();
    recorded_.clear();
    plain_draws_.clear();
  }

  std::unique_ptr<gpu::GpuBackend> inner_;
  PlainLoop plain_;
  std::vector<RecordedDraw> recorded_;
  std::vector<PlainDraw> plain_draws_;
  std::chrono::steady_clock::time_point frame_start_ = std::chrono::steady_clock::now();
};

std::unique_ptr<gpu::GpuBackend> MakeObservedBackend() {
  std::string error;
  std::unique_ptr<rex::ui::GuestGlContext> shared = rex::ui::GLPresenter::CreateSharedGuestGlContext(&error);
  if (!shared) {
    std::fprintf(stderr, "no GL context shared with the window: %s\n", error.c_str());
    std::exit(1);
  }
  auto context = std::make_shared<ObservedContext>(std::move(shared));
  std::unique_ptr<gpu::GpuBackend> backend = gpu::CreateGlBackend(context, &error);
  if (!backend) {
    std::fprintf(stderr, "no GL back end: %s\n", error.c_str());
    std::exit(1);
  }
  return std::make_unique<ObservingBackend>(std::move(backend));
}

double Percentile(std::vector<double> values, double share) {
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<size_t>(share * static_cast<double>(values.size())))];
}

double Sum(const std::vector<double>& values) {
  double sum = 0;
  for (const double v : values) sum += v;
  return sum;
}

// The one-minute load average, as /proc/loadavg gives it.
std::string LoadAverage() {
  std::FILE* file = std::fopen("/proc/loadavg", "r");
  if (file == nullptr) return "unknown";
  double load = 0;
  const bool read = std::fscanf(file, "%lf", &load) == 1;
  std::fclose(file);
  return read ? fmt::format("{:.1f}", load) : "unknown";
}

// llvmpipe draws with one thread a core unless LP_NUM_THREADS says otherwise.
std::string LlvmpipeThreads() {
  const char* threads = std::getenv("LP_NUM_THREADS");
  return threads != nullptr ? threads : fmt::format("{}, one a core", std::thread::hardware_concurrency());
}

}  // namespace

int main(int argc, char** argv) {
  const bool multisampled = !(argc > 1 && std::string_view(argv[1]) == "--no-msaa");
  rex::InitializeGuestRuntime();
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  qvr1::testing::XvfbDisplay display(qvr1::testing::XvfbDisplay::Use::kPrivateServer);
  if (!display.ok()) {
    std::fprintf(stderr, "%s\n", display.error().c_str());
    return 1;
  }
  setenv("DISPLAY", display.display().c_str(), 1);
  qvr1::testing::ScopedTempDir temp;
  const std::filesystem::path root = temp.path() / "game";
  qvr1::testing::BuildTestGameData(root);
  FLAGS_log_file_storage_() = (temp.path() / "bench.log").string();
  rex::ui::SetMessageBoxHandler([](const std::string& title, const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", title.c_str(), message.c_str());
  });
  FLAGS_qvr1_skip_launcher_storage_() = false;
  gpu::GpuSetBackendFactory(&MakeObservedBackend);
  const std::string load_before = LoadAverage();
  qvr1::testing::LogCapture log;
  {
    rex::ui::WindowedAppContext context;
    if (!context.ok()) {
      std::fprintf(stderr, "%s\n", context.error().c_str());
      return 1;
    }
    auto app = std::make_unique<Qvr1App>(context);
    app->SetPositionalArguments({root.string()});
    if (!app->OnInitialize()) return 1;
    FLAGS_qvr1_msaa_2x_storage_() = multisampled;
    SDL_Event enter{};
    enter.type = SDL_KEYDOWN;
    enter.key.keysym.scancode = SDL_SCANCODE_RETURN;
    enter.key.keysym.sym = SDLK_RETURN;
    SDL_PushEvent(&enter);  // Play
    for (int step = 0; step < kStepLimit && g_phase != Phase::kDone; ++step) {
      if (g_phase == Phase::kWaiting && log.Contains("battle: round phase fight")) g_phase = Phase::kTiming;
      app->StepFrame();
    }
    const Phase reached = g_phase.exchange(Phase::kDone);
    app->OnDestroy();
    const std::filesystem::path settings = qvr1::settings::UserSettingsPath();
    std::filesystem::remove(settings);
    std::filesystem::remove(settings.string() + ".bak");
    if (reached != Phase::kDone) {
      std::fprintf(stderr, "the demo battle ended before the frames were measured (%zu timed, %d recorded)\n",
                   g_figures.frame_ms.size(), g_figures.recorded_frames);
      return 1;
    }
  }
  gpu::GpuSetBackendFactory({});
  const std::vector<double>& times = g_figures.frame_ms;
  const auto over = std::count_if(times.begin(), times.end(), [](double t) { return t > kFrameBudgetMs; });
  const auto count = static_cast<double>(times.size());
  std::printf("load average %s before the run, %s after it (%u cores); 2x multisampling %s\n", load_before.c_str(),
              LoadAverage().c_str(), std::thread::hardware_concurrency(), multisampled ? "on" : "off");
  std::printf(
      "whole frame, 1280x720 on llvmpipe (%s threads), %zu fight frames: mean %.2f ms, median %.2f ms (the back "
      "end's calls %.2f ms of it), 99th %.2f ms, max %.2f ms, %zd over %.1f ms\n",
      LlvmpipeThreads().c_str(), times.size(), Sum(times) / count, Percentile(times, 0.5),
      g_figures.frame_backend_ms / count, Percentile(times, 0.99), Percentile(times, 1.0), over, kFrameBudgetMs);
  const double profiled = g_figures.profiled_frames;
  std::vector<std::pair<double, std::string>> kinds;
  double accounted = 0;
  for (const auto& [kind, ms] : g_figures.profile_ms) {
    kinds.emplace_back(ms / profiled, kind);
    accounted += ms / profiled;
  }
  std::sort(kinds.rbegin(), kinds.rend());
  std::printf("where a frame's time goes, each call bracketed by glFinish (%d frames, %.2f ms a frame):\n",
              g_figures.profiled_frames, g_figures.profiled_frames_ms / profiled);
  for (const auto& [ms, kind] : kinds) {
    std::printf("  %6.2f ms  %s (%.1f a frame)\n", ms, kind.c_str(), g_figures.profile_calls[kind] / profiled);
  }
  std::printf("  %6.2f ms  the rest (the game's own work on its thread)\n",
              g_figures.profiled_frames_ms / profiled - accounted);
  std::vector<double> ratios;
  for (size_t k = 0; k < g_figures.backend_ms.size() && k < g_figures.plain_ms.size(); ++k) {
    ratios.push_back(g_figures.backend_ms[k] / g_figures.plain_ms[k]);
  }
  const double frames = g_figures.recorded_frames;
  std::printf(
      "issuing a recorded fight frame (%d frames, %.1f draws a frame, %.1f reached GL): back end %.3f ms, plain "
      "GL loop %.3f ms, ratio of the sums %.2f; the frames' paired ratios: median %.2f, 10th-90th percentile "
      "%.2f-%.2f (goal at most %.1f)\n",
      g_figures.recorded_frames, static_cast<double>(g_figures.draws) / frames,
      static_cast<double>(g_figures.plain_draws) / frames, Sum(g_figures.backend_ms) / frames,
      Sum(g_figures.plain_ms) / frames, Sum(g_figures.backend_ms) / Sum(g_figures.plain_ms), Percentile(ratios, 0.5),
      Percentile(ratios, 0.1), Percentile(ratios, 0.9), kGoalRatio);
  return 0;
}
