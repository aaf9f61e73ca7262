// The ImGui layer of a window: owns the ImGui context and the SDL2/OpenGL 3
// backends, and runs every registered dialog once per frame; a frame's digest
// tells whether it draws anything other than the frame before it, so that an
// unchanged layer need not be shown again. Without a window it still runs
// frames (display 1280x720, nothing rendered), which lets dialogs be exercised
// without a display.
//
// The pointer and its buttons reach ImGui from the window's events, spread over
// frames: a button that goes down or up waits for the next frame when the pointer
// moved in this one (or the same button changed already), and a move after a
// button change waits too. ImGui takes a press on a widget only when the frame
// before saw the pointer over it (or over nothing), so a move and a click that
// came between two frames (a quick player, xdotool) clicked the widget the
// pointer had left, which took the press; a second click was needed.
//
// Keys are spread the same way: a key that changes again waits for the next
// frame, with the keys and typed text behind it. ImGui sees only whether a key is
// down at each frame, so a release and a press again between two frames (a slow
// frame on a software rasteriser, xdotool) was no press at all.
#pragma once

#include <imgui.h>

#include <array>
#include <cfloat>
#include <cstdint>
#include <deque>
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
  // Some open dialog wants a frame painted at every turn, or pointer or key events wait for their frame.
  bool WantsContinuousFrames() const;
  const std::vector<ImGuiDialog*>& dialogs() const { return dialogs_; }
  ImGuiContext* context() const { return context_; }

 private:
  friend class ImGuiDialog;
  void AddDialog(ImGuiDialog* dialog);
  void RemoveDialog(ImGuiDialog* dialog);
  void ScheduleDelete(ImGuiDialog* dialog);
  void DeleteClosedDialogs();
  // Takes the pointer events this frame may see into the pointer state and hands it to ImGui.
  void TakePointerEvents();
  // Hands ImGui the key and text events this frame may see, in order.
  void TakeKeyEvents();

  Window* window_;
  ImGuiContext* context_;
  std::vector<ImGuiDialog*> dialogs_;
  std::vector<ImGuiDialog*> closed_;
  std::deque<SDL_Event> pointer_events_;  // moves, button changes and the pointer leaving, in order
  ImVec2 pointer_position_{-FLT_MAX, -FLT_MAX};
  std::array<bool, 3> buttons_down_{};  // left, right, middle
  std::deque<SDL_Event> key_events_;    // key changes and typed text, in order
};

}  // namespace rex::ui
