/*
 * Starts and stops per-frame draw objects by writing a create function into the post hook of the
 * interpreter task's work area. The model view commands also bind the context's view of a model
 * slot to its record and set the view's kind, so that the create function finds them in place. The
 * work area has a single post hook, so a later start replaces an earlier one, and a stop removes
 * the hook only if it is still its own.
 */
#include "game/script/model_views/draw_object_commands.h"

#include <optional>

#include "game/script/engine/constants.h"
#include "game/script/engine/script_stack.h"
#include "game/script/model_views/model_view_create.h"
#include "game/script/model_views/model_views.h"
#include "game/script/model_views/snapshot_picture_objects.h"
#include "game/script/resources/slot_tables.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

int32_t Word(uint32_t thread, uint32_t k) {
  return static_cast<int32_t>(ScriptStackArgument(ScriptThreadAt(thread), k));
}

// Clears the post hook while it is `create`.
void StopHook(ScriptTaskWork& work, uint32_t create) {
  // The comparison protects a hook that another command has installed since: if the instance view
  // was started last, switching the plain view off leaves the instance view's create function in
  // place.
  if (work.post_hook == create) work.post_hook = 0;
}

struct ModelViewCommand {
  const char* name;
  int32_t view_kind;
  uint32_t create;
};

// On: binds the slot's model view with the kind and installs the create
// function; off: unbinds the view and stops the hook. The attach flag is
// stored only for the instance view.
void SetModelView(const ModelViewCommand& command, uint32_t work_address, bool on, int32_t slot,
                  std::optional<uint8_t> attach = std::nullopt) {
  ScriptTaskWork& work = ScriptWorkAt(work_address);
  const uint32_t views = gEventModelViews.address();
  // Switching off comes before the slot check and the table lookup, as it needs no model record.
  if (!on) {
    EventModelViewClear(views, work.context, slot);
    StopHook(work, command.create);
    return;
  }
  const int32_t context = ScriptContextAt(work.context).slot;
  // A refused slot returns before anything is written, so an earlier view and its hook stay as
  // they were.
  if (slot < 0 || slot >= kEventModelSlots) {
    rex::log::Get("script").error("{}: model slot {} does not exist (0..{}); no view is started", command.name, slot,
                                  kEventModelSlots - 1);
    return;
  }
  // The view is given the address of the slot record, not a copy of the model, which is why
  // EventCmdModelSlotRelease has to clear the view too.
  EventModelViewSet(views, work.context, slot, rex::GuestAddressOf(&(*gEventModelSlots)[context][slot]));
  EventModelViewSetKind(views, work.context, slot, command.view_kind);
  work.post_hook = command.create;
  work.object_slot = static_cast<int8_t>(slot);
  // Left empty by the tracked and plain views, which thus keep whatever attach value the work area
  // already holds.
  if (attach) work.attach = *attach;
}

// The tracked and plain views: words 0 on/off, 1 model slot.
uint32_t SetModelViewByWords(const ModelViewCommand& command, uint32_t work, uint32_t thread) {
  SetModelView(command, work, Word(thread, 0) != 0, Word(thread, 1));
  return kScriptContinue;
}

}  // namespace

uint32_t EventCmdSnapshotObjectStart(uint32_t work, uint32_t /*thread*/) {
  // Takes no stack words and has no off form; it replaces whatever create function the hook held.
  ScriptWorkAt(work).post_hook = rex::GuestAddressOfFunction<&EventObjSnapshotCreate>();
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdSnapshotObjectStart, 0x821553C0);

uint32_t EventCmdInstanceViewSet(uint32_t work, uint32_t thread) {
  const ModelViewCommand command{"EventCmdInstanceViewSet", kEventViewInstance,
                                 rex::GuestAddressOfFunction<&EventObjInstanceViewCreate>()};
  // The attach flag sits in word 0 here, which moves on/off to word 1 and the slot to word 2, so
  // SetModelViewByWords cannot serve this command. The flag is cut to its low 8 bits: 1 stays 1,
  // but 256 would become 0.
  SetModelView(command, work, Word(thread, 1) != 0, Word(thread, 2), static_cast<uint8_t>(Word(thread, 0)));
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdInstanceViewSet, 0x821553D8);

uint32_t EventCmdTrackedViewSet(uint32_t work, uint32_t thread) {
  return SetModelViewByWords(
      {"EventCmdTrackedViewSet", kEventViewTrackStates, rex::GuestAddressOfFunction<&EventObjTrackedViewCreate>()},
      work, thread);
}
REX_FUNC_AT(EventCmdTrackedViewSet, 0x821554A0);

uint32_t EventCmdPlainViewSet(uint32_t work, uint32_t thread) {
  return SetModelViewByWords(
      {"EventCmdPlainViewSet", kEventViewPlain, rex::GuestAddressOfFunction<&EventObjPlainViewCreate>()}, work, thread);
}
REX_FUNC_AT(EventCmdPlainViewSet, 0x82155560);

uint32_t EventCmdSlotObjectSet(uint32_t work_address, uint32_t thread) {
  ScriptTaskWork& work = ScriptWorkAt(work_address);
  const uint32_t create = rex::GuestAddressOfFunction<&EventObjSlotCreate>();
  // Off needs just word 0 and leaves object_slot unchanged. No model view is bound or cleared by
  // this command; it works through the hook and the slot number alone.
  if (Word(thread, 0) == 0) {
    StopHook(work, create);
    return kScriptContinue;
  }
  work.post_hook = create;
  work.object_slot = static_cast<int8_t>(Word(thread, 1));
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdSlotObjectSet, 0x82155808);
