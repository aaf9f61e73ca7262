#include "game/frontend/scene_screens.h"

#include "game/scene/flow/state/flow_signals.h"
#include "rex/cpu/registration.h"

// No screen file is there yet: each of these finds nothing to load, start,
// release or reset.
void SceneFilesLoadA() {}
void SceneScreenALoadEntry() {}
void SceneScreenAStart() {}
void SceneScreenAStartTwin() {}
void SceneScreenAReset() {}
void SceneScreenCReset() {}
void SceneFilesLoadB(int32_t /*argument*/) {}
void SceneScreenBRelease() {}

void SceneScreenARelease() { FlowSetStateByte(1); }
void SceneVoiceScreenStart() { FlowSignal(); }

REX_FUNC(SceneFilesLoadA);
REX_FUNC(SceneScreenALoadEntry);
REX_FUNC(SceneScreenAStart);
REX_FUNC(SceneScreenAStartTwin);
REX_FUNC(SceneScreenARelease);
REX_FUNC(SceneScreenAReset);
REX_FUNC(SceneScreenCReset);
REX_FUNC(SceneFilesLoadB);
REX_FUNC(SceneVoiceScreenStart);
REX_FUNC(SceneScreenBRelease);
