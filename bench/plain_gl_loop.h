// The plain GL loop a GL bench measures the back end's issuing against: the
// back end's GL work is read as it issues it (at each glDrawArrays and
// glDrawElementsBaseVertex every state the draw depends on, read back from GL,
// and a user-vertex draw's vertices as the vertex buffer held them; each clear,
// texel copy and blit with the surfaces it names), and issued again by a loop
// that sets every state at every call with the vertices in host order ready,
// the same programs, textures, constants and static buffers. The back end's own
// calls are recorded beside them (the device record at each), to be issued
// again through the back end: draws, clears, resolves and the present.
#pragma once

#include <GL/glcorearb.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "rex/ui/guest_gl_context.h"
#include "sdk/gpu/gpu_backend.h"

namespace qvr1::bench {

inline constexpr GLuint kPlainUniformBlocks = 3;
inline constexpr GLuint kPlainStages = 4;
inline constexpr GLuint kPlainAttributes = 9;
inline constexpr double kIssuingGoalRatio = 1.3;

struct PlainAttribute {
  GLint enabled = 0, size = 0, type = 0, normalized = 0, integer = 0, relative_offset = 0;
  GLint buffer = 0, stride = 0;  // an indexed draw's: the buffer it reads and its stride (offset: relative_offset)
};

// What one GL call of the back end's is.
enum class PlainKind {
  kDraw,         // glDrawArrays: user vertices, or a pass with none (the present pass)
  kIndexedDraw,  // glDrawElementsBaseVertex from the static buffers
  kClear,        // glClearBuffer*
  kCopy,         // glCopyImageSubData
  kBlit,         // glBlitFramebuffer between two surfaces
  kFlush,        // glFlush: the present's hand-over of the frame to the rasteriser
};

// A framebuffer attachment a blit reads or writes: a texture or a renderbuffer.
struct PlainAttachment {
  GLenum point = 0;  // GL_COLOR_ATTACHMENT0 or GL_DEPTH_STENCIL_ATTACHMENT
  GLint type = GL_NONE, name = 0;
};

// One GL call as the back end issued it.
struct PlainDraw {
  PlainKind kind = PlainKind::kDraw;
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
  GLint textures[kPlainStages] = {}, samplers[kPlainStages] = {};
  std::vector<uint8_t> constants[kPlainUniformBlocks];
  std::array<PlainAttribute, kPlainAttributes> attributes;
  GLint stride = 0;
  std::vector<uint8_t> vertices;
  GLuint vertex_array = 0;  // the plain loop's, for this attribute layout
  // An indexed draw's indices.
  GLint element_buffer = 0;
  GLenum index_type = 0;
  uintptr_t index_offset = 0;
  GLint base_vertex = 0;
  // A clear: which buffer with which values (depth in values[0]).
  GLenum clear_buffer = 0;
  GLfloat clear_values[4] = {};
  GLint clear_stencil = 0;
  // A copy's arguments: source name, target, level, x, y, z, the destination's likewise, width, height, depth.
  GLint copy[15] = {};
  // A blit's surfaces, rectangles (source x0 y0 x1 y1, destination likewise), mask and filter.
  PlainAttachment read, draw;
  GLint rectangles[8] = {};
  GLbitfield blit_mask = 0;
  GLenum blit_filter = 0;
};

// The draw the current GL state and vertex buffer make of glDrawArrays(mode, first, count).
PlainDraw ReadPlainDraw(GLenum mode, GLint first, GLsizei count);

// The plain loop: its own vertex and constant buffers, a vertex array per
// attribute layout (made by Prepare, before the timing), its own framebuffers
// for blits, and every state set at every call.
class PlainGlLoop {
 public:
  void Init();
  void Prepare(PlainDraw& draw);
  void Issue(const std::vector<PlainDraw>& draws);

 private:
  void SetDrawState(const PlainDraw& p);
  void Blit(const PlainDraw& p);
  GLuint stream_ = 0;
  GLuint constants_[kPlainUniformBlocks] = {};
  GLuint read_framebuffer_ = 0, draw_framebuffer_ = 0;
  GLuint no_vertices_ = 0;  // the vertex array of a pass without vertices
  std::map<std::vector<GLint>, GLuint> layouts_;
};

// The guest's context, handing the back end GL draws, clears, copies and blits
// that read each call into the list set by CapturePlainDraws (on the calling
// thread) while one is set.
class DrawReadingContext final : public rex::ui::GuestGlContext {
 public:
  explicit DrawReadingContext(std::unique_ptr<rex::ui::GuestGlContext> inner) : inner_(std::move(inner)) {}
  bool MakeCurrent() override { return inner_->MakeCurrent(); }
  void* ProcAddress(const char* name) override;
  const std::string& description() const override { return inner_->description(); }
  bool shares_with_presenter() const override { return inner_->shares_with_presenter(); }

 private:
  std::unique_ptr<rex::ui::GuestGlContext> inner_;
};

// Where the observed glDrawArrays puts the draws it reads; nullptr stops it.
void CapturePlainDraws(std::vector<PlainDraw>* draws);

// A back-end call as the device was at it: a draw of user vertices (the
// arguments primitive, count, data, stride), an indexed draw (primitive, start,
// base, count), a clear (flags, colour, stencil; `depth`), the clear of the
// colour target after a resolve (colour), a resolve (flags, texture; `region`)
// or the frame's end with its present pass.
struct RecordedDraw {
  enum class Kind { kVertices, kIndexed, kClear, kClearColourTarget, kResolve, kFinishFrame };
  Kind kind = Kind::kVertices;
  std::vector<uint8_t> device;
  uint32_t primitive = 0, count = 0, data = 0, stride = 0;
  float depth = 0;
  sdk::gpu::GpuResolveRegion region{};
};

RecordedDraw RecordDraw(uint32_t device, uint32_t primitive, uint32_t count, uint32_t data, uint32_t stride);
// Any other call: its kind, its device and its arguments in RecordedDraw's order.
RecordedDraw RecordCall(RecordedDraw::Kind kind, uint32_t device, std::array<uint32_t, 4> arguments = {},
                        float depth = 0, const sdk::gpu::GpuResolveRegion& region = {});

// The recorded calls again through `backend`, each with its device record; the
// record is left as the last call had it.
void IssueThroughBackend(sdk::gpu::GpuBackend& backend, uint32_t device, const std::vector<RecordedDraw>& draws);

double Percentile(std::vector<double> values, double share);
double Sum(const std::vector<double>& values);

// The back end's issuing times against the plain loop's, paired by turn:
// "back end X ms, plain GL loop Y ms, ratio of the sums R; <pairs> paired
// ratios: median M, 10th-90th percentile A-B (goal at most 1.3)", the times
// averaged over the turns.
std::string IssuingComparison(const std::vector<double>& backend_ms, const std::vector<double>& plain_ms,
                              const std::string& pairs);

}  // namespace qvr1::bench
