// Passes that would change no pixel, found from what the textures are known to
// hold (gl_contents.h): a screen pass that copies a texture back into the
// target it is a copy of, texel for texel, is left out; a resolve of a surface
// that holds one cleared value is a clear of its destination. Each is left out
// only where the pixels come out bit for bit as the pass would make them: a
// multisampled target only while every sample holds its clear, as a restore
// writes each pixel's resolved value into all its samples. A screen pass that
// covers its whole target reads none of its pixels (gl_frame_repeats.cc).
#include <cstring>

#include "sdk/gpu/gl/gl_backend_internal.h"
#include "sdk/gpu/gpu_device_internal.h"
#include "sdk/gpu/gpu_objects.h"
#include "sdk/gpu/gpu_program_library.h"

namespace sdk::gpu {
namespace {

constexpr GLuint kPositionLocation = 0, kTexCoordLocation = 3;

// The two floats of an attribute at a location of a host-order vertex; none when the layout has no such pair.
std::optional<std::array<float, 2>> FloatPair(const GlVertexLayout& layout, GLuint location,
                                              std::span<const uint8_t> vertex) {
  for (const GlAttribute& a : layout.attributes) {
    if (a.location != location || a.stream != 0) continue;
    if (a.type != GL_FLOAT || a.size < 2 || a.offset + 8 > vertex.size()) return std::nullopt;
    std::array<float, 2> pair;
    std::memcpy(pair.data(), vertex.data() + a.offset, sizeof(pair));
    return pair;
  }
  return std::nullopt;
}

// Whether the rectangle list's three corners span the target's guest size with texture coordinates 0 to 1, so
// that each pixel's centre samples the texel at the same place of a texture of the target's size.
bool SpansTargetOneToOne(const GlVertexLayout& layout, std::span<const uint8_t> vertices, uint32_t stride,
                         const GlTexture& target) {
  const auto w = static_cast<float>(target.width), h = static_cast<float>(target.height);
  const std::array<std::array<float, 4>, 3> corners = {{{0, 0, 0, 0}, {w, 0, 1, 0}, {0, h, 0, 1}}};
  for (size_t k = 0; k < corners.size(); ++k) {
    const std::span<const uint8_t> vertex = vertices.subspan(k * stride, stride);
    const auto position = FloatPair(layout, kPositionLocation, vertex);
    const auto uv = FloatPair(layout, kTexCoordLocation, vertex);
    if (!position || !uv) return false;
    if ((*position)[0] != corners[k][0] || (*position)[1] != corners[k][1] || (*uv)[0] != corners[k][2] ||
        (*uv)[1] != corners[k][3]) {
      return false;
    }
  }
  return true;
}

bool SameHostSize(const GlTexture& a, const GlTexture& b) {
  return a.host_width() == b.host_width() && a.host_height() == b.host_height() &&
         a.internal_format == b.internal_format;
}

}  // namespace

bool GlBackend::WritesEveryPixel(const GlCallDevice& d, const DrawSetup& setup, uint32_t primitive,
                                 std::span<const uint8_t> vertices, uint32_t stride) {
  const auto state = [&](GpuState s) { return uint32_t{d.states[s]}; };
  const GlTarget& target = setup.target;
  if (target.colour == nullptr || primitive != kPrimitiveRectList || vertices.size() != 3 * size_t{stride}) {
    return false;
  }
  const auto w = static_cast<float>(target.colour->width), h = static_cast<float>(target.colour->height);
  // Every pixel of the rectangle passes and is written whole: no blend, alpha, stencil or depth test, and a
  // scissor, if any, around the whole target.
  const GpuRect& scissor = d.applied_scissor;
  const bool scissor_whole = state(kStateScissorEnable) == 0 ||
                             (scissor.left <= 0 && scissor.top <= 0 && static_cast<float>(scissor.right) >= w &&
                              static_cast<float>(scissor.bottom) >= h);
  if (state(kStateViewportEnable) != 0 || state(kStateAlphaBlendEnable) != 0 || state(kStateAlphaTestEnable) != 0 ||
      state(kStateStencilEnable) != 0 || !scissor_whole || (state(kStateColorWriteEnable) & 0xF) != 0xF ||
      (target.depth != nullptr && state(kStateZEnable) != 0)) {
    return false;
  }
  std::array<std::optional<std::array<float, 2>>, 3> corner;
  for (size_t k = 0; k < corner.size(); ++k) {
    corner[k] = FloatPair(*setup.layout, kPositionLocation, vertices.subspan(k * stride, stride));
    if (!corner[k]) return false;
  }
  // The corners are the top left, the top right and the bottom left, the rectangle at least the target's.
  const auto [left, top] = *corner[0];
  return left <= 0 && top <= 0 && (*corner[1])[0] >= w && (*corner[1])[1] == top && (*corner[2])[0] == left &&
         (*corner[2])[1] >= h;
}

bool GlBackend::ReadsDepth(const GlCallDevice& d, const GlTarget& target) {
  return target.depth_view || d.states[kStateZEnable] != 0 || d.states[kStateStencilEnable] != 0;
}

void GlBackend::MarkDrawn(const GlCallDevice& d, const GlTarget& target) {
  const auto state = [&](GpuState s) { return uint32_t{d.states[s]}; };
  if (target.colour != nullptr && (state(kStateColorWriteEnable) & 0xF) != 0) MarkChanged(target.colour->contents);
  // A depth texture's contents are its depth: stencil writes leave them.
  const bool depth_writes = target.depth_view || (state(kStateZEnable) != 0 && state(kStateZWriteEnable) != 0);
  if (target.depth != nullptr && depth_writes) MarkChanged(target.depth->contents);
}

bool GlBackend::WritesBackWhatTargetHolds(const GlCallDevice& d, const DrawSetup& setup, uint32_t primitive,
                                          std::span<const uint8_t> vertices, uint32_t stride) {
  const auto state = [&](GpuState s) { return uint32_t{d.states[s]}; };
  if (primitive != kPrimitiveRectList || vertices.size() != 3 * size_t{stride}) return false;
  if (state(kStateViewportEnable) != 0 || state(kStateAlphaTestEnable) != 0 || state(kStateStencilEnable) != 0) {
    return false;
  }
  if (GpuProgramFormOf(GpuProgramTable::kVertex, GpuShaderProgramNumber(d.vertex_shader)) !=
          GpuProgramForm::kScreenCorner ||
      !GpuIsLiveObject(d.pixel_shader, GpuKind::kPixelShader)) {
    return false;
  }
  const GpuProgramForm form = GpuProgramFormOf(GpuProgramTable::kPixel, GpuShaderProgramNumber(d.pixel_shader));
  const GlTarget& target = setup.target;
  const GlTexture* written = nullptr;
  if (form == GpuProgramForm::kFetchedCopy && target.depth_view) {
    // Red becomes the depth of every pixel drawn: the depth at the pixel itself, unmoved.
    if (float{d.pixel_constants[0][0]} != 0.0f || float{d.pixel_constants[0][1]} != 0.0f) return false;
    written = target.depth;
  } else if (form == GpuProgramForm::kSampledCopy && !target.depth_view && target.colour != nullptr) {
    if (state(kStateAlphaBlendEnable) != 0) return false;
    if (target.depth != nullptr && state(kStateZEnable) != 0 && state(kStateZWriteEnable) != 0) return false;
    const auto& words = d.fetch_constants[0];
    const GlSamplerKey key = SamplerKeyOf(words[0], words[3], words[4], clip_control_);
    if (key.min_filter != GL_NEAREST || key.mag_filter != GL_NEAREST || key.anisotropic) return false;
    if (!SpansTargetOneToOne(*setup.layout, vertices, stride, *target.colour)) return false;
    written = target.colour;
  } else {
    return false;
  }
  const GlTexture* source = resources_->SampledEntry(d.textures[0]);
  NoteRead(source);
  if (source == nullptr || written == nullptr || !SameHostSize(*source, *written)) return false;
  return HoldsCopyOf(source->contents, written->contents) &&
         (written->samples == 0 || written->contents.cleared.has_value());
}

bool GlBackend::ResolveAsClear(const GlTexture& source, GlTexture& destination, const ResolveRect& r) {
  if (!source.contents.cleared || !SameHostSize(source, destination) || r.dx != 0 || r.dy != 0 || r.x0 != 0 ||
      r.y0 != 0 || r.x1 != static_cast<int32_t>(destination.width) ||
      r.y1 != static_cast<int32_t>(destination.height)) {
    return false;
  }
  const GlClearValue& value = *source.contents.cleared;
  state_->OpenWrites();
  state_->BindFramebuffer(resources_->FramebufferOf(destination));
  if (destination.depth) {
    // The stencil is left as it was: no reader sees the stencil of a resolve's destination (see DrawDepthCopy).
    gl_.ClearBufferfv(GL_DEPTH, 0, &value.depth);
  } else {
    gl_.ClearBufferfv(GL_COLOR, 0, value.colour.data());
  }
  MarkCopied(destination.contents, source.contents);
  return true;
}

}  // namespace sdk::gpu
