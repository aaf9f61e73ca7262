#include "rex/ui/log_console_dialog.h"

#include "rex/logging/log.h"

namespace rex::ui {

LogConsoleDialog::LogConsoleDialog(ImGuiDrawer* drawer)
    : ImGuiDialog(drawer), sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(kLines)) {
  sink_->set_pattern("[%H:%M:%S] [%n] [%l] %v");
  log::AddSink(sink_);
}

LogConsoleDialog::~LogConsoleDialog() { log::RemoveSink(sink_); }

void LogConsoleDialog::OnDraw(ImGuiIO& io) {
  ImGui::SetNextWindowPos(ImVec2(0, 0), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(io.DisplaySize.x, io.DisplaySize.y * 0.4f), ImGuiCond_FirstUseEver);
  if (ImGui::Begin("Log console##rex")) {
    for (const std::string& line : sink_->last_formatted()) ImGui::TextUnformatted(line.c_str());
    if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1.0f);
  }
  ImGui::End();
}

}  // namespace rex::ui
