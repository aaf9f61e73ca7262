/*
 * Creates, removes and queries the elements in a group's slots. Each element is a task whose
 * address is kept in its slot, and a task field of 0 marks the slot as empty. Creation checks its
 * arguments first, then replaces the old task, fills the new one and finally records it in the
 * slot. Image and line elements keep different data in their task records, so operations meant for
 * one kind go through SpriteElementTask, which checks the kind. The forms without a group argument
 * read gSpriteGroupCurrent at the time of the call.
 */
#include "game/ui/sprite/sprite_elements.h"

#include <algorithm>
#include <cstring>

#include "game/core/math/vec4.h"
#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_manager.h"
#include "game/scene/flow_screen/sprite_sheet_lookup.h"
#include "game/ui/sprite/constants.h"
#include "game/ui/sprite/sprite_draw.h"
#include "game/ui/sprite/sprite_group.h"
#include "game/ui/sprite/sprite_records.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

// Draw flags and kind of a new element's render object.
constexpr uint32_t kElementDrawFlags = 0x40001120;
constexpr int32_t kElementKindTexturedQuad = 1;

// Kills the slot's element, if any, and makes a task for a new one at the
// slot's priority; 0 (logged by the task manager) leaves the slot empty.
uint32_t ReplaceTask(uint32_t group, int32_t slot_number, SpriteSlot& slot, uint32_t update, std::string_view name) {
  // The old task goes first and the field is cleared at once, so a failed creation leaves an empty
  // slot and no address of a killed task.
  if (slot.task != 0) TaskKill(slot.task);
  slot.task = 0;
  // The priority is the group's base plus the slot number, kept to 16 bits: base 100 and slot 3
  // give 103, while base 0xFFF0 and slot 0x20 wrap round to 0x0010.
  const uint32_t priority =
      (rex::GuestPtr<SpriteGroup>(group)->base_priority + static_cast<uint32_t>(slot_number)) & 0xFFFF;
  return TaskCreateNamed(update, 0, priority, kSpriteTaskGroupBits, kSpriteTaskClassBits, name);
}

void InitWork(SpriteTask& work, uint32_t group, uint32_t entry, uint32_t slot, int32_t slot_number, int32_t mode,
              uint32_t flags) {
  work.group = group;
  work.entry = entry;
  work.slot = slot;
  work.time = 0.0f;
  work.mode = mode;
  work.flags = flags;
  // Stands for no image chosen yet; SpriteSetFrame stores the real one before a mode that switches
  // reaches the end of its image.
  work.next_image = -1;
  work.scale_x = 1.0f;
  work.scale_y = 1.0f;
  // This set and its parameter are used for drawing just when kSpriteOwnTextureSet is in the flag
  // word; otherwise the group's own are taken.
  work.texture_set = 0;
  work.texture_param = static_cast<uint32_t>(slot_number);
  work.texture_index = 0;
  work.width = 0.0f;
  work.height = 0.0f;
}

// The slot's own fields and its render object as a new element finds them; depth and texture rectangle are kept.
void InitSlot(SpriteSlot& slot) {
  // Since depth and texture rectangle are not reset here, a new element with kSpriteDepth or
  // kSpriteTexRect takes over the values last stored in the slot until they are set again.
  slot.position_x = 0.0f;
  slot.position_y = 0.0f;
  std::fill(slot.colour, slot.colour + 4, 1.0f);
  ShapeElement& object = slot.object;
  object.colour = Vec4{1.0f, 1.0f, 1.0f, 1.0f};
  object.kind = kElementKindTexturedQuad;
  object.flags = 0;
  object.draw_flags = kElementDrawFlags;
  object.texture_index = -1;
  object.batch_state = 0;
  object.angle = 0.0f;
}

// The kind is not stored anywhere: it is told by the update function the task was created with. A
// new task state for lines would have to be recognised here too.
bool IsLine(uint32_t task) {
  return rex::GuestPtr<TaskRecord>(task)->update == rex::GuestAddressOfFunction<&SpriteLineState>();
}

}  // namespace

uint32_t SpriteElementTask(uint32_t group, int32_t slot, SpriteElementKind kind, SpriteEmptySlot empty,
                           std::string_view operation) {
  const uint32_t address = SpriteSlotOf(group, slot, operation);
  if (address == 0) return 0;
  const uint32_t task = SpriteSlotAt(address).task;
  if (task == 0) {
    if (empty == SpriteEmptySlot::kRefused) rex::log::Get("ui").error("{}: slot {} holds no element", operation, slot);
    return 0;
  }
  // The kind must match before the caller casts the record: SpriteTask and SpriteLineTask lay out
  // the same memory differently, so writing a field of one into the other would overwrite
  // unrelated data.
  const bool wanted_line = kind == SpriteElementKind::kLine;
  if (IsLine(task) != wanted_line) {
    rex::log::Get("ui").error("{}: slot {} holds a {} element, not a {} element; refused", operation, slot,
                              wanted_line ? "sprite" : "line", wanted_line ? "line" : "sprite");
    return 0;
  }
  return task;
}

void SpriteCreateIn(uint32_t group, int32_t slot_number, int32_t image, int32_t mode, uint32_t flags) {
  const uint32_t slot = SpriteSlotOf(group, slot_number, "SpriteCreate");
  if (slot == 0) return;
  // Slot and image are both looked up before ReplaceTask, because that call kills the present
  // element and a refusal after it would come too late.
  const uint32_t entry = SpriteImageEntryOf(group, image, "SpriteCreate");
  if (entry == 0) return;
  SpriteSlot& record = SpriteSlotAt(slot);
  const uint32_t task =
      ReplaceTask(group, slot_number, record, rex::GuestAddressOfFunction<&SpriteDrawElement>(), kSpriteTaskName);
  if (task == 0) return;
  InitWork(*rex::GuestPtr<SpriteTask>(task), group, entry, slot, slot_number, mode, flags);
  InitSlot(record);
  // Fills the render object before the task has run once, so a position query straight after
  // creation finds the first frame. InitSlot must come earlier, or its defaults would overwrite
  // what the evaluation sets.
  SpriteEvaluateImage(entry, slot, 0.0f);
  record.task = task;
  record.state = kSpritePlaying;
}

void SpriteCreate(int32_t slot, int32_t image, int32_t mode, uint32_t flags) {
  // With no current group this passes 0, which SpriteSlotOf logs and refuses; the other short
  // forms rely on the same check.
  SpriteCreateIn(*gSpriteGroupCurrent, slot, image, mode, flags);
}

void SpriteRemoveIn(uint32_t group, int32_t slot) {
  const uint32_t address = SpriteSlotOf(group, slot, "SpriteRemove");
  if (address == 0) return;
  SpriteSlot& record = SpriteSlotAt(address);
  if (record.task == 0) return;
  TaskKill(record.task);
  // The state word is left alone, but SpriteGetStateIn tests the task field first and so reports
  // kSpriteNone for this slot.
  record.task = 0;
}

void SpriteRemove(int32_t slot) { SpriteRemoveIn(*gSpriteGroupCurrent, slot); }

void SpriteRemoveNow(int32_t slot) {
  const uint32_t address = SpriteSlotOf(*gSpriteGroupCurrent, slot, "SpriteRemoveNow");
  if (address == 0) return;
  if (SpriteSlotAt(address).task == 0) {
    rex::log::Get("ui").error("SpriteRemoveNow: slot {} holds no element", slot);
    return;
  }
  SpriteRemove(slot);
}

int32_t SpriteGetStateIn(uint32_t group, int32_t slot) {
  const uint32_t address = SpriteSlotOf(group, slot, "SpriteGetState");
  // A refused slot and an empty one give the same answer; only the refused one is logged.
  if (address == 0 || SpriteSlotAt(address).task == 0) return kSpriteNone;
  return SpriteSlotAt(address).state;
}

int32_t SpriteGetState(int32_t slot) { return SpriteGetStateIn(*gSpriteGroupCurrent, slot); }

void SpriteSetFrameIn(uint32_t group, int32_t slot, int32_t image) {
  const uint32_t task =
      SpriteElementTask(group, slot, SpriteElementKind::kImage, SpriteEmptySlot::kRefused, "SpriteSetFrame");
  // The number is stored unchecked. It is looked up when playback reaches the end of the present
  // image, so a wrong one is logged then and not here.
  if (task != 0) rex::GuestPtr<SpriteTask>(task)->next_image = image;
}

void SpriteSetFrame(int32_t slot, int32_t image) { SpriteSetFrameIn(*gSpriteGroupCurrent, slot, image); }

void SpriteGetFramePosIn(uint32_t out, uint32_t group, int32_t slot, int32_t key) {
  const uint32_t task =
      SpriteElementTask(group, slot, SpriteElementKind::kImage, SpriteEmptySlot::kRefused, "SpriteGetFramePos");
  if (task == 0) return;
  const SpriteTask& work = *rex::GuestPtr<SpriteTask>(task);
  // The slot begins with its render object, so an offset within ShapeElement applies to the slot's
  // address. This position includes the overrides of the last draw, whereas a key's position comes
  // straight from the sheet.
  uint32_t from = work.slot + offsetof(ShapeElement, position);
  if (key != -1) {
    const uint32_t sheet = rex::GuestPtr<SpriteGroup>(group)->sheet;
    // The task keeps the address of its image entry, not the number, so the number is found again
    // from the sheet. After a switch to the next image this gives the new one.
    const uint32_t found = SpriteSheetFrameKeyOf(sheet, SpriteSheetImageIndexOf(sheet, work.entry), key);
    if (found == 0) {
      rex::log::Get("ui").error("SpriteGetFramePos: slot {}'s image has no frame key {} in its sheet", slot, key);
      return;
    }
    from = found + offsetof(ShapeFrameKey, position);
  }
  // The bytes are copied as they stand, which keeps the guest byte order, and memmove allows `out`
  // to overlap the source.
  std::memmove(rex::GuestPtr<uint8_t>(out), rex::GuestPtr<uint8_t>(from), sizeof(Vec4));
}

void SpriteGetFramePos(uint32_t out, int32_t slot, int32_t key) {
  SpriteGetFramePosIn(out, *gSpriteGroupCurrent, slot, key);
}

void SpriteCreateLineIn(uint32_t group, int32_t slot_number, uint32_t first, uint32_t second, uint32_t colour,
                        uint32_t line_word) {
  const uint32_t slot = SpriteSlotOf(group, slot_number, "SpriteCreateLine");
  if (slot == 0) return;
  SpriteSlot& record = SpriteSlotAt(slot);
  const uint32_t task =
      ReplaceTask(group, slot_number, record, rex::GuestAddressOfFunction<&SpriteLineState>(), kSpriteLineTaskName);
  if (task == 0) return;
  SpriteLineTask& line = *rex::GuestPtr<SpriteLineTask>(task);
  line.group = group;
  line.line_word = line_word;
  // Both points and the colour are copied into the task, so the caller's vectors need not last
  // beyond this call. The slot's render object is not touched.
  VecCopy(task + offsetof(SpriteLineTask, first), first);
  VecCopy(task + offsetof(SpriteLineTask, second), second);
  VecCopy(task + offsetof(SpriteLineTask, colour), colour);
  record.task = task;
  record.state = kSpritePlaying;
}

void SpriteCreateLine(int32_t slot, uint32_t first, uint32_t second, uint32_t colour, uint32_t line_word) {
  SpriteCreateLineIn(*gSpriteGroupCurrent, slot, first, second, colour, line_word);
}

REX_FUNC_AT(SpriteRemoveIn, 0x82135540);
REX_FUNC_AT(SpriteRemove, 0x82135588);
REX_FUNC_AT(SpriteGetStateIn, 0x82135608);
REX_FUNC_AT(SpriteGetState, 0x82135628);
REX_FUNC_AT(SpriteRemoveNow, 0x821357D8);
REX_FUNC_AT(SpriteSetFrameIn, 0x82135968);
REX_FUNC_AT(SpriteSetFrame, 0x82135980);
REX_FUNC_AT(SpriteGetFramePosIn, 0x821359A0);
REX_FUNC_AT(SpriteGetFramePos, 0x821359F0);
REX_FUNC_AT(SpriteCreateIn, 0x821363D0);
REX_FUNC_AT(SpriteCreate, 0x82136550);
REX_FUNC_AT(SpriteCreateLineIn, 0x82136570);
REX_FUNC_AT(SpriteCreateLine, 0x82136620);
