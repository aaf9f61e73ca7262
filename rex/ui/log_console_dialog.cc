/*
 * Draws the recent log lines afresh each frame, one text row per entry.
 */
#include "rex/ui/log_console_dialog.h"

#include "rex/logging/log.h"

namespace rex::ui {

void LogConsoleDialog::OnDraw(ImGuiIO& io) {
  ImGui::SetNextWindowPos(ImVec2(0, 0), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(io.DisplaySize.x, io.DisplaySize.y * 0.4f), ImGuiCond_FirstUseEver);
  if (ImGui::Begin("Log console##rex")) {
    for (const std::string& line : log::RecentLines()) {
      const size_t length = line.ends_with('\n') ? line.size() - 1 : line.size();
      ImGui::TextUnformatted(line.data(), line.data() + length);
    }
    // Follows new lines only while the view is at the bottom, so scrolling up holds the place.
    if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1.0f);
  }
  // ImGui requires End even when Begin returned false.
  ImGui::End();
}

}  // namespace rex::ui
