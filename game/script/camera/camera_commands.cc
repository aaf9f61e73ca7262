/*
 * Stores script words into the camera slots, the light entries and the event view description. The
 * handlers only write fields: tracks are not advanced and nothing is drawn here, so a value takes
 * effect when other code next reads its field. A refused number still lets the thread continue.
 */
#include "game/script/camera/camera_commands.h"

#include "game/script/camera/camera_tables.h"
#include "game/script/command_helpers/command_arguments.h"
#include "game/script/engine/constants.h"
#include "game/script/event_objects/event_views.h"
#include "rex/cpu/registration.h"

namespace {

// The stack word is passed on as raw bits: 1.0 arrives as 0x3F800000 and is stored as that, where
// a numeric conversion would give 1065353216.0.
uint32_t FloatWord(uint32_t thread, uint32_t k) { return static_cast<uint32_t>(CommandWord(thread, k)); }

}  // namespace

uint32_t EventCmdCameraSetStep(uint32_t work, uint32_t thread) {
  EventCameraSlot* camera = EventCameraOf(CommandContextSlot(work), CommandWord(thread, 1), "EventCmdCameraSetStep");
  if (camera != nullptr) StoreFloatWord(camera->time_step, FloatWord(thread, 0));
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdCameraSetStep, 0x8214EA38);

uint32_t EventCmdLightSetStep(uint32_t work, uint32_t thread) {
  EventLightEntry* light = EventLightOf(CommandContextSlot(work), CommandWord(thread, 1), "EventCmdLightSetStep");
  if (light != nullptr) StoreFloatWord(light->time_step, FloatWord(thread, 0));
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdLightSetStep, 0x8214EA70);

uint32_t EventCmdCameraLightSetColor(uint32_t work, uint32_t thread) {
  // The colour lives in the light entry, not in the scene light, so it can be set while the camera
  // light is off and is copied over when the light is next aimed.
  Vec4& colour = CameraLightEntryOf(CommandContextSlot(work)).camera_light_colour;
  StoreFloatWord(colour.x, FloatWord(thread, 3));
  StoreFloatWord(colour.y, FloatWord(thread, 2));
  StoreFloatWord(colour.z, FloatWord(thread, 1));
  StoreFloatWord(colour.w, FloatWord(thread, 0));
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdCameraLightSetColor, 0x8214EAA8);

uint32_t EventCmdViewSetNear(uint32_t /*work*/, uint32_t thread) {
  StoreFloatWord(gEventViewParams->near_distance, FloatWord(thread, 0));
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdViewSetNear, 0x8214EAF0);
