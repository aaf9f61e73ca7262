// The GPU diagnostic log (the qvr1_diag_logging flag): while the flag is on,
// qvr1_gpu_diag.log beside the executable gets one line per presented frame
// (draws, state changes, uploads and the back end's time on the issuing
// thread) and each of the back end's once-per-run problems as it is logged.
// The file is started anew by the first frame a back end writes into it. A
// write that fails (a full disk, the file-size limit) is logged with its reason
// once, and the file takes no more lines this run.
//
// The back end's problems go through its problem log: each text is logged once
// a run, a fault at the error level and a drawing that only loses quality (it
// is still drawn right) at the warning level, and written to the diagnostic
// log. A problem met again costs no heap allocation: its text is formatted on
// the stack and found among those logged.
#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "rex/logging/log.h"
#include "sdk/gpu/gl/gl_state.h"

namespace sdk::gpu {

// Where the diagnostic log goes: qvr1_gpu_diag.log in the executable's folder.
std::filesystem::path GpuDiagnosticLogPath();

class GlDiagnosticLog {
 public:
  GlDiagnosticLog() = default;
  GlDiagnosticLog(const GlDiagnosticLog&) = delete;
  GlDiagnosticLog& operator=(const GlDiagnosticLog&) = delete;
  ~GlDiagnosticLog() { Close(); }

  // A finished frame's figures, written while the flag is on.
  void Frame(const GlFrameCounters& counters, uint32_t draws, double cpu_ms);
  // A problem the back end logs once per run, written while the flag is on.
  void Problem(std::string_view text);

 private:
  // Opens the file as the flag turns on (false while it is off or the file cannot be written).
  bool Ready();
  void Close();
  void Write(std::string_view text);

  int descriptor_ = -1;
  bool started_ = false;  // the file was started anew by this back end
  bool failed_ = false;   // it could not be opened or written; logged once
  uint64_t frame_ = 0;
};

// On the GL thread only.
class GlProblemLog {
 public:
  explicit GlProblemLog(GlDiagnosticLog& diagnostics) : diagnostics_(diagnostics) {}
  template <typename... Args>
  void Error(fmt::format_string<Args...> format, Args&&... args) {
    Log(rex::log::Level::kError, format, fmt::make_format_args(args...));
  }
  template <typename... Args>
  void Warn(fmt::format_string<Args...> format, Args&&... args) {
    Log(rex::log::Level::kWarn, format, fmt::make_format_args(args...));
  }

 private:
  void Log(rex::log::Level level, fmt::string_view format, fmt::format_args args);

  GlDiagnosticLog& diagnostics_;
  std::set<std::string, std::less<>> logged_;
};

}  // namespace sdk::gpu
