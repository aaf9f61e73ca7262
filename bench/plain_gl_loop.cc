// The plain GL loop and the draws it is given; see plain_gl_loop.h.
#define GL_GLEXT_PROTOTYPES 1
#include "bench/plain_gl_loop.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "sdk/gpu/gpu_device.h"
#include "sdk/gpu/gpu_device_internal.h"

namespace qvr1::bench {
namespace {

PFNGLDRAWARRAYSPROC g_draw_arrays = nullptr;
std::vector<PlainDraw>* g_capture = nullptr;  // the issuing thread's, while a recorded draw runs

void APIENTRY ObservedDrawArrays(GLenum mode, GLint first, GLsizei count) {
  if (g_capture != nullptr) g_capture->push_back(ReadPlainDraw(mode, first, count));
  g_draw_arrays(mode, first, count);
}

void ReadBuffer(GLuint buffer, GLintptr offset, GLsizeiptr size, std::vector<uint8_t>& out) {
  GLint previous = 0;
  glGetIntegerv(GL_COPY_READ_BUFFER_BINDING, &previous);
  glBindBuffer(GL_COPY_READ_BUFFER, buffer);
  out.resize(static_cast<size_t>(size));
  glGetBufferSubData(GL_COPY_READ_BUFFER, offset, size, out.data());
  glBindBuffer(GL_COPY_READ_BUFFER, static_cast<GLuint>(previous));
}

void Toggle(GLenum capability, GLboolean on) {
  if (on) {
    glEnable(capability);
  } else {
    glDisable(capability);
  }
}

}  // namespace

PlainDraw ReadPlainDraw(GLenum mode, GLint first, GLsizei count) {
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
  for (GLuint unit = 0; unit < kPlainStages; ++unit) {
    glActiveTexture(GL_TEXTURE0 + unit);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &p.textures[unit]);
    glGetIntegerv(GL_SAMPLER_BINDING, &p.samplers[unit]);
  }
  glActiveTexture(static_cast<GLenum>(active));
  for (GLuint block = 0; block < kPlainUniformBlocks; ++block) {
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
  std::array<GLint64, kPlainAttributes> place{};
  for (GLuint k = 0; k < kPlainAttributes; ++k) {
    PlainAttribute& a = p.attributes[k];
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
  for (GLuint k = 0; k < kPlainAttributes; ++k) {
    if (p.attributes[k].enabled != 0) p.attributes[k].relative_offset = static_cast<GLint>(place[k] - base);
  }
  if (buffer != 0 && p.stride > 0) {
    ReadBuffer(static_cast<GLuint>(buffer), static_cast<GLintptr>(base) + GLintptr{first} * p.stride,
               GLsizeiptr{count} * p.stride, p.vertices);
  }
  return p;
}

void PlainGlLoop::Init() {
  glGenBuffers(1, &stream_);
  glGenBuffers(kPlainUniformBlocks, constants_);
  for (GLuint block = 0; block < kPlainUniformBlocks; ++block) {
    glBindBuffer(GL_UNIFORM_BUFFER, constants_[block]);
    glBufferData(GL_UNIFORM_BUFFER, 4096, nullptr, GL_STREAM_DRAW);
  }
}

void PlainGlLoop::Prepare(PlainDraw& p) {
  std::vector<GLint> key{p.stride};
  for (const PlainAttribute& a : p.attributes) {
    key.insert(key.end(), {a.enabled, a.size, a.type, a.normalized, a.integer, a.relative_offset});
  }
  GLuint& array = layouts_[key];
  if (array == 0) {
    glGenVertexArrays(1, &array);
    glBindVertexArray(array);
    glBindBuffer(GL_ARRAY_BUFFER, stream_);
    for (GLuint k = 0; k < kPlainAttributes; ++k) {
      const PlainAttribute& a = p.attributes[k];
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

void PlainGlLoop::Issue(const std::vector<PlainDraw>& draws) {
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
    for (GLuint unit = 0; unit < kPlainStages; ++unit) {
      glActiveTexture(GL_TEXTURE0 + unit);
      glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(p.textures[unit]));
      glBindSampler(unit, static_cast<GLuint>(p.samplers[unit]));
    }
    for (GLuint block = 0; block < kPlainUniformBlocks; ++block) {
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

void* DrawReadingContext::ProcAddress(const char* name) {
  void* address = inner_->ProcAddress(name);
  if (std::strcmp(name, "glDrawArrays") != 0) return address;
  g_draw_arrays = reinterpret_cast<PFNGLDRAWARRAYSPROC>(address);
  return reinterpret_cast<void*>(&ObservedDrawArrays);
}

void CapturePlainDraws(std::vector<PlainDraw>* draws) { g_capture = draws; }

RecordedDraw RecordDraw(uint32_t device, uint32_t primitive, uint32_t count, uint32_t data, uint32_t stride) {
  const auto* record = reinterpret_cast<const uint8_t*>(&sdk::gpu::DeviceRecord(device));
  return {{record, record + sizeof(sdk::gpu::GpuDevice)}, primitive, count, data, stride};
}

void IssueThroughBackend(sdk::gpu::GpuBackend& backend, uint32_t device, const std::vector<RecordedDraw>& draws) {
  auto& record = sdk::gpu::DeviceRecord(device);
  for (const RecordedDraw& draw : draws) {
    std::memcpy(&record, draw.device.data(), draw.device.size());
    backend.DrawVertices(device, draw.primitive, draw.count, draw.data, draw.stride);
  }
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

std::string IssuingComparison(const std::vector<double>& backend_ms, const std::vector<double>& plain_ms,
                              const std::string& pairs) {
  std::vector<double> ratios;
  for (size_t k = 0; k < backend_ms.size() && k < plain_ms.size(); ++k) ratios.push_back(backend_ms[k] / plain_ms[k]);
  const auto turns = static_cast<double>(ratios.size());
  return fmt::format(
      "back end {:.3f} ms, plain GL loop {:.3f} ms, ratio of the sums {:.2f}; {} paired ratios: median {:.2f}, "
      "10th-90th percentile {:.2f}-{:.2f} (goal at most {:.1f})",
      Sum(backend_ms) / turns, Sum(plain_ms) / turns, Sum(backend_ms) / Sum(plain_ms), pairs, Percentile(ratios, 0.5),
      Percentile(ratios, 0.1), Percentile(ratios, 0.9), kIssuingGoalRatio);
}

}  // namespace qvr1::bench
