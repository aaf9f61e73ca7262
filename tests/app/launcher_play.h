// The launcher's Play, as a player takes it: Enter, queued for the window the
// program reads its keys from.
#pragma once

#include <SDL_events.h>

namespace qvr1::testing {

inline void PressPlay() {
  SDL_Event enter{};
  enter.type = SDL_KEYDOWN;
  enter.key.keysym.scancode = SDL_SCANCODE_RETURN;
  enter.key.keysym.sym = SDLK_RETURN;
  SDL_PushEvent(&enter);
}

}  // namespace qvr1::testing
