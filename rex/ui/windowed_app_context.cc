/*
 * Carries work from other threads to the UI thread through a locked queue, with an SDL user event
 * that cuts the loop's wait short. Enqueue stores a call and wakes the loop; PumpEvents drains the
 * SDL events and then runs the queue. The object must be constructed on the thread that will run
 * the loop, since its ID is recorded there.
 */
#include "rex/ui/windowed_app_context.h"

#include <SDL.h>

#include "rex/logging/log.h"
#include "rex/ui/termination.h"

namespace rex::ui {

WindowedAppContext::WindowedAppContext() : ui_thread_(std::this_thread::get_id()) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error_ = SDL_GetError();
    return;
  }
  wake_event_type_ = SDL_RegisterEvents(1);
  ok_ = wake_event_type_ != static_cast<uint32_t>(-1);
  if (!ok_) error_ = "no SDL user event left for the UI queue";
  SetTerminationEventsReady(ok_);
}

WindowedAppContext::~WindowedAppContext() {
  // Calls still queued here were posted for an application that no longer
  // exists; running them could touch it, so they are dropped.
  EndLoop();
  if (!pending_.empty()) log::Core().warn("{} UI-thread calls dropped at exit", pending_.size());
  // Comes before SDL_Quit, so the termination watcher no longer posts to SDL's queue once it is
  // gone.
  SetTerminationEventsReady(false);
  if (ok_) SDL_Quit();
}

bool WindowedAppContext::CallInUIThread(std::function<void()> function) {
  // This path overtakes calls already queued and still runs after EndLoop, which only Enqueue
  // checks.
  if (IsInUIThread()) {
    function();
    return true;
  }
  return Enqueue(std::move(function));
}

bool WindowedAppContext::CallInUIThreadDeferred(std::function<void()> function) { return Enqueue(std::move(function)); }

bool WindowedAppContext::Enqueue(std::function<void()> function) {
  {
    std::lock_guard lock(mutex_);
    // Checked under the lock that EndLoop takes, so no call is accepted once EndLoop has returned.
    if (loop_ended_) return false;
    pending_.push_back(std::move(function));
  }
  Wake();
  return true;
}

void WindowedAppContext::Wake() {
  if (!ok_) return;
  SDL_Event wake{};
  wake.type = wake_event_type_;
  SDL_PushEvent(&wake);
}

void WindowedAppContext::QuitFromUIThread() {
  if (!IsInUIThread()) {
    log::Core().error("QuitFromUIThread called outside the UI thread; ignored");
    return;
  }
  quit_requested_ = true;
}

void WindowedAppContext::ExecutePendingCalls() {
  for (;;) {
    std::function<void()> function;
    {
      std::lock_guard lock(mutex_);
      if (pending_.empty()) return;
      function = std::move(pending_.front());
      pending_.pop_front();
    }
    // Runs with the lock released, so the function can queue further calls without a deadlock.
    function();
  }
}

bool WindowedAppContext::PumpEvents(uint32_t timeout_ms, const std::function<void(const SDL_Event&)>& handler) {
  SDL_Event event;
  bool handled = false;
  bool have_event = SDL_WaitEventTimeout(&event, static_cast<int>(timeout_ms)) != 0;
  while (have_event) {
    // Wake events only end the wait: a turn that got nothing else returns false, yet still runs
    // the queue.
    if (event.type != wake_event_type_) {
      handler(event);
      handled = true;
    }
    have_event = SDL_PollEvent(&event) != 0;
  }
  ExecutePendingCalls();
  return handled;
}

void WindowedAppContext::EndLoop() {
  std::lock_guard lock(mutex_);
  loop_ended_ = true;
}

}  // namespace rex::ui
