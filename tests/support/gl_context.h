// GL for the read-back tests: the GPU layer's OpenGL back end on Mesa's
// software rasteriser (llvmpipe), on EGL's surfaceless platform. A test calls
// QVR1_REQUIRE_GL_OR_SKIP() first; it skips, naming the EGL error, only when
// EGL cannot give a context and QVR1_REQUIRE_GL is unset (scripts/test.sh sets
// it, so a missing context fails there).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "rex/ui/guest_gl_context.h"
#include "sdk/gpu/gl/gl_backend.h"
#include "sdk/gpu/gpu_backend.h"

namespace qvr1::testing {

// The GL tests' pictures must not depend on the machine's GPU.
inline void ForceSoftwareGl() { setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1); }

// Empty when a GL context can be made; else why not. Tried once per test program.
inline const std::string& GlUnavailableReason() {
  static const std::string reason = [] {
    ForceSoftwareGl();
    std::string error;
    const std::unique_ptr<rex::ui::GuestGlContext> context = rex::ui::CreateHeadlessGuestGlContext(&error);
    return context ? std::string() : error.empty() ? std::string("no GL context") : error;
  }();
  return reason;
}

inline bool GlRequired() {
  const char* required = std::getenv("QVR1_REQUIRE_GL");
  return required != nullptr && *required != '\0' && std::string(required) != "0";
}

// A GL back end on a new headless context; `path` "33" forces the 3.3 path
// (QVR1_GL_PATH). Fails the test (and returns null) when it cannot be made.
inline std::unique_ptr<sdk::gpu::GpuBackend> MakeGlBackend(const char* path = "45") {
  ForceSoftwareGl();
  setenv("QVR1_GL_PATH", path, 1);
  std::string error;
  std::shared_ptr<rex::ui::GuestGlContext> context = rex::ui::CreateHeadlessGuestGlContext(&error);
  std::unique_ptr<sdk::gpu::GpuBackend> backend =
      context ? sdk::gpu::CreateGlBackend(std::move(context), &error) : nullptr;
  EXPECT_NE(backend, nullptr) << error;
  return backend;
}

// Puts a GL back end on a new headless context in force for the device already
// made, on the given path. Fails the test when the back end cannot be made.
inline void InstallGlBackend(const char* path = "45") {
  std::unique_ptr<sdk::gpu::GpuBackend> backend = MakeGlBackend(path);
  ASSERT_NE(backend, nullptr);
  sdk::gpu::GpuInstallBackend(std::move(backend));
}

// Makes every device created from now on draw through GL, on the given path; undone by the destructor.
class ScopedGlDevices {
 public:
  explicit ScopedGlDevices(const char* path = "45") {
    ForceSoftwareGl();
    setenv("QVR1_GL_PATH", path, 1);
    sdk::gpu::GpuChooseBackend(sdk::gpu::GpuBackendChoice::kOpenGl);
  }
  ~ScopedGlDevices() {
    sdk::gpu::GpuChooseBackend(sdk::gpu::GpuBackendChoice::kNull);
    unsetenv("QVR1_GL_PATH");
  }
  ScopedGlDevices(const ScopedGlDevices&) = delete;
  ScopedGlDevices& operator=(const ScopedGlDevices&) = delete;
};

}  // namespace qvr1::testing

#define QVR1_REQUIRE_GL_OR_SKIP()                                                                   \
  do {                                                                                              \
    const std::string& qvr1_gl_reason = ::qvr1::testing::GlUnavailableReason();                     \
    if (!qvr1_gl_reason.empty()) {                                                                  \
      if (::qvr1::testing::GlRequired()) FAIL() << "QVR1_REQUIRE_GL is set but " << qvr1_gl_reason; \
      GTEST_SKIP() << "no EGL context here: " << qvr1_gl_reason;                                    \
    }                                                                                               \
  } while (0)
