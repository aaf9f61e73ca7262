#include "sdk/gpu/gl/gl_diagnostic_log.h"

#include <fmt/format.h>

#include <iterator>

#include "rex/cvar/runtime_flags.h"
#include "rex/filesystem/executable_folder.h"
#include "rex/logging/log.h"

namespace sdk::gpu {

std::filesystem::path GpuDiagnosticLogPath() { return rex::filesystem::GetExecutableFolder() / "qvr1_gpu_diag.log"; }

bool GlDiagnosticLog::Ready() {
  if (!FLAGS_qvr1_diag_logging_storage_()) {
    if (file_.is_open()) file_.close();
    return false;
  }
  if (file_.is_open()) return true;
  if (failed_) return false;
  const std::filesystem::path path = GpuDiagnosticLogPath();
  file_.open(path, started_ ? std::ios::app : std::ios::trunc);
  if (!file_) {
    failed_ = true;
    rex::log::Get("gpu").error("the GPU diagnostic log {} cannot be written", path.string());
    return false;
  }
  if (!started_) rex::log::Get("gpu").info("GPU diagnostics go to {}", path.string());
  started_ = true;
  return true;
}

void GlDiagnosticLog::Frame(const GlFrameCounters& counters, uint32_t draws, double cpu_ms) {
  frame_ += 1;
  if (!Ready()) return;
  file_ << fmt::format("frame {}: draws {}, state changes {}, uploads {} ({} bytes), back end {:.3f} ms\n", frame_,
                       draws, counters.state_changes, counters.uploads, counters.upload_bytes, cpu_ms);
  file_.flush();
}

void GlProblemLog::Log(rex::log::Level level, fmt::string_view format, fmt::format_args args) {
  fmt::memory_buffer buffer;
  fmt::vformat_to(std::back_inserter(buffer), format, args);
  const std::string_view text(buffer.data(), buffer.size());
  if (logged_.contains(text)) return;
  logged_.emplace(text);
  if (level == rex::log::Level::kError) {
    rex::log::Get("gpu").error("{}", text);
  } else {
    rex::log::Get("gpu").warn("{}", text);
  }
  diagnostics_.Problem(text);
}

void GlDiagnosticLog::Problem(std::string_view text) {
  if (!Ready()) return;
  file_ << "problem: " << text << '\n';
  file_.flush();
}

}  // namespace sdk::gpu
