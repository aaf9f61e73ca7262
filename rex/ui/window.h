// The application window: an SDL2 window with an OpenGL 3.3 core context.
// Its events reach a listener (closing) and an input listener (keys, mouse,
// controllers); everything here runs on the UI thread.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "rex/ui/virtual_key.h"

namespace rex::ui {

class WindowListener {
 public:
  virtual ~WindowListener() = default;
  // True lets the window close.
  virtual bool OnWindowCloseRequested() { return true; }
  virtual void OnClosing() {}
};

class WindowInputListener {
 public:
  virtual ~WindowInputListener() = default;
  virtual void OnKeyDown(const VirtualKey& /*key*/, bool /*repeat*/) {}
  // Every SDL event the window received, after the window's own handling.
  virtual void OnRawEvent(const SDL_Event& /*event*/) {}
};

class Window {
 public:
  static constexpr int kDefaultWidth = 1280;
  static constexpr int kDefaultHeight = 720;

  // Null (and the reason in *error) when SDL cannot make the window or its context,
  // or has no display to show it on (its video driver draws off screen).
  static std::unique_ptr<Window> Create(const std::string& title, int width, int height, bool fullscreen,
                                        std::string* error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* sdl_window() const { return window_; }
  SDL_GLContext gl_context() const { return gl_context_; }
  void MakeCurrent();

  void SetFullscreen(bool fullscreen);
  bool fullscreen() const { return fullscreen_; }
  // False when the driver refuses the swap interval.
  bool SetVsync(bool vsync);
  // The drawable size in pixels.
  void GetDrawableSize(int* width, int* height) const;

  void AddListener(WindowListener* listener);
  void RemoveListener(WindowListener* listener);
  void AddInputListener(WindowInputListener* listener);
  void RemoveInputListener(WindowInputListener* listener);

  // Handles one SDL event meant for this window (close, keys, mouse, devices).
  void HandleEvent(const SDL_Event& event);
  // What a close request from the user does: asks the listeners, then closes.
  void RequestClose();
  bool closed() const { return closed_; }

 private:
  Window(SDL_Window* window, SDL_GLContext context, bool fullscreen);

  SDL_Window* window_;
  SDL_GLContext gl_context_;
  bool fullscreen_;
  bool closed_ = false;
  std::vector<WindowListener*> listeners_;
  std::vector<WindowInputListener*> input_listeners_;
};

}  // namespace rex::ui
