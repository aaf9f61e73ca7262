#include "rex/ui/termination.h"

#include <SDL.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "rex/logging/log.h"

namespace rex::ui {
namespace {

constexpr int kTerminationSignals[] = {SIGTERM, SIGINT};

int signal_pipe[2] = {-1, -1};
pid_t program_process = 0;

struct TerminationState {
  std::mutex mutex;
  bool requested = false;
  bool events_ready = false;
  // Blocking message boxes being shown; changed under the lock, read without it
  // by a child process just forked.
  std::atomic<int> message_boxes{0};
};
TerminationState& State() {
  static auto* state = new TerminationState;  // used by the watcher until the process ends
  return *state;
}

void PostQuitEvent() {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  if (SDL_PushEvent(&quit) < 0) log::Core().error("The request to end could not be queued: {}", SDL_GetError());
}

// Async-signal-safe: hands the signal number to the watcher.
void OnTerminationSignal(int signal_number) {
  const int saved_errno = errno;
  const char number = static_cast<char>(signal_number);
  [[maybe_unused]] const ssize_t written = write(signal_pipe[1], &number, 1);
  errno = saved_errno;
}

// In a child just forked (only async-signal-safe calls): SDL shows a message box
// from a child process of its own, which ends with this process, also when this
// one exits before the child set its end; other children are left as they are.
void TieMessageBoxProcessToTheProgram() {
  if (State().message_boxes.load() == 0) return;
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != program_process) _exit(1);
}

void Terminate(int signal_number) {
  TerminationState& state = State();
  std::lock_guard lock(state.mutex);
  if (state.requested) return;  // already on its way
  state.requested = true;
  if (state.message_boxes > 0) {
    log::Core().error("Signal {} while an error message is shown; exiting", signal_number);
    log::FlushAll();
    std::_Exit(1);
  }
  log::Core().info("Signal {} received; ending the program", signal_number);
  if (state.events_ready) PostQuitEvent();
}

void WatchSignals() {
  for (;;) {
    char number = 0;
    const ssize_t got = read(signal_pipe[0], &number, 1);
    if (got == 1) Terminate(number);
    if (got < 0 && errno != EINTR) return;
  }
}

}  // namespace

void InstallTerminationHandler() {
  if (pipe2(signal_pipe, O_CLOEXEC) != 0) {
    log::Core().error("No termination handler: {}", std::strerror(errno));
    return;
  }
  // SDL would otherwise turn the signals into quit events of its own.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  program_process = getpid();
  State();  // made now: a child just forked reads it and may not allocate
  pthread_atfork(nullptr, nullptr, TieMessageBoxProcessToTheProgram);
  std::thread(WatchSignals).detach();
  struct sigaction action {};
  action.sa_handler = OnTerminationSignal;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (int signal_number : kTerminationSignals) sigaction(signal_number, &action, nullptr);
}

void SetTerminationEventsReady(bool ready) {
  TerminationState& state = State();
  std::lock_guard lock(state.mutex);
  state.events_ready = ready;
  if (ready && state.requested) PostQuitEvent();
}

BlockingMessageBoxScope::BlockingMessageBoxScope() {
  TerminationState& state = State();
  std::lock_guard lock(state.mutex);
  shown_ = !state.requested;
  if (shown_) ++state.message_boxes;
}

BlockingMessageBoxScope::~BlockingMessageBoxScope() {
  if (!shown_) return;
  TerminationState& state = State();
  std::lock_guard lock(state.mutex);
  --state.message_boxes;
}

}  // namespace rex::ui
