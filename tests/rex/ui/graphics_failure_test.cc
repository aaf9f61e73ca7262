// A graphics failure is an error in the log each time, and the first of a run
// also an error box naming it.
#include "rex/ui/graphics_failure.h"

#include <gtest/gtest.h>

#include "rex/ui/message_box.h"
#include "tests/support/host/log_capture.h"

namespace rex::ui {
namespace {

TEST(GraphicsFailureTest, EveryFailureIsLoggedAndTheFirstShowsABox) {
  std::vector<std::string> boxes;
  SetMessageBoxHandler(
      [&](const std::string& title, const std::string& message) { boxes.push_back(title + ": " + message); });
  qvr1::testing::LogCapture log;
  ReportGraphicsFailure("No OpenGL context could be made (no EGL display); the picture stays black");
  ReportGraphicsFailure("The program v3/p5 failed to compile; its draws show nothing");
  SetMessageBoxHandler([](const std::string&, const std::string&) {});
  EXPECT_TRUE(log.Contains("Graphics: No OpenGL context could be made (no EGL display); the picture stays black"));
  EXPECT_TRUE(log.Contains("Graphics: The program v3/p5 failed to compile; its draws show nothing"));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(
      boxes[0].rfind("Graphics error: No OpenGL context could be made (no EGL display); the picture stays black.", 0),
      0u)
      << boxes[0];
}

}  // namespace
}  // namespace rex::ui
