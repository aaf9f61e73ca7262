// The back end's figures of a frame: its CPU time on the issuing thread and its
// draws, published for the F3 overlay and the benchmarks (`LastFrameStats`),
// and with the state changes and uploads the shadow counted, for the
// diagnostic log.
#include <ctime>

#include "rex/ui/guest_draw_stats.h"
#include "sdk/gpu/gl/gl_backend_internal.h"

namespace sdk::gpu {
namespace {

double ThreadMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

}  // namespace

GlBackend::Timed::Timed(GpuBackendFrameStats& stats) : stats_(stats), start_(ThreadMilliseconds()) {}

GlBackend::Timed::~Timed() { stats_.cpu_ms += ThreadMilliseconds() - start_; }

void GlBackend::EndFrameFigures() {
  last_stats_ = stats_;
  stats_ = {};
  diagnostics_.Frame(state_->counters(), last_stats_.draws, last_stats_.cpu_ms);
  state_->counters() = {};
  rex::ui::PublishGuestDrawStats(last_stats_.cpu_ms, last_stats_.draws);
}

}  // namespace sdk::gpu
