/*
 * Assembles GLSL programs from generated pieces and a program library, and keeps each linked one
 * under its vertex number, pixel number and kind of draw. Get is the way in for draws: on a first
 * request it has ProgramSource build the texts, then Compile and Link make the program. Init must
 * run before the two screen passes are used, and hands its errors back to the caller, whereas Get
 * logs or reports them and returns 0. A zero is kept like any other result, so a failed
 * combination is not built again.
 */
#include "sdk/gpu/gl/gl_programs.h"

#include <fmt/format.h>

#include <string_view>
#include <vector>

#include "generated/device_glsl.h"
#include "rex/logging/log.h"
#include "rex/ui/graphics_failure.h"
#include "sdk/gpu/gpu_program_library.h"

namespace sdk::gpu {
namespace {

// GLSL wants the version ahead of everything but blanks and comments, so each text assembled below
// begins with this line.
std::string VersionLine(bool core45) { return core45 ? "#version 450 core\n" : "#version 330 core\n"; }

// The pixel epilogue's switches for a kind of draw.
std::string KindLines(GlDrawKind kind) {
  std::string lines;
  if (kind.alpha_test) lines += "#define ALPHA_TEST 1\n";
  if (kind.depth_view) lines += "#define DEPTH_VIEW 1\n";
  return lines;
}

}  // namespace

// Makes no GL call: the screen passes come from Init, the draw programs from Get.
GlPrograms::GlPrograms(const GlFunctions& gl, GlStateShadow& state, bool core45)
    : gl_(gl), state_(state), core45_(core45) {}

// The GL context must still be current here. Zeros in the map are combinations that failed and own
// nothing.
GlPrograms::~GlPrograms() {
  for (const auto& [key, program] : programs_) {
    if (program != 0) gl_.DeleteProgram(program);
  }
  for (const GLuint pass : {present_, depth_copy_}) {
    if (pass != 0) gl_.DeleteProgram(pass);
  }
}

// Returns a shader the caller owns, or 0 with the driver's message in `log`, which is left alone
// on success.
GLuint GlPrograms::Compile(GLenum stage, const std::string& text, std::string* log) {
  const GLuint shader = gl_.CreateShader(stage);
  const char* source = text.c_str();
  gl_.ShaderSource(shader, 1, &source, nullptr);
  gl_.CompileShader(shader);
  GLint ok = GL_FALSE;
  gl_.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  GLint length = 0;
  gl_.GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // The driver may report a length of 0; one zeroed character still makes a valid empty string.
  std::vector<char> info(static_cast<size_t>(std::max(length, 1)));
  gl_.GetShaderInfoLog(shader, length, nullptr, info.data());
  *log = info.data();
  gl_.DeleteShader(shader);
  return 0;
}

// Takes over both shaders whether or not linking succeeds, so a caller must not delete them
// afterwards. The new program is left as the current one.
GLuint GlPrograms::Link(GLuint vertex, GLuint pixel, std::string* log) {
  const GLuint program = gl_.CreateProgram();
  gl_.AttachShader(program, vertex);
  gl_.AttachShader(program, pixel);
  gl_.LinkProgram(program);
  // GL only marks an attached shader for deletion and frees it along with the program.
  gl_.DeleteShader(vertex);
  gl_.DeleteShader(pixel);
  GLint ok = GL_FALSE;
  gl_.GetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    gl_.GetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> info(static_cast<size_t>(std::max(length, 1)));
    gl_.GetProgramInfoLog(program, length, nullptr, info.data());
    *log = info.data();
    gl_.DeleteProgram(program);
    return 0;
  }
  // Blocks and stages keep fixed places, so no program needs its own set-up at a draw.
  const std::pair<const char*, GLuint> blocks[] = {{"VertexConstants", kVertexConstantsBinding},
                                                   {"PixelConstants", kPixelConstantsBinding},
                                                   {"DeviceState", kDeviceStateBinding},
                                                   {"GammaRamp", kGammaRampBinding}};
  for (const auto& [name, binding] : blocks) {
    const GLuint index = gl_.GetUniformBlockIndex(program, name);
    // A block the program does not use has no index, which is no error.
    if (index != GL_INVALID_INDEX) gl_.UniformBlockBinding(program, index, binding);
  }
  // Uniform1i acts on the current program. Going through the state shadow keeps its record in step
  // with GL.
  state_.UseProgram(program);
  const char* samplers[] = {"s0", "s1", "s2", "s3", "back_buffer", "source_depth"};
  // The device's samplers s0 to s3 take units 0 to 3; the two of the screen passes both read unit
  // 0.
  const GLint units[] = {0, 1, 2, 3, 0, 0};
  for (size_t k = 0; k < std::size(samplers); ++k) {
    const GLint location = gl_.GetUniformLocation(program, samplers[k]);
    if (location >= 0) gl_.Uniform1i(location, units[k]);
  }
  return program;
}

GLuint GlPrograms::LinkPass(const char* name, std::string_view pixel_text, std::string* error) {
  std::string log;
  const GLuint vertex = Compile(GL_VERTEX_SHADER, VersionLine(core45_) + std::string(glsl::kScreenVertex), &log);
  // Skipped when the vertex stage failed, so `log` still holds that stage's message.
  const GLuint pixel =
      vertex == 0 ? 0 : Compile(GL_FRAGMENT_SHADER, VersionLine(core45_) + std::string(pixel_text), &log);
  if (vertex == 0 || pixel == 0) {
    // Link, which would have deleted the vertex shader, is not reached when the pixel stage fails.
    if (vertex != 0) gl_.DeleteShader(vertex);
    *error = fmt::format("the {} does not compile: {}", name, log);
    return 0;
  }
  const GLuint program = Link(vertex, pixel, &log);
  if (program == 0) {
    *error = fmt::format("the {} does not link: {}", name, log);
    return 0;
  }
  gl_.Label(GL_PROGRAM, program, "{}", name);
  return program;
}

// On false, a present pass already made stays in its field and goes with the destructor.
bool GlPrograms::Init(std::string* error) {
  present_ = LinkPass("present pass", glsl::kPresentPixel, error);
  if (present_ == 0) return false;
  depth_copy_ = LinkPass("depth copy", glsl::kDepthCopyPixel, error);
  return depth_copy_ != 0;
}

std::optional<std::string> GlPrograms::ProgramSource(bool vertex, uint32_t number, GlDrawKind kind) {
  const GpuProgramTable table = vertex ? GpuProgramTable::kVertex : GpuProgramTable::kPixel;
  const char* stage = vertex ? "vertex" : "pixel";
  const std::optional<GpuProgramDefinition> definition = GpuFindProgram(table, number);
  if (!definition) {
    // The insert succeeds only the first time, so each missing program is logged once however many
    // kinds of draw ask for it.
    if (logged_.insert(fmt::format("missing {} {}", stage, number)).second) {
      rex::log::Get("gpu").error("{} program {} has no host definition; its draws are left out", stage, number);
    }
    return std::nullopt;
  }
  if (definition->drawn_as != number && logged_.insert(fmt::format("fallback {} {}", stage, number)).second) {
    rex::log::Get("gpu").info("{} program {} has no picture of its own; it draws as {}", stage, number,
                              definition->drawn_as);
  }
  std::string text = VersionLine(core45_);
  if (!vertex) text += KindLines(kind);
  // The number defined is the one drawn as: if program 12 draws as 5, the text says PROGRAM 5. It
  // stands before the prologue, as do the kind's switches, so that they hold for all that follows.
  text += fmt::format("#define PROGRAM {}\n", definition->drawn_as);
  text += vertex ? glsl::kDeviceVertexPrologue : glsl::kDevicePixelPrologue;
  text += "#line 1 1\n";
  text += definition->source;
  text += vertex ? glsl::kDeviceVertexEpilogue : glsl::kDevicePixelEpilogue;
  return text;
}

// The caller must check for 0 and leave the draw out. A new program also becomes current through
// Link; one found in the map does not.
GLuint GlPrograms::Get(uint32_t vertex_number, std::optional<uint32_t> pixel_number, GlDrawKind kind) {
  // -1 stands for no pixel program, which no 32-bit number can equal once widened to 64 bits.
  const std::tuple<uint32_t, int64_t, GlDrawKind> key{vertex_number, pixel_number ? int64_t{*pixel_number} : -1, kind};
  auto found = programs_.find(key);
  if (found != programs_.end()) return found->second;
  // The entry is created as 0 before anything is built, and each early return below leaves it so.
  // The next request finds it and does not compile or report again.
  GLuint& program = programs_[key];
  const std::optional<std::string> vertex_text = ProgramSource(true, vertex_number, kind);
  std::optional<std::string> pixel_text;
  if (pixel_number) {
    pixel_text = ProgramSource(false, *pixel_number, kind);
  } else {
    // A draw without a pixel program still gets the prologue, the epilogue and the switches of its
    // kind around a fixed body.
    pixel_text = VersionLine(core45_) + KindLines(kind) + std::string(glsl::kDevicePixelPrologue) +
                 std::string(glsl::kNoPixelProgram) + std::string(glsl::kDevicePixelEpilogue);
  }
  // ProgramSource has logged the missing definition by now, so nothing more is reported.
  if (!vertex_text || !pixel_text) return program;
  const std::string name =
      pixel_number ? fmt::format("({}, {})", vertex_number, *pixel_number) : fmt::format("({}, none)", vertex_number);
  std::string log;
  const GLuint vertex = Compile(GL_VERTEX_SHADER, *vertex_text, &log);
  if (vertex == 0) {
    rex::ui::ReportGraphicsFailure(
        fmt::format("Vertex program {} does not compile ({}); its draws are left out", vertex_number, log));
    return program;
  }
  const GLuint pixel = Compile(GL_FRAGMENT_SHADER, *pixel_text, &log);
  if (pixel == 0) {
    // Only Link deletes the shaders, and this path never gets there.
    gl_.DeleteShader(vertex);
    rex::ui::ReportGraphicsFailure(
        fmt::format("Pixel program {} does not compile ({}); its draws are left out", pixel_number.value_or(0), log));
    return program;
  }
  program = Link(vertex, pixel, &log);
  if (program == 0) {
    rex::ui::ReportGraphicsFailure(
        fmt::format("The programs {} do not link ({}); their draws are left out", name, log));
    return program;
  }
  const char* test = kind.alpha_test ? ", alpha test" : "";
  const char* view = kind.depth_view ? ", depth view" : "";
  if (pixel_number) {
    gl_.Label(GL_PROGRAM, program, "program (vertex {}, pixel {}{}{})", vertex_number, *pixel_number, test, view);
  } else {
    gl_.Label(GL_PROGRAM, program, "program (vertex {}, no pixel program{}{})", vertex_number, test, view);
  }
  return program;
}

}  // namespace sdk::gpu
