/*
 * Turns the driver's reports into log lines, by one of two paths chosen once in the constructor.
 * With debug output, the driver calls Receive, which passes the text to Heard; that filters
 * repeats, logs at once and queues the line until FrameEnded writes it to the diagnostic log.
 * Without it, FrameEnded reads the error flags itself. The lock guards only what Heard and
 * FrameEnded share.
 */
#include "sdk/gpu/gl/gl_driver_messages.h"

#include <fmt/format.h>

#include <functional>
#include <string_view>
#include <utility>

#include "rex/logging/log.h"

namespace sdk::gpu {
namespace {

// At most this many error flags are read at a frame's end (GL keeps one per kind of error).
constexpr int kMostErrorFlags = 8;

// The text functions here return views of string literals, which stay valid for good, and each has
// a default, so a value not listed still gives a readable line.
std::string_view SourceName(GLenum source) {
  switch (source) {
    case GL_DEBUG_SOURCE_API:
      return "API";
    case GL_DEBUG_SOURCE_WINDOW_SYSTEM:
      return "window system";
    case GL_DEBUG_SOURCE_SHADER_COMPILER:
      return "shader compiler";
    case GL_DEBUG_SOURCE_THIRD_PARTY:
      return "third party";
    case GL_DEBUG_SOURCE_APPLICATION:
      return "application";
    default:
      return "other";
  }
}

std::string_view TypeName(GLenum type) {
  switch (type) {
    case GL_DEBUG_TYPE_ERROR:
      return "error";
    case GL_DEBUG_TYPE_DEPRECATED_BEHAVIOR:
      return "deprecated behaviour";
    case GL_DEBUG_TYPE_UNDEFINED_BEHAVIOR:
      return "undefined behaviour";
    case GL_DEBUG_TYPE_PORTABILITY:
      return "portability";
    case GL_DEBUG_TYPE_PERFORMANCE:
      return "performance";
    default:
      return "other";
  }
}

std::string_view SeverityName(GLenum severity) {
  switch (severity) {
    case GL_DEBUG_SEVERITY_HIGH:
      return "high";
    case GL_DEBUG_SEVERITY_MEDIUM:
      return "medium";
    case GL_DEBUG_SEVERITY_LOW:
      return "low";
    default:
      return "notification";
  }
}

std::string_view ErrorName(GLenum error) {
  switch (error) {
    case GL_INVALID_ENUM:
      return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE:
      return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION:
      return "GL_INVALID_OPERATION";
    case GL_STACK_OVERFLOW:
      return "GL_STACK_OVERFLOW";
    case GL_STACK_UNDERFLOW:
      return "GL_STACK_UNDERFLOW";
    case GL_OUT_OF_MEMORY:
      return "GL_OUT_OF_MEMORY";
    case GL_INVALID_FRAMEBUFFER_OPERATION:
      return "GL_INVALID_FRAMEBUFFER_OPERATION";
    case GL_CONTEXT_LOST:
      return "GL_CONTEXT_LOST";
    default:
      return "an unknown error";
  }
}

}  // namespace

GlDriverMessages::GlDriverMessages(const GlFunctions& gl, GlDiagnosticLog& diagnostics)
    : gl_(gl), diagnostics_(diagnostics) {
  debug_output_ = gl_.DebugMessageCallback != nullptr;
  if (!debug_output_) {
    rex::log::Get("gpu").info("the GL context has no debug output: the driver's errors are read at each frame's end");
    return;
  }
  gl_.Enable(GL_DEBUG_OUTPUT);
  // The driver keeps this object's address, so the object must stay where it is until the
  // destructor takes the callback back.
  gl_.DebugMessageCallback(&Receive, this);
  // Notifications tell of no problem.
  gl_.DebugMessageControl(GL_DONT_CARE, GL_DONT_CARE, GL_DEBUG_SEVERITY_NOTIFICATION, 0, nullptr, GL_FALSE);
}

GlDriverMessages::~GlDriverMessages() {
  if (!debug_output_) return;
  gl_.DebugMessageCallback(nullptr, nullptr);
  gl_.Disable(GL_DEBUG_OUTPUT);
}

// Called by the driver, with the pointer given at registration as `self`. The callback's signature
// makes that pointer const, though the object itself is not, so the cast is allowed. A negative
// length means that the message ends at its null character.
void APIENTRY GlDriverMessages::Receive(GLenum source, GLenum type, GLuint id, GLenum severity, GLsizei length,
                                        const GLchar* message, const void* self) {
  const std::string_view text =
      length >= 0 ? std::string_view(message, static_cast<size_t>(length)) : std::string_view(message);
  static_cast<GlDriverMessages*>(const_cast<void*>(self))->Heard(source, type, id, severity, text);
}

void GlDriverMessages::Heard(GLenum source, GLenum type, GLuint id, GLenum severity, std::string_view message) {
  // Groups and markers are the back end's own annotations, not problems.
  if (type == GL_DEBUG_TYPE_MARKER || type == GL_DEBUG_TYPE_PUSH_GROUP || type == GL_DEBUG_TYPE_POP_GROUP) return;
  // A problem met again is found without an allocation.
  uint64_t problem = std::hash<std::string_view>{}(message);
  // The multiplication between the parts makes their order count, so the same numbers in other
  // places give another key. Only the hash is kept: two problems with equal hashes would count as
  // one.
  for (const uint64_t part : {uint64_t{source}, uint64_t{type}, uint64_t{id}}) {
    problem = (problem ^ part) * 0x100000001B3ull;
  }
  std::lock_guard guard(lock_);
  if (heard_.contains(problem)) return;
  // Problems already known returned above and use up no room. The 257th distinct one logs the
  // notice, and exchange then makes every later new one return in silence.
  if (heard_.size() == kMostDriverProblems) {
    if (std::exchange(full_, true)) return;
    std::string line =
        fmt::format("the GL driver reported {} distinct problems; the next ones are not logged", kMostDriverProblems);
    rex::log::Get("gpu").warn("{}", line);
    unwritten_.push_back(std::move(line));
    return;
  }
  heard_.insert(problem);
  std::string line = fmt::format("the GL driver reports {} (source {}, type {}, id {}, severity {}): {}",
                                 type == GL_DEBUG_TYPE_ERROR ? "an error" : "a problem", SourceName(source),
                                 TypeName(type), id, SeverityName(severity), message);
  if (type == GL_DEBUG_TYPE_ERROR || type == GL_DEBUG_TYPE_UNDEFINED_BEHAVIOR) {
    rex::log::Get("gpu").error("{}", line);
  } else {
    rex::log::Get("gpu").warn("{}", line);
  }
  unwritten_.push_back(std::move(line));
}

void GlDriverMessages::FrameEnded() {
  if (!debug_output_) {
    for (int k = 0; k < kMostErrorFlags; ++k) {
      // Each call returns one flag and clears it, so several calls may be needed to empty them.
      // The bound ends the loop even if the driver goes on returning an error.
      const GLenum error = gl_.GetError();
      if (error == GL_NO_ERROR) break;
      // An error seen in an earlier frame is skipped without leaving the loop, so the flags behind
      // it are still read and cleared.
      if (!errors_read_.insert(error).second) continue;
      std::string line = fmt::format("the GL driver reported {} (0x{:04X}) in a frame", ErrorName(error), error);
      rex::log::Get("gpu").error("{}", line);
      diagnostics_.Problem(line);
    }
    return;
  }
  std::vector<std::string> lines;
  {
    std::lock_guard guard(lock_);
    if (unwritten_.empty()) return;
    // The lines are taken out under the lock and written after it is released, so a driver thread
    // in Heard never waits for the file.
    lines.swap(unwritten_);
  }
  for (const std::string& line : lines) diagnostics_.Problem(line);
}

}  // namespace sdk::gpu
