// The ImGui layer of a window: owns the ImGui context and the SDL2/OpenGL 3
// backends, and runs every registered dialog once per frame; a frame's digest
// tells whether it draws anything other than the frame before it, so that an
// unchanged layer need not be shown again. Without a window it still runs
// frames (display 1280x720, nothing rendered), which lets dialogs be exercised
// without a display.
#pragma once

#include <imgui.h>

#include <cstdint>
#include <vector>

#include <SDL_events.h>

namespace rex::ui {

class ImGuiDialog;
class Window;

class ImGuiDrawer {
 public:
  explicit ImGuiDrawer(Window* window);
  ~ImGuiDrawer();
  ImGuiDrawer(const ImGuiDrawer&) = delete;
  ImGuiDrawer& operator=(const ImGuiDrawer&) = delete;

  // Runs one ImGui frame over every dialog, then deletes the dialogs closed
  // during or before it. Returns the digest of what the frame draws: two
  // frames that draw the same have the same digest.
  uint64_t RunFrame();
  // Renders the frame last run into the current framebuffer.
  void Render();
  // True when ImGui wants the event for itself (typing into a field).
  bool ProcessEvent(const SDL_Event& event);

  bool HasDialogs() const { return !dialogs_.empty(); }
  // Some open dialog wants a frame painted at every turn.
  bool WantsContinuousFrames() const;
  const std::vector<ImGuiDialog*>& dialogs() const { return dialogs_; }
  ImGuiContext* context() const { return context_; }

 private:
  friend class ImGuiDialog;
  void AddDialog(ImGuiDialog* dialog);
  void RemoveDialog(ImGuiDialog* dialog);
  void ScheduleDelete(ImGuiDialog* dialog);
  void DeleteClosedDialogs();

  Window* window_;
  ImGuiContext* context_;
  std::vector<ImGuiDialog*> dialogs_;
  std::vector<ImGuiDialog*> closed_;
};

}  // namespace rex::ui
