#include "game/frontend/front_screens.h"

#include "rex/cpu/registration.h"

// No screen file is there yet: each of these finds nothing to load, start,
// release or reset.
void FrontMenuStart() {}
void FrontMenuStateReset() {}
void ScreenAStart() {}
void ScreenJLoad() {}
void ScreenJStart() {}
void ScreenJReset() {}
void ScreenKLoad() {}
void ScreenKStart() {}
void ScreenKReset() {}
void ScreenHStart() {}
void ScreenHRelease() {}
void ScreenHReset() {}
void ScreenGLoad() {}
void ScreenGStart() {}
void ScreenGReset() {}
void HubScreenReset() {}
void HubSubScreensReset() {}
void ScreenBReset() {}
void ScreenCReset() {}
void ScreenDReset() {}
void ScreenEReset() {}
void ScreenPReset() {}
void ListWidgetReset() {}
void PanelWidgetReset() {}
void SceneFilesLoadA() {}
void SceneScreenAStart() {}
void SceneScreenAReset() {}
void SceneScreenCReset() {}

REX_FUNC(FrontMenuStart);
REX_FUNC(FrontMenuStateReset);
REX_FUNC(ScreenAStart);
REX_FUNC(ScreenJLoad);
REX_FUNC(ScreenJStart);
REX_FUNC(ScreenJReset);
REX_FUNC(ScreenKLoad);
REX_FUNC(ScreenKStart);
REX_FUNC(ScreenKReset);
REX_FUNC(ScreenHStart);
REX_FUNC(ScreenHRelease);
REX_FUNC(ScreenHReset);
REX_FUNC(ScreenGLoad);
REX_FUNC(ScreenGStart);
REX_FUNC(ScreenGReset);
REX_FUNC(HubScreenReset);
REX_FUNC(HubSubScreensReset);
REX_FUNC(ScreenBReset);
REX_FUNC(ScreenCReset);
REX_FUNC(ScreenDReset);
REX_FUNC(ScreenEReset);
REX_FUNC(ScreenPReset);
REX_FUNC(ListWidgetReset);
REX_FUNC(PanelWidgetReset);
REX_FUNC(SceneFilesLoadA);
REX_FUNC(SceneScreenAStart);
REX_FUNC(SceneScreenAReset);
REX_FUNC(SceneScreenCReset);
