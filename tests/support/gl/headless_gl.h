// A headless GL context for the read-back tests: Mesa's software rasteriser
// (llvmpipe) on EGL's surfaceless platform. A test calls
// QVR1_REQUIRE_GL_OR_SKIP() first; it skips, naming the EGL error, only when
// EGL cannot give a context and QVR1_REQUIRE_GL is unset (scripts/test.sh sets
// it, so a missing context fails there).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "rex/ui/guest_gl_context.h"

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

}  // namespace qvr1::testing

#define QVR1_REQUIRE_GL_OR_SKIP()                                                                   \
  do {                                                                                              \
    const std::string& qvr1_gl_reason = ::qvr1::testing::GlUnavailableReason();                     \
    if (!qvr1_gl_reason.empty()) {                                                                  \
      if (::qvr1::testing::GlRequired()) FAIL() << "QVR1_REQUIRE_GL is set but " << qvr1_gl_reason; \
      GTEST_SKIP() << "no EGL context here: " << qvr1_gl_reason;                                    \
    }                                                                                               \
  } while (0)
