// Every test of this suite runs with an X display (Xvfb when none is set)
// and with message boxes turned into log lines, so nothing waits for a person.
#include <gtest/gtest.h>

#include <memory>

#include "rex/ui/message_box.h"
#include "tests/support/xvfb_display.h"

namespace {

class DisplayEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    display_ = std::make_unique<qvr1::testing::XvfbDisplay>();
    ASSERT_TRUE(display_->ok()) << display_->error();
    rex::ui::SetMessageBoxHandler([](const std::string&, const std::string&) {});
  }
  void TearDown() override {
    rex::ui::SetMessageBoxHandler({});
    display_.reset();
  }

 private:
  std::unique_ptr<qvr1::testing::XvfbDisplay> display_;
};

[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(new DisplayEnvironment);

}  // namespace
