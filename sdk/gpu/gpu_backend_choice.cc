// The back end in force and the choice of the next one: above both back
// ends, which it makes; the seam (gpu_backend.h) and the units that tell the
// back end in force know neither.
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "rex/cvar/runtime_flags.h"
#include "rex/logging/log.h"
#include "rex/ui/graphics_failure.h"
#include "sdk/gpu/gl/gl_backend.h"
#include "sdk/gpu/gpu_backend.h"
#include "sdk/gpu/gpu_backend_null.h"

namespace sdk::gpu {
namespace {

std::atomic<GpuBackendChoice> g_choice{GpuBackendChoice::kNull};

// Objects are released from worker threads too: the back end in force is
// swapped and reached under one lock.
std::mutex& BackendLock() {
  static auto* lock = new std::mutex;
  return *lock;
}
std::unique_ptr<GpuBackend>& Installed() {
  static auto* backend = new std::unique_ptr<GpuBackend>(std::make_unique<NullBackend>());
  return *backend;
}

// What makes the back ends in place of the chosen one, when set.
std::function<std::unique_ptr<GpuBackend>()>& Factory() {
  static auto* factory = new std::function<std::unique_ptr<GpuBackend>()>;
  return *factory;
}

// Set and not "0": the null back end in place of OpenGL, for runs whose pictures nobody looks at.
constexpr const char* kNullBackendVariable = "QVR1_NULL_GPU_BACKEND";

bool NullBackendAsked() {
  const char* asked = std::getenv(kNullBackendVariable);
  return asked != nullptr && *asked != '\0' && std::string_view(asked) != "0";
}

}  // namespace

void GpuChooseBackend(GpuBackendChoice choice) { g_choice = choice; }

GpuBackend& GpuActiveBackend() {
  std::lock_guard guard(BackendLock());
  return *Installed();
}

void GpuBackendObjectReleased(uint32_t object) {
  std::lock_guard guard(BackendLock());
  Installed()->ObjectReleased(object);
}

void GpuBackendFrameSurfaceMarked(uint32_t surface) {
  std::lock_guard guard(BackendLock());
  Installed()->FrameSurfaceMarked(surface);
}

void GpuBackendFinishHeldWork(uint32_t object) {
  std::lock_guard guard(BackendLock());
  Installed()->FinishHeldWork(object);
}

void GpuInstallBackend(std::unique_ptr<GpuBackend> backend) {
  if (!backend) backend = std::make_unique<NullBackend>();
  std::unique_ptr<GpuBackend> previous;
  {
    std::lock_guard guard(BackendLock());
    previous = std::exchange(Installed(), std::move(backend));
  }
}

void GpuSetBackendFactory(std::function<std::unique_ptr<GpuBackend>()> factory) {
  std::lock_guard guard(BackendLock());
  Factory() = std::move(factory);
}

void GpuInstallChosenBackend() {
  std::function<std::unique_ptr<GpuBackend>()> factory;
  {
    std::lock_guard guard(BackendLock());
    factory = Factory();
  }
  if (factory) {
    GpuInstallBackend(factory());
    return;
  }
  if (g_choice != GpuBackendChoice::kOpenGl) {
    GpuInstallBackend(nullptr);
    return;
  }
  if (NullBackendAsked()) {
    rex::log::Get("gpu").info("the device draws through null: {} asks for it, so no frame is rasterised",
                              kNullBackendVariable);
    GpuInstallBackend(nullptr);
    return;
  }
  std::string error;
  std::unique_ptr<GpuBackend> backend = CreateGlBackendForWindowOrHeadless(&error);
  if (!backend) {
    rex::ui::ReportGraphicsFailure(
        fmt::format("No OpenGL back end could be made ({}); the picture stays black", error));
    GpuInstallBackend(nullptr);
    return;
  }
  // Every value of gpu_backend draws through OpenGL: no other back end is built.
  const std::string& asked = FLAGS_gpu_backend_storage_();
  const std::string why =
      asked == "auto"
          ? std::string("gpu_backend \"auto\" takes the one back end this build has")
          : fmt::format("gpu_backend \"{}\" asks for {}, which this build does not have: only OpenGL is built", asked,
                        asked == "d3d12"    ? "Direct3D 12"
                        : asked == "vulkan" ? "Vulkan"
                                            : asked);
  rex::log::Get("gpu").info("the device draws through {}; {}", backend->name(), why);
  GpuInstallBackend(std::move(backend));
}

}  // namespace sdk::gpu
