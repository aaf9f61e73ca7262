/*
 * Appends frame lines and problem texts to one file through a raw descriptor that is opened only
 * when there is something to write. Frame and Problem both ask Ready first and call Write only
 * when it agrees, so Write can count on an open descriptor. The problem log drops repeated texts
 * before it passes a new one to the general log and then to the file.
 */
#include "sdk/gpu/gl/gl_diagnostic_log.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <iterator>
#include <system_error>

#include "rex/cvar/runtime_flags.h"
#include "rex/filesystem/executable_folder.h"
#include "rex/filesystem/file_replacement.h"
#include "rex/logging/log.h"

namespace sdk::gpu {

std::filesystem::path GpuDiagnosticLogPath() { return rex::filesystem::GetExecutableFolder() / "qvr1_gpu_diag.log"; }

bool GlDiagnosticLog::Ready() {
  if (!FLAGS_qvr1_diag_logging_storage_()) {
    Close();
    return false;
  }
  if (descriptor_ >= 0) return true;
  // Write sets this flag and closes the descriptor, so later frames stop here and do not open the
  // file again.
  if (failed_) return false;
  const std::filesystem::path path = GpuDiagnosticLogPath();
  // The first open empties what an earlier run left. After the flag goes off and on again,
  // started_ makes the open append, which keeps this run's earlier lines.
  descriptor_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (started_ ? O_APPEND : O_TRUNC), 0666);
  if (descriptor_ < 0) {
    failed_ = true;
    rex::log::Get("gpu").error("the GPU diagnostic log {} cannot be written: {}", path.string(),
                               std::generic_category().message(errno));
    return false;
  }
  if (!started_) rex::log::Get("gpu").info("GPU diagnostics go to {}", path.string());
  started_ = true;
  return true;
}

void GlDiagnosticLog::Close() {
  if (descriptor_ >= 0) ::close(descriptor_);
  descriptor_ = -1;
}

void GlDiagnosticLog::Write(std::string_view text) {
  if (rex::filesystem::WriteWhole(descriptor_, text)) return;
  failed_ = true;
  rex::log::Get("gpu").error("the GPU diagnostic log {} cannot be written: {}; it takes no more lines",
                             GpuDiagnosticLogPath().string(), std::generic_category().message(errno));
  Close();
}

void GlDiagnosticLog::Frame(const GlFrameCounters& counters, uint32_t draws, double cpu_ms) {
  // Counted even while the flag is off: turned on after 100 frames, the file's first line reads
  // frame 101.
  frame_ += 1;
  if (!Ready()) return;
  Write(fmt::format("frame {}: draws {}, state changes {}, uploads {} ({} bytes), back end {:.3f} ms\n", frame_, draws,
                    counters.state_changes, counters.uploads, counters.upload_bytes, cpu_ms));
}

void GlProblemLog::Log(rex::log::Level level, fmt::string_view format, fmt::format_args args) {
  fmt::memory_buffer buffer;
  fmt::vformat_to(std::back_inserter(buffer), format, args);
  const std::string_view text(buffer.data(), buffer.size());
  // The set's std::less<> compares a view directly with the stored strings, so the lookup builds
  // no string. The key is the formatted text: the same message with other arguments is a new
  // problem.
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
  Write(fmt::format("problem: {}\n", text));
}

}  // namespace sdk::gpu
