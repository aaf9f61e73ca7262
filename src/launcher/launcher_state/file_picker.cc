/*
 * Runs a modal file picker across frames: Open sets the starting folder and requests the popup,
 * and Draw, called each frame, shows it until a file is chosen or the popup closes. Changing the
 * folder or the filter always ends in Relist, which rebuilds the entries and the error text from
 * disk. Resolve decides what counts as a valid choice for both the accept button and a
 * double-click.
 */
#include "src/launcher/launcher_state/file_picker.h"

#include <imgui.h>

#include <algorithm>
#include <cstring>

#include "src/mods/utf8_path.h"

namespace qvr1::launcher {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPopupId = "Buscar archivo##afs_picker";
constexpr const char* kFilterNames[] = {"AFS archives (*.afs)", "All files (*.*)"};

// Ignores case, so "DATA.AFS" matches. The lambda takes unsigned char because std::tolower is
// undefined for negative char values.
bool IsAfs(const fs::path& path) {
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return extension == ".afs";
}

}  // namespace

void FilePicker::Open(const std::string& current_path) {
  fs::path folder = PathFromUtf8(current_path).parent_path();
  std::error_code error;
  if (current_path.empty() || !fs::is_directory(folder, error)) folder = fs::current_path(error);
  name_buffer_[0] = '\0';
  EnterFolder(folder);
  open_ = true;
  // The popup is only requested here; Draw opens it, so that ImGui sees OpenPopup and
  // BeginPopupModal in the same window and ID scope.
  popup_requested_ = true;
}

void FilePicker::EnterFolder(const fs::path& folder) {
  folder_ = folder.lexically_normal();
  Relist();
}

void FilePicker::SetFilter(int filter) {
  filter_ = filter;
  Relist();
}

// Uses the error_code overloads, so an unreadable folder does not throw. An error ends the loop,
// keeps the entries read so far and leaves its message for Draw to show.
void FilePicker::Relist() {
  entries_.clear();
  error_.clear();
  std::error_code error;
  fs::directory_iterator it(folder_, error);
  for (; !error && it != fs::directory_iterator(); it.increment(error)) {
    std::error_code status_error;
    const bool folder = it->is_directory(status_error);
    // Folders stay under either filter. An entry whose status cannot be read counts as neither
    // folder nor regular file and is left out.
    if (!folder && (!it->is_regular_file(status_error) || (filter_ == 0 && !IsAfs(it->path())))) continue;
    entries_.push_back({PathToUtf8(it->path().filename()), folder});
  }
  if (error) error_ = error.message();
  // Folders come first, then names in byte order, so "B" sorts before "a".
  std::sort(entries_.begin(), entries_.end(),
            [](const Entry& a, const Entry& b) { return a.folder != b.folder ? a.folder : a.name < b.name; });
}

std::optional<fs::path> FilePicker::Resolve(const std::string& typed_name) const {
  if (typed_name.empty()) return std::nullopt;
  fs::path file = PathFromUtf8(typed_name);
  // An absolute path is taken as it is and ignores the folder on show. With the AFS filter and the
  // folder /games, "data" becomes /games/data.afs, while "data.bin" keeps its extension.
  if (file.is_relative()) file = folder_ / file;
  if (filter_ == 0 && !file.has_extension()) file += ".afs";
  std::error_code error;
  if (!fs::is_regular_file(file, error)) return std::nullopt;
  return file.lexically_normal();
}

std::optional<std::string> FilePicker::Draw() {
  if (!open_) return std::nullopt;
  if (popup_requested_) {
    ImGui::OpenPopup(kPopupId);
    popup_requested_ = false;
  }
  std::optional<std::string> chosen;
  ImGui::SetNextWindowSize(ImVec2(640, 420), ImGuiCond_Appearing);
  // False means that ImGui no longer has the popup open, so the picker's own state follows.
  // EndPopup may be called only after a true result.
  if (!ImGui::BeginPopupModal(kPopupId, nullptr, ImGuiWindowFlags_NoSavedSettings)) {
    open_ = false;
    return std::nullopt;
  }
  ImGui::TextUnformatted(PathToUtf8(folder_).c_str());
  ImGui::SetNextItemWidth(220);
  int filter = filter_;
  if (ImGui::Combo("##picker_filter", &filter, kFilterNames, 2)) SetFilter(filter);
  ImGui::SameLine();
  if (ImGui::Button("..")) EnterFolder(folder_.parent_path());
  ImGui::BeginChild("##picker_list", ImVec2(0, -ImGui::GetFrameHeightWithSpacing() * 2), true);
  if (!error_.empty()) ImGui::TextColored(ImVec4(1.0f, 0.3f, 0.3f, 1.0f), "%s", error_.c_str());
  // The folder change waits until the loop is over: EnterFolder relists and clears entries_, which
  // would invalidate the iteration and the `entry` reference.
  std::optional<fs::path> enter;
  for (const Entry& entry : entries_) {
    const std::string label = entry.folder ? entry.name + "/" : entry.name;
    const bool selected = !entry.folder && entry.name == name_buffer_;
    if (ImGui::Selectable(label.c_str(), selected, ImGuiSelectableFlags_AllowDoubleClick)) {
      if (entry.folder) {
        enter = folder_ / PathFromUtf8(entry.name);
      } else {
        // A single click on a file only fills the name field. The double-click resolves the
        // entry's own name, not the field, which holds at most 259 bytes.
        std::snprintf(name_buffer_, sizeof(name_buffer_), "%s", entry.name.c_str());
        if (ImGui::IsMouseDoubleClicked(0)) {
          if (const std::optional<fs::path> file = Resolve(entry.name)) chosen = PathToUtf8(*file);
        }
      }
    }
  }
  ImGui::EndChild();
  if (enter) EnterFolder(*enter);
  ImGui::SetNextItemWidth(-1);
  ImGui::InputText("##picker_name", name_buffer_, sizeof(name_buffer_));
  // Checked again on every frame, so the button follows the typed text. A disabled button never
  // reports a click, so *resolved is read only when it holds a path.
  const std::optional<fs::path> resolved = Resolve(name_buffer_);
  ImGui::BeginDisabled(!resolved);
  if (ImGui::Button("Abrir", ImVec2(120, 0))) chosen = PathToUtf8(*resolved);
  ImGui::EndDisabled();
  ImGui::SameLine();
  if (ImGui::Button("Cancelar", ImVec2(120, 0))) {
    open_ = false;
    ImGui::CloseCurrentPopup();
  }
  if (chosen) {
    open_ = false;
    ImGui::CloseCurrentPopup();
  }
  ImGui::EndPopup();
  return chosen;
}

}  // namespace qvr1::launcher
