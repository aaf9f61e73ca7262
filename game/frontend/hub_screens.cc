#include "game/frontend/hub_screens.h"

#include "game/frontend/hub/hub_states.h"
#include "game/scene/flow/records/game_state.h"
#include "rex/cpu/registration.h"

REX_GLOBAL(rex::be<int32_t>, gScreenCMode);

void ScreenCLoad(int32_t mode) { *gScreenCMode = mode; }
void ScreenCStart() {
  if (*gScreenCMode != 1) return;
  gGameState->first_visit = 1;
  HubRecordsOpen();
  HubResume(0);
}
void ScreenCRelease() { *gScreenCMode = 0; }
void ScreenCReset() { *gScreenCMode = 0; }
void ScreenDLoad() {}
void ScreenDStart() {}
void ScreenDRelease() {}
void ScreenDReset() {}
void ScreenELoad() {}
void ScreenEStart() {}
void ScreenERelease() {}
void ScreenEReset() {}

REX_FUNC(ScreenCLoad);
REX_FUNC(ScreenCStart);
REX_FUNC(ScreenCRelease);
REX_FUNC(ScreenCReset);
REX_FUNC(ScreenDLoad);
REX_FUNC(ScreenDStart);
REX_FUNC(ScreenDRelease);
REX_FUNC(ScreenDReset);
REX_FUNC(ScreenELoad);
REX_FUNC(ScreenEStart);
REX_FUNC(ScreenERelease);
REX_FUNC(ScreenEReset);
