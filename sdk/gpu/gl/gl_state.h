// A shadow of the GL state the back end sets: a GL call goes out only when a
// value changes.
#pragma once

#include <GL/glcorearb.h>

#include <array>
#include <cstdint>

#include "sdk/gpu/gl/gl_functions.h"

namespace sdk::gpu {

struct GlBlendState {
  bool enabled = false;
  GLenum colour_op = GL_FUNC_ADD, alpha_op = GL_FUNC_ADD;
  GLenum colour_source = GL_ONE, colour_destination = GL_ZERO, alpha_source = GL_ONE, alpha_destination = GL_ZERO;
  bool operator==(const GlBlendState&) const = default;
};

struct GlDepthStencilState {
  bool depth_test = false;
  GLenum depth_func = GL_LESS;
  bool depth_write = true;
  bool stencil_test = false;
  GLenum stencil_func = GL_ALWAYS;
  GLint stencil_ref = 0;
  GLuint stencil_read_mask = 0xFF, stencil_write_mask = 0xFF;
  GLenum stencil_fail = GL_KEEP, stencil_depth_fail = GL_KEEP, stencil_pass = GL_KEEP;
  bool operator==(const GlDepthStencilState&) const = default;
};

struct GlRasterState {
  GLenum cull = GL_NONE;  // GL_NONE, GL_FRONT or GL_BACK
  GLenum front_face = GL_CCW;
  bool polygon_offset = false;
  float offset_factor = 0, offset_units = 0;
  std::array<bool, 4> colour_mask = {true, true, true, true};
  bool scissor = false;
  std::array<GLint, 4> scissor_box = {};
  std::array<GLint, 4> viewport = {};
  bool operator==(const GlRasterState&) const = default;
};

// What the back end sent the driver in a frame, for the diagnostic log.
struct GlFrameCounters {
  uint32_t state_changes = 0;  // state groups and bindings that changed
  uint32_t uploads = 0;        // textures, buffers, vertices and constant banks sent
  uint64_t upload_bytes = 0;
  void Upload(uint64_t bytes) {
    uploads += 1;
    upload_bytes += bytes;
  }
};

class GlStateShadow {
 public:
  explicit GlStateShadow(const GlFunctions& gl) : gl_(gl) {}
  void SetBlend(const GlBlendState& state);
  void SetDepthStencil(const GlDepthStencilState& state);
  void SetRaster(const GlRasterState& state);
  void UseProgram(GLuint program);
  void BindFramebuffer(GLuint framebuffer);
  void BindVertexArray(GLuint vertex_array);
  void BindTexture(uint32_t unit, GLuint texture);
  void BindSampler(uint32_t unit, GLuint sampler);
  // What the shadow holds; a clear or blit changes the real state through these.
  const GlRasterState& raster() const { return raster_; }
  // Counted since the back end last took them; the upload paths add theirs.
  GlFrameCounters& counters() { return counters_; }
  const GlDepthStencilState& depth_stencil() const { return depth_stencil_; }
  // Forgets a texture about to be deleted, and the framebuffer binding after a blit bound others.
  void Forget(GLuint texture);
  void ForgetFramebuffer() { framebuffer_ = ~0u; }
  // Full colour, depth and stencil writes and no scissor, for a clear or a copy.
  void OpenWrites();

 private:
  void Toggle(GLenum capability, bool on);
  const GlFunctions& gl_;
  GlFrameCounters counters_;
  bool first_ = true;
  GlBlendState blend_;
  GlDepthStencilState depth_stencil_;
  GlRasterState raster_;
  GLuint program_ = 0, framebuffer_ = 0, vertex_array_ = 0;
  uint32_t active_unit_ = 0;
  std::array<GLuint, 4> textures_ = {};
  std::array<GLuint, 4> samplers_ = {};
};

}  // namespace sdk::gpu
