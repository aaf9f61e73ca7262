/*
 * Sends an error message to the installed handler if there is one, and otherwise to a blocking SDL
 * box, with the log as the last resort.
 */
#include "rex/ui/message_box.h"

#include <SDL.h>

#include <mutex>

#include "rex/logging/log.h"
#include "rex/ui/termination.h"
#include "rex/ui/window.h"

namespace rex::ui {
namespace {

std::mutex handler_mutex;
MessageBoxHandler& Handler() {
  static MessageBoxHandler handler;
  return handler;
}

}  // namespace

void SetMessageBoxHandler(MessageBoxHandler handler) {
  std::lock_guard lock(handler_mutex);
  Handler() = std::move(handler);
}

void ShowErrorMessageBox(Window* window, const std::string& title, const std::string& message) {
  MessageBoxHandler handler;
  {
    std::lock_guard lock(handler_mutex);
    // Copied so that the handler runs outside the lock and may itself call SetMessageBoxHandler,
    // which takes the same mutex.
    handler = Handler();
  }
  if (handler) {
    handler(title, message);
    return;
  }
  // Lives until the function returns, so it spans the whole time the box is open.
  const BlockingMessageBoxScope blocking;
  if (!blocking.shown()) {
    log::Core().info("The error message is not shown: the program is ending");
    return;
  }
  log::Core().info("Showing the error message box \"{}\"", title);
  SDL_Window* parent = window ? window->sdl_window() : nullptr;
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), parent) != 0) {
    log::Core().error("No message box could be shown ({}): {}", SDL_GetError(), message);
  }
}

}  // namespace rex::ui
