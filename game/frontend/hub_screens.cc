#include "game/frontend/hub_screens.h"

#include "rex/cpu/registration.h"

void ScreenBLoad() {}
void ScreenBStart() {}
void ScreenBRelease() {}
void ScreenBReset() {}
void ScreenDLoad() {}
void ScreenDStart() {}
void ScreenDRelease() {}
void ScreenDReset() {}
void ScreenELoad() {}
void ScreenEStart() {}
void ScreenERelease() {}
void ScreenEReset() {}

REX_FUNC(ScreenBLoad);
REX_FUNC(ScreenBStart);
REX_FUNC(ScreenBRelease);
REX_FUNC(ScreenBReset);
REX_FUNC(ScreenDLoad);
REX_FUNC(ScreenDStart);
REX_FUNC(ScreenDRelease);
REX_FUNC(ScreenDReset);
REX_FUNC(ScreenELoad);
REX_FUNC(ScreenEStart);
REX_FUNC(ScreenERelease);
REX_FUNC(ScreenEReset);
