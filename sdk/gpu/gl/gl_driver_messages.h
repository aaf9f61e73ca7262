// What the driver says of the back end's calls. Where the context offers debug
// output (GL 4.3, or GL_KHR_debug), every problem the driver reports (errors,
// undefined, deprecated or unportable behaviour, performance warnings and other
// messages above a notification) is logged once, with its source, type and id,
// as the driver reports it: errors and undefined behaviour at the error level,
// the rest at the warning level. A problem is its source, type, id and text
// together (a driver may give every error one id); past kMostDriverProblems
// distinct ones, the rest are left out with a line that says so. Where it does not, the error flags are read at
// the end of each frame and each distinct error is logged once.
//
// The driver may report from a thread of its own: a report is logged at once
// (the log takes lines from any thread) and its line waits under a lock for the
// frame's end, where it joins the diagnostic log on the GL thread.
#pragma once

#include <GL/glcorearb.h>

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/gpu/gl/gl_diagnostic_log.h"
#include "sdk/gpu/gl/gl_functions.h"

namespace sdk::gpu {

inline constexpr size_t kMostDriverProblems = 256;

class GlDriverMessages {
 public:
  // Starts listening on the current context (the back end's).
  GlDriverMessages(const GlFunctions& gl, GlDiagnosticLog& diagnostics);
  // Stops listening; the context current.
  ~GlDriverMessages();
  GlDriverMessages(const GlDriverMessages&) = delete;
  GlDriverMessages& operator=(const GlDriverMessages&) = delete;

  // Whether the driver's debug output is heard (else its error flags are read).
  bool debug_output() const { return debug_output_; }
  // At the end of each frame, on the GL thread: the error flags read without
  // debug output, and the frame's new problems written to the diagnostic log.
  void FrameEnded();

 private:
  static void APIENTRY Receive(GLenum source, GLenum type, GLuint id, GLenum severity, GLsizei length,
                               const GLchar* message, const void* self);
  void Heard(GLenum source, GLenum type, GLuint id, GLenum severity, std::string_view message);

  const GlFunctions& gl_;
  GlDiagnosticLog& diagnostics_;
  bool debug_output_ = false;
  std::mutex lock_;
  std::set<uint64_t> heard_;            // a hash of each problem logged (its source, type, id and text); under lock_
  bool full_ = false;                   // kMostDriverProblems were logged; under lock_
  std::vector<std::string> unwritten_;  // lines not in the diagnostic log yet; under lock_
  std::set<GLenum> errors_read_;        // the error flags logged, without debug output
};

}  // namespace sdk::gpu
