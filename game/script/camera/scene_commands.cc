/*
 * Passes script words on to the fog and draw state, to the model views and to the scene values in
 * gEventModelViews. The handlers keep no state of their own. The model view commands act on the
 * calling thread's context, while the scene values and fog settings ignore the work and so are
 * shared by all contexts. Switches are mostly reduced to 0 or 1 before they are handed on.
 */
#include "game/script/camera/scene_commands.h"

#include "game/core/math/guest_float.h"
#include "game/render/state/draw_setup.h"
#include "game/render/state/draw_state.h"
#include "game/script/camera/camera_tables.h"
#include "game/script/camera/constants.h"
#include "game/script/command_helpers/command_arguments.h"
#include "game/script/engine/constants.h"
#include "game/script/model_views/model_views.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

EventModelViews& Views() { return *gEventModelViews; }
// This is the context's address as the work holds it, not the slot number that the camera and
// light tables are indexed by.
uint32_t ContextOf(uint32_t work) { return ScriptWorkAt(work).context; }
uint32_t Word(uint32_t thread, uint32_t k) { return static_cast<uint32_t>(CommandWord(thread, k)); }

// The scene values: word 0 stored bit for bit.
uint32_t StoreSceneValue(rex::be<float>& field, uint32_t thread) {
  StoreFloatWord(field, Word(thread, 0));
  return kScriptContinue;
}

// The product is converted to a signed integer with saturation, then reinterpreted as unsigned for
// the shifts.
uint32_t ScaledComponent(float value, float scale) {
  return static_cast<uint32_t>(qvr1::gf::ToInt32Saturating(value * scale));
}

}  // namespace

// Packs red, green and blue from the high to the low byte with the top byte zero: scaled
// components 16, 32 and 48 give 0x00102030. The components must lie in 0.0 to 1.0, as the scaled
// values are not masked before they are combined.
uint32_t FogColourWord(float red, float green, float blue) {
  const float scale = rex::Load<float>(kFogColourScaleAddress);
  return (ScaledComponent(red, scale) << 16) | (ScaledComponent(green, scale) << 8) | ScaledComponent(blue, scale);
}

uint32_t EventCmdDrawReset(uint32_t /*work*/, uint32_t /*thread*/) {
  DrawFrameReset();
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdDrawReset, 0x8214D680);

uint32_t EventCmdModelViewShow(uint32_t work, uint32_t thread) {
  // The view is chosen by word 2 and the switch is word 1; word 0 is not read. Any non-zero switch
  // counts as 1.
  EventModelViewShow(gEventModelViews.address(), ContextOf(work), CommandWord(thread, 2), Word(thread, 1) != 0 ? 1 : 0);
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdModelViewShow, 0x8214D758);

uint32_t EventCmdModelViewSetHidden(uint32_t work, uint32_t thread) {
  // One word fewer than the show command: here the view is word 1 and the switch word 0.
  EventModelViewSetHidden(gEventModelViews.address(), ContextOf(work), CommandWord(thread, 1),
                          Word(thread, 0) != 0 ? 1 : 0);
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdModelViewSetHidden, 0x8214EC58);

uint32_t EventCmdModelViewSetMaterialMode(uint32_t work, uint32_t thread) {
  EventModelViewSetMaterialsShown(gEventModelViews.address(), ContextOf(work), CommandWord(thread, 1),
                                  Word(thread, 0) != 0 ? 1 : 0);
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdModelViewSetMaterialMode, 0x8214ECC0);

uint32_t EventCmdSceneSetDrawWordA(uint32_t /*work*/, uint32_t thread) {
  return StoreSceneValue(Views().render_a, thread);
}
REX_FUNC_AT(EventCmdSceneSetDrawWordA, 0x8214EBF0);

uint32_t EventCmdSceneSetDrawWordB(uint32_t /*work*/, uint32_t thread) {
  return StoreSceneValue(Views().render_b, thread);
}
REX_FUNC_AT(EventCmdSceneSetDrawWordB, 0x8214EC10);

uint32_t EventCmdSceneSetRenderSwitch(uint32_t /*work*/, uint32_t thread) {
  // A flag, not a float like the other scene values, so it is reduced to 0 or 1 instead of being
  // stored bit for bit.
  Views().system_flag = Word(thread, 0) != 0 ? 1 : 0;
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdSceneSetRenderSwitch, 0x8214EC30);

uint32_t EventCmdSceneSetRenderValue(uint32_t /*work*/, uint32_t thread) {
  return StoreSceneValue(Views().draw_param, thread);
}
REX_FUNC_AT(EventCmdSceneSetRenderValue, 0x8214ECA0);

uint32_t EventCmdFogEnable(uint32_t /*work*/, uint32_t thread) {
  // The word goes through unchanged here, without the reduction to 0 or 1.
  DrawSetFogEnable(Word(thread, 0));
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdFogEnable, 0x8214ED08);

uint32_t EventCmdFogColor(uint32_t /*work*/, uint32_t thread) {
  // Red is word 0, the last pushed, so a script pushes blue first. The camera light's colour
  // command has the opposite order, with red in its highest word.
  DrawSwapFogColor(FogColourWord(CommandFloat(thread, 0), CommandFloat(thread, 1), CommandFloat(thread, 2)));
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdFogColor, 0x8214ED38);

uint32_t EventCmdFogAux(uint32_t /*work*/, uint32_t thread) {
  // Word 1 was pushed before word 0, so the arguments are passed in the order in which the script
  // pushed them; the fog range below does the same.
  DrawSetFogAux(CommandFloat(thread, 1), CommandFloat(thread, 0));
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdFogAux, 0x8214EDB8);

uint32_t EventCmdFogRange(uint32_t /*work*/, uint32_t thread) {
  DrawSetFogRange(CommandFloat(thread, 1), CommandFloat(thread, 0));
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdFogRange, 0x8214EDE8);
