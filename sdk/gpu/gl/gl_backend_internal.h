// The OpenGL back end's class, its work split by concern over the files of
// sdk/gpu/gl: gl_backend.cc (set-up, the video settings, releases, read-backs),
// gl_draws.cc (draws: the state, stages, constants and vertices of each),
// gl_clears_resolves.cc (with the depth copy pass), gl_frames.cc (the frame textures, the present pass and
// the hand-over to the presenter), gl_gamma.cc (the gamma ramp and the display
// gamma) and gl_statistics.cc (the back end's time and the frame's figures).
//
// No draw, clear or resolve allocates on the heap once the caches hold the
// frame's objects: the vertices are swapped (and rectangle lists expanded), and
// new texture and buffer contents packed, into buffers kept from use to use, the constant banks are compared with fixed
// copies of what was last sent, and every problem met again is found among
// those logged without formatting on the heap.
#pragma once

#include <GL/glcorearb.h>

#include <array>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "rex/ui/frame_image.h"
#include "rex/ui/guest_gl_context.h"
#include "sdk/gpu/gl/gl_diagnostic_log.h"
#include "sdk/gpu/gl/gl_driver_messages.h"
#include "sdk/gpu/gl/gl_functions.h"
#include "sdk/gpu/gl/gl_mappings.h"
#include "sdk/gpu/gl/gl_programs.h"
#include "sdk/gpu/gl/gl_resources.h"
#include "sdk/gpu/gl/gl_state.h"
#include "sdk/gpu/gl/gl_static_buffers.h"
#include "sdk/gpu/gpu_backend.h"
#include "sdk/gpu/gpu_device.h"

namespace sdk::gpu {

inline constexpr uint32_t kGammaRampEntries = 256;

// What the device's own programs read besides the constant banks: the target's
// size, viewport-off and path flags; the alpha test's function and reference;
// the resolution scale.
struct GlDeviceStateBlock {
  float target[4];
  float alpha_test[4];
  float output[4];
};

class GlBackend final : public GpuBackend {
 public:
  explicit GlBackend(std::shared_ptr<rex::ui::GuestGlContext> context);
  ~GlBackend() override;
  bool Init(std::string* error);

  const std::string& name() const override { return name_; }
  void DrawVertices(uint32_t device, uint32_t primitive, uint32_t count, uint32_t data, uint32_t stride) override;
  void DrawIndexed(uint32_t device, uint32_t primitive, uint32_t start, uint32_t base, uint32_t count) override;
  void Clear(uint32_t device, uint32_t flags, uint32_t colour, float depth, uint32_t stencil) override;
  void Resolve(uint32_t device, uint32_t flags, const GpuResolveRegion& region, uint32_t texture) override;
  void ClearColourTarget(uint32_t device, uint32_t colour) override;
  void ProgramLinked(uint32_t vertex_shader) override;
  void ObjectReleased(uint32_t object) override;
  void FrameSurfaceMarked(uint32_t surface) override;
  void FinishFrame(uint32_t device) override;
  bool ShowFrame(uint32_t device) override;
  rex::ui::FrameImage LastFrame(uint32_t device) override;
  rex::ui::FrameImage ReadBack(uint32_t object) override;
  GpuBackendFrameStats LastFrameStats() const override { return last_stats_; }

 private:
  // Adds the back end's time on the issuing thread, from its making to its end, to the frame's figures.
  class Timed {
   public:
    explicit Timed(GpuBackendFrameStats& stats);
    ~Timed();
    Timed(const Timed&) = delete;
    Timed& operator=(const Timed&) = delete;

   private:
    GpuBackendFrameStats& stats_;
    double start_;
  };
  // Where the presenter gives one frame texture back (gl_frames.cc).
  class FrameTextureReturn;
  struct FrameTexture {
    GLuint texture = 0;
    GLuint framebuffer = 0;
    int width = 0, height = 0;
    GLsync ready = nullptr;
    std::shared_ptr<rex::ui::GuestFrameReturn> returned_to;  // made with the texture, handed over with each frame
  };
  // The presenter's returns of the frames handed to it, shared with the
  // frame textures' returns it holds, which may be told after the back end is gone.
  struct FrameReturns {
    std::mutex lock;
    std::condition_variable returned;  // a frame texture is no longer held
    PFNGLDELETESYNCPROC delete_sync = nullptr;
    bool backend_gone = false;
    std::vector<bool> held;        // per frame texture: with the presenter, not returned yet
    std::vector<GLsync> released;  // per frame texture: the presenter's fence after its last read
  };
  // What every draw needs from the device record; none (logged once) when a part is missing.
  struct DrawSetup {
    GLuint program = 0;
    GlTarget target;
    uint32_t declaration = 0;
    const GlVertexLayout* layout = nullptr;
  };
  // A constant block as last sent, compared at each draw: the bytes as the
  // device holds them (big-endian for the banks).
  static constexpr size_t kMostConstantBytes = kVertexConstantRows * 16;
  struct SentConstants {
    GLuint buffer = 0;
    bool sent = false;
    std::array<uint8_t, kMostConstantBytes> bytes{};
  };

  // Set-up and releases (gl_backend.cc).
  // The anisotropy anisotropic samplers take: the video setting's within the driver's most, and none
  // (1) in a frame of `frame_samples` above 1 on a driver whose filter stalls multisampled frames.
  float MaxAnisotropy(uint32_t frame_samples);
  // The internal resolution scale: host pixels per guest pixel of every surface, in each direction.
  static uint32_t DrawScale();
  // The samples of the frame's surfaces: 2 with the multisampling setting on, else 1.
  static uint32_t FrameSamples();
  // Deletes the host objects of records released since (any thread may release).
  void DeleteReleased();
  rex::ui::FrameImage ImageOf(const GlTexture& texture);

  // Draws (gl_draws.cc).
  // The program of the draw's triple, compiled for its alpha test and target.
  std::optional<GLuint> ProgramOf(const GpuDevice& d, const GlTarget& target);
  std::optional<DrawSetup> SetUpDraw(const GpuDevice& d);
  // The attribute layout of a declaration record, made at its first draw.
  const GlVertexLayout& LayoutOf(uint32_t declaration);
  // Sets the state, stages, constants, program and target of a draw.
  void Apply(const GpuDevice& d, const DrawSetup& setup);
  // Whether the draw's states let it change no pixel of its target: its depth test never passes, or it writes
  // neither colour nor depth, with no stencil written either way. Such a draw is left out.
  static bool DrawsNothing(const GpuDevice& d, const GlTarget& target);
  void ApplyState(const GpuDevice& d, const GlTarget& target);
  void BindStages(const GpuDevice& d);
  void UploadConstants(const GpuDevice& d, const GlTarget& target);

  // Passes that change no pixel (gl_passes_left_out.cc).
  // Marks the textures of the target the draw writes as changed.
  void MarkDrawn(const GpuDevice& d, const GlTarget& target);
  // Whether a screen pass's rectangle list (host-order vertices) copies a texture back into the target it holds a
  // copy of, texel for texel, so that every pixel it draws keeps its value: such a draw is left out.
  bool WritesBackWhatTargetHolds(const GpuDevice& d, const DrawSetup& setup, uint32_t primitive,
                                 std::span<const uint8_t> vertices, uint32_t stride);

  // Clears and resolves (gl_clears_resolves.cc).
  void ClearTarget(uint32_t device, bool colour, const float rgba[4], bool depth, float depth_value, bool stencil,
                   int stencil_value);
  // A resolve's rectangle in guest pixels of the source, inside both sides, and its move into the destination.
  struct ResolveRect {
    int32_t x0, y0, x1, y1, dx, dy;
  };
  // A whole resolve of a source every pixel of which holds one cleared value, made a clear of the destination
  // (gl_passes_left_out.cc); false, with nothing done, for any other.
  bool ResolveAsClear(const GlTexture& source, GlTexture& destination, const ResolveRect& r);
  // Copies the depth of the rectangle between textures of different depth formats, which GL does not blit:
  // the depth copy pass writes the source's depth into the destination's.
  void DrawDepthCopy(const GlTexture& source, const GlTexture& destination, const ResolveRect& r);
  // Blits the rectangle (the source's host pixels at scale s, the destination's at t) from a texture or, with
  // `source_samples`, a surface's multisampled renderbuffer (same scales: a resolve), into a texture.
  void BlitRect(GLuint source, bool source_samples, bool depth, GLuint destination, const ResolveRect& r, int32_t s,
                int32_t t);

  // Frames (gl_frames.cc).
  // The frame texture to draw the next frame into: one the presenter does not
  // hold (the window may be showing any it holds). None when the presenter
  // still holds every one after a wait.
  std::optional<uint32_t> NextFrameTexture();
  // The back buffer drawn into the frame texture through the gamma ramp.
  void DrawFrameTexture(const GpuDevice& d, const GlTexture& back_buffer, FrameTexture& frame);

  // Gamma (gl_gamma.cc): the device's ramp raised to the display gamma into its block when either changed.
  void UploadGammaRamp(const GpuDevice& d);

  // Statistics (gl_statistics.cc): the frame's figures published and started anew.
  void EndFrameFigures();

  std::shared_ptr<rex::ui::GuestGlContext> context_;
  std::string name_;
  GlFunctions gl_;
  bool clip_control_ = false;
  GlDiagnosticLog diagnostics_;
  GlProblemLog problems_{diagnostics_};
  std::unique_ptr<GlDriverMessages> driver_;
  std::unique_ptr<GlStateShadow> state_;
  std::unique_ptr<GlResources> resources_;
  std::unique_ptr<GlStaticBuffers> buffers_;
  std::unique_ptr<GlPrograms> programs_;
  std::array<SentConstants, 3> constants_;  // the vertex bank, the pixel bank, the device block
  std::array<uint8_t, kMostConstantBytes> swapped_constants_{};
  std::map<uint32_t, GlVertexLayout> layouts_;  // by declaration record
  // A draw's user vertices in host order, and a rectangle list's triangles: kept from draw to draw.
  std::vector<uint8_t> vertices_, triangles_;
  GLuint empty_vertex_array_ = 0;
  GLuint depth_copy_framebuffer_ = 0;  // the depth copy's destination, attached for each copy
  GLint depth_copy_map_location_ = -1;
  GLuint gamma_buffer_ = 0;
  std::optional<uint32_t> gamma_applied_;
  std::optional<float> display_gamma_;
  std::vector<FrameTexture> frames_;
  std::optional<uint32_t> last_frame_;
  std::optional<uint32_t> unshown_frame_;  // finished and not handed to the presenter yet
  std::shared_ptr<FrameReturns> returns_ = std::make_shared<FrameReturns>();
  std::mutex released_lock_;
  std::vector<uint32_t> released_, releasing_;  // released since, and being deleted (both kept for their room)
  GpuBackendFrameStats stats_, last_stats_;
};

}  // namespace sdk::gpu
