/*
 * Queues the screen and stage effect objects by passing each kind's method table to
 * EventObjectCreate. Plain commands queue one object per call. The others store the guest address
 * of a create function in a hook word of the task's work, and that function then queues an object
 * each time it runs. Counters and hook words live in the work and the scroll position and steps in
 * the thread's own block, so they outlast the single object. The fade and scroll create functions
 * clear their own hook once their count has run out.
 */
#include "game/script/screen/screen_kinds.h"

#include "game/core/math/guest_float.h"
#include "game/render/view/render_settings.h"
#include "game/script/clock/time_cursor.h"
#include "game/script/command_helpers/command_arguments.h"
#include "game/script/engine/constants.h"
#include "game/script/event_objects/event_objects.h"
#include "game/script/event_objects/event_views.h"
#include "game/script/screen/constants.h"
#include "game/script/screen/screen_objects.h"
#include "game/ui/view/view_pass_calls.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

// Lets each create function finish with one expression. The result is the caller's choice and
// tells nothing about whether an object was made.
uint32_t Queue(uint32_t work, uint32_t thread, uint32_t methods, uint32_t result) {
  EventObjectCreate(work, thread, methods);
  return result;
}

bool ContextPaused(const ScriptTaskWork& work) { return ScriptContextAt(work.context).state == kScriptStatePaused; }

// The principal point of the event view for a point of the frame: x scaled by
// the frame's width and moved by half of it, y the same with the height.
void MaskViewPoint(float x, float y) {
  // The sizes become unsigned before the shift, so half of an odd size is rounded down: 1279 >> 1
  // is 639.
  const auto width = static_cast<uint32_t>(gScreenState->width_int);
  const auto height = static_cast<uint32_t>(gScreenState->height_int);
  const float centre = rex::Load<float>(kEventViewCentreStartAddress);
  const float a = static_cast<float>(width) * rex::Load<float>(kMaskViewScaleXAddress);
  const float b = centre - static_cast<float>(width >> 1);
  const float c = static_cast<float>(height) * rex::Load<float>(kMaskViewScaleYAddress);
  const float d = centre - static_cast<float>(height >> 1);
  ViewParams& view = *gEventViewParams;
  // Works out a * x + b. With a width of 1280 and a loaded scale of 1, x = 0.5 gives 640 + (centre
  // - 640), so the middle of the frame lands on the centre value.
  view.inputs_b[0] = qvr1::gf::Fma(a, x, b);
  view.inputs_b[1] = qvr1::gf::Fma(c, y, d);
  // Both inputs must be written before this call, which applies the view from the changed block.
  QVR1_VIEW_PASS_CALL(LightSetApply, gEventViewParams.address(), 0.0f, 0.0f);
}

// A post-hook kind: on installs `create`, off removes it while it is the hook.
uint32_t SetPostHookKind(uint32_t work_address, uint32_t thread, uint32_t create) {
  ScriptTaskWork& work = ScriptWorkAt(work_address);
  if (CommandWord(thread, 0) != 0) {
    // There is a single post hook word, so switching one kind on replaces the other. A later off
    // for the replaced kind finds a different address and leaves the current hook in place.
    work.post_hook = create;
  } else if (work.post_hook == create) {
    work.post_hook = 0;
  }
  return kScriptContinue;
}

}  // namespace

uint32_t EventObjScreenCopyCreate(uint32_t work, uint32_t thread) {
  return Queue(work, thread, kScreenCopyMethods, kScriptContinue);
}
REX_FUNC_AT(EventObjScreenCopyCreate, 0x82153E48);

// The colour and distance words are not read here; EventObjScreenFadeDraw takes them from the
// object's copy of the stack.
uint32_t EventObjScreenFadeCreate(uint32_t work, uint32_t thread) {
  return Queue(work, thread, kScreenFadeMethods, kScriptContinue);
}
REX_FUNC_AT(EventObjScreenFadeCreate, 0x82154998);

uint32_t EventObjViewportCreate(uint32_t work, uint32_t thread) {
  return Queue(work, thread, kViewportMethods, kScriptContinue);
}
REX_FUNC_AT(EventObjViewportCreate, 0x82154A30);

uint32_t EventObjMaskPolygonCreate(uint32_t work, uint32_t thread) {
  EventObjectCreate(work, thread, kMaskPolygonMethods);
  // The view point's place depends on n: with 3 vertices in words 1 to 6, y is word 7 and x is
  // word 8. The view moves at once, while the polygon is drawn only when its object runs.
  const auto n = static_cast<uint32_t>(CommandWord(thread, 0));
  MaskViewPoint(CommandFloat(thread, 2 * n + 2), CommandFloat(thread, 2 * n + 1));
  return kScriptContinue;
}
REX_FUNC_AT(EventObjMaskPolygonCreate, 0x821543B8);

// The call below already counts once, so unpaused, m = 3 queues objects with the counter at 2, 1
// and 0, and the fourth pass reaches -1 and ends the fade. By the draw's formula those give alphas
// of about 0.30, 0.125 and 0.
uint32_t EventCmdScreenCopyFade(uint32_t work, uint32_t thread) {
  const int32_t frames = CommandWord(thread, 0);
  ScriptWorkAt(work).counter = frames;
  // The cursor moves by the whole length once, at the start. Paused frames lengthen the fade but
  // add nothing more here.
  ScriptTimeCursorAdd(work, thread, frames);
  // The hook has to be stored before the direct run. With m = 0 that run counts to -1 and clears
  // the hook, and storing it afterwards would bring a finished fade back.
  ScriptWorkAt(work).pre_hook_b = rex::GuestAddressOfFunction<&EventObjScreenCopyFadeCreate>();
  return EventObjScreenCopyFadeCreate(work, thread);
}
REX_FUNC_AT(EventCmdScreenCopyFade, 0x82156710);

// While the context is paused the counter stands still but an object is still queued, so the
// copied screen stays up and the thread stays held.
uint32_t EventObjScreenCopyFadeCreate(uint32_t work_address, uint32_t thread) {
  ScriptTaskWork& work = ScriptWorkAt(work_address);
  if (!ContextPaused(work)) {
    // Subtracting as unsigned makes the lowest counter value wrap instead of overflowing a signed
    // integer, which is undefined.
    work.counter = static_cast<int32_t>(static_cast<uint32_t>(work.counter) - 1);
    if (work.counter < 0) {
      work.pre_hook_b = 0;
      return kScriptContinue;
    }
  }
  return Queue(work_address, thread, kScreenCopyFadeMethods, kScriptWaitResume);
}
REX_FUNC_AT(EventObjScreenCopyFadeCreate, 0x82153EE0);

uint32_t EventCmdTextureScrollSet(uint32_t work_address, uint32_t thread) {
  ScriptTaskWork& work = ScriptWorkAt(work_address);
  const uint32_t create = rex::GuestAddressOfFunction<&EventObjTextureScrollCreate>();
  const int32_t frames = CommandWord(thread, 2);
  // Stopping leaves the count, position and steps as they are, and leaves pre hook A alone if
  // another function holds it.
  if (frames == 0) {
    if (work.pre_hook_a == create) work.pre_hook_a = 0;
    return kScriptContinue;
  }
  work.scroll_count = frames;
  // The steps are copied out of the command's words because the scroll object's run method reads
  // them from this block on every later frame.
  TextureScrollBlock& scroll = ThreadOwnBlock<TextureScrollBlock>(thread);
  scroll.u = 0.0f;
  scroll.v = 0.0f;
  scroll.step_u = CommandFloat(thread, 1);
  scroll.step_v = CommandFloat(thread, 0);
  // Installed before the direct call, because a negative frame count gets this far and the create
  // function then clears the hook again.
  work.pre_hook_a = create;
  EventObjTextureScrollCreate(work_address, thread);
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdTextureScrollSet, 0x821568A8);

// Only tests the count; EventObjTextureScrollRun lowers it, and not while paused. A count of 2
// therefore queues objects at 2 and 1, and the pass that finds 0 removes the hook.
uint32_t EventObjTextureScrollCreate(uint32_t work_address, uint32_t thread) {
  ScriptTaskWork& work = ScriptWorkAt(work_address);
  if (work.scroll_count > 0) {
    EventObjectCreate(work_address, thread, kTextureScrollMethods);
  } else {
    work.pre_hook_a = 0;
  }
  return 0;
}
REX_FUNC_AT(EventObjTextureScrollCreate, 0x821546D8);

uint32_t EventCmdStageEffectObjectSet(uint32_t work, uint32_t thread) {
  return SetPostHookKind(work, thread, rex::GuestAddressOfFunction<&EventObjStageEffectCreate>());
}
REX_FUNC_AT(EventCmdStageEffectObjectSet, 0x82156930);

uint32_t EventCmdStageEffectLayersSet(uint32_t work, uint32_t thread) {
  return SetPostHookKind(work, thread, rex::GuestAddressOfFunction<&EventObjStageEffectLayersCreate>());
}
REX_FUNC_AT(EventCmdStageEffectLayersSet, 0x82156968);

uint32_t EventObjStageEffectCreate(uint32_t work, uint32_t thread) {
  return Queue(work, thread, kStageEffectMethods, 0);
}
REX_FUNC_AT(EventObjStageEffectCreate, 0x821547D0);

uint32_t EventObjStageEffectLayersCreate(uint32_t work, uint32_t thread) {
  return Queue(work, thread, kStageEffectLayersMethods, 0);
}
REX_FUNC_AT(EventObjStageEffectLayersCreate, 0x82154868);
