/*
 * Draws the launcher window afresh on each frame and hands over to the game. OnDraw lays out the
 * notices, the tabs and the bottom row, and records where widgets landed so that drawn_rect can
 * report them until the next frame. A click on Play or the Enter key leads to Play, which saves
 * the settings, applies them to the runtime, closes the dialog and then runs the callback.
 */
#include "src/launcher/launcher_state/launcher_dialog.h"

#include <algorithm>
#include <string>

#include "rex/filesystem/executable_folder.h"
#include "rex/logging/log.h"
#include "src/launcher/settings/user_settings.h"
#include "src/mods/mods_folder.h"

namespace qvr1::launcher {
namespace {

constexpr const char* kTitle = "QVR Korvane Valdrenne";
const ImVec4 kHeadingColour(1.0f, 0.7f, 0.1f, 1.0f);
const ImVec4 kNoticeColour(1.0f, 0.8f, 0.3f, 1.0f);
// The height that DrawTab leaves free below a tab's body for the separator and the two buttons.
constexpr float kBottomRowHeight = 40.0f;

}  // namespace

LauncherDialog::LauncherDialog(rex::ui::ImGuiDrawer* drawer, std::function<void()> on_play)
    : LauncherDialog(drawer, std::move(on_play),
                     PipelinePaths{FindProjectRoot(), rex::filesystem::GetExecutableFolder(), FindModsRoot()}) {}

// Inside the parentheses `on_play` is the parameter, which hides the member of the same name.
// mod_list_ is built from mods_root_, so mods_root_ must stay declared before it in the class.
LauncherDialog::LauncherDialog(rex::ui::ImGuiDrawer* drawer, std::function<void()> on_play, PipelinePaths paths)
    : ImGuiDialog(drawer),
      on_play(std::move(on_play)),
      pipeline(paths),
      mods_root_(paths.mods_root),
      mod_list_(mods_root_) {}

LauncherDialog::~LauncherDialog() = default;

void LauncherDialog::WaitForPipeline() { pipeline.WaitForWorker(); }

std::optional<LauncherDialog::DrawnRect> LauncherDialog::drawn_rect(std::string_view label) const {
  // The map compares with std::less<>, so a string_view can be looked up without building a
  // std::string.
  auto it = drawn_rects_.find(label);
  if (it == drawn_rects_.end()) return std::nullopt;
  return it->second;
}

// Reads ImGui's last item, so it has to come straight after the widget it records. A label used
// twice in a frame keeps the later rectangle.
void LauncherDialog::NoteDrawnItem(const char* label) {
  drawn_rects_[label] = DrawnRect{ImGui::GetItemRectMin(), ImGui::GetItemRectMax()};
}

// A tab whose body is drawn in a child region of full width that leaves the bottom row visible.
void LauncherDialog::DrawTab(const char* label, const char* child_id, void (*draw_body)(LauncherDialog&)) {
  // False means that another tab is selected. The label is still on screen then, so its rectangle
  // is noted before the return, and EndTabItem is called only for the selected tab.
  const bool shown = ImGui::BeginTabItem(label);
  NoteDrawnItem(label);
  if (!shown) return;
  ImGui::BeginChild(child_id, ImVec2(0, ImGui::GetContentRegionAvail().y - kBottomRowHeight), true);
  draw_body(*this);
  ImGui::EndChild();
  // After EndChild the last item is the child region itself, so this records the whole body rather
  // than the last widget in it.
  NoteDrawnItem(child_id);
  ImGui::EndTabItem();
}

void LauncherDialog::OnDraw(ImGuiIO& io) {
  // At most 1280x720 and centred: a 1920x1080 display puts the window at (320, 180), and an
  // 800x600 display is filled from (0, 0).
  const ImVec2 size(std::min(io.DisplaySize.x, 1280.0f), std::min(io.DisplaySize.y, 720.0f));
  ImGui::SetNextWindowSize(size, ImGuiCond_Always);
  ImGui::SetNextWindowPos(ImVec2((io.DisplaySize.x - size.x) * 0.5f, (io.DisplaySize.y - size.y) * 0.5f),
                          ImGuiCond_Always, ImVec2(0, 0));
  ImGui::Begin(
      "QVR Korvane Valdrenne##launcher", nullptr,
      ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse);
  ImGui::TextColored(kHeadingColour, "%s", kTitle);
  ImGui::TextDisabled("Recompiled with ReXGlue - Launcher");
  ImGui::Separator();
  // Must come before the first NoteDrawnItem of the frame; otherwise widgets of a tab that is now
  // hidden would keep their old rectangles.
  drawn_rects_.clear();
  DrawSettingsFileNotice();
  if (ImGui::BeginTabBar("##launcher_tabs")) {
    // DrawTab takes a plain function pointer, so these lambdas must not capture; the dialog
    // reaches them as the argument.
    DrawTab("Video", "##video_settings", [](LauncherDialog& dialog) { dialog.DrawVideoTab(); });
    DrawTab("Audio", "##audio_settings", [](LauncherDialog& dialog) { dialog.DrawAudioTab(); });
    DrawTab("Input", "##input_settings", [](LauncherDialog& dialog) { dialog.DrawInputTab(); });
    DrawTab("Mods", "##mods_settings", DrawModsTab);
    DrawTab("Dev", "##dev_settings", [](LauncherDialog& dialog) { dialog.DrawDevTab(); });
    ImGui::EndTabBar();
  }
  ImGui::Separator();
  const bool save_clicked = ImGui::Button("Save settings", ImVec2(180, 0));
  NoteDrawnItem("Save settings");
  if (save_clicked) settings::SaveUserSettings();
  ImGui::SameLine();
  const bool play_clicked = ImGui::Button("Play", ImVec2(240, 0));
  NoteDrawnItem("Play");
  // Enter starts the game, but not while it is typed into a text field.
  const bool enter_pressed =
      !io.WantTextInput && !file_picker_.is_open() && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter), false);
  ImGui::End();
  // Play runs after End, so the window is complete before the dialog closes and the callback
  // starts the game.
  if (play_clicked || enter_pressed) Play();
}

// Tells the player about a settings file that was not applied, and where its
// copy is, and about a save that did not write the file.
void LauncherDialog::DrawSettingsFileNotice() {
  const std::string file_notice = settings::SettingsFileNotice();
  std::string save_notice = settings::SaveFailureNotice();
  if (!save_notice.empty()) save_notice += " Play starts the game with them for this run only.";
  if (file_notice.empty() && save_notice.empty()) return;
  ImGui::PushStyleColor(ImGuiCol_Text, kNoticeColour);
  // Skips an empty notice. The rectangle goes under a fixed label because the notice text varies.
  const auto draw = [this](const std::string& notice, const char* label) {
    if (notice.empty()) return;
    ImGui::TextWrapped("%s", notice.c_str());
    NoteDrawnItem(label);
  };
  draw(file_notice, "settings file notice");
  draw(save_notice, "settings save notice");
  ImGui::PopStyleColor();
  ImGui::Separator();
}

void LauncherDialog::Play() {
  // A save that fails keeps the launcher up once, so that the player reads why
  // before the game starts; Play with that notice on screen starts it unsaved.
  const bool failure_shown = !settings::SaveFailureNotice().empty();
  // The save is tried on each Play. When it keeps failing, the first Play finds failure_shown
  // false and returns, and the next finds it true and goes on.
  if (!settings::SaveUserSettings() && !failure_shown) return;
  settings::ApplyUserSettingsToSdk();
  rex::log::Core().info("qvr1: launcher Play pressed, starting game");
  Close();
  // An empty std::function throws when called, so a launcher without a callback just closes.
  if (on_play) on_play();
}

}  // namespace qvr1::launcher
