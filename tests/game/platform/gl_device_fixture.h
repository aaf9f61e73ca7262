// A renderer whose device draws through the GL back end on one of the GL
// paths, with or without multisampling, for the read-back tests: the test's
// parameter is the path's case, or a tuple that starts with it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <tuple>

#include "rex/ui/frame_image.h"
#include "tests/game/platform/device_fixture.h"
#include "tests/support/gl/gl_context.h"

namespace qvr1::testing {

template <typename Param>
class GlDeviceTest : public RenderDeviceTest, public ::testing::WithParamInterface<Param> {
 protected:
  void SetUp() override {
    RenderDeviceTest::SetUp();
    QVR1_REQUIRE_GL_OR_SKIP();
    gl_.emplace(DrawCaseOf(this->GetParam()));
  }
  void TearDown() override {
    RenderDeviceTest::TearDown();
    gl_.reset();
  }

 private:
  static const GlDrawCase& DrawCaseOf(const GlDrawCase& c) { return c; }
  template <typename... Rest>
  static const GlDrawCase& DrawCaseOf(const std::tuple<GlDrawCase, Rest...>& c) {
    return std::get<0>(c);
  }

  std::optional<ScopedGlDrawCase> gl_;
};

// A pixel of a read-back picture as opaque A8R8G8B8.
inline uint32_t Argb(const rex::ui::FrameImage& image, int x, int y) {
  const uint8_t* p = image.Pixel(x, y);
  return 0xFF000000u | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
}

}  // namespace qvr1::testing
