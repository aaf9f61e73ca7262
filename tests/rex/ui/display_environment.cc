// Every test of this suite runs with an X display (Xvfb when none is set),
// with message boxes turned into log lines, so nothing waits for a person, and
// with the applications' log file in a temporary folder, so nothing is left beside
// the test program.
#include <gtest/gtest.h>

#include <memory>

#include "rex/cvar/runtime_flags.h"
#include "rex/logging/log.h"
#include "rex/logging/log_setup.h"
#include "rex/ui/message_box.h"
#include "tests/support/host/scoped_temp_dir.h"
#include "tests/support/host/xvfb_display.h"

namespace {

class DisplayEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    display_ = std::make_unique<qvr1::testing::XvfbDisplay>();
    ASSERT_TRUE(display_->ok()) << display_->error();
    rex::ui::SetMessageBoxHandler([](const std::string&, const std::string&) {});
    log_folder_ = std::make_unique<qvr1::testing::ScopedTempDir>();
    FLAGS_log_file_storage_() = (log_folder_->path() / "test.log").string();
  }
  void TearDown() override {
    rex::ShutdownLogging();
    FLAGS_log_file_storage_().clear();
    log_folder_.reset();
    rex::ui::SetMessageBoxHandler({});
    display_.reset();
  }

 private:
  std::unique_ptr<qvr1::testing::XvfbDisplay> display_;
  std::unique_ptr<qvr1::testing::ScopedTempDir> log_folder_;
};

[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(new DisplayEnvironment);

}  // namespace
