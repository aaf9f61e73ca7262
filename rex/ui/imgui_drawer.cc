/*
 * Gathers SDL events between frames and turns them, with the registered dialogs, into one ImGui
 * frame at a time. ProcessEvent puts pointer and key events in two queues; RunFrame takes from
 * them what one frame may see, draws the dialogs, deletes the closed ones and returns a hash of
 * the draw data. Render then draws that same data and can do so again without a new frame. ImGui
 * works on a global current context, so the entry points that call it select this drawer's own
 * first.
 */
#include "rex/ui/imgui_drawer.h"

#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <cstddef>
#include <optional>

#include "rex/ui/imgui_dialog.h"
#include "rex/ui/window.h"

namespace rex::ui {
namespace {

// 64-bit FNV-1a over bytes, continued from `hash`.
uint64_t HashBytes(uint64_t hash, const void* data, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  // The product wraps modulo 2^64, as unsigned arithmetic does. A size of zero returns the hash
  // unchanged and never reads the pointer, which covers empty buffers.
  for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 0x100000001B3ull;
  return hash;
}
template <typename T>
uint64_t HashValue(uint64_t hash, const T& value) {
  // Hashes the bytes of the object itself, so T must have no padding: stray padding bytes would
  // give equal values different hashes.
  return HashBytes(hash, &value, sizeof(value));
}

// What the draw data puts on screen: the display's size, and each list's
// vertices, indices and commands (their clip rectangles, textures and ranges).
uint64_t DrawDataDigest(const ImDrawData& data) {
  uint64_t hash = 0xCBF29CE484222325ull;
  hash = HashValue(hash, data.DisplayPos);
  hash = HashValue(hash, data.DisplaySize);
  hash = HashValue(hash, data.FramebufferScale);
  for (int i = 0; i < data.CmdListsCount; ++i) {
    const ImDrawList& list = *data.CmdLists[i];
    hash = HashBytes(hash, list.VtxBuffer.Data, static_cast<size_t>(list.VtxBuffer.Size) * sizeof(ImDrawVert));
    hash = HashBytes(hash, list.IdxBuffer.Data, static_cast<size_t>(list.IdxBuffer.Size) * sizeof(ImDrawIdx));
    // Commands are hashed by field rather than as whole structs, which keeps padding and fields
    // that are not listed here out of the digest.
    for (const ImDrawCmd& command : list.CmdBuffer) {
      hash = HashValue(hash, command.ClipRect);
      hash = HashValue(hash, command.TextureId);
      hash = HashValue(hash, command.VtxOffset);
      hash = HashValue(hash, command.IdxOffset);
      hash = HashValue(hash, command.ElemCount);
    }
  }
  return hash;
}

// The pointer button an event presses or releases: 0 left, 1 right, 2 middle; nothing for other events and buttons.
std::optional<size_t> ButtonIndex(const SDL_Event& event) {
  if (event.type != SDL_MOUSEBUTTONDOWN && event.type != SDL_MOUSEBUTTONUP) return std::nullopt;
  switch (event.button.button) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return std::nullopt;
  }
}

bool IsKeyChange(const SDL_Event& event) { return event.type == SDL_KEYDOWN || event.type == SDL_KEYUP; }

}  // namespace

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
    // With no render backend to build the font atlas, it has to be built here, since
    // ImGui::NewFrame expects it ready.
    io.Fonts->Build();
  }
}

ImGuiDrawer::~ImGuiDrawer() {
  // Runs while the drawer is still whole, because each deleted dialog calls back into
  // RemoveDialog.
  DeleteClosedDialogs();
  // Dialogs still open belong to their owners; they outlive the drawer detached.
  for (ImGuiDialog* dialog : dialogs_) dialog->drawer_ = nullptr;
  dialogs_.clear();
  ImGui::SetCurrentContext(context_);
  if (window_) {
    // The OpenGL backend frees its GL objects on shutdown, which needs their context current.
    window_->MakeCurrent();
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
  }
  ImGui::DestroyContext(context_);
}

bool ImGuiDrawer::WantsContinuousFrames() const {
  // One frame may take only part of a queue, so events left over must bring about the next frame
  // themselves.
  return !pointer_events_.empty() || !key_events_.empty() ||
         std::any_of(dialogs_.begin(), dialogs_.end(), [](const ImGuiDialog* dialog) {
           return !dialog->close_pending() && dialog->WantsContinuousFrames();
         });
}

void ImGuiDrawer::AddDialog(ImGuiDialog* dialog) { dialogs_.push_back(dialog); }

void ImGuiDrawer::RemoveDialog(ImGuiDialog* dialog) {
  std::erase(dialogs_, dialog);
  // A closed dialog that its owner deletes before the drawer does must leave this list too, or
  // DeleteClosedDialogs would delete it again.
  std::erase(closed_, dialog);
}

void ImGuiDrawer::ScheduleDelete(ImGuiDialog* dialog) {
  if (std::find(closed_.begin(), closed_.end(), dialog) == closed_.end()) closed_.push_back(dialog);
}

void ImGuiDrawer::DeleteClosedDialogs() {
  // The entry is popped before the delete and the list is read afresh each time round, so a
  // destructor may close or delete other dialogs without upsetting the loop.
  while (!closed_.empty()) {
    ImGuiDialog* dialog = closed_.back();
    closed_.pop_back();
    delete dialog;  // its destructor removes it from dialogs_
  }
}

// Pointer and key events only join their queues here and other events go to the backend at once;
// the pointer leaving the window does both. The result rests on WantTextInput as the last frame
// left it, since a queued key has not reached ImGui yet.
bool ImGuiDrawer::ProcessEvent(const SDL_Event& event) {
  if (!window_) return false;
  ImGui::SetCurrentContext(context_);
  const bool pointer_left = event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_LEAVE;
  const bool keyboard = IsKeyChange(event) || event.type == SDL_TEXTINPUT;
  if (event.type == SDL_MOUSEMOTION || ButtonIndex(event) || pointer_left) pointer_events_.push_back(event);
  if (keyboard) key_events_.push_back(event);
  if (event.type != SDL_MOUSEMOTION && !ButtonIndex(event) && !keyboard) ImGui_ImplSDL2_ProcessEvent(&event);
  return keyboard && ImGui::GetIO().WantTextInput;
}

// Stops at the first key that already changed in this frame and leaves the rest queued in order.
// With A down, B down, A up and a text event waiting, the first frame takes the two presses, and
// the release and the text wait for the next. Text events alone never stop the loop.
void ImGuiDrawer::TakeKeyEvents() {
  std::vector<SDL_Scancode> changed;
  while (!key_events_.empty()) {
    const SDL_Event& event = key_events_.front();
    if (IsKeyChange(event)) {
      const SDL_Scancode key = event.key.keysym.scancode;
      if (std::find(changed.begin(), changed.end(), key) != changed.end()) break;
      changed.push_back(key);
    }
    ImGui_ImplSDL2_ProcessEvent(&event);
    key_events_.pop_front();
  }
}

// A frame takes either a run of moves, of which the last position counts, or one change for each
// of several buttons. A queued move, left down and left up therefore take three frames: the move,
// then the press, then the release.
void ImGuiDrawer::TakePointerEvents() {
  bool moved = false;
  std::array<bool, 3> changed{};
  while (!pointer_events_.empty()) {
    const SDL_Event& event = pointer_events_.front();
    if (const std::optional<size_t> button = ButtonIndex(event)) {
      if (moved || changed[*button]) break;
      buttons_down_[*button] = event.type == SDL_MOUSEBUTTONDOWN;
      changed[*button] = true;
    } else {
      if (std::find(changed.begin(), changed.end(), true) != changed.end()) break;
      pointer_position_ = event.type == SDL_MOUSEMOTION
                              ? ImVec2(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y))
                              : ImVec2(-FLT_MAX, -FLT_MAX);
      moved = true;
    }
    pointer_events_.pop_front();
  }
  ImGuiIO& io = ImGui::GetIO();
  // Written every frame, also when no event came, and after the backend's NewFrame, so that these
  // values stand over any the backend has set.
  io.MousePos = pointer_position_;
  for (size_t button = 0; button < buttons_down_.size(); ++button) io.MouseDown[button] = buttons_down_[button];
}

uint64_t ImGuiDrawer::RunFrame() {
  ImGui::SetCurrentContext(context_);
  if (window_) {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    TakePointerEvents();
    TakeKeyEvents();
  } else {
    // No backend measures time here, and ImGui needs a positive time step.
    ImGui::GetIO().DeltaTime = 1.0f / 60.0f;
  }
  ImGui::NewFrame();
  ImGuiIO& io = ImGui::GetIO();
  // A dialog may open or close others while it draws; the frame draws the
  // dialogs that were open when it began and are still registered.
  std::vector<ImGuiDialog*> frame_dialogs = dialogs_;
  for (ImGuiDialog* dialog : frame_dialogs) {
    // The copied list may hold a dialog destroyed earlier in this frame, so the pointer is looked
    // up before it is dereferenced.
    if (std::find(dialogs_.begin(), dialogs_.end(), dialog) == dialogs_.end()) continue;
    if (dialog->close_pending_) continue;
    // OnShow waits for the first frame because the base constructor, where the dialog registers,
    // runs before the derived object exists.
    if (!dialog->shown_) {
      dialog->shown_ = true;
      dialog->OnShow();
    }
    dialog->OnDraw(io);
  }
  ImGui::Render();
  // The draw data belongs to the ImGui context, not to the dialogs, so it can still be hashed
  // after they are deleted.
  DeleteClosedDialogs();
  return DrawDataDigest(*ImGui::GetDrawData());
}

void ImGuiDrawer::Render() {
  ImGui::SetCurrentContext(context_);
  if (window_) ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace rex::ui
