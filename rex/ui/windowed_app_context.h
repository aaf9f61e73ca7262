// The UI thread's context: the thread that runs the message loop, the queue
// of calls other threads hand to it, and the request to end the loop.
#pragma once

#include <SDL_events.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace rex::ui {

class WindowedAppContext {
 public:
  // Brings up SDL's video and event subsystems; the calling thread becomes the UI thread.
  WindowedAppContext();
  ~WindowedAppContext();
  WindowedAppContext(const WindowedAppContext&) = delete;
  WindowedAppContext& operator=(const WindowedAppContext&) = delete;

  // False when SDL could not start; error() tells why.
  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }

  bool IsInUIThread() const { return std::this_thread::get_id() == ui_thread_; }

  // On the UI thread the call runs at once; from any other thread it is queued
  // for the next turn of the loop. False when the loop has already ended.
  bool CallInUIThread(std::function<void()> function);
  // Always queued for a later turn of the loop, even from the UI thread.
  bool CallInUIThreadDeferred(std::function<void()> function);
  // Ends a wait of PumpEvents at once, so the loop looks at its work again. Any thread.
  void Wake();
  // Asks the loop to end after its current turn. UI thread only.
  void QuitFromUIThread();
  bool HasQuitFromUIThread() const { return quit_requested_; }

  // Runs every queued call (and those they queue in turn) on the UI thread.
  void ExecutePendingCalls();
  // Waits for the next SDL event, queued call or wake, at most timeout_ms; hands
  // every pending SDL event to the handler and then runs the queued calls.
  // Returns whether any SDL event reached the handler.
  bool PumpEvents(uint32_t timeout_ms, const std::function<void(const SDL_Event&)>& handler);
  // Marks the loop as ended: later calls are refused; queued ones still run
  // on ExecutePendingCalls, and those left at destruction are dropped.
  void EndLoop();

 private:
  bool Enqueue(std::function<void()> function);

  bool ok_ = false;
  std::string error_;
  std::thread::id ui_thread_;
  uint32_t wake_event_type_ = 0;
  std::mutex mutex_;
  std::deque<std::function<void()>> pending_;
  bool loop_ended_ = false;
  std::atomic<bool> quit_requested_{false};
};

}  // namespace rex::ui
