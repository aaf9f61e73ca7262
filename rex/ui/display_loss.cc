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

// Xlib's types, without its headers: the display is only passed through, and
// the error record has the layout of Xlib's XErrorEvent.
using IOErrorHandler = int (*)(void* display);
using SetIOErrorHandler = IOErrorHandler (*)(IOErrorHandler handler);
struct XErrorRecord {
  int type;
  void* display;
  unsigned long resource;
  unsigned long serial;
  unsigned char error_code;
  unsigned char request_code;
  unsigned char minor_code;
};
using ErrorHandler = int (*)(void* display, XErrorRecord* error);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler handler);
using GetErrorText = int (*)(void* display, int code, char* text, int length);

constexpr const char* kDisplayGone = "Exiting after the loss of the display";
constexpr const char* kWindowGone = "Exiting after the loss of the window";
constexpr const char* kRequestRefused = "Exiting after the display refused a request";

// The process and thread that installed the handlers; SDL shows message boxes
// from a forked child, which shares the handlers but none of the threads
// `on_lost` ends.
pid_t watching_process = 0;
std::thread::id ui_thread;
GetErrorText get_error_text = nullptr;
// The line the end logs, set by the first loss met; null while nothing was lost.
std::atomic<const char*> lost{nullptr};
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
    log::Core().error(
        "The display or the window was lost again while the program ends; the rest of its end is skipped");
  }
  log::Core().error("{}", lost.load());
  log::FlushAll();
  std::_Exit(1);
}

// Keeps the first loss; true when this one is it.
bool NoteLoss(const char* end_line) {
  const char* none = nullptr;
  return lost.compare_exchange_strong(none, end_line);
}

int OnDisplayIOError(void* /*display*/) {
  if (getpid() != watching_process) std::_Exit(1);
  if (NoteLoss(kDisplayGone)) log::Core().error("The connection to the display was lost");
  if (std::this_thread::get_id() == ui_thread) EndAfterLoss();
  // Another thread: Xlib would call exit() if this returned, so it waits here,
  // holding whatever SDL lock it has, until the UI thread ends the process (the
  // UI thread meets the loss on its own connection, or sees it at its next turn).
  for (;;) pause();
}

// A request the server refused. Nothing in the program expects one (SDL puts a
// handler of its own around the requests it expects to fail), so the program
// ends; a request on a window destroyed from outside is the usual cause. The
// errors for a window or drawable that does not exist are told by their names,
// since an extension's (GLX's, whose swap meets the destroyed window first at
// times) have codes given out by the server.
int OnDisplayError(void* display, XErrorRecord* error) {
  if (getpid() != watching_process) return 0;
  char text[160] = "";
  if (get_error_text) get_error_text(display, error->error_code, text, sizeof text);
  const bool window_gone = std::strstr(text, "BadWindow") != nullptr || std::strstr(text, "BadDrawable") != nullptr;
  if (NoteLoss(window_gone ? kWindowGone : kRequestRefused)) {
    log::Core().error("The display refused request {}.{} on resource {:#x}: {} (error {}){}", error->request_code,
                      error->minor_code, error->resource, text, error->error_code,
                      window_gone ? "; the window was destroyed" : "");
  }
  if (std::this_thread::get_id() == ui_thread) EndAfterLoss();
  return 0;  // another thread goes on; the UI thread ends the program at its next turn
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
  // SDL loads Xlib itself; the handlers are set in that same library.
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  auto set_io_handler = xlib ? reinterpret_cast<SetIOErrorHandler>(dlsym(xlib, "XSetIOErrorHandler")) : nullptr;
  auto set_handler = xlib ? reinterpret_cast<SetErrorHandler>(dlsym(xlib, "XSetErrorHandler")) : nullptr;
  if (set_io_handler == nullptr || set_handler == nullptr) {
    log::Core().error("The display's error handlers cannot be set: {}", xlib ? dlerror() : "Xlib is not loaded");
    if (xlib) dlclose(xlib);
    return false;
  }
  get_error_text = reinterpret_cast<GetErrorText>(dlsym(xlib, "XGetErrorText"));
  struct sigaction broken_pipe {};
  broken_pipe.sa_handler = OnBrokenPipe;
  broken_pipe.sa_flags = SA_RESTART;
  sigemptyset(&broken_pipe.sa_mask);
  sigaction(SIGPIPE, &broken_pipe, nullptr);
  LostHandler() = std::move(on_lost);
  watching_process = getpid();
  ui_thread = std::this_thread::get_id();
  set_io_handler(OnDisplayIOError);
  // In place of SDL's, which puts back the display modes it changed and then
  // calls Xlib's (which exits); the window only ever uses the desktop's mode.
  set_handler(OnDisplayError);
  dlclose(xlib);  // still loaded by SDL
  return true;
}

void EndIfDisplayLost() {
  if (lost) EndAfterLoss();
}

void ForgetDisplayLoss() { LostHandler() = nullptr; }

}  // namespace rex::ui
