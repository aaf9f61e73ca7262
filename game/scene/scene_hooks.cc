#include "game/scene/scene_hooks.h"

#include "rex/cpu/registration.h"

// For now saves nothing: the scene state blocks come with the scene flow's issue.
void SceneHookSave() {}
// For now restores nothing, like SceneHookSave.
void SceneHookRestore() {}
// For now copies nothing, like SceneHookSave.
void SceneHookCopyOut(uint32_t /*object*/) {}
// For now copies nothing, like SceneHookSave.
void SceneHookCopyIn(uint32_t /*object*/) {}

REX_FUNC(SceneHookSave);
REX_FUNC(SceneHookRestore);
REX_FUNC(SceneHookCopyOut);
REX_FUNC(SceneHookCopyIn);
