#include "game/frontend/scene_screens.h"

#include "game/scene/flow/state/flow_signals.h"
#include "rex/cpu/registration.h"

// No screen file B or C is there yet: each of these finds nothing to load,
// start, release or reset.
void SceneScreenCReset() {}
void SceneFilesLoadB(int32_t /*argument*/) {}
void SceneScreenBRelease() {}

void SceneVoiceScreenStart() { FlowSignal(); }

REX_FUNC(SceneScreenCReset);
REX_FUNC(SceneFilesLoadB);
REX_FUNC(SceneVoiceScreenStart);
REX_FUNC(SceneScreenBRelease);
