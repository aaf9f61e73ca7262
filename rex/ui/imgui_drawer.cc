#include "rex/ui/imgui_drawer.h"

#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>

#include "rex/ui/imgui_dialog.h"
#include "rex/ui/window.h"

namespace rex::ui {

ImGuiDrawer::ImGuiDrawer(Window* window) : window_(window), context_(ImGui::CreateContext()) {
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // window places are not persisted between runs
  ImGui::StyleColorsDark();
  if (window_) {
    window_->MakeCurrent();
    ImGui_ImplSDL2_InitForOpenGL(window_->sdl_window(), window_->gl_context());
    ImGui_ImplOpenGL3_Init("#version 330 core");
  } else {
    io.DisplaySize = ImVec2(1280, 720);
    io.Fonts->Build();
  }
}

ImGuiDrawer::~ImGuiDrawer() {
  DeleteClosedDialogs();
  // Dialogs still open belong to their owners; they outlive the drawer detached.
  for (ImGuiDialog* dialog : dialogs_) dialog->drawer_ = nullptr;
  dialogs_.clear();
  ImGui::SetCurrentContext(context_);
  if (window_) {
    window_->MakeCurrent();
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
  }
  ImGui::DestroyContext(context_);
}

bool ImGuiDrawer::WantsContinuousFrames() const {
  return std::any_of(dialogs_.begin(), dialogs_.end(), [](const ImGuiDialog* dialog) {
    return !dialog->close_pending() && dialog->WantsContinuousFrames();
  });
}

void ImGuiDrawer::AddDialog(ImGuiDialog* dialog) { dialogs_.push_back(dialog); }

void ImGuiDrawer::RemoveDialog(ImGuiDialog* dialog) {
  std::erase(dialogs_, dialog);
  std::erase(closed_, dialog);
}

void ImGuiDrawer::ScheduleDelete(ImGuiDialog* dialog) {
  if (std::find(closed_.begin(), closed_.end(), dialog) == closed_.end()) closed_.push_back(dialog);
}

void ImGuiDrawer::DeleteClosedDialogs() {
  while (!closed_.empty()) {
    ImGuiDialog* dialog = closed_.back();
    closed_.pop_back();
    delete dialog;  // its destructor removes it from dialogs_
  }
}

bool ImGuiDrawer::ProcessEvent(const SDL_Event& event) {
  if (!window_) return false;
  ImGui::SetCurrentContext(context_);
  ImGui_ImplSDL2_ProcessEvent(&event);
  ImGuiIO& io = ImGui::GetIO();
  bool keyboard = event.type == SDL_KEYDOWN || event.type == SDL_KEYUP || event.type == SDL_TEXTINPUT;
  return keyboard && io.WantTextInput;
}

void ImGuiDrawer::Draw() {
  ImGui::SetCurrentContext(context_);
  if (window_) {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
  } else {
    ImGui::GetIO().DeltaTime = 1.0f / 60.0f;
  }
  ImGui::NewFrame();
  ImGuiIO& io = ImGui::GetIO();
  // A dialog may open or close others while it draws; the frame draws the
  // dialogs that were open when it began and are still registered.
  std::vector<ImGuiDialog*> frame_dialogs = dialogs_;
  for (ImGuiDialog* dialog : frame_dialogs) {
    if (std::find(dialogs_.begin(), dialogs_.end(), dialog) == dialogs_.end()) continue;
    if (dialog->close_pending_) continue;
    if (!dialog->shown_) {
      dialog->shown_ = true;
      dialog->OnShow();
    }
    dialog->OnDraw(io);
  }
  ImGui::Render();
  if (window_) ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  DeleteClosedDialogs();
}

}  // namespace rex::ui
