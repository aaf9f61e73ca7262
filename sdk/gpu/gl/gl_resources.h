// The host objects of the guest records, as caches keyed by the records' guest
// addresses: textures (uploaded at the first bind and again when the record's
// flush counter grew; a texture a resolve wrote is GPU-owned until the CPU
// flushes it again), surfaces, framebuffers per (colour, depth) pair, samplers
// by key, vertex arrays per (declaration, stride) and the streaming ring of
// user vertices. Releases may come from any thread: their host objects are
// deleted on the GL thread at the next draw or present.
//
// With 2x multisampling the frame's surfaces draw into a 2-sample renderbuffer
// beside their texture; the texture (the texels) is what every reader sees, so
// the samples are resolved into it before a read when drawn since. A target
// that pairs a 2-sample surface with a single-sample one draws into both
// textures, the samples resolved first and brought up to date again (each
// texel copied into both samples) at their next draw.
#pragma once

#include <GL/glcorearb.h>

#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "sdk/gpu/gl/gl_contents.h"
#include "sdk/gpu/gl/gl_diagnostic_log.h"
#include "sdk/gpu/gl/gl_functions.h"
#include "sdk/gpu/gl/gl_mappings.h"
#include "sdk/gpu/gl/gl_state.h"
#include "sdk/gpu/gpu_texture.h"

namespace sdk::gpu {

// The streaming ring of user vertices: three frames' arenas. A draw of more gets a store of its own size.
inline constexpr uint32_t kStreamRingBytes = 3u << 20;
// The most user vertices one draw streams: its offsets and vertex counts are GL's 32-bit signed integers.
inline constexpr uint32_t kStreamDrawMaxBytes = 0x7FFFFFFFu;

struct GlTexture {
  GLuint name = 0;
  uint32_t width = 0, height = 0, format = 0;  // the guest record's
  uint32_t scale = 1;                          // host texels per guest pixel in each direction
  uint32_t levels = 1;
  GLenum internal_format = 0;  // of the host texture
  uint32_t flushes = 0;
  bool uploaded = false;   // the levels hold the guest pixels, or level 0 a resolve's output
  bool gpu_owned = false;  // a resolve wrote it: the guest pixels are stale
  bool depth = false;
  GLuint samples = 0;          // the 2-sample renderbuffer of a frame surface; 0 for none
  bool samples_newer = false;  // the samples were drawn since they were resolved into the texels
  bool texels_newer = false;   // the texels were drawn (or made) since they were copied into the samples
  GlContents contents{};       // what its texels and samples are known to hold
  uint32_t host_width() const { return width * scale; }
  uint32_t host_height() const { return height * scale; }
};

// A render target as the framebuffer binds it.
struct GlTarget {
  GLuint framebuffer = 0;
  uint32_t width = 0, height = 0;  // in host pixels
  uint32_t scale = 1;              // host pixels per guest pixel
  bool depth_view = false;         // colour target 0 is a depth target's colour view: red is written as depth
  bool multisampled = false;       // the framebuffer holds the surfaces' samples
  GlTexture* colour = nullptr;     // the surfaces drawn into (a depth view's is `depth`)
  GlTexture* depth = nullptr;
};

class GlResources {
 public:
  // Anisotropic samplers take `max_anisotropy` (1: the game's own filtering).
  // Surfaces, and the textures resolves write, are `draw_scale` times their
  // guest size in each direction (the internal resolution scale). The frame's
  // surfaces draw with `frame_samples` samples (1: no multisampling).
  GlResources(const GlFunctions& gl, GlStateShadow& state, GlProblemLog& problems, float max_anisotropy,
              uint32_t draw_scale, uint32_t frame_samples);
  ~GlResources();

  // The host texture a stage samples for a bound texture record (or a header
  // over one); the 1x1 opaque black texture when there is none.
  GLuint SampledTexture(uint32_t texture);
  // The levels a stage samples from for a bound texture record (or a header over one), after SampledTexture:
  // those of a texture uploaded from the guest's pixels; 1 for none, a depth texture or one a resolve wrote.
  uint32_t SampledLevels(uint32_t texture);
  // The host texture a stage samples for a bound texture record (or a header over one), brought up to date as
  // SampledTexture does; null when it samples none or the opaque black texture.
  GlTexture* SampledEntry(uint32_t texture);
  // The host texture a resolve writes into, made when missing; null for one it cannot take.
  GlTexture* ResolveDestination(uint32_t texture);
  // The host texture of a surface; a depth surface and the colour views at its
  // EDRAM base share one depth texture.
  GlTexture* SurfaceTexture(uint32_t surface);
  // The surface is one of the frame's targets: with multisampling it draws into samples.
  void MarkFrameSurface(uint32_t surface);
  // The framebuffer of a colour and a depth surface (either may be 0).
  GlTarget Target(uint32_t colour, uint32_t depth);
  // Brings the surfaces a draw or clear into `target` writes up to date, and
  // records that the draw changes them; a draw issues its colour surface's waiting clear. Before the draw's state
  // is set: the copies and clears it may make open the scissor.
  void Drawing(const GlTarget& target);
  // As Drawing, for a clear: a surface it writes whole (`colour`: the colour surface, `depth_stencil`: the depth
  // surface's depth and stencil) keeps nothing of its pixels, so they are not brought up to date first; nor is
  // one whose clear waits, as that clear holds for the samples and the texels alike.
  void Clearing(const GlTarget& target, bool colour, bool depth_stencil);
  // Issues a colour surface's waiting clear (gl_contents.h) into its samples when they are newer than its texels,
  // else into its texels; every other GL use of the pixels calls it first (ResolveSamples does).
  void IssueWaitingClear(GlTexture& texture);
  // Issues the waiting clear, and resolves a surface's samples into its texels when drawn since; every reader of
  // the texels calls it.
  void ResolveSamples(GlTexture& texture);
  // The sampler of the key for a texture of `levels` levels, under the video setting's anisotropy
  // (WithVideoAnisotropy when it gives more than 1).
  GLuint Sampler(GlSamplerKey key, uint32_t levels);
  // The vertex array reading the ring with `layout`, `stride` bytes apart.
  GLuint VertexArray(uint32_t declaration, uint32_t stride, const GlVertexLayout& layout);
  // Copies host-order vertices (at most kStreamDrawMaxBytes) into the ring; returns the first vertex's index there.
  GLint StreamVertices(std::span<const uint8_t> vertices, uint32_t stride);
  // A framebuffer that draws into the whole of a host texture (its colour, or a depth texture's depth and
  // stencil), made at its first use and kept with the texture.
  GLuint FramebufferOf(const GlTexture& texture);
  // Scratch framebuffers for copies.
  GLuint read_framebuffer() const { return read_framebuffer_; }
  GLuint draw_framebuffer() const { return draw_framebuffer_; }
  // The host texture of a surface (its samples resolved) or a texture record (or a header over one), if it has one.
  GlTexture* TextureOf(uint32_t object);
  // The pixels of a host texture (its host size), RGBA, row 0 at the top; a depth texture's
  // depth d as the grey round(255 d), alpha 255.
  std::vector<uint8_t> ReadPixels(const GlTexture& texture);

  // Deletes the host objects of a released record; on the GL thread.
  void Forget(uint32_t object);
  // Adds the contents version of every host texture and surface.
  void AddContentsVersions(std::vector<uint64_t>& versions) const;

  // The texture record a stage samples for a bound record or a header over one; 0 for none.
  static uint32_t SampledRecord(uint32_t texture);
  // Whether a record is a live colour surface with a host texture of its own (no depth view).
  static bool IsOwnColourSurface(uint32_t surface);

 private:
  // Uploads every level of a texture record.
  bool Upload(GlTexture& entry, uint32_t record, const GpuTexture& texture);
  std::vector<uint8_t> ReadDepthAsGrey(const GlTexture& texture);
  // Makes the host texture of a record (`what` names it in its label) at its size and format.
  void Allocate(GlTexture& entry, std::string_view what, uint32_t record, uint32_t width, uint32_t height,
                uint32_t format, uint32_t levels = 1, uint32_t scale = 1);
  // The 2-sample renderbuffer of a frame surface; its texels hold the pixels until the first draw.
  void AllocateSamples(GlTexture& entry);
  // Copies between a surface's samples and its texels: a resolve, or each texel into both its samples.
  void CopySamples(GlTexture& texture, bool into_texels);
  // Issues the waiting clear with `framebuffer` bound, whose colour attachment 0 is where the pixels are newest.
  void IssueWaitingClearIn(GlTexture& texture, GLuint framebuffer);

  const GlFunctions& gl_;
  GlStateShadow& state_;
  GlProblemLog& problems_;
  const float max_anisotropy_;
  const uint32_t draw_scale_;
  const uint32_t frame_samples_;
  GLuint black_ = 0;
  GLuint ring_ = 0;
  uint32_t ring_offset_ = 0;
  GLuint read_framebuffer_ = 0, draw_framebuffer_ = 0;
  std::map<uint32_t, GlTexture> textures_;  // by texture record
  std::map<uint32_t, GlTexture> surfaces_;  // colour surfaces by record
  std::set<uint32_t> frame_surfaces_;
  // Depth textures by EDRAM offset and size: a depth target's surfaces share one, targets of other sizes
  // at the same offset (the effects' depth targets) have their own.
  std::map<std::tuple<uint32_t, uint32_t, uint32_t>, GlTexture> depth_by_base_;
  std::map<std::pair<uint32_t, uint32_t>, GLuint> framebuffers_;
  std::map<GLuint, GLuint> texture_framebuffers_;  // by host texture
  std::vector<std::pair<GlSamplerKey, GLuint>> samplers_;
  std::map<std::pair<uint32_t, uint32_t>, GLuint> vertex_arrays_;
  std::vector<uint8_t> packed_;  // a texture level's texels as uploaded, kept from upload to upload
};

}  // namespace sdk::gpu
