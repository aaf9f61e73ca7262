/*
 * Manages element groups and the checked lookups that element operations start from. A group is
 * one pool block: a header followed directly by its slots, each of which refers to a task or is
 * empty. Creation fills the header and empties the slots, and destruction kills the remaining
 * tasks before it frees the block. The sheet queries pass on to the sheet lookup, where a result
 * of 0 means that nothing was found.
 */
#include "game/ui/sprite/sprite_group.h"

#include "game/core/tasks/task_manager.h"
#include "game/render/resources/pool.h"
#include "game/render/shapes/shape_data.h"
#include "game/scene/flow_screen/sprite_sheet_lookup.h"
#include "game/scene/flow_screen/sprite_sheet_records.h"
#include "game/ui/sprite/constants.h"
#include "game/ui/sprite/sprite_records.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL_AT(rex::be<uint32_t>, gSpriteGroupCurrent, 0x823DD4B8);

namespace {

// Does no range check: callers pass a number below the group's slot count.
uint32_t SlotAddress(uint32_t group, uint32_t slot) {
  return group + sizeof(SpriteGroup) + slot * static_cast<uint32_t>(sizeof(SpriteSlot));
}

}  // namespace

uint32_t SpriteGroupCreate(uint32_t texture_set, uint32_t sheet, uint32_t texture_param, uint32_t slot_count,
                           uint32_t base_priority) {
  // The count is cut to 16 bits before use, so block size, header and loop agree: a request for
  // 65537 slots makes a group of 1.
  const uint16_t count = static_cast<uint16_t>(slot_count);
  const uint32_t group = PoolAllocTagged(sizeof(SpriteGroup) + count * static_cast<uint32_t>(sizeof(SpriteSlot)), 0,
                                         kSpriteGroupPoolTag, kSpriteGroupPoolLine);
  if (group == 0) {
    rex::log::Get("ui").error("SpriteGroupCreate: the memory pool has no block for a group of {} slots", count);
    return 0;
  }
  SpriteGroup& header = *rex::GuestPtr<SpriteGroup>(group);
  header.texture_set = texture_set;
  header.sheet = sheet;
  header.texture_param = texture_param;
  header.slot_count = count;
  header.base_priority = static_cast<uint16_t>(base_priority);
  // Clearing the task field is enough to make a slot empty; the slot's other fields are not set
  // here.
  for (uint32_t i = 0; i < count; ++i) rex::GuestPtr<SpriteSlot>(SlotAddress(group, i))->task = 0;
  return group;
}

void SpriteGroupDestroy(uint32_t group) {
  if (group == 0) {
    rex::log::Get("ui").error("SpriteGroupDestroy: no group was given");
    return;
  }
  // Cleared before the block is freed, so later calls on the current group are refused as having
  // none, instead of reaching into freed memory.
  if (*gSpriteGroupCurrent == group) *gSpriteGroupCurrent = 0;
  const uint16_t count = rex::GuestPtr<SpriteGroup>(group)->slot_count;
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t task = rex::GuestPtr<SpriteSlot>(SlotAddress(group, i))->task;
    // The tasks hold the addresses of the group and of their slots, so they must be killed while
    // the block still exists.
    if (task != 0) TaskKill(task);
  }
  PoolFree(group);
}

// Returns the group just set, not the former one; a caller that wants to go back must read
// gSpriteGroupCurrent beforehand.
uint32_t SpriteGroupSetCurrent(uint32_t group) {
  *gSpriteGroupCurrent = group;
  return group;
}

uint32_t SpriteSheetGetFrame(uint32_t sheet, int32_t image, int32_t key) {
  return SpriteSheetFrameKeyOf(sheet, image, key);
}

uint32_t SpriteSheetGetPart(uint32_t sheet, int32_t image, int32_t key) {
  return SpriteSheetPartKeyOf(sheet, image, key);
}

std::optional<SpriteImageSize> SpriteSheetImageSizeOf(uint32_t sheet, int32_t image) {
  const uint32_t record = SpriteSheetImageRecordOf(sheet, image);
  if (record == 0) return std::nullopt;
  const SpriteImageRecord& size = *rex::GuestPtr<SpriteImageRecord>(record);
  return SpriteImageSize{static_cast<float>(size.width.Get()), static_cast<float>(size.height.Get())};
}

void SpriteSheetGetImageSize(uint32_t out, uint32_t texture_set, int32_t image) {
  // The second argument is used as the sheet's address. A missing image is not reported: `out`
  // receives the two floats of a default SpriteImageSize, while SpriteSheetImageSizeOf lets its
  // caller tell the difference.
  const SpriteImageSize size = SpriteSheetImageSizeOf(texture_set, image).value_or(SpriteImageSize{});
  rex::Store<float>(out, size.width);
  rex::Store<float>(out + 4, size.height);
}

uint32_t SpriteSlotOf(uint32_t group, int32_t slot, std::string_view operation) {
  if (group == 0) {
    rex::log::Get("ui").error("{}: there is no element group (none current, or its creation failed)", operation);
    return 0;
  }
  const uint16_t count = rex::GuestPtr<SpriteGroup>(group)->slot_count;
  // With 4 slots the numbers 0 to 3 pass. Negative numbers must be refused here, because the cast
  // to unsigned below would turn them into huge offsets.
  if (slot < 0 || slot >= count) {
    rex::log::Get("ui").error("{}: the group at 0x{:08X} has no slot {} ({} slots)", operation, group, slot, count);
    return 0;
  }
  return SlotAddress(group, static_cast<uint32_t>(slot));
}

uint32_t SpriteImageEntryOf(uint32_t group, int32_t image, std::string_view operation) {
  // The group is read without a test for 0, so callers need a valid one: SpriteCreateIn has passed
  // SpriteSlotOf first, and playback uses the group stored at creation.
  const uint32_t sheet = rex::GuestPtr<SpriteGroup>(group)->sheet;
  const uint32_t entry = SpriteSheetImageEntryOf(sheet, image);
  if (entry == 0) {
    rex::log::Get("ui").error(
        "{}: the group's sheet has no image {} (the sheet at 0x{:08X} holds fewer, or this "
        "run did not relocate it)",
        operation, image, sheet);
  }
  return entry;
}

REX_FUNC_AT(SpriteGroupCreate, 0x82135418);
REX_FUNC_AT(SpriteGroupDestroy, 0x82135498);
REX_FUNC_AT(SpriteGroupSetCurrent, 0x82135530);
REX_FUNC_AT(SpriteSheetGetFrame, 0x82135650);
REX_FUNC_AT(SpriteSheetGetPart, 0x82135670);
REX_FUNC_AT(SpriteSheetGetImageSize, 0x82135690);
