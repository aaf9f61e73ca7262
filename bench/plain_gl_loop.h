// The plain GL loop a GL bench measures the back end's issuing against: the
// back end's draws are read at its glDrawArrays (every state they depend on,
// read back from GL, and their vertices as the vertex buffer held them), and
// issued again by a loop that sets every state at every draw with the vertices
// in host order ready, the same programs, textures and constants. The back
// end's own draws are recorded beside them (the device record at each draw),
// to be issued again through the back end.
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
};

// One GL draw as the back end issued it.
struct PlainDraw {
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
};

// The draw the current GL state and vertex buffer make of glDrawArrays(mode, first, count).
PlainDraw ReadPlainDraw(GLenum mode, GLint first, GLsizei count);

// The plain loop: its own vertex and constant buffers, a vertex array per
// attribute layout (made by Prepare, before the timing), and every state set at
// every draw.
class PlainGlLoop {
 public:
  void Init();
  void Prepare(PlainDraw& draw);
  void Issue(const std::vector<PlainDraw>& draws);

 private:
  GLuint stream_ = 0;
  GLuint constants_[kPlainUniformBlocks] = {};
  std::map<std::vector<GLint>, GLuint> layouts_;
};

// The guest's context, handing the back end a glDrawArrays that reads each draw
// into the list set by CapturePlainDraws (on the calling thread) while one is set.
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

// A back-end draw as the device was at it.
struct RecordedDraw {
  std::vector<uint8_t> device;
  uint32_t primitive, count, data, stride;
};

RecordedDraw RecordDraw(uint32_t device, uint32_t primitive, uint32_t count, uint32_t data, uint32_t stride);

// The recorded draws again through `backend`, each with its device record; the
// record is left as the last draw had it.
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
