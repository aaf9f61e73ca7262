#include "game/frontend/hub_screens.h"

#include "rex/cpu/registration.h"

void ScreenELoad() {}
void ScreenEStart() {}
void ScreenERelease() {}
void ScreenEReset() {}

REX_FUNC(ScreenELoad);
REX_FUNC(ScreenEStart);
REX_FUNC(ScreenERelease);
REX_FUNC(ScreenEReset);
