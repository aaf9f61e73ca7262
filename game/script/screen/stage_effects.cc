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
  rex::GuestCallIfSet(gSceneModules->slots[kModuleEffectStageRequest], CommandWord(thread, 0));
  ScriptWorkAt(work).pre_hook_b = rex::GuestAddressOfFunction<&EventHookStageEffectWait>();
  return kScriptWaitResume;
}
REX_FUNC_AT(EventCmdStageEffectLoad, 0x82154788);

uint32_t EventHookStageEffectWait(uint32_t work, uint32_t /*thread*/) {
  if (rex::GuestCallIfSet<int32_t>(gSceneModules->slots[kModuleEffectStageLoadCheck]) == 0) return kScriptWaitResume;
  ScriptWorkAt(work).pre_hook_b = 0;
  (*gEventStageFxFlags)[CommandContextSlot(work)] = 1;
  return kScriptContinue;
}
REX_FUNC_AT(EventHookStageEffectWait, 0x82150F08);

uint32_t EventCmdStageEffectStart(uint32_t /*work*/, uint32_t /*thread*/) {
  rex::GuestCallIfSet(gSceneModules->slots[kModuleEffectStageInstall]);
  rex::GuestCallIfSet(gSceneModules->slots[kModuleEffectSystemStart], kEffectSystemFrozen);
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdStageEffectStart, 0x82150F70);

uint32_t EventCmdStageEffectRelease(uint32_t /*work*/, uint32_t /*thread*/) {
  rex::GuestCallIfSet(gSceneModules->slots[kModuleEffectSystemRelease]);
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdStageEffectRelease, 0x82150FA0);

void EventObjStageEffectDraw(uint32_t object) {
  if (!ScreenObjectContextPaused(object)) rex::GuestCallIfSet(gSceneModules->slots[kModuleEffectTasksUpdate]);
  rex::GuestCallIfSet(gSceneModules->slots[kModuleEffectFrameBegin]);
  rex::GuestCallIfSet(gSceneModules->slots[kModuleEffectTasksDrawMain]);
}
REX_FUNC_AT(EventObjStageEffectDraw, 0x82150FC8);

void EventObjStageEffectLayersDraw(uint32_t /*object*/) {
  rex::GuestCallIfSet(gSceneModules->slots[kModuleEffectTasksDrawLayers]);
}
REX_FUNC_AT(EventObjStageEffectLayersDraw, 0x82151008);
