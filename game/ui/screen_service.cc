/*
 * Forwards the screen calls to the global transition and dialog functions through a default
 * service object, and keeps the pointer that ScreenCalls() follows. The pointer starts at the
 * default service; a ScreenServiceScope points it at another service and sets it back to the
 * default when the scope ends.
 */
#include "game/ui/screen_service.h"

#include "game/ui/dialog/dialog.h"
#include "game/ui/transition/transition.h"
#include "rex/base/fatal.h"

namespace {

// Calls the functions themselves.
class GameScreenService final : public ScreenService {
 public:
  constexpr GameScreenService() = default;

  // The leading :: is needed here and below: without it the name would find this member, which
  // would call itself without end.
  void TransitionStartCover(int32_t type, uint32_t done, uint32_t drawing) override {
    ::TransitionStartCover(type, done, drawing);
  }
  void TransitionStartUncover(int32_t type, uint32_t done, uint32_t drawing) override {
    ::TransitionStartUncover(type, done, drawing);
  }
  void TransitionStartCoverSound(int32_t type, uint32_t drawing) override {
    ::TransitionStartCoverSound(type, drawing);
  }
  void TransitionStartUncoverFull(int32_t type, uint32_t drawing) override {
    ::TransitionStartUncoverFull(type, drawing);
  }

  int32_t DialogOpen(int32_t kind, uint32_t sheet_a, uint32_t sheet_b, int32_t user, uint32_t record, uint32_t spare1,
                     uint32_t spare2, uint32_t spare3, uint32_t target, int32_t question) override {
    return ::DialogOpen(kind, sheet_a, sheet_b, user, record, spare1, spare2, spare3, target, question);
  }
  void DialogClose() override { ::DialogClose(); }
};

constinit GameScreenService game_service;

}  // namespace

namespace screen_service {
ScreenService* current = &game_service;
}  // namespace screen_service

ScreenServiceScope::ScreenServiceScope(ScreenService& service) {
  // Comparing with the default service rules out nesting, so the destructor needs no saved
  // pointer. The service is held by address and must outlive the scope.
  if (screen_service::current != &game_service) rex::Fatal("a screen service is already swapped in");
  screen_service::current = &service;
}

ScreenServiceScope::~ScreenServiceScope() { screen_service::current = &game_service; }
