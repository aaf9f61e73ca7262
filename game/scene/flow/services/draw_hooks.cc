/*
 * Moves the draw parameters between the live globals, one saved copy and a model instance. Save
 * and restore share the single gDrawParamSaved, so pairs cannot nest: a second save overwrites the
 * first.
 */
#include "game/scene/flow/services/draw_hooks.h"

#include "game/render/state/draw_state.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(DrawParamBlock, gDrawParamBlock);
REX_GLOBAL(DrawParamSaved, gDrawParamSaved);

void SceneHookSave() {
  gDrawParamSaved->b = *gDrawParamB;
  gDrawParamSaved->a = *gDrawParamA;
  gDrawParamSaved->block = *gDrawParamBlock;
}

void SceneHookRestore() {
  *gDrawParamB = gDrawParamSaved->b;
  *gDrawParamA = gDrawParamSaved->a;
  *gDrawParamBlock = gDrawParamSaved->block;
}

// The 256-byte block stays behind: an instance carries only the two floats.
void SceneHookCopyOut(uint32_t object) {
  rex::Store<float>(object + kInstanceDrawParamB, *gDrawParamB);
  rex::Store<float>(object + kInstanceDrawParamA, *gDrawParamA);
}

void SceneHookCopyIn(uint32_t object) {
  *gDrawParamB = rex::Load<float>(object + kInstanceDrawParamB);
  *gDrawParamA = rex::Load<float>(object + kInstanceDrawParamA);
}

REX_FUNC(SceneHookSave);
REX_FUNC(SceneHookRestore);
REX_FUNC(SceneHookCopyOut);
REX_FUNC(SceneHookCopyIn);
