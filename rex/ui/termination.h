// Ending the program on SIGTERM or SIGINT, whatever it is doing. A watcher
// thread hears the signal and asks the UI loop to end the way closing the
// window does (an SDL quit event, so the title is ended and the process exits
// with code 0). A blocking error message box waits for no loop: a signal that
// comes while one is shown ends the process at once with exit code 1, the
// code of the start-up failure the box reports, and the box goes with it (SDL
// shows it from a child process, which ends with the program); a box asked for
// after the signal is not shown.
#pragma once

namespace rex::ui {

// Installs the signal handlers and starts the watcher; once per process, before SDL starts.
void InstallTerminationHandler();

// SDL's event queue is up (or down again): a quit event can be posted from now on
// (no longer), and one is posted at once for a signal that came before.
void SetTerminationEventsReady(bool ready);

// Marks a blocking message box for its lifetime. shown() is false when the
// program is being ended: the box is then not to be shown.
class BlockingMessageBoxScope {
 public:
  BlockingMessageBoxScope();
  ~BlockingMessageBoxScope();
  BlockingMessageBoxScope(const BlockingMessageBoxScope&) = delete;
  BlockingMessageBoxScope& operator=(const BlockingMessageBoxScope&) = delete;

  bool shown() const { return shown_; }

 private:
  bool shown_;
};

}  // namespace rex::ui
