/*
 * Most commands here pass a small setter to CommandOnModelSlot, together with the index of the
 * argument word that holds the slot number; the setter then reads the value words below that
 * index. The node word and offset commands look their slot up themselves, because one must restart
 * on an empty slot and the other accepts a negative number for a whole context. The motion step
 * goes to the calling thread's work instead of a slot, where the motion play commands and their
 * hooks read it.
 */
#include "game/script/models/model_slot_commands.h"

#include <bit>

#include "game/core/math/matrix_stack.h"
#include "game/model/instance/model_instance.h"
#include "game/script/command_helpers/command_arguments.h"
#include "game/script/command_helpers/empty_slot.h"
#include "game/script/engine/constants.h"
#include "game/script/engine/script_data_text.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr int kTranslationRow = 12;  // matrix elements 12-14 hold x, y, z

// The ModelData of a loaded slot: the plain model while one is loaded, else the tracked file's.
uint32_t LoadedModel(const EventModelSlot& slot) {
  if (slot.plain_handle != 0) return slot.plain_data;
  // Call this only for a slot that passed EventModelSlotLoaded: without a plain model,
  // tracked_data is followed with no test of its own.
  return ModelFileData(*rex::GuestPtr<ModelFile>(slot.tracked_data));
}

void SetOffset(EventModelSlot& slot, uint32_t enable, float x, float y, float z) {
  // The flag is stored before the early return, so a zero enable switches the placement off and
  // leaves the matrix alone.
  slot.has_placement = enable;
  if (enable == 0) return;
  // Starting from identity makes each call replace the offset instead of adding to it: x = 2 set
  // twice leaves 2, not 4.
  MatrixIdentity(rex::GuestAddressOf(&slot.placement));
  slot.placement.m[kTranslationRow] = x;
  slot.placement.m[kTranslationRow + 1] = y;
  slot.placement.m[kTranslationRow + 2] = z;
}

}  // namespace

uint32_t EventCmdModelSetStubFlag(uint32_t work, uint32_t thread) {
  return CommandOnModelSlot(work, thread, 1, "EventCmdModelSetStubFlag", [thread](EventModelSlot& slot) {
    slot.no_op_hook = static_cast<uint8_t>(CommandWord(thread, 0));
  });
}
REX_FUNC_AT(EventCmdModelSetStubFlag, 0x8214D720);

uint32_t EventCmdSetMotionStep(uint32_t work, uint32_t thread) {
  // The play commands subtract this step from their start time, so a script has to set it before
  // the play it is meant for.
  ScriptWorkAt(work).motion_step = CommandFloat(thread, 0);
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdSetMotionStep, 0x8214D7A0);

uint32_t EventCmdModelSetWholeFrame(uint32_t work, uint32_t thread) {
  return CommandOnModelSlot(work, thread, 1, "EventCmdModelSetWholeFrame", [thread](EventModelSlot& slot) {
    slot.whole_frames = static_cast<uint8_t>(CommandWord(thread, 0));
  });
}
REX_FUNC_AT(EventCmdModelSetWholeFrame, 0x8214D7B8);

uint32_t EventCmdModelSetSpareFloat(uint32_t work, uint32_t thread) {
  return CommandOnModelSlot(work, thread, 1, "EventCmdModelSetSpareFloat",
                            [thread](EventModelSlot& slot) { slot.model_value = CommandFloat(thread, 0); });
}
REX_FUNC_AT(EventCmdModelSetSpareFloat, 0x8214D7F0);

uint32_t EventCmdModelSetDrawParams(uint32_t work, uint32_t thread) {
  return CommandOnModelSlot(work, thread, 2, "EventCmdModelSetDrawParams", [thread](EventModelSlot& slot) {
    slot.draw_word = static_cast<uint32_t>(CommandWord(thread, 1));
    slot.data_param = static_cast<uint32_t>(CommandWord(thread, 0));
  });
}
REX_FUNC_AT(EventCmdModelSetDrawParams, 0x8214D828);

uint32_t EventCmdModelSetLightRadius(uint32_t work, uint32_t thread) {
  return CommandOnModelSlot(work, thread, 1, "EventCmdModelSetLightRadius",
                            [thread](EventModelSlot& slot) { slot.light_radius = CommandFloat(thread, 0); });
}
REX_FUNC_AT(EventCmdModelSetLightRadius, 0x8214D868);

uint32_t EventCmdModelSetNodeWord(uint32_t work, uint32_t thread) {
  constexpr const char* kName = "EventCmdModelSetNodeWord";
  EventModelSlot* slot = CommandModelSlot(work, CommandWord(thread, 2), kName);
  if (slot == nullptr) return kScriptContinue;
  // An empty slot restarts the context, whereas a slot number outside the table has already let
  // the script continue.
  if (!EventModelSlotLoaded(*slot)) return EventSlotEmptyRestart(thread);
  const int32_t offset = CommandWord(thread, 1);
  // The offset comes from the script, so the text is checked before its address is formed; the
  // node search and the error messages below read the name through that address.
  if (!ScriptDataText(ScriptThreadAt(thread), offset)) {
    rex::log::Get("script").error("{}: no node name ends inside the script's data at offset {:#x}", kName, offset);
    return kScriptContinue;
  }
  const uint32_t name = ScriptThreadAt(thread).v[kRegDataStart] + static_cast<uint32_t>(offset);
  const int32_t node = ModelFindNode(LoadedModel(*slot), name);
  if (node < 0) {
    rex::log::Get("script").error("{}: no node of the model is named \"{}\"; no entry is changed", kName,
                                  rex::GuestPtr<const char>(name));
    return kScriptContinue;
  }
  // The node index comes from the model but the table belongs to the slot, so the index is checked
  // against the table's own count: with 12 entries, node 11 is the last one accepted. The zero
  // test comes first so that a missing table is never read.
  if (slot->track_states == 0 || node >= rex::GuestPtr<SwitchSelection>(slot->track_states)->count) {
    rex::log::Get("script").error(
        "{}: node {} (\"{}\") has no entry in the slot's track-state table; no entry is changed", kName, node,
        rex::GuestPtr<const char>(name));
    return kScriptContinue;
  }
  SwitchSelectionEntries(slot->track_states)[node].selected = CommandWord(thread, 0);
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdModelSetNodeWord, 0x8214D8A0);

uint32_t EventCmdModelSetMeshLevel(uint32_t work, uint32_t thread) {
  return CommandOnModelSlot(work, thread, 1, "EventCmdModelSetMeshLevel", [thread](EventModelSlot& slot) {
    float level = CommandFloat(thread, 0);
    // NaN fails both comparisons and so passes through; 1.7 becomes 1.0 and -0.2 becomes 0.0.
    if (level < 0.0f) level = 0.0f;
    if (level > 1.0f) level = 1.0f;
    slot.mesh_level = level;
  });
}
REX_FUNC_AT(EventCmdModelSetMeshLevel, 0x8214DBA0);

uint32_t EventCmdModelSetOffset(uint32_t work, uint32_t thread) {
  const int32_t target = CommandWord(thread, 4);
  const auto enable = static_cast<uint32_t>(CommandWord(thread, 3));
  // The words run backwards: word 0 is z and word 2 is x.
  const float x = CommandFloat(thread, 2), y = CommandFloat(thread, 1), z = CommandFloat(thread, 0);
  if (target < 0) {
    // This covers the calling context's slots only, and neither branch asks here whether a slot
    // holds a model.
    for (EventModelSlot& slot : (*gEventModelSlots)[CommandContextSlot(work)]) SetOffset(slot, enable, x, y, z);
  } else if (EventModelSlot* slot = CommandModelSlot(work, target, "EventCmdModelSetOffset")) {
    SetOffset(*slot, enable, x, y, z);
  }
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdModelSetOffset, 0x8214EB10);
