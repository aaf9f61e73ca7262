// Clears of the bound targets (always the whole surface) and resolves of a
// target into a texture: a texel copy on the 4.5 path, a framebuffer blit on
// the 3.3 path and between different scales or colour formats, and the depth
// copy pass between different depth formats (which GL does not blit).
#include <algorithm>

#include "rex/memory/guest_access.h"
#include "sdk/gpu/gl/gl_backend_internal.h"
#include "sdk/gpu/gpu_device_internal.h"

namespace sdk::gpu {
namespace {

float ArgbChannel(uint32_t colour, uint32_t shift) { return static_cast<float>((colour >> shift) & 0xFF) / 255.0f; }

}  // namespace

void GlBackend::ClearTarget(const GlCallDevice& d, bool colour, const float rgba[4], bool depth, float depth_value,
                            bool stencil, int stencil_value) {
  const GlTarget target = resources_->Target(d.render_target, d.depth_stencil);
  if (target.framebuffer == 0) return;
  const bool has_colour = target.colour != nullptr;  // none on a depth view
  const bool has_depth = target.depth_view || d.depth_stencil != 0;
  resources_->Clearing(target, colour && has_colour, depth && stencil && has_depth);
  if (colour && has_colour) {
    // It waits for the pixels' first use, left out when another whole clear comes first.
    MarkClearWaiting(target.colour->contents, {.colour = {rgba[0], rgba[1], rgba[2], rgba[3]}});
  }
  if (!has_depth || (!depth && !stencil)) return;
  state_->OpenWrites();
  state_->BindFramebuffer(target.framebuffer);
  if (depth && stencil) {
    gl_.ClearBufferfi(GL_DEPTH_STENCIL, 0, depth_value, stencil_value);
  } else if (depth) {
    gl_.ClearBufferfv(GL_DEPTH, 0, &depth_value);
  } else if (stencil) {
    gl_.ClearBufferiv(GL_STENCIL, 0, &stencil_value);
  }
  if (depth && target.depth != nullptr) MarkCleared(target.depth->contents, {.depth = depth_value});
}

void GlBackend::Clear(uint32_t device, uint32_t flags, uint32_t colour, float depth, uint32_t stencil) {
  Timed timed(stats_);
  Call& call = NextCall(device, Call::Kind::kClear);
  call.words = {flags, colour, stencil, 0};
  call.values[0] = depth;
  Take(call);
}

void GlBackend::ClearColourTarget(uint32_t device, uint32_t colour) {
  Timed timed(stats_);
  Call& call = NextCall(device, Call::Kind::kClearColourTarget);
  for (uint32_t k = 0; k < 4; ++k) call.values[k] = std::clamp(rex::Load<float>(colour + 4 * k), 0.0f, 1.0f);
  Take(call);
}

void GlBackend::ClearCall(const Call& call) {
  if (call.kind == Call::Kind::kClearColourTarget) {
    ClearTarget(call.device, true, call.values.data(), false, 0, false, 0);
    return;
  }
  const auto [flags, colour, stencil, unused] = call.words;
  const float rgba[4] = {ArgbChannel(colour, 16), ArgbChannel(colour, 8), ArgbChannel(colour, 0),
                         ArgbChannel(colour, 24)};
  ClearTarget(call.device, (flags & 0xF) != 0, rgba, (flags & 16) != 0, std::clamp(call.values[0], 0.0f, 1.0f),
              (flags & 32) != 0, static_cast<int>(stencil & 0xFF));
}

void GlBackend::Resolve(uint32_t device, uint32_t flags, const GpuResolveRegion& region, uint32_t texture) {
  Timed timed(stats_);
  Call& call = NextCall(device, Call::Kind::kResolve, texture);
  call.words = {flags, texture, 0, 0};
  call.region = region;
  Take(call);
}

void GlBackend::ResolveCall(const Call& call) {
  const GlCallDevice& d = call.device;
  const uint32_t flags = call.words[0], texture = call.words[1];
  const GpuResolveRegion& region = call.region;
  const uint32_t surface = (flags & kResolveDepthFlag) != 0 ? d.depth_stencil : d.render_target;
  GlTexture* source = resources_->SurfaceTexture(surface);
  GlTexture* destination = resources_->ResolveDestination(texture);
  if (source == nullptr || destination == nullptr) {
    problems_.Error("a resolve from 0x{:08X} into 0x{:08X} has no host source or destination", surface, texture);
    return;
  }
  if (source->depth != destination->depth) {
    problems_.Error("a resolve between depth and colour (0x{:08X} into 0x{:08X}) is left out", surface, texture);
    return;
  }
  NoteRead(source);
  // The rectangle inside the source, moved to the point, inside the destination.
  ResolveRect r{std::max(region.rect[0], 0),
                std::max(region.rect[1], 0),
                std::min<int32_t>(region.rect[2], static_cast<int32_t>(source->width)),
                std::min<int32_t>(region.rect[3], static_cast<int32_t>(source->height)),
                region.point[0] - region.rect[0],
                region.point[1] - region.rect[1]};
  r.x0 = std::max(r.x0, -r.dx), r.y0 = std::max(r.y0, -r.dy);
  r.x1 = std::min<int32_t>(r.x1, static_cast<int32_t>(destination->width) - r.dx);
  r.y1 = std::min<int32_t>(r.y1, static_cast<int32_t>(destination->height) - r.dy);
  if (r.x0 >= r.x1 || r.y0 >= r.y1) return;
  // The rectangles in host pixels: each side at its own scale.
  const int32_t s = static_cast<int32_t>(source->scale), t = static_cast<int32_t>(destination->scale);
  const bool same_format = source->internal_format == destination->internal_format;
  if (ResolveAsClear(*source, *destination, r)) return;
  resources_->IssueWaitingClear(*source);
  const bool whole = r.x0 == 0 && r.y0 == 0 && r.dx == 0 && r.dy == 0 &&
                     r.x1 == static_cast<int32_t>(destination->width) &&
                     r.y1 == static_cast<int32_t>(destination->height) && source->width == destination->width &&
                     source->height == destination->height;
  // What a resolve leaves of its destination it reads.
  if (!whole) NoteRead(destination);
  if (whole && same_format && s == t) {
    MarkCopied(destination->contents, source->contents);
  } else {
    MarkChanged(destination->contents);
  }
  if (source->samples != 0 && source->samples_newer && same_format && s == t) {
    // Samples drawn since their last resolve go straight into the destination: one pass, the source's texels left
    // for a reader that wants them.
    BlitRect(source->samples, true, source->depth, destination->name, r, s, t);
    return;
  }
  resources_->ResolveSamples(*source);
  if (source->depth && !same_format) {
    DrawDepthCopy(*source, *destination, r);
    return;
  }
  if (clip_control_ && same_format && s == t) {
    // A copy of the texels, no pass through the rasteriser.
    gl_.CopyImageSubData(source->name, GL_TEXTURE_2D, 0, r.x0 * s, r.y0 * s, 0, destination->name, GL_TEXTURE_2D, 0,
                         (r.x0 + r.dx) * s, (r.y0 + r.dy) * s, 0, (r.x1 - r.x0) * s, (r.y1 - r.y0) * s, 1);
    return;
  }
  BlitRect(source->name, false, source->depth, destination->name, r, s, t);
}

void GlBackend::BlitRect(GLuint source, bool source_samples, bool depth, GLuint destination, const ResolveRect& r,
                         int32_t s, int32_t t) {
  state_->OpenWrites();
  const GLenum attachment = depth ? GL_DEPTH_STENCIL_ATTACHMENT : GL_COLOR_ATTACHMENT0;
  // Only the copied surfaces: another left attached (a read-back leaves its texture) would bound the copy or mix
  // sample counts.
  const GLenum other = depth ? GL_COLOR_ATTACHMENT0 : GL_DEPTH_STENCIL_ATTACHMENT;
  gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, resources_->read_framebuffer());
  gl_.FramebufferTexture2D(GL_READ_FRAMEBUFFER, other, GL_TEXTURE_2D, 0, 0);
  if (source_samples) {
    gl_.FramebufferRenderbuffer(GL_READ_FRAMEBUFFER, attachment, GL_RENDERBUFFER, source);
  } else {
    gl_.FramebufferTexture2D(GL_READ_FRAMEBUFFER, attachment, GL_TEXTURE_2D, source, 0);
  }
  gl_.ReadBuffer(depth ? GL_NONE : GL_COLOR_ATTACHMENT0);
  gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, resources_->draw_framebuffer());
  gl_.FramebufferTexture2D(GL_DRAW_FRAMEBUFFER, other, GL_TEXTURE_2D, 0, 0);
  gl_.FramebufferTexture2D(GL_DRAW_FRAMEBUFFER, attachment, GL_TEXTURE_2D, destination, 0);
  const GLbitfield mask = depth ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : GL_COLOR_BUFFER_BIT;
  gl_.BlitFramebuffer(r.x0 * s, r.y0 * s, r.x1 * s, r.y1 * s, (r.x0 + r.dx) * t, (r.y0 + r.dy) * t, (r.x1 + r.dx) * t,
                      (r.y1 + r.dy) * t, mask, GL_NEAREST);
  gl_.FramebufferTexture2D(GL_READ_FRAMEBUFFER, attachment, GL_TEXTURE_2D, 0, 0);
  gl_.FramebufferTexture2D(GL_DRAW_FRAMEBUFFER, attachment, GL_TEXTURE_2D, 0, 0);
  gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
  state_->ForgetFramebuffer();
}

// The destination's stencil is left as it was: a resolved depth texture is
// only sampled (its depth) or written back into a target through a colour
// view (depth alone), so no reader sees stencil in it.
void GlBackend::DrawDepthCopy(const GlTexture& source, const GlTexture& destination, const ResolveRect& r) {
  const auto s = static_cast<GLint>(source.scale), t = static_cast<GLint>(destination.scale);
  state_->SetBlend({});
  GlDepthStencilState ds;
  ds.depth_test = true;  // GL writes depth only while the test is on
  ds.depth_func = GL_ALWAYS;
  state_->SetDepthStencil(ds);
  GlRasterState raster;
  raster.front_face = state_->raster().front_face;
  raster.colour_mask = {false, false, false, false};
  raster.scissor = true;
  raster.scissor_box = {(r.x0 + r.dx) * t, (r.y0 + r.dy) * t, (r.x1 - r.x0) * t, (r.y1 - r.y0) * t};
  raster.viewport = {0, 0, static_cast<GLint>(destination.host_width()), static_cast<GLint>(destination.host_height())};
  state_->SetRaster(raster);
  state_->BindFramebuffer(depth_copy_framebuffer_);
  gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, destination.name, 0);
  state_->UseProgram(programs_->depth_copy());
  gl_.Uniform3f(depth_copy_map_location_, static_cast<float>(s) / static_cast<float>(t), static_cast<float>(r.dx * s),
                static_cast<float>(r.dy * s));
  state_->BindTexture(0, source.name);
  state_->BindSampler(0, 0);
  state_->BindVertexArray(empty_vertex_array_);
  gl_.DrawArrays(GL_TRIANGLES, 0, 3);
  // Detached, so that the framebuffer does not hold the destination past its deletion, and unbound, as an
  // empty framebuffer left bound is incomplete to the reads that follow.
  gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, 0, 0);
  state_->BindFramebuffer(0);
}

}  // namespace sdk::gpu
