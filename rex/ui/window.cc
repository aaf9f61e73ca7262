/*
 * Owns an SDL window with its OpenGL context and turns SDL events into listener calls. Create
 * checks for a usable display, then makes the window and the context, and hands back a Window only
 * when both exist. HandleEvent sends close events to RequestClose, which asks before it closes,
 * and passes the others to the input listeners. Closing only sets a flag and notifies; the SDL
 * objects live until the destructor. Listeners are plain pointers that are not owned, so each must
 * be removed before it is destroyed.
 */
#include "rex/ui/window.h"

#include <algorithm>
#include <cstring>

#include "rex/logging/log.h"

namespace rex::ui {
namespace {

// SDL's video drivers that show nothing on a screen: SDL falls back to them when
// neither an X server nor a Wayland compositor can be reached.
bool ShowsNothing(const char* driver) {
  for (const char* name : {"offscreen", "dummy", "evdev"}) {
    if (std::strcmp(driver, name) == 0) return true;
  }
  return false;
}

}  // namespace

std::unique_ptr<Window> Window::Create(const std::string& title, int width, int height, bool fullscreen,
                                       std::string* error) {
  // Null when SDL's video subsystem is not up, so that has to be started before this call.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || ShowsNothing(driver)) {
    *error = fmt::format(
        "No display to open the window on: neither an X server nor a Wayland compositor could be reached "
        "(is DISPLAY set?); SDL's video driver is '{}'",
        driver ? driver : "none");
    return nullptr;
  }
  // On X11, SDL makes the context through EGL, so the guest's thread can have a
  // surfaceless EGL context sharing it (Wayland uses EGL anyway).
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
  // SDL uses these attributes when it makes the window and the context, so they must be set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* window =
      SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!window) {
    *error = fmt::format("Failed to create the window: {}", SDL_GetError());
    return nullptr;
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    *error = fmt::format("Failed to create an OpenGL 3.3 core context: {}", SDL_GetError());
    // No Window owns the handle yet, so no destructor would release it.
    SDL_DestroyWindow(window);
    return nullptr;
  }
  return std::unique_ptr<Window>(new Window(window, context, fullscreen));
}

Window::Window(SDL_Window* window, SDL_GLContext context, bool fullscreen)
    : window_(window), gl_context_(context), fullscreen_(fullscreen) {}

Window::~Window() {
  SDL_GL_DeleteContext(gl_context_);
  SDL_DestroyWindow(window_);
}

void Window::MakeCurrent() { SDL_GL_MakeCurrent(window_, gl_context_); }

void Window::SetFullscreen(bool fullscreen) {
  // The flag 0 means back to windowed. fullscreen_ changes only on success, so after a failure it
  // still tells the last mode that was set.
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    log::Core().error("Failed to switch fullscreen {}: {}", fullscreen ? "on" : "off", SDL_GetError());
    return;
  }
  fullscreen_ = fullscreen;
}

bool Window::SetVsync(bool vsync) {
  // SDL applies the swap interval to the current context. This one stays current on the calling
  // thread afterwards.
  MakeCurrent();
  if (SDL_GL_SetSwapInterval(vsync ? 1 : 0) != 0) {
    log::Core().warn("The display driver refused vsync {}: {}", vsync ? "on" : "off", SDL_GetError());
    return false;
  }
  return true;
}

void Window::GetDrawableSize(int* width, int* height) const { SDL_GL_GetDrawableSize(window_, width, height); }

void Window::AddListener(WindowListener* listener) { listeners_.push_back(listener); }
void Window::RemoveListener(WindowListener* listener) { std::erase(listeners_, listener); }
void Window::AddInputListener(WindowInputListener* listener) { input_listeners_.push_back(listener); }
void Window::RemoveInputListener(WindowInputListener* listener) { std::erase(input_listeners_, listener); }

void Window::HandleEvent(const SDL_Event& event) {
  bool close_request =
      event.type == SDL_QUIT || (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE &&
                                 event.window.windowID == SDL_GetWindowID(window_));
  if (close_request) {
    RequestClose();
    return;
  }
  // Listeners may remove themselves while handling, so each pass works on a copy.
  auto input_listeners = input_listeners_;
  if (event.type == SDL_KEYDOWN) {
    VirtualKey key = KeyboardKey(event.key.keysym.sym);
    // A key press reaches each listener twice, first as a folded key and then as the raw event
    // below. A listener removed during a pass is still called from the copy, so it must stay alive
    // until HandleEvent returns.
    for (WindowInputListener* listener : input_listeners) listener->OnKeyDown(key, event.key.repeat != 0);
  }
  for (WindowInputListener* listener : input_listeners) listener->OnRawEvent(event);
}

void Window::RequestClose() {
  if (closed_) return;
  auto listeners = listeners_;
  for (WindowListener* listener : listeners) {
    // The first refusal ends the request: later listeners are not asked, OnClosing is not sent,
    // and the next request asks again from the start.
    if (!listener->OnWindowCloseRequested()) return;
  }
  // Set before the notifications, so a RequestClose made from within OnClosing returns at once.
  closed_ = true;
  for (WindowListener* listener : listeners) listener->OnClosing();
}

}  // namespace rex::ui
