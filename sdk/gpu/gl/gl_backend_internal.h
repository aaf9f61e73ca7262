// The OpenGL back end's class, its work split by concern over the files of
// sdk/gpu/gl: gl_backend.cc (set-up, the video settings, releases, read-backs),
// gl_draws.cc (draws: the state, stages, constants and vertices of each),
// gl_clears_resolves.cc (with the depth copy pass), gl_frames.cc (the frame textures, the present pass and
// the hand-over to the presenter), gl_frame_repeats.cc (each call kept, and a frame that repeats the last one
// carried out held back), gl_gamma.cc (the gamma ramp and the display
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
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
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
// The texture stages a draw binds.
inline constexpr uint32_t kStages = 4;

// What the device's own programs read besides the constant banks: the target's
// size, viewport-off and path flags; the alpha test's function and reference;
// the resolution scale.
struct GlDeviceStateBlock {
  float target[4];
  float alpha_test[4];
  float output[4];
};

// What a call reads of the device record: a clear's and a resolve's targets, and besides those a draw's states,
// polygon offset, scissor in force, viewport, the textures and fetch constants of its stages, its first two
// streams, index buffer and shaders, and the constant rows its programs read.
struct GlCallDevice {
  rex::be<uint32_t> render_target;
  rex::be<uint32_t> depth_stencil;
  rex::be<uint32_t> states[kStateCount];
  rex::be<uint32_t> polygon_offset[4];
  uint8_t polygon_offset_front;
  GpuRect applied_scissor;
  GpuViewport viewport;
  rex::be<uint32_t> textures[kStages];
  rex::be<uint32_t> fetch_constants[kStages][6];
  GpuStream streams[2];
  rex::be<uint32_t> indices;
  rex::be<uint32_t> vertex_shader;
  rex::be<uint32_t> pixel_shader;
  rex::be<float> vertex_constants[kVertexConstantRows][4];
  rex::be<float> pixel_constants[kPixelConstantRows][4];
};

// A draw, clear or resolve as the device gave it, with all it reads besides
// the host textures: what it reads of the device record, the flush counts of the objects it
// reads, a draw's user vertices as in guest memory (big-endian) and a fill's
// colour. Enough to carry it out later, and to compare it with the same call
// of the frames before (gl_frame_repeats.cc).
struct GlCall {
  enum class Kind : uint8_t { kDrawVertices, kDrawIndexed, kClear, kClearColourTarget, kResolve };
  Kind kind = Kind::kClear;
  // By kind: primitive, count, stride | primitive, start, base, count | flags, colour, stencil | - |
  // flags, texture.
  std::array<uint32_t, 4> words{};
  std::array<float, 4> values{};  // a clear's depth, or the fill's colour
  GpuResolveRegion region{};
  // The flushes of the stages' textures, the two streams' buffers, the index buffer and a resolve's destination.
  std::array<uint32_t, kStages + 4> flushes{};
  GlCallDevice device{};
  std::vector<uint8_t> vertices;  // none for user vertices outside guest memory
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
  void FinishHeldWork(uint32_t object) override;
  void FinishFrame(uint32_t device) override;
  bool ShowFrame(uint32_t device) override;
  rex::ui::FrameImage LastFrame(uint32_t device) override;
  rex::ui::FrameImage ReadBack(uint32_t object) override;
  GpuBackendFrameStats LastFrameStats() const override { return last_stats_; }

 private:
  using Call = GlCall;
  // A frame's calls (the first `count`; the rest kept for their room), the contents versions it read from before
  // its start, and the releases counted as it ended.
  struct FrameCalls {
    std::vector<Call> calls;
    size_t count = 0;
    std::vector<uint64_t> earlier_reads;
    uint64_t releases = 0;
  };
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

  // The calls kept and held (gl_frame_repeats.cc).
  // The next call of the frame, of `kind`, with the device record and the
  // flushes it reads (a resolve's destination's too); its own numbers are the caller's to fill.
  Call& NextCall(uint32_t device, Call::Kind kind, uint32_t resolved_texture = 0);
  // Holds the call while the frame repeats the frames before, else carries out the calls held and this one.
  void Take(const Call& call);
  // Carries out the calls of the frame held so far (the frame no longer repeats the frames before).
  void CarryOutHeld();
  void CarryOut(const Call& call);
  // Whether two calls read the same from the device, the objects' flushes and the guest.
  static bool SameCall(const Call& a, const Call& b);
  // Whether the call repeats the same call of the frame before with the frame's own targets and textures in
  // place of that frame's (the pairs so far in exchanged_objects_, a new pair taken only where allowed).
  bool RepeatsExchanged(const Call& a, const Call& b, const FrameCalls& before);
  // Pairs an object of the frame with the one the frame before has in its place: the same object, or one of the
  // frame's own that `before` does not use, `written_whole` by the call before anything reads it.
  bool Pair(uint32_t object, uint32_t before_object, bool written_whole, const FrameCalls& before);
  // Notes that the call carried out reads a host texture: one it has not written this frame keeps the picture
  // of an earlier frame, and a frame that then writes it differs from a repeat of itself.
  void NoteRead(const GlTexture* texture);
  // At a frame's end: whether it repeats the frames before, none of it carried out, nothing released, and what
  // the frames it repeats read from before their start held still.
  bool FrameRepeated();
  // Ends the frame's calls (a repeat's, or those carried out) and begins the next frame's, held while a frame
  // before can be repeated.
  void EndFrameCalls(bool repeated);

  // Draws (gl_draws.cc).
  void DrawUserVertices(const Call& call);
  void DrawIndices(const Call& call);
  // The program of the draw's triple, compiled for its alpha test and target.
  std::optional<GLuint> ProgramOf(const GlCallDevice& d, const GlTarget& target);
  std::optional<DrawSetup> SetUpDraw(const GlCallDevice& d);
  // The attribute layout of a declaration record, made at its first draw.
  const GlVertexLayout& LayoutOf(uint32_t declaration);
  // Sets the state, stages, constants, program and target of a draw.
  void Apply(const GlCallDevice& d, const DrawSetup& setup);
  // Whether the draw's states let it change no pixel of its target: its depth test never passes, or it writes
  // neither colour nor depth, with no stencil written either way. Such a draw is left out.
  static bool DrawsNothing(const GlCallDevice& d, const GlTarget& target);
  void ApplyState(const GlCallDevice& d, const GlTarget& target);
  void BindStages(const GlCallDevice& d);
  void UploadConstants(const GlCallDevice& d, const GlTarget& target);

  // Passes that change no pixel (gl_passes_left_out.cc).
  // Whether a screen pass's rectangle list (host-order vertices) writes every colour pixel of its target, so that
  // it reads none of them.
  bool WritesEveryPixel(const GlCallDevice& d, const DrawSetup& setup, uint32_t primitive,
                        std::span<const uint8_t> vertices, uint32_t stride);
  // Whether a draw's states read its depth target: a depth or stencil test, or a depth view.
  static bool ReadsDepth(const GlCallDevice& d, const GlTarget& target);
  // Marks the textures of the target the draw writes as changed.
  void MarkDrawn(const GlCallDevice& d, const GlTarget& target);
  // Whether a screen pass's rectangle list (host-order vertices) copies a texture back into the target it holds a
  // copy of, texel for texel, so that every pixel it draws keeps its value: such a draw is left out.
  bool WritesBackWhatTargetHolds(const GlCallDevice& d, const DrawSetup& setup, uint32_t primitive,
                                 std::span<const uint8_t> vertices, uint32_t stride);

  // Clears and resolves (gl_clears_resolves.cc).
  void ClearCall(const Call& call);
  void ResolveCall(const Call& call);
  void ClearTarget(const GlCallDevice& d, bool colour, const float rgba[4], bool depth, float depth_value, bool stencil,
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
  // This frame's calls, the frame before's and the frame two before's.
  std::array<FrameCalls, 3> frames_calls_;
  // The objects of this frame paired with those of the frame before in their place, and whether any differ.
  std::vector<std::pair<uint32_t, uint32_t>> exchanged_objects_;
  bool exchanged_ = false;
  bool holding_ = false;            // no call of this frame carried out: each so far repeats the frame before's
  bool repeats_two_before_ = true;  // each call so far is the same as the frame two before's
  bool repeated_frame_ = false;     // the frame finished was a repeat, none of it carried out
  bool shown_again_ = false;        // ... and the presenter shows its picture already: nothing to hand over
  uint64_t shown_to_ = 0;           // the presenter the last frame texture went to; 0 for none
  std::atomic<std::thread::id> issuing_thread_;  // the thread of the frame's calls
  std::atomic<uint64_t> releases_{0};
  uint64_t frame_start_version_ = 0;     // the last contents version before the frame's calls
  std::vector<uint64_t> held_versions_;  // every texture's contents version at a frame's end (kept for its room)
};

}  // namespace sdk::gpu
