// The host programs: one GL program per (vertex number, pixel number or none,
// draw kind), compiled from the registered library between the device's
// prologue and epilogue, linked once and kept for the run; and the programs of
// the back end's own passes: the present pass and the depth copy. The draw kind
// compiles in what only some draws need: the alpha test's discard, and the red
// output written as depth for a depth target's colour view. Every other
// program leaves depth to the rasteriser, which then drops hidden pixels before
// shading them.
#pragma once

#include <GL/glcorearb.h>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

#include "sdk/gpu/gl/gl_functions.h"
#include "sdk/gpu/gl/gl_state.h"

namespace sdk::gpu {

// Uniform block bindings of every program.
inline constexpr GLuint kVertexConstantsBinding = 0, kPixelConstantsBinding = 1, kDeviceStateBinding = 2,
                        kGammaRampBinding = 3;
inline constexpr uint32_t kVertexConstantRows = 40, kPixelConstantRows = 32;

// What a draw compiles into its pixel program besides the program itself.
struct GlDrawKind {
  bool alpha_test = false;  // the draw's alpha test is on: a failing pixel is discarded
  bool depth_view = false;  // the target is a depth target's colour view: red is written as depth
  auto operator<=>(const GlDrawKind&) const = default;
};

class GlPrograms {
 public:
  // `core45` false compiles for the 3.3 path.
  GlPrograms(const GlFunctions& gl, GlStateShadow& state, bool core45);
  ~GlPrograms();
  // Compiles the back end's own passes; false with the driver's log in error.
  bool Init(std::string* error);
  // The program of a triple for a kind of draw, compiled at first sight; 0 (logged once) when a
  // number has no definition or the driver refuses it. No pixel number: depth only.
  GLuint Get(uint32_t vertex_number, std::optional<uint32_t> pixel_number, GlDrawKind kind);
  GLuint present() const { return present_; }
  GLuint depth_copy() const { return depth_copy_; }

 private:
  GLuint Compile(GLenum stage, const std::string& text, std::string* log);
  GLuint Link(GLuint vertex, GLuint pixel, std::string* log);
  // A pass of the back end's own: the whole-target triangle and `pixel`; 0 with the driver's log in error.
  GLuint LinkPass(const char* name, std::string_view pixel, std::string* error);
  std::optional<std::string> ProgramSource(bool vertex, uint32_t number, GlDrawKind kind);
  const GlFunctions& gl_;
  GlStateShadow& state_;
  const bool core45_;
  GLuint present_ = 0, depth_copy_ = 0;
  std::map<std::tuple<uint32_t, int64_t, GlDrawKind>, GLuint> programs_;
  std::set<std::string> logged_;
};

}  // namespace sdk::gpu
