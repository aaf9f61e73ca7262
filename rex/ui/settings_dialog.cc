/*
 * Refills each field every frame, from pending text in edits_ if there is any and otherwise from
 * the cvar registry. Typed text stays pending until Enter hands it to the registry. Success drops
 * the pending text, while a refusal keeps it, so the user can correct it with the error on show.
 */
#include "rex/ui/settings_dialog.h"

#include <array>
#include <cstring>
#include <vector>

#include "rex/cvar/cvar.h"

namespace rex::ui {

SettingsDialog::SettingsDialog(ImGuiDrawer* drawer) : ImGuiDialog(drawer) {}

bool SettingsDialog::ApplyEdit(const std::string& flag, const std::string& text) {
  if (!cvar::SetFlagByName(flag, text)) {
    last_error_ = "\"" + text + "\" is not a valid value for " + flag;
    return false;
  }
  last_error_.clear();
  edits_.erase(flag);
  return true;
}

void SettingsDialog::DrawFlag(const std::string& name) {
  std::optional<cvar::FlagEntry> entry = cvar::FindFlag(name);
  if (!entry) return;
  auto edit = edits_.find(name);
  std::string value = edit != edits_.end() ? edit->second : cvar::GetFlagText(name).value_or("");
  std::array<char, 512> buffer{};
  std::strncpy(buffer.data(), value.c_str(), buffer.size() - 1);
  // Every field has the label "##value", so the flag name on the ID stack is what keeps their
  // ImGui states apart.
  ImGui::PushID(name.c_str());
  ImGui::SetNextItemWidth(260);
  bool confirmed = ImGui::InputText("##value", buffer.data(), buffer.size(), ImGuiInputTextFlags_EnterReturnsTrue);
  if (ImGui::IsItemEdited()) edits_[name] = buffer.data();
  // Must follow the store into edits_: in the other order, text edited and confirmed in the same
  // frame would stay pending after it was applied.
  if (confirmed) ApplyEdit(name, buffer.data());
  ImGui::SameLine();
  ImGui::TextUnformatted(name.c_str());
  if (ImGui::IsItemHovered() && !entry->description.empty()) ImGui::SetTooltip("%s", entry->description.c_str());
  ImGui::PopID();
}

void SettingsDialog::OnDraw(ImGuiIO& io) {
  ImGui::SetNextWindowSize(ImVec2(640, io.DisplaySize.y * 0.7f), ImGuiCond_FirstUseEver);
  if (ImGui::Begin("Settings##rex")) {
    ImGui::TextDisabled("F4 closes this window.");
    ImGui::TextDisabled("Enter applies a value.");
    if (!last_error_.empty()) ImGui::TextColored(ImVec4(1, 0.4f, 0.4f, 1), "%s", last_error_.c_str());
    std::map<std::string, std::vector<std::string>> by_category;
    for (const std::string& name : cvar::FlagNames()) {
      std::optional<cvar::FlagEntry> entry = cvar::FindFlag(name);
      if (entry) by_category[entry->category].push_back(name);
    }
    for (const auto& [category, names] : by_category) {
      if (!ImGui::CollapsingHeader(category.empty() ? "General" : category.c_str())) continue;
      for (const std::string& name : names) DrawFlag(name);
    }
  }
  // ImGui needs End for every Begin, even one that returned false.
  ImGui::End();
}

}  // namespace rex::ui
