/*
 * Keeps the host's GL objects for guest ones, found by guest address or place and made at first
 * use. A sampled texture is uploaded from guest memory when its flush count moves, unless a
 * resolve has taken the same entry over and claimed that count. A surface gets a texture at the
 * draw scale and, if marked in time, a multisampled renderbuffer beside it; two flags say which of
 * them holds the newer pixels. Target picks the framebuffer, then Drawing or Clearing must run
 * before the GPU writes, so that pending copies and clears land first. Forget drops what hangs on
 * a dead object, since the caches trust guest addresses and host names to stay the same.
 */
#include "sdk/gpu/gl/gl_resources.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <vector>

#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "sdk/gpu/gpu_objects.h"
#include "sdk/gpu/gpu_texture.h"

namespace sdk::gpu {
namespace {

// The alias colour format does not count as depth here; callers that treat it as a view of depth
// test for it beside this.
bool IsDepthFormat(uint32_t format) { return format == kDepthFormat24S8 || format == kDepthFormat24FS8; }

// `rows` rows of `row` bytes, `pitch` apart in guest memory, packed tight into
// `packed` (its storage kept from upload to upload); each 32-bit word swapped when asked.
const std::vector<uint8_t>& PackedRows(uint32_t data, uint32_t pitch, uint32_t row, uint32_t rows, bool swap_words,
                                       std::vector<uint8_t>& packed) {
  // The result refers to this storage, so it holds until the next call with the same vector.
  packed.resize(static_cast<size_t>(row) * rows);
  for (uint32_t y = 0; y < rows; ++y) {
    // With a pitch of 256 and rows of 32 bytes, row 2 is read at data + 512 and lands at byte 64
    // of the packed copy.
    const std::span<const uint8_t> source(rex::GuestPtr<uint8_t>(data + y * pitch), row);
    const std::span<uint8_t> target(packed.data() + static_cast<size_t>(y) * row, row);
    if (swap_words) {
      SwapWords(source, target);
    } else {
      std::memcpy(target.data(), source.data(), row);
    }
  }
  return packed;
}

// The layouts of 64-bit pixels.
bool IsWideColour(uint32_t format) {
  // Just the low six bits are compared, so formats ending in 0x20 and 0x60 both give layout 32.
  // Allocate asks this when the format table has no entry, to choose a half-float store over an
  // 8-bit one.
  const uint32_t layout = format & 0x3F;
  return layout == 21 || layout == 32 || layout == 37;
}

}  // namespace

// Needs a current GL context, as the destructor does. The references are kept, so the function
// table, the state shadow and the problem log must outlive this object.
GlResources::GlResources(const GlFunctions& gl, GlStateShadow& state, GlProblemLog& problems, float max_anisotropy,
                         uint32_t draw_scale, uint32_t frame_samples)
    : gl_(gl),
      state_(state),
      problems_(problems),
      max_anisotropy_(max_anisotropy),
      draw_scale_(draw_scale),
      frame_samples_(frame_samples) {
  gl_.GenTextures(1, &black_);
  state_.BindTexture(0, black_);
  const uint8_t black[4] = {0, 0, 0, 0xFF};
  gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, black);
  // One level is all there is; without this limit a sampler with a mipmapped filter would find the
  // texture incomplete.
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  gl_.Label(GL_TEXTURE, black_, "opaque black (an empty stage)");
  gl_.GenBuffers(1, &ring_);
  gl_.BindBuffer(GL_ARRAY_BUFFER, ring_);
  // The store starts without contents; StreamVertices fills it piece by piece and renews it when
  // it runs out.
  gl_.BufferData(GL_ARRAY_BUFFER, kStreamRingBytes, nullptr, GL_STREAM_DRAW);
  gl_.Label(GL_BUFFER, ring_, "user vertex ring");
  // Two scratch framebuffers, because a blit between a texture and its samples needs a source and
  // a destination at once. Their attachments change from use to use.
  gl_.GenFramebuffers(1, &read_framebuffer_);
  gl_.GenFramebuffers(1, &draw_framebuffer_);
}

GlResources::~GlResources() {
  // A texture without samples holds renderbuffer 0, which GL's delete skips.
  for (auto* map : {&textures_, &surfaces_}) {
    for (auto& [key, entry] : *map) {
      gl_.DeleteTextures(1, &entry.name);
      gl_.DeleteRenderbuffers(1, &entry.samples);
    }
  }
  // The shared depth textures have another key type, so they cannot join the loop above.
  for (auto& [key, entry] : depth_by_base_) {
    gl_.DeleteTextures(1, &entry.name);
    gl_.DeleteRenderbuffers(1, &entry.samples);
  }
  for (auto& [key, framebuffer] : framebuffers_) gl_.DeleteFramebuffers(1, &framebuffer);
  for (auto& [key, framebuffer] : texture_framebuffers_) gl_.DeleteFramebuffers(1, &framebuffer);
  for (auto& [key, sampler] : samplers_) gl_.DeleteSamplers(1, &sampler);
  for (auto& [key, vertex_array] : vertex_arrays_) gl_.DeleteVertexArrays(1, &vertex_array);
  gl_.DeleteFramebuffers(1, &read_framebuffer_);
  gl_.DeleteFramebuffers(1, &draw_framebuffer_);
  gl_.DeleteBuffers(1, &ring_);
  gl_.DeleteTextures(1, &black_);
}

// Gives an entry storage of a new shape without filling it. An existing name is kept, so
// framebuffers that have the texture attached stay valid through a change of size or scale.
// `levels` must be at least 1, and width and height are guest sizes: 640x480 at scale 2 makes
// 1280x960 host pixels.
void GlResources::Allocate(GlTexture& entry, std::string_view what, uint32_t record, uint32_t width, uint32_t height,
                           uint32_t format, uint32_t levels, uint32_t scale) {
  const std::optional<GlTextureFormat> f = TextureFormatOf(format);
  const bool made = entry.name == 0;
  if (made) gl_.GenTextures(1, &entry.name);
  entry.width = width;
  entry.height = height;
  entry.format = format;
  entry.levels = levels;
  entry.scale = scale;
  // A format missing from the table counts as colour and gets the fallback store chosen below.
  entry.depth = f && f->depth;
  MarkMade(entry.contents);
  state_.BindTexture(0, entry.name);
  if (made) gl_.Label(GL_TEXTURE, entry.name, "{} 0x{:08X}", what, record);
  // GL's default limit expects a full chain of levels, and a texture with fewer would be
  // incomplete when sampled with mipmaps.
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels - 1));
  const GLint w = static_cast<GLint>(width * scale), h = static_cast<GLint>(height * scale);
  entry.internal_format = f ? f->internal_format : IsWideColour(format) ? GL_RGBA16F : GL_RGBA8;
  if (entry.depth) {
    // The type must suit the packed depth and stencil format even though no pixels are passed, or
    // GL refuses the call.
    const GLenum type = format == kDepthFormat24S8 ? GL_UNSIGNED_INT_24_8 : GL_FLOAT_32_UNSIGNED_INT_24_8_REV;
    gl_.TexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(f->internal_format), w, h, 0, GL_DEPTH_STENCIL, type, nullptr);
    // Read as colour, a depth texture gives (d, d, d, 1).
    const GLint swizzle[4] = {GL_RED, GL_RED, GL_RED, GL_ONE};
    gl_.TexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    return;
  }
  if (f && f->compressed) return;  // made by the upload
  for (uint32_t level = 0; level < levels; ++level) {
    const GpuLevelLayout layout = GpuLevelLayoutOf(format, width, height, level);
    // The pixel format and type describe no data, since the pointer is null; they merely have to
    // be a legal pair for the internal format.
    gl_.TexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), static_cast<GLint>(entry.internal_format),
                   static_cast<GLint>(layout.width * scale), static_cast<GLint>(layout.height * scale), 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, nullptr);
  }
  if (f) gl_.TexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, f->swizzle);
}

// Copies every level from guest memory into the host texture and marks the CPU's pixels as the
// current ones. False, with the entry untouched, for a format that is not in the table or is a
// depth format.
bool GlResources::Upload(GlTexture& entry, uint32_t record, const GpuTexture& texture) {
  const uint32_t format = texture.format, width = texture.width, height = texture.height, levels = texture.levels;
  const std::optional<GlTextureFormat> f = TextureFormatOf(format);
  if (!f || f->depth) {
    problems_.Error("textures of format 0x{:08X} are not drawn", format);
    return false;
  }
  // The CPU's pixels replace a resolve's, at the guest size.
  if (entry.name == 0 || entry.width != width || entry.height != height || entry.format != format ||
      entry.levels != levels || entry.scale != 1) {
    // The default scale applies here. A texture last written by a resolve at draw scale 2
    // therefore shrinks back to guest size before the level uploads, whose sizes are not scaled.
    Allocate(entry, "texture", record, width, height, format, levels);
  }
  state_.BindTexture(0, entry.name);
  for (uint32_t level = 0; level < levels; ++level) {
    const GpuLevelLayout layout = GpuLevelLayoutOf(format, width, height, level);
    const uint32_t data = texture.header.data + layout.offset;
    const GLint w = static_cast<GLint>(layout.width), h = static_cast<GLint>(layout.height);
    // Rows may end on any byte: three texels of two bytes take 6, where GL's default alignment of
    // 4 would step by 8.
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (f->compressed) {
      // Rows of 4x4 blocks `pitch` apart, uploaded tight.
      const std::vector<uint8_t>& blocks = PackedRows(data, layout.pitch, GpuRowBytes(format, layout.width),
                                                      GpuRowCount(format, layout.height), false, packed_);
      // This call defines the level's storage as well as its contents, which is why Allocate
      // leaves compressed textures without any.
      gl_.CompressedTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), f->internal_format, w, h, 0,
                               static_cast<GLsizei>(blocks.size()), blocks.data());
      state_.counters().Upload(blocks.size());
    } else if (f->swap_words) {
      // Guest memory is left as it is; the swapped words go to the packed copy, which has no
      // padding and so needs no row length.
      const std::vector<uint8_t>& texels =
          PackedRows(data, layout.pitch, layout.width * f->texel_bytes, layout.height, true, packed_);
      gl_.TexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), 0, 0, w, h, f->format, f->type, texels.data());
      state_.counters().Upload(texels.size());
    } else {
      // These texels need no change, so GL reads guest memory directly and skips the padding
      // itself. The row length counts texels: a pitch of 1024 bytes at 4 bytes each gives 256.
      gl_.PixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(layout.pitch / f->texel_bytes));
      gl_.TexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), 0, 0, w, h, f->format, f->type,
                        rex::GuestPtr<uint8_t>(data));
      // Zero means rows as wide as the image. The packed uploads count on that, so the setting
      // must not outlive this call.
      gl_.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
      state_.counters().Upload(uint64_t{layout.width} * layout.height * f->texel_bytes);
    }
  }
  // Allocate returns before its own swizzle call for compressed formats, so theirs is set here.
  if (f->compressed) gl_.TexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, f->swizzle);
  entry.uploaded = true;
  entry.gpu_owned = false;
  MarkMade(entry.contents);
  return true;
}

// Finds the live texture behind an address: the address itself when it is live, else the live
// texture with the same data pointer, else 0. An address that is neither 0 nor live is read as a
// header, so it must point at readable guest memory.
uint32_t GlResources::SampledRecord(uint32_t texture) {
  if (texture == 0 || GpuIsLiveObject(texture, GpuKind::kTexture)) return texture;
  // A header over a live texture's memory shares that texture's host object.
  const auto* header = rex::GuestPtr<GpuTextureHeader>(texture);
  return header->kind == GpuKind::kTexture ? GpuFindObjectByData(GpuKind::kTexture, header->data) : 0;
}

uint32_t GlResources::SampledLevels(uint32_t texture) {
  // A lookup that adds nothing: before SampledTexture has made the entry, the answer is 1.
  const auto found = textures_.find(SampledRecord(texture));
  if (found == textures_.end()) return 1;
  // Only levels uploaded from the guest's pixels hold a picture; a resolve writes level 0 alone.
  const GlTexture& entry = found->second;
  return entry.uploaded && !entry.gpu_owned && !entry.depth ? entry.levels : 1;
}

// Gives the host texture to bind for a guest texture, uploading it first when needed. Opaque black
// stands in for no texture and for a format Upload refuses, so the caller has a name to bind in
// either case.
GLuint GlResources::SampledTexture(uint32_t texture) {
  const uint32_t record = SampledRecord(texture);
  if (record == 0) return black_;
  const auto* t = rex::GuestPtr<GpuTexture>(record);
  GlTexture& entry = textures_[record];
  // Taken before the pixels are read, so a count that rises during the upload still differs at the
  // next call and brings another upload.
  const uint32_t flushes = t->flushes;
  if (IsDepthFormat(t->format)) {
    // Depth is not loaded from guest memory. Until a resolve writes it, the texture has storage
    // but no defined contents.
    if (entry.name == 0) Allocate(entry, "texture", record, t->width, t->height, t->format);
    return entry.name;
  }
  // A texture a resolve wrote keeps the GPU's pixels until the CPU flushes new ones.
  if (!entry.uploaded || flushes != entry.flushes) {
    if (!Upload(entry, record, *t)) return black_;
    // Recorded after success alone, so a refused upload is tried again at the next call.
    entry.flushes = flushes;
  }
  return entry.name;
}

GlTexture* GlResources::SampledEntry(uint32_t texture) {
  // Past this test SampledTexture has made or found the entry, so the lookup below cannot fail.
  if (SampledTexture(texture) == black_) return nullptr;
  return &textures_.at(SampledRecord(texture));
}

// Prepares a texture to be written by the GPU at the draw scale and returns its entry, or null
// when no live texture stands behind the address. The entry is marked as written at once, so the
// caller has to follow with the actual copy.
GlTexture* GlResources::ResolveDestination(uint32_t texture) {
  uint32_t record = texture;
  if (texture == 0) return nullptr;
  if (!GpuIsLiveObject(texture, GpuKind::kTexture)) {
    const auto* header = rex::GuestPtr<GpuTextureHeader>(texture);
    record = header->kind == GpuKind::kTexture ? GpuFindObjectByData(GpuKind::kTexture, header->data) : 0;
    if (record == 0) return nullptr;
  }
  const auto* t = rex::GuestPtr<GpuTexture>(record);
  GlTexture& entry = textures_[record];
  if (entry.name == 0 || entry.width != t->width || entry.height != t->height || entry.format != t->format ||
      entry.levels != t->levels || entry.scale != draw_scale_) {
    // A texture the CPU uploaded at scale 1 gets new storage here when the draw scale differs, and
    // its old pixels are lost.
    Allocate(entry, "texture", record, t->width, t->height, t->format, t->levels, draw_scale_);
  }
  // Taking over the present count makes SampledTexture see nothing new, so it does not upload
  // stale guest memory over the resolved pixels. The next flush changes the count and hands the
  // texture back to the CPU.
  entry.flushes = t->flushes;
  entry.uploaded = true;
  entry.gpu_owned = true;
  return &entry;
}

// Adds a multisampled twin of the texture. Allocate must have run, because the twin takes its
// internal format and size from the entry; the blits between the two need both to agree.
void GlResources::AllocateSamples(GlTexture& entry) {
  gl_.GenRenderbuffers(1, &entry.samples);
  gl_.BindRenderbuffer(GL_RENDERBUFFER, entry.samples);
  gl_.Label(GL_RENDERBUFFER, entry.samples, "the samples of host texture {}", entry.name);
  gl_.RenderbufferStorageMultisample(GL_RENDERBUFFER, static_cast<GLsizei>(frame_samples_), entry.internal_format,
                                     static_cast<GLsizei>(entry.host_width()),
                                     static_cast<GLsizei>(entry.host_height()));
  gl_.BindRenderbuffer(GL_RENDERBUFFER, 0);
  // The new samples hold nothing defined, so the first multisampled draw copies the texels in
  // unless a clear replaces them.
  entry.texels_newer = true;
}

// Appends to what the vector already holds, without keys. Two snapshots can be compared place by
// place while no entry has been added or removed between them.
void GlResources::AddContentsVersions(std::vector<uint64_t>& versions) const {
  for (const auto& [record, entry] : textures_) versions.push_back(entry.contents.version);
  for (const auto& [record, entry] : surfaces_) versions.push_back(entry.contents.version);
  for (const auto& [key, entry] : depth_by_base_) versions.push_back(entry.contents.version);
}

// True for surfaces whose host texture is theirs alone. Depth surfaces and their colour views
// share one through depth_by_base_.
bool GlResources::IsOwnColourSurface(uint32_t surface) {
  if (!GpuIsLiveObject(surface, GpuKind::kSurface)) return false;
  const uint32_t format = rex::GuestPtr<GpuSurface>(surface)->format;
  return !IsDepthFormat(format) && format != kAliasColourFormat;
}

// Has to come before the surface's first SurfaceTexture call, because samples are allocated along
// with the texture and not added later.
void GlResources::MarkFrameSurface(uint32_t surface) { frame_surfaces_.insert(surface); }

// Finds or makes the host texture of a surface; null when the address is not a live surface. The
// storage is made once per entry, which lets the framebuffers cached in Target keep their
// attachments.
GlTexture* GlResources::SurfaceTexture(uint32_t surface) {
  if (!GpuIsLiveObject(surface, GpuKind::kSurface)) return nullptr;
  const auto* s = rex::GuestPtr<GpuSurface>(surface);
  const uint32_t format = s->format;
  const bool multisampled = frame_samples_ > 1 && frame_surfaces_.contains(surface);
  const bool depth = IsDepthFormat(format) || format == kAliasColourFormat;
  // Depth is keyed by offset and size, not by address, so a depth surface and a colour view at the
  // same place and size get one texture and see each other's writes.
  GlTexture& entry = depth ? depth_by_base_[{s->edram_offset, s->width, s->height}] : surfaces_[surface];
  if (entry.name == 0) {
    // A colour view may come first; its texture is then made in a real depth format, since it will
    // be attached as depth.
    Allocate(entry, depth ? "depth surface" : "surface", surface, s->width, s->height,
             depth && !IsDepthFormat(format) ? kDepthFormat24S8 : format, 1, draw_scale_);
    if (multisampled) AllocateSamples(entry);
  }
  return &entry;
}

// Chooses the textures, size and framebuffer for a pair of surfaces. With neither live, the result
// has no framebuffer. A framebuffer is bound here when it is made but not when it is found, so the
// caller must bind it.
GlTarget GlResources::Target(uint32_t colour, uint32_t depth) {
  GlTarget target;
  GlTexture* colour_texture = SurfaceTexture(colour);
  // A colour view of depth takes the depth attachment itself, and the `depth` argument is then
  // ignored: its pair is keyed as (0, colour).
  target.depth_view = colour_texture != nullptr && rex::GuestPtr<GpuSurface>(colour)->format == kAliasColourFormat;
  GlTexture* depth_texture = target.depth_view ? colour_texture : SurfaceTexture(depth);
  if (target.depth_view) colour_texture = nullptr;
  const GlTexture* sized = colour_texture != nullptr ? colour_texture : depth_texture;
  if (sized == nullptr) return target;
  target.width = sized->host_width();
  target.height = sized->host_height();
  target.scale = sized->scale;
  target.colour = colour_texture;
  target.depth = depth_texture;
  // A missing attachment does not count against multisampling: a colour surface with samples and
  // no depth gives some and all, hence multisampled. With no samples anywhere the first test
  // fails.
  const bool some_samples = (colour_texture != nullptr && colour_texture->samples != 0) ||
                            (depth_texture != nullptr && depth_texture->samples != 0);
  const bool all_samples = (colour_texture == nullptr || colour_texture->samples != 0) &&
                           (depth_texture == nullptr || depth_texture->samples != 0);
  target.multisampled = some_samples && all_samples;
  if (some_samples && !all_samples) {
    // Handled: both textures are drawn, the samples resolved first and brought up to date at their next draw.
    problems_.Warn(
        "the render target (0x{:08X}, 0x{:08X}) pairs a multisampled surface with a single-sampled one; it draws "
        "without multisampling",
        colour, depth);
  }
  const auto attach = [&](GLenum attachment, const GlTexture& texture) {
    if (target.multisampled) {
      gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, texture.samples);
    } else {
      gl_.FramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture.name, 0);
    }
  };
  const std::pair<uint32_t, uint32_t> key{target.depth_view ? 0 : colour, target.depth_view ? colour : depth};
  // Attachments are set once per pair, which holds because the surfaces' texture and renderbuffer
  // names do not change until Forget removes the pair.
  GLuint& framebuffer = framebuffers_[key];
  if (framebuffer == 0) {
    gl_.GenFramebuffers(1, &framebuffer);
    state_.BindFramebuffer(framebuffer);
    gl_.Label(GL_FRAMEBUFFER, framebuffer, "target (0x{:08X}, 0x{:08X})", colour, depth);
    if (colour_texture != nullptr) {
      attach(GL_COLOR_ATTACHMENT0, *colour_texture);
    } else {
      // With no colour attachment, some GL versions call the framebuffer incomplete unless both
      // buffers are set to none.
      gl_.DrawBuffer(GL_NONE);
      gl_.ReadBuffer(GL_NONE);
    }
    if (depth_texture != nullptr) attach(GL_DEPTH_STENCIL_ATTACHMENT, *depth_texture);
    const GLenum status = gl_.CheckFramebufferStatus(GL_FRAMEBUFFER);
    // Checked when the framebuffer is made, so a bad pair is reported once; its framebuffer is
    // kept and returned all the same.
    if (status != GL_FRAMEBUFFER_COMPLETE) {
      problems_.Error("the render target (0x{:08X}, 0x{:08X}) is not complete for GL (status 0x{:04X})", colour, depth,
                      status);
    }
  }
  target.framebuffer = framebuffer;
  return target;
}

// Gives a framebuffer over the texels of one texture, never its samples. It is keyed by host name,
// so Forget must drop it before GL can reuse that name. A found framebuffer is not bound.
GLuint GlResources::FramebufferOf(const GlTexture& texture) {
  GLuint& framebuffer = texture_framebuffers_[texture.name];
  if (framebuffer != 0) return framebuffer;
  gl_.GenFramebuffers(1, &framebuffer);
  state_.BindFramebuffer(framebuffer);
  gl_.Label(GL_FRAMEBUFFER, framebuffer, "the whole of host texture {}", texture.name);
  if (texture.depth) {
    gl_.DrawBuffer(GL_NONE);
    gl_.ReadBuffer(GL_NONE);
    gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, texture.name, 0);
  } else {
    gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.name, 0);
  }
  const GLenum status = gl_.CheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    problems_.Error("the framebuffer of host texture {} is not complete for GL (status 0x{:04X})", texture.name,
                    status);
  }
  return framebuffer;
}

// Call before a draw into the target: the attachments are brought up to date, then a clear still
// waiting on the colour is carried out where the draw will go.
void GlResources::Drawing(const GlTarget& target) {
  Clearing(target, false, false);
  // Into the samples or the texels the target draws in, which Clearing made the newer.
  if (target.colour != nullptr && target.colour->contents.clear_waiting)
    IssueWaitingClearIn(*target.colour, target.framebuffer);
}

// Call before a clear of the target; a true flag says that the clear overwrites the whole
// attachment. Pixels that will survive are first copied to the side the target writes, and that
// side is then marked the newer. With a clear waiting, the old pixels are dead and the copy is
// skipped.
void GlResources::Clearing(const GlTarget& target, bool colour, bool depth_stencil) {
  for (GlTexture* texture : {target.colour, target.depth}) {
    if (texture == nullptr) continue;
    const bool overwritten = texture == target.colour ? colour : depth_stencil;
    const bool keeps_pixels = !overwritten && !texture->contents.clear_waiting;
    if (target.multisampled) {
      // A surface last drawn without multisampling has its newer pixels in the texture, so the
      // samples must receive them before drawing goes on there.
      if (texture->texels_newer && keeps_pixels) CopySamples(*texture, false);
      texture->texels_newer = false;
      texture->samples_newer = true;
    } else {
      if (keeps_pixels) ResolveSamples(*texture);
      texture->samples_newer = false;
      // A texture without samples has nothing to fall behind, so its flag stays false.
      texture->texels_newer = texture->samples != 0;
    }
  }
}

// Carries out a postponed clear on whichever side holds the newer pixels, for use when they are
// about to be read rather than drawn over.
void GlResources::IssueWaitingClear(GlTexture& texture) {
  if (!texture.contents.clear_waiting) return;
  if (texture.samples == 0 || !texture.samples_newer) {
    IssueWaitingClearIn(texture, FramebufferOf(texture));
    return;
  }
  // The scratch framebuffer holds only the samples while they are cleared.
  state_.BindFramebuffer(draw_framebuffer_);
  // Depth left attached from an earlier copy could have another size or sample count.
  gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, 0, 0);
  gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, texture.samples);
  IssueWaitingClearIn(texture, draw_framebuffer_);
  gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, 0);
}

// The texture must be on colour attachment 0 of `framebuffer`, and `cleared` must hold a colour
// whenever a clear is waiting.
void GlResources::IssueWaitingClearIn(GlTexture& texture, GLuint framebuffer) {
  // A clear obeys the scissor and the colour mask, so a draw's settings would otherwise leave part
  // of the surface uncleared.
  state_.OpenWrites();
  state_.BindFramebuffer(framebuffer);
  gl_.ClearBufferfv(GL_COLOR, 0, texture.contents.cleared->colour.data());
  texture.contents.clear_waiting = false;
}

// Makes the texels current for sampling or reading. The waiting clear goes first; if it went into
// the samples, the copy below carries it over.
void GlResources::ResolveSamples(GlTexture& texture) {
  IssueWaitingClear(texture);
  if (texture.samples != 0 && texture.samples_newer) CopySamples(texture, true);
}

// Copies the whole surface between its two stores. Into the texels, the blit reduces each pixel's
// samples to one value; the other way, it repeats each texel in all samples of its pixel.
void GlResources::CopySamples(GlTexture& texture, bool into_texels) {
  // A blit writes through the scissor and the write masks.
  state_.OpenWrites();
  const GLenum attachment = texture.depth ? GL_DEPTH_STENCIL_ATTACHMENT : GL_COLOR_ATTACHMENT0;
  const GLenum other = texture.depth ? GL_COLOR_ATTACHMENT0 : GL_DEPTH_STENCIL_ATTACHMENT;
  const auto attach = [&](GLenum framebuffer, GLuint name, bool samples) {
    gl_.BindFramebuffer(framebuffer, name);
    // Only the copied surface: another left attached would bound the copy or mix sample counts.
    gl_.FramebufferTexture2D(framebuffer, other, GL_TEXTURE_2D, 0, 0);
    if (samples) {
      gl_.FramebufferRenderbuffer(framebuffer, attachment, GL_RENDERBUFFER, texture.samples);
    } else {
      gl_.FramebufferTexture2D(framebuffer, attachment, GL_TEXTURE_2D, texture.name, 0);
    }
  };
  attach(GL_READ_FRAMEBUFFER, read_framebuffer_, into_texels);
  // A depth copy has no colour attachment to read from.
  gl_.ReadBuffer(texture.depth ? GL_NONE : GL_COLOR_ATTACHMENT0);
  attach(GL_DRAW_FRAMEBUFFER, draw_framebuffer_, !into_texels);
  const GLint width = static_cast<GLint>(texture.host_width()), height = static_cast<GLint>(texture.host_height());
  const GLbitfield mask = texture.depth ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : GL_COLOR_BUFFER_BIT;
  // Both rectangles are the same size, as a multisampled blit requires, and depth and stencil
  // allow no filter but nearest.
  gl_.BlitFramebuffer(0, 0, width, height, 0, 0, width, height, mask, GL_NEAREST);
  gl_.FramebufferTexture2D(GL_READ_FRAMEBUFFER, attachment, GL_TEXTURE_2D, 0, 0);
  gl_.FramebufferTexture2D(GL_DRAW_FRAMEBUFFER, attachment, GL_TEXTURE_2D, 0, 0);
  gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
  // The binds above went directly to GL, so the shadow's idea of the bound framebuffer no longer
  // holds.
  state_.ForgetFramebuffer();
  (into_texels ? texture.samples_newer : texture.texels_newer) = false;
}

GLuint GlResources::Sampler(GlSamplerKey key, uint32_t levels) {
  // The key is changed before the search, so requests that become equal here share one sampler.
  if (max_anisotropy_ > 1.0f) key = WithVideoAnisotropy(key, levels);
  for (const auto& [known, sampler] : samplers_) {
    if (known == key) return sampler;
  }
  GLuint sampler = 0;
  gl_.GenSamplers(1, &sampler);
  gl_.Label(GL_SAMPLER, sampler, "sampler (wrap 0x{:04X} 0x{:04X} 0x{:04X}, filter 0x{:04X} 0x{:04X}{})", key.wrap_s,
            key.wrap_t, key.wrap_r, key.min_filter, key.mag_filter, key.anisotropic ? ", anisotropic" : "");
  gl_.SamplerParameteri(sampler, GL_TEXTURE_WRAP_S, key.wrap_s);
  gl_.SamplerParameteri(sampler, GL_TEXTURE_WRAP_T, key.wrap_t);
  gl_.SamplerParameteri(sampler, GL_TEXTURE_WRAP_R, key.wrap_r);
  gl_.SamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, key.min_filter);
  gl_.SamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, key.mag_filter);
  // Transparent black, seen where a wrap mode clamps to the border.
  const float border[4] = {0, 0, 0, 0};
  gl_.SamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, border);
  // The limit is tested again because a key can arrive already marked anisotropic while the
  // setting is off.
  if (key.anisotropic && max_anisotropy_ > 1.0f)
    gl_.SamplerParameterf(sampler, GL_TEXTURE_MAX_ANISOTROPY, max_anisotropy_);
  samplers_.emplace_back(key, sampler);
  return sampler;
}

// The layout is read on the first call for a declaration and stride; later calls return the cached
// array without binding it.
GLuint GlResources::VertexArray(uint32_t declaration, uint32_t stride, const GlVertexLayout& layout) {
  GLuint& vertex_array = vertex_arrays_[{declaration, stride}];
  if (vertex_array != 0) return vertex_array;
  gl_.GenVertexArrays(1, &vertex_array);
  state_.BindVertexArray(vertex_array);
  gl_.Label(GL_VERTEX_ARRAY, vertex_array, "user vertices of declaration 0x{:08X}, {} bytes apart", declaration,
            stride);
  // Each attribute pointer records the buffer bound at this moment. The ring keeps its name when
  // its store is renewed, so the arrays stay valid.
  gl_.BindBuffer(GL_ARRAY_BUFFER, ring_);
  for (const GlAttribute& a : layout.attributes) {
    // The ring carries stream 0 alone.
    if (a.stream != 0) continue;
    gl_.EnableVertexAttribArray(a.location);
    const auto* offset = reinterpret_cast<const void*>(static_cast<uintptr_t>(a.offset));
    if (a.integer) {
      // Integer attributes need this call; the other one would convert their values to floating
      // point.
      gl_.VertexAttribIPointer(a.location, a.size, a.type, static_cast<GLsizei>(stride), offset);
    } else {
      gl_.VertexAttribPointer(a.location, a.size, a.type, a.normalised ? GL_TRUE : GL_FALSE,
                              static_cast<GLsizei>(stride), offset);
    }
  }
  return vertex_array;
}

// Copies a draw's vertices into the ring and returns the index of the first, to be passed as the
// draw's first vertex. `stride` must not be zero. With the ring at byte 100 and a stride of 24,
// the offset rounds up to 120 and the result is 5.
GLint GlResources::StreamVertices(std::span<const uint8_t> vertices, uint32_t stride) {
  // Each draw starts at a whole vertex of the ring, so the vertex arrays never move.
  uint32_t offset = (ring_offset_ + stride - 1) / stride * stride;
  gl_.BindBuffer(GL_ARRAY_BUFFER, ring_);
  if (offset + vertices.size() > kStreamRingBytes) {
    // A fresh store (draws in flight keep theirs), as large as a draw larger than the ring.
    const size_t bytes = std::max<size_t>(kStreamRingBytes, vertices.size());
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_STREAM_DRAW);
    offset = 0;
  }
  gl_.BufferSubData(GL_ARRAY_BUFFER, offset, static_cast<GLsizeiptr>(vertices.size()), vertices.data());
  state_.counters().Upload(vertices.size());
  // After a draw larger than the ring this lies past kStreamRingBytes, so the next call starts a
  // store of the usual size.
  ring_offset_ = offset + static_cast<uint32_t>(vertices.size());
  return static_cast<GLint>(offset / stride);
}

// Gives the entry of a surface or texture with its texels current, ready for ReadPixels. Null when
// nothing stands behind the address: the black texture is not in the map, so the search finds no
// match.
GlTexture* GlResources::TextureOf(uint32_t object) {
  if (GpuIsLiveObject(object, GpuKind::kSurface)) {
    GlTexture* surface = SurfaceTexture(object);
    if (surface != nullptr) ResolveSamples(*surface);
    return surface;
  }
  const GLuint name = SampledTexture(object);
  for (auto& [record, entry] : textures_) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

// Returns the texels as tight RGBA bytes at host size, in GL's order with the bottom row first.
// Samples are not looked at, so they must have been resolved, as TextureOf does.
std::vector<uint8_t> GlResources::ReadPixels(const GlTexture& texture) {
  const GLsizei width = static_cast<GLsizei>(texture.host_width()),
                height = static_cast<GLsizei>(texture.host_height());
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  if (texture.depth) return ReadDepthAsGrey(texture);
  gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, read_framebuffer_);
  gl_.FramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.name, 0);
  gl_.ReadBuffer(GL_COLOR_ATTACHMENT0);
  gl_.PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl_.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  state_.ForgetFramebuffer();
  return rgba;
}

std::vector<uint8_t> GlResources::ReadDepthAsGrey(const GlTexture& texture) {
  const GLsizei width = static_cast<GLsizei>(texture.host_width()),
                height = static_cast<GLsizei>(texture.host_height());
  const size_t count = static_cast<size_t>(width) * height;
  std::vector<float> depth(count);
  // The scratch framebuffer holds only the depth texture while it is read (a colour texture left on it would bound it).
  gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, read_framebuffer_);
  gl_.FramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
  gl_.FramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, texture.name, 0);
  gl_.ReadBuffer(GL_NONE);
  gl_.PixelStorei(GL_PACK_ALIGNMENT, 4);
  gl_.ReadPixels(0, 0, width, height, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
  gl_.FramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, 0, 0);
  gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  state_.ForgetFramebuffer();
  // Filled with 0xFF so that alpha is already opaque; the loop writes just the three colour bytes
  // of each pixel.
  std::vector<uint8_t> rgba(count * 4, 0xFF);
  for (size_t k = 0; k < count; ++k) {
    // Rounded to the nearest step: a depth of 0.5 gives 127.5 and so 128.
    const auto grey = static_cast<uint8_t>(std::lround(std::clamp(depth[k], 0.0f, 1.0f) * 255.0f));
    std::fill_n(rgba.begin() + static_cast<std::ptrdiff_t>(4 * k), 3, grey);
  }
  return rgba;
}

// Drops what was made for a guest object before its address can serve another. Depth textures in
// depth_by_base_ stay until destruction, since they belong to a place that several surfaces may
// share.
void GlResources::Forget(uint32_t object) {
  for (auto* map : {&textures_, &surfaces_}) {
    auto found = map->find(object);
    if (found == map->end()) continue;
    // The shadow must lose the name before GL can hand it out again, or a new texture of that name
    // could pass for one already bound.
    state_.Forget(found->second.name);
    const auto framebuffer = texture_framebuffers_.find(found->second.name);
    if (framebuffer != texture_framebuffers_.end()) {
      state_.ForgetFramebuffer();
      gl_.DeleteFramebuffers(1, &framebuffer->second);
      texture_framebuffers_.erase(framebuffer);
    }
    gl_.DeleteTextures(1, &found->second.name);
    gl_.DeleteRenderbuffers(1, &found->second.samples);
    map->erase(found);
  }
  frame_surfaces_.erase(object);
  // The object may be either half of a pair, and one surface may be in several pairs, so the whole
  // map is searched.
  for (auto it = framebuffers_.begin(); it != framebuffers_.end();) {
    if (it->first.first != object && it->first.second != object) {
      ++it;
      continue;
    }
    state_.ForgetFramebuffer();
    gl_.DeleteFramebuffers(1, &it->second);
    it = framebuffers_.erase(it);
  }
  for (auto it = vertex_arrays_.begin(); it != vertex_arrays_.end();) {
    if (it->first.first != object) {
      ++it;
      continue;
    }
    // Unbinding through the shadow keeps its record right, because GL silently falls back to array
    // 0 when the bound one is deleted.
    state_.BindVertexArray(0);
    gl_.DeleteVertexArrays(1, &it->second);
    it = vertex_arrays_.erase(it);
  }
}

}  // namespace sdk::gpu
