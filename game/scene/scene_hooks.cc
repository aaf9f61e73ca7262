#include "game/scene/scene_hooks.h"

#include "rex/cpu/registration.h"

// Saves nothing.
void SceneHookSave() {}
// Restores nothing, like SceneHookSave.
void SceneHookRestore() {}
// Copies nothing, like SceneHookSave.
void SceneHookCopyOut(uint32_t /*object*/) {}
// Copies nothing, like SceneHookSave.
void SceneHookCopyIn(uint32_t /*object*/) {}

REX_FUNC(SceneHookSave);
REX_FUNC(SceneHookRestore);
REX_FUNC(SceneHookCopyOut);
REX_FUNC(SceneHookCopyIn);
