/*
 * Holds GL to the state a caller asks for by comparing each request with a stored copy, sending
 * what differs and then updating the copy. Until the first SetRaster, the blend, depth-stencil and
 * raster groups go out whole, as the copy does not yet stand for anything sent. Bindings are
 * compared one by one. State changed directly through GL leaves the copy stale, which the two
 * Forget calls repair.
 */
#include "sdk/gpu/gl/gl_state.h"

namespace sdk::gpu {

void GlStateShadow::Toggle(GLenum capability, bool on) {
  if (on) {
    gl_.Enable(capability);
  } else {
    gl_.Disable(capability);
  }
}

void GlStateShadow::SetBlend(const GlBlendState& s) {
  if (!first_ && s == blend_) return;
  counters_.state_changes += 1;
  Toggle(GL_BLEND, s.enabled);
  gl_.BlendEquationSeparate(s.colour_op, s.alpha_op);
  gl_.BlendFuncSeparate(s.colour_source, s.colour_destination, s.alpha_source, s.alpha_destination);
  blend_ = s;
}

void GlStateShadow::SetDepthStencil(const GlDepthStencilState& s) {
  // A reference into the shadow, so the copy may be overwritten only after the last comparison.
  const GlDepthStencilState& o = depth_stencil_;
  const bool all = first_;
  // Counts one change for the group, however many of its fields differ.
  if (all || !(s == o)) counters_.state_changes += 1;
  if (all || s.depth_test != o.depth_test) Toggle(GL_DEPTH_TEST, s.depth_test);
  if (all || s.depth_func != o.depth_func) gl_.DepthFunc(s.depth_func);
  if (all || s.depth_write != o.depth_write) gl_.DepthMask(s.depth_write ? GL_TRUE : GL_FALSE);
  if (all || s.stencil_test != o.stencil_test) Toggle(GL_STENCIL_TEST, s.stencil_test);
  // Function, reference and read mask travel in one GL call, so a change of one resends all three.
  if (all || s.stencil_func != o.stencil_func || s.stencil_ref != o.stencil_ref ||
      s.stencil_read_mask != o.stencil_read_mask) {
    gl_.StencilFuncSeparate(GL_FRONT_AND_BACK, s.stencil_func, s.stencil_ref, s.stencil_read_mask);
  }
  if (all || s.stencil_write_mask != o.stencil_write_mask) {
    gl_.StencilMaskSeparate(GL_FRONT_AND_BACK, s.stencil_write_mask);
  }
  if (all || s.stencil_fail != o.stencil_fail || s.stencil_depth_fail != o.stencil_depth_fail ||
      s.stencil_pass != o.stencil_pass) {
    gl_.StencilOpSeparate(GL_FRONT_AND_BACK, s.stencil_fail, s.stencil_depth_fail, s.stencil_pass);
  }
  depth_stencil_ = s;
}

void GlStateShadow::SetRaster(const GlRasterState& s) {
  const GlRasterState& o = raster_;
  const bool all = first_;
  if (all || !(s == o)) counters_.state_changes += 1;
  if (all || s.cull != o.cull) {
    // GL_NONE is no valid argument of glCullFace: it only turns culling off, and the face GL holds
    // stays as it was.
    Toggle(GL_CULL_FACE, s.cull != GL_NONE);
    if (s.cull != GL_NONE) gl_.CullFace(s.cull);
  }
  if (all || s.front_face != o.front_face) gl_.FrontFace(s.front_face);
  if (all || s.polygon_offset != o.polygon_offset) Toggle(GL_POLYGON_OFFSET_FILL, s.polygon_offset);
  if (all || s.offset_factor != o.offset_factor || s.offset_units != o.offset_units) {
    gl_.PolygonOffset(s.offset_factor, s.offset_units);
  }
  if (all || s.colour_mask != o.colour_mask) {
    gl_.ColorMask(s.colour_mask[0], s.colour_mask[1], s.colour_mask[2], s.colour_mask[3]);
  }
  if (all || s.scissor != o.scissor) Toggle(GL_SCISSOR_TEST, s.scissor);
  if (all || s.scissor_box != o.scissor_box) {
    gl_.Scissor(s.scissor_box[0], s.scissor_box[1], s.scissor_box[2], s.scissor_box[3]);
  }
  if (all || s.viewport != o.viewport) gl_.Viewport(s.viewport[0], s.viewport[1], s.viewport[2], s.viewport[3]);
  raster_ = s;
  // Ends the forced sending for the blend and depth-stencil groups too.
  first_ = false;
}

void GlStateShadow::UseProgram(GLuint program) {
  if (program == program_) return;
  counters_.state_changes += 1;
  gl_.UseProgram(program);
  program_ = program;
}

void GlStateShadow::BindFramebuffer(GLuint framebuffer) {
  if (framebuffer == framebuffer_) return;
  counters_.state_changes += 1;
  gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  framebuffer_ = framebuffer;
}

void GlStateShadow::BindVertexArray(GLuint vertex_array) {
  if (vertex_array == vertex_array_) return;
  counters_.state_changes += 1;
  gl_.BindVertexArray(vertex_array);
  vertex_array_ = vertex_array;
}

void GlStateShadow::BindTexture(uint32_t unit, GLuint texture) {
  if (textures_[unit] == texture) return;
  counters_.state_changes += 1;
  // glBindTexture acts on the active unit, so that is selected first; `unit` must be 0 to 3, the
  // extent of the arrays.
  if (active_unit_ != unit) {
    gl_.ActiveTexture(GL_TEXTURE0 + unit);
    active_unit_ = unit;
  }
  gl_.BindTexture(GL_TEXTURE_2D, texture);
  textures_[unit] = texture;
}

void GlStateShadow::BindSampler(uint32_t unit, GLuint sampler) {
  if (samplers_[unit] == sampler) return;
  counters_.state_changes += 1;
  gl_.BindSampler(unit, sampler);
  samplers_[unit] = sampler;
}

void GlStateShadow::Forget(GLuint texture) {
  for (GLuint& bound : textures_) {
    // GL may hand a deleted name out again, and a new texture of that name would pass for bound.
    // With ~0u here the next bind goes out, even one of 0.
    if (bound == texture) bound = ~0u;
  }
}

void GlStateShadow::OpenWrites() {
  // Edits copies and sends them through the setters, so the shadow stays true and the next draw's
  // own state restores what differs.
  GlRasterState raster = raster_;
  raster.scissor = false;
  raster.colour_mask = {true, true, true, true};
  SetRaster(raster);
  GlDepthStencilState ds = depth_stencil_;
  ds.depth_write = true;
  ds.stencil_write_mask = 0xFF;
  SetDepthStencil(ds);
}

}  // namespace sdk::gpu
