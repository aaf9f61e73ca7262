/*
 * Switches a context's camera light on and off, keeps it aimed while it is on, and edits the flags
 * of the numbered lights. Switching on installs a post hook on the thread's work; the hook aims
 * the light and queues an object whose run method aims it once more. The link between these steps
 * is the scene_light address in entry 0, where zero means that there is no light, so it has to be
 * cleared whenever the light is freed.
 */
#include "game/script/camera/event_lights.h"

#include "game/model/light/scene_lights.h"
#include "game/render/model/model_part_draw.h"
#include "game/render/view/view_setup.h"
#include "game/script/camera/camera_tables.h"
#include "game/script/camera/constants.h"
#include "game/script/command_helpers/command_arguments.h"
#include "game/script/engine/constants.h"
#include "game/script/event_objects/event_objects.h"
#include "game/script/model_views/model_views.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

// The viewing direction of the current camera: the third column of the view matrix.
Vec4 ViewDirection() {
  // The elements lie four apart because the matrix is stored row by row; w is 0.0 as this is a
  // direction, not a position.
  const Matrix44& view = *gViewMatrix;
  return {view.m[2], view.m[6], view.m[10], 0.0f};
}

// Aims the light along the viewing direction and gives it the camera light colour; the direction.
Vec4 AimCameraLight(SceneLight& light, const EventLightEntry& entry) {
  const Vec4 direction = ViewDirection();
  light.direction = direction;
  light.colour = entry.camera_light_colour;
  return direction;
}

uint32_t CreateAddress() { return rex::GuestAddressOfFunction<&EventObjCameraLightCreate>(); }

// Clears the post hook only if it is the camera light's own, so a hook that another command has
// installed on this work stays.
void StopHook(ScriptTaskWork& work) {
  if (work.post_hook == CreateAddress()) work.post_hook = 0;
}

// The light of the command's word 1, or null (logged).
SceneLight* AddressedLight(uint32_t work, uint32_t thread, const char* command) {
  const EventLightEntry* entry = EventLightOf(CommandContextSlot(work), CommandWord(thread, 1), command);
  return entry != nullptr ? EntrySceneLight(*entry, command) : nullptr;
}

// Only the low 16 bits of the word count, which is the width of the light's flags.
uint16_t GroupBits(uint32_t thread) { return static_cast<uint16_t>(CommandWord(thread, 0) & 0xFFFF); }

}  // namespace

uint32_t EventCmdCameraLightSet(uint32_t work_address, uint32_t thread) {
  ScriptTaskWork& work = ScriptWorkAt(work_address);
  EventLightEntry& entry = CameraLightEntryOf(CommandContextSlot(work_address));
  if (CommandWord(thread, 0) == 0) {
    StopHook(work);
    if (entry.scene_light != 0) SceneLightFree(entry.scene_light);
    // Without this the next switch-on would take the freed address for a light in use and skip the
    // allocation.
    entry.scene_light = 0;
    return kScriptContinue;
  }
  // Switching on twice keeps the light already held, so no second one is taken from the pool.
  if (entry.scene_light == 0) entry.scene_light = SceneLightAlloc();
  if (entry.scene_light == 0) {
    rex::log::Get("script").error("EventCmdCameraLightSet: no scene light is free; the camera light stays off");
    return kScriptContinue;
  }
  SceneLight& light = *rex::GuestPtr<SceneLight>(entry.scene_light);
  light.type = 0;
  light.flags = light.flags | kSceneLightEnabled;
  // Set last, once the light exists; the failed allocation above returns without touching the
  // hook.
  work.post_hook = CreateAddress();
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdCameraLightSet, 0x82155A80);

uint32_t EventObjCameraLightCreate(uint32_t work, uint32_t thread) {
  const EventLightEntry& entry = CameraLightEntryOf(CommandContextSlot(work));
  if (entry.scene_light == 0) {
    rex::log::Get("script").error("EventObjCameraLightCreate: the context's camera light is gone; its hook stops");
    // Dropping the hook keeps the message from being logged again each frame.
    StopHook(ScriptWorkAt(work));
    return 0;
  }
  // The event scene's direction is taken here only; the later run method updates the light but not
  // scene_vector.
  gEventModelViews->scene_vector = AimCameraLight(*rex::GuestPtr<SceneLight>(entry.scene_light), entry);
  EventObjectCreate(work, thread, kCameraLightObjectMethods);
  return 0;
}
REX_FUNC_AT(EventObjCameraLightCreate, 0x821530A0);

// The view matrix may have changed between the hook and this call, so the direction is worked out
// afresh instead of being kept from the hook.
void EventObjCameraLightDraw(uint32_t object) {
  const EventLightEntry& entry = CameraLightEntryOf(CommandContextSlot(rex::GuestPtr<EventObject>(object)->work));
  if (SceneLight* light = EntrySceneLight(entry, "EventObjCameraLightDraw"); light != nullptr) {
    AimCameraLight(*light, entry);
  }
}
REX_FUNC_AT(EventObjCameraLightDraw, 0x821531B0);

uint32_t EventCmdLightGroupSet(uint32_t work, uint32_t thread) {
  SceneLight* light = AddressedLight(work, thread, "EventCmdLightGroupSet");
  if (light == nullptr) return kScriptContinue;
  const uint16_t bits = GroupBits(thread);
  uint16_t flags = light->flags;
  // The group field holds one value, so the old one is removed before the new bits go in: flags
  // 0x0013 with bits 0x0020 become 0x0023, not 0x0033. Bits outside the field leave it alone:
  // 0x0013 with 0x0004 becomes 0x0017.
  if ((bits & kLightGroupField) != 0) flags = static_cast<uint16_t>(flags & ~kLightGroupField);
  light->flags = static_cast<uint16_t>(flags | bits);
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdLightGroupSet, 0x82152FF8);

uint32_t EventCmdLightGroupClear(uint32_t work, uint32_t thread) {
  SceneLight* light = AddressedLight(work, thread, "EventCmdLightGroupClear");
  // Unlike the set command this treats the group field bit by bit: clearing 0x0010 from 0x0030
  // leaves 0x0020.
  if (light != nullptr) light->flags = static_cast<uint16_t>(light->flags & ~GroupBits(thread));
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdLightGroupClear, 0x82153058);

uint32_t EventCmdLightVectorSet(uint32_t /*work*/, uint32_t thread) {
  EventLightVectorSet(CommandFloat(thread, 2), CommandFloat(thread, 1), CommandFloat(thread, 0));
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdLightVectorSet, 0x82152FC0);

void EventLightVectorSet(float x, float y, float z) { *gSceneLightVector = Vec4{x, y, z, 0.0f}; }
REX_FUNC_AT(EventLightVectorSet, 0x82151998);
