// GL for the GPU layer's read-back tests: its OpenGL back end on a headless
// context (tests/support/gl/headless_gl.h, which gives QVR1_REQUIRE_GL_OR_SKIP).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "rex/cvar/runtime_flags.h"
#include "rex/ui/guest_gl_context.h"
#include "sdk/gpu/gl/gl_backend.h"
#include "sdk/gpu/gpu_backend.h"
#include "tests/support/gl/headless_gl.h"

namespace qvr1::testing {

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

// A GL path and whether the frame's targets are multisampled, for suites whose
// pictures hold either way.
struct GlDrawCase {
  const char* path;
  bool multisampled;
};
inline void PrintTo(const GlDrawCase& c, std::ostream* os) {
  *os << "path " << c.path << (c.multisampled ? ", 2x multisampled" : "");
}
inline std::string GlDrawCaseName(const ::testing::TestParamInfo<GlDrawCase>& info) {
  return std::string("Path") + info.param.path + (info.param.multisampled ? "Msaa2x" : "");
}
inline constexpr GlDrawCase kGlDrawCases[] = {{"45", false}, {"33", false}, {"45", true}, {"33", true}};

// Every device made from now on draws through GL as the case asks; undone by the destructor.
class ScopedGlDrawCase {
 public:
  explicit ScopedGlDrawCase(const GlDrawCase& c) : devices_(c.path), saved_(FLAGS_native_2x_msaa_storage_()) {
    FLAGS_native_2x_msaa_storage_() = c.multisampled;
  }
  ~ScopedGlDrawCase() { FLAGS_native_2x_msaa_storage_() = saved_; }
  ScopedGlDrawCase(const ScopedGlDrawCase&) = delete;
  ScopedGlDrawCase& operator=(const ScopedGlDrawCase&) = delete;

 private:
  ScopedGlDevices devices_;
  bool saved_;
};

}  // namespace qvr1::testing
