/*
 * Draws from a fresh copy of the list at each call, so an unlock on another thread shows at the
 * next draw and no lock is held while drawing.
 */
#include "rex/ui/achievements_dialog.h"

#include "rex/ui/achievements.h"

namespace rex::ui {

void AchievementsDialog::OnDraw(ImGuiIO& io) {
  // The 0.5 pivot centres the window: on a 1280x720 display its middle lands at (640, 360).
  ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x * 0.5f, io.DisplaySize.y * 0.5f), ImGuiCond_FirstUseEver,
                          ImVec2(0.5f, 0.5f));
  ImGui::SetNextWindowSize(ImVec2(420, 320), ImGuiCond_FirstUseEver);
  if (ImGui::Begin("Achievements##rex")) {
    std::vector<Achievement> achievements = ListAchievements();
    if (achievements.empty()) ImGui::TextDisabled("This title has no achievements.");
    int unlocked = 0;
    for (const Achievement& achievement : achievements) unlocked += achievement.unlocked ? 1 : 0;
    if (!achievements.empty()) ImGui::Text("%d of %zu unlocked", unlocked, achievements.size());
    for (const Achievement& achievement : achievements) {
      ImGui::Separator();
      if (achievement.unlocked) {
        ImGui::TextColored(ImVec4(0.45f, 0.9f, 0.45f, 1), "%s", achievement.name.c_str());
      } else {
        ImGui::TextDisabled("%s", achievement.name.c_str());
      }
      ImGui::TextWrapped("%s", achievement.description.c_str());
    }
  }
  // ImGui needs End after each Begin, even when Begin returns false for a collapsed window.
  ImGui::End();
}

}  // namespace rex::ui
