#include "rex/ui/display_loss.h"

#include <SDL.h>
#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "rex/logging/log.h"

namespace rex::ui {
namespace {

// Xlib's types, without its headers: the display is only passed through.
using IOErrorHandler = int (*)(void* display);
using SetIOErrorHandler = IOErrorHandler (*)(IOErrorHandler handler);

// The process and thread that installed the handler; SDL shows message boxes
// from a forked child, which shares the handler but none of the threads
// `on_lost` ends.
pid_t watching_process = 0;
std::thread::id ui_thread;
std::atomic<bool> display_lost{false};
std::atomic<bool> ending{false};

std::function<void()>& LostHandler() {
  static auto* handler = new std::function<void()>;  // called until the process ends
  return *handler;
}

[[noreturn]] void EndAfterLoss() {
  if (!ending.exchange(true)) {
    if (LostHandler()) LostHandler()();
  } else {
    // Met again while `on_lost` runs: its steps cannot be taken in order twice.
    log::Core().error("The display was lost again while the program ends; the rest of its end is skipped");
  }
  log::Core().error("Exiting after the loss of the display");
  log::FlushAll();
  std::_Exit(1);
}

int OnDisplayIOError(void* /*display*/) {
  if (getpid() != watching_process) std::_Exit(1);
  if (!display_lost.exchange(true)) log::Core().error("The connection to the display was lost");
  if (std::this_thread::get_id() == ui_thread) EndAfterLoss();
  // Another thread: Xlib would call exit() if this returned, so it waits here,
  // holding whatever SDL lock it has, until the UI thread ends the process (the
  // UI thread meets the loss on its own connection, or sees it at its next turn).
  for (;;) pause();
}

// A write to the connection of a display that went away raises SIGPIPE, which
// would end the process before Xlib reports the loss; with this handler the write
// only fails. A handler (unlike ignoring the signal) is not passed on to the
// programs this one starts.
void OnBrokenPipe(int /*signal_number*/) {}

}  // namespace

bool WatchDisplayLoss(std::function<void()> on_lost) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || std::strcmp(driver, "x11") != 0) return false;
  // SDL loads Xlib itself; the handler is set in that same library.
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  auto set_handler = xlib ? reinterpret_cast<SetIOErrorHandler>(dlsym(xlib, "XSetIOErrorHandler")) : nullptr;
  if (set_handler == nullptr) {
    log::Core().error("The display's I/O error handler cannot be set: {}", xlib ? dlerror() : "Xlib is not loaded");
    if (xlib) dlclose(xlib);
    return false;
  }
  struct sigaction broken_pipe {};
  broken_pipe.sa_handler = OnBrokenPipe;
  broken_pipe.sa_flags = SA_RESTART;
  sigemptyset(&broken_pipe.sa_mask);
  sigaction(SIGPIPE, &broken_pipe, nullptr);
  LostHandler() = std::move(on_lost);
  watching_process = getpid();
  ui_thread = std::this_thread::get_id();
  set_handler(OnDisplayIOError);
  dlclose(xlib);  // still loaded by SDL
  return true;
}

void EndIfDisplayLost() {
  if (display_lost) EndAfterLoss();
}

void ForgetDisplayLoss() { LostHandler() = nullptr; }

}  // namespace rex::ui
