// The launcher: the window the user sees after start-up and before the game
// runs. Five tabs (Video, Audio, Input, Mods, Dev) edit the shell's flags in
// memory; "Save settings" writes the settings file and "Play" (or Enter, while
// no text field has the keyboard) saves, applies the settings to the runtime,
// closes the launcher and calls the Play callback once. A save that fails is
// shown with the file's path and the reason; a Play whose save fails while no
// such notice was on screen only shows it, and the next Play starts the game.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "rex/ui/imgui_dialog.h"
#include "src/launcher/launcher_state/file_picker.h"
#include "src/launcher/launcher_state/mod_list.h"
#include "src/launcher/mod_pipeline/mod_pipeline.h"

namespace qvr1::launcher {

class LauncherDialog;

// The display name of a manifest type ("Port K3->K1", ..., "Other").
const char* ModTypeName(const std::string& type);
// The Mods tab: the mod manager and the model pipeline section.
void DrawModsTab(LauncherDialog& dialog);

class LauncherDialog : public rex::ui::ImGuiDialog {
 public:
  LauncherDialog(rex::ui::ImGuiDrawer* drawer, std::function<void()> on_play);
  // For tests: the mods folder and the pipeline's folders are given.
  LauncherDialog(rex::ui::ImGuiDrawer* drawer, std::function<void()> on_play, PipelinePaths paths);
  ~LauncherDialog() override;

  // Returns once no pipeline command runs any more.
  void WaitForPipeline();

  ModPipeline& mod_pipeline() { return pipeline; }

  // For tests: where the last frame drew a widget, in window pixels. Known are
  // the tab labels, each shown tab's body ("##video_settings", ...), "VSync",
  // the keybind fields and the notice under one that names no key, "Save settings", "Play", the "settings file notice",
  // the "settings save notice", the Mods tab's notice that it found no mod, its count of mods and each mod's count of
  // files (under their texts); a widget that was not drawn in the last frame (a hidden tab's) has none.
  struct DrawnRect {
    ImVec2 min;
    ImVec2 max;
  };
  std::optional<DrawnRect> drawn_rect(std::string_view label) const;

 protected:
  void OnDraw(ImGuiIO& io) override;

 private:
  friend void DrawModsTab(LauncherDialog& dialog);

  // Remembers where ImGui drew the last widget, under this label.
  void NoteDrawnItem(const char* label);
  void DrawSettingsFileNotice();
  void DrawTab(const char* label, const char* child_id, void (*draw_body)(LauncherDialog&));
  void DrawVideoTab();
  void DrawAudioTab();
  void DrawInputTab();
  void DrawDevTab();
  void DrawModManager();
  void DrawManifestEditor();
  void DrawModelPipeline();
  void DrawPortBlock();
  void DrawSwapBlock();
  void DrawPipelineStatus();
  void DrawAfsPicker(const char* caption, const char* id, char* buffer, int which);
  void StoreAfsPath(int which, const std::string& path);
  void Play();

  std::function<void()> on_play;
  ModPipeline pipeline;
  std::filesystem::path mods_root_;
  ModList mod_list_;
  int32_t port_source_index = -1;
  int32_t port_target_index = -1;
  int32_t swap_source_index = -1;
  int32_t swap_target_index = -1;
  bool catalog_requested = false;
  bool pipeline_was_running = false;
  char output_view[8192] = {};
  bool editor_open = false;
  std::string editor_mod;
  char editor_description[2048] = {};
  char editor_author[256] = {};
  char editor_version[128] = {};
  char afs_k1_path_buffer[512] = {};
  char afs_k3_path_buffer[512] = {};
  bool afs_buffers_loaded = false;
  FilePicker file_picker_;
  int file_picker_target_ = 0;                                 // the path the open picker fills: 1 = K1, 2 = K3
  std::map<std::string, DrawnRect, std::less<>> drawn_rects_;  // of the last frame
};

}  // namespace qvr1::launcher
