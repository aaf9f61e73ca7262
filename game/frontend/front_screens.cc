#include "game/frontend/front_screens.h"

#include "rex/cpu/registration.h"

REX_GLOBAL_AT(uint8_t, gFrontMenuEntryMode, 0x823D9460);

// No screen file is there yet: each of these finds nothing to load, start,
// release or reset.

void FrontMenuLoad(int32_t /*page*/, int32_t /*argument*/) {}
void FrontMenuStart() {}
void FrontMenuRelease() {}
void FrontMenuStateReset() {}
void ScreenAStart() {}
void ScreenJLoad() {}
void ScreenJStart() {}
void ScreenJRelease() {}
void ScreenJReset() {}
void ScreenKLoad() {}
void ScreenKStart() {}
void ScreenKRelease() {}
void ScreenKReset() {}
void ScreenHStart() {}
void ScreenHRelease() {}
void ScreenHClose() {}
void ScreenHReset() {}
void ScreenGLoad() {}
void ScreenGStart() {}
void ScreenGRelease() {}
void ScreenGReset() {}

REX_FUNC(FrontMenuLoad);
REX_FUNC(FrontMenuStart);
REX_FUNC(FrontMenuRelease);
REX_FUNC(FrontMenuStateReset);
REX_FUNC(ScreenAStart);
REX_FUNC(ScreenJLoad);
REX_FUNC(ScreenJStart);
REX_FUNC(ScreenJRelease);
REX_FUNC(ScreenJReset);
REX_FUNC(ScreenKLoad);
REX_FUNC(ScreenKStart);
REX_FUNC(ScreenKRelease);
REX_FUNC(ScreenKReset);
REX_FUNC(ScreenHStart);
REX_FUNC(ScreenHRelease);
REX_FUNC(ScreenHClose);
REX_FUNC(ScreenHReset);
REX_FUNC(ScreenGLoad);
REX_FUNC(ScreenGStart);
REX_FUNC(ScreenGRelease);
REX_FUNC(ScreenGReset);
