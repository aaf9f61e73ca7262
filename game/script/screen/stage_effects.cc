/*
 * Runs the stage effects of an event scene through calls into the scene module table. Loading
 * requests the data and holds the thread with a pre hook until it has arrived; only then can the
 * start command install it. The two run methods later advance and draw the effects.
 */
#include "game/script/screen/stage_effects.h"

#include "game/scene/flow/records/scene_modules.h"
#include "game/script/command_helpers/command_arguments.h"
#include "game/script/engine/constants.h"
#include "game/script/screen/screen_objects.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"

REX_GLOBAL_AT(EventStageFxFlags, gEventStageFxFlags, 0x82400374);

namespace {

constexpr uint32_t kEffectSystemFrozen = 1;

}  // namespace

uint32_t EventCmdStageEffectLoad(uint32_t work, uint32_t thread) {
  CallSceneModule<kModuleEffectStageRequest>(CommandWord(thread, 0));
  ScriptWorkAt(work).pre_hook_b = rex::GuestAddressOfFunction<&EventHookStageEffectWait>();
  return kScriptWaitResume;
}
REX_FUNC_AT(EventCmdStageEffectLoad, 0x82154788);

uint32_t EventHookStageEffectWait(uint32_t work, uint32_t /*thread*/) {
  if (CallSceneModule<kModuleEffectStageLoadCheck>() == 0) return kScriptWaitResume;
  // Clearing the hook here means the context's flag byte below is set once per load.
  ScriptWorkAt(work).pre_hook_b = 0;
  (*gEventStageFxFlags)[CommandContextSlot(work)] = 1;
  return kScriptContinue;
}
REX_FUNC_AT(EventHookStageEffectWait, 0x82150F08);

uint32_t EventCmdStageEffectStart(uint32_t /*work*/, uint32_t /*thread*/) {
  // Install comes first, so the system starts with the loaded stage's data in place.
  CallSceneModule<kModuleEffectStageInstall>();
  CallSceneModule<kModuleEffectSystemStart>(kEffectSystemFrozen);
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdStageEffectStart, 0x82150F70);

uint32_t EventCmdStageEffectRelease(uint32_t /*work*/, uint32_t /*thread*/) {
  CallSceneModule<kModuleEffectSystemRelease>();
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdStageEffectRelease, 0x82150FA0);

void EventObjStageEffectDraw(uint32_t object) {
  // A pause skips only the update; the effects are still drawn, standing still.
  if (!ScreenObjectContextPaused(object)) CallSceneModule<kModuleEffectTasksUpdate>();
  CallSceneModule<kModuleEffectFrameBegin>();
  CallSceneModule<kModuleEffectTasksDrawMain>();
}
REX_FUNC_AT(EventObjStageEffectDraw, 0x82150FC8);

// Needs no pause test because it only draws; EventObjStageEffectDraw does the advancing.
void EventObjStageEffectLayersDraw(uint32_t /*object*/) { CallSceneModule<kModuleEffectTasksDrawLayers>(); }
REX_FUNC_AT(EventObjStageEffectLayersDraw, 0x82151008);
