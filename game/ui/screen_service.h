// The screen service: the screen transition's covers and uncovers and the
// dialog's open and close. The screens call them through ScreenCalls(), and
// the flow's own covers (FlowTransitionCover, FlowTransitionCoverSound in
// game/scene/flow/signals/flow_signals.h) reach them through the module
// table's entries; the default service calls the functions
// (transition/transition.h, dialog/dialog.h);
// a test swaps in another service for a scope's lifetime (a recording double
// in tests/support/doubles/screen_calls_noted.h). A call costs one indirect call.
#pragma once

#include <cstdint>

class ScreenService {
 public:
  virtual ~ScreenService() = default;

  virtual void TransitionStartCover(int32_t type, uint32_t done, uint32_t drawing) = 0;
  virtual void TransitionStartUncover(int32_t type, uint32_t done, uint32_t drawing) = 0;
  virtual void TransitionStartCoverSound(int32_t type, uint32_t drawing) = 0;
  virtual void TransitionStartUncoverFull(int32_t type, uint32_t drawing) = 0;

  virtual int32_t DialogOpen(int32_t kind, uint32_t sheet_a, uint32_t sheet_b, int32_t user, uint32_t record,
                             uint32_t spare1, uint32_t spare2, uint32_t spare3, uint32_t target, int32_t question) = 0;
  virtual void DialogClose() = 0;
};

namespace screen_service {
// The service in use: the default one unless a scope swapped another in.
extern ScreenService* current;
}  // namespace screen_service

inline ScreenService& ScreenCalls() { return *screen_service::current; }

// Swaps in a service for its own lifetime; a second one while it lives is fatal.
class ScreenServiceScope {
 public:
  explicit ScreenServiceScope(ScreenService& service);
  ~ScreenServiceScope();
  ScreenServiceScope(const ScreenServiceScope&) = delete;
  ScreenServiceScope& operator=(const ScreenServiceScope&) = delete;
};
