// The log console (Backtick): the most recent log lines of every category.
#pragma once

#include <memory>

#include <spdlog/sinks/ringbuffer_sink.h>

#include "rex/ui/imgui_dialog.h"

namespace rex::ui {

class LogConsoleDialog : public ImGuiDialog {
 public:
  static constexpr size_t kLines = 500;

  explicit LogConsoleDialog(ImGuiDrawer* drawer);
  ~LogConsoleDialog() override;

 protected:
  void OnDraw(ImGuiIO& io) override;

 private:
  std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
};

}  // namespace rex::ui
