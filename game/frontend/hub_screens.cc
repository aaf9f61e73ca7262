#include "game/frontend/hub_screens.h"

#include "rex/cpu/registration.h"

// No screen file is there yet: each of these finds nothing to load, start,
// release or reset.
void HubScreenLoad() {}
void HubScreenStart() {}
void HubScreenRelease() {}
void HubScreenReset() {}
void HubSubScreensReset() {}
void ScreenBReset() {}
void ScreenCReset() {}
void ScreenDReset() {}
void ScreenEReset() {}

REX_FUNC(HubScreenLoad);
REX_FUNC(HubScreenStart);
REX_FUNC(HubScreenRelease);
REX_FUNC(HubScreenReset);
REX_FUNC(HubSubScreensReset);
REX_FUNC(ScreenBReset);
REX_FUNC(ScreenCReset);
REX_FUNC(ScreenDReset);
REX_FUNC(ScreenEReset);
