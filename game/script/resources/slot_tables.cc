/*
 * Defines the resource tables and the functions that empty one record of them. Each release
 * function gives up the handles and blocks the record owns, skipping zero words, and then zeroes
 * the whole record. That order matters, because the zeroing erases the only copy of the handles
 * kept in the record. A second release of the same record finds only zeros and does nothing.
 */
#include "game/script/resources/slot_tables.h"

#include <cstring>

#include "game/model/light/scene_lights.h"
#include "game/render/resources/pool.h"
#include "game/services/loader/loader.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL_AT(EventDataSlotTable, gEventDataSlots, 0x8240CC90);
REX_GLOBAL_AT(EventLightBlock, gEventLights, 0x8240CCD0);
REX_GLOBAL_AT(EventCameraSlotTable, gEventCameraSlots, 0x8240D2D0);
REX_GLOBAL_AT(PictureRecordTable, gPictureRecords, 0x8240D5D0);
REX_GLOBAL_AT(EventModelSlotTable, gEventModelSlots, 0x824123D0);
REX_GLOBAL_AT(EventSoundFileTable, gEventSoundFiles, 0x82400708);
// Defined without a fixed guest address, unlike the tables above.
REX_GLOBAL(EventSequenceFileTable, gEventSequenceFiles);

namespace {

void ReleaseHandle(uint32_t handle) {
  if (handle != 0) LoaderReleaseData(handle);
}
void FreeBlock(uint32_t block) {
  if (block != 0) PoolFree(block);
}
template <typename Record>
Record& Zeroed(Record& record) {
  // Clears the full record, so counters, colours and data addresses go along with the handles.
  std::memset(static_cast<void*>(&record), 0, sizeof(Record));
  return record;
}
template <typename Record>
Record& RecordAt(uint32_t address) {
  return *rex::GuestPtr<Record>(address);
}

}  // namespace

void EventModelSlotRelease(uint32_t address) {
  EventModelSlot& slot = RecordAt<EventModelSlot>(address);
  ReleaseHandle(slot.tracked_handle);
  ReleaseHandle(slot.plain_handle);
  ReleaseHandle(slot.extra_handle);
  // All twelve motion handles are visited, since empty ones are skipped by ReleaseHandle. The
  // matching motion_data words get no release call of their own and are just zeroed.
  for (const rex::be<uint32_t>& handle : slot.motion_handles) ReleaseHandle(handle);
  FreeBlock(slot.track_states);
  FreeBlock(slot.instance);
  FreeBlock(slot.mesh);
  Zeroed(slot);
}
REX_FUNC_AT(EventModelSlotRelease, 0x8214EF60);

void PictureRecordRelease(uint32_t address) {
  PictureRecord& record = RecordAt<PictureRecord>(address);
  ReleaseHandle(record.handle);
  Zeroed(record);
}
REX_FUNC_AT(PictureRecordRelease, 0x8214F030);

void EventCameraSlotRelease(uint32_t address) {
  EventCameraSlot& slot = RecordAt<EventCameraSlot>(address);
  ReleaseHandle(slot.handle);
  Zeroed(slot);
}
REX_FUNC_AT(EventCameraSlotRelease, 0x8214F078);

void EventLightRelease(uint32_t address) {
  EventLightEntry& entry = RecordAt<EventLightEntry>(address);
  ReleaseHandle(entry.handle);
  // The scene light goes back through SceneLightFree, not through PoolFree as a model slot's
  // blocks do.
  if (entry.scene_light != 0) SceneLightFree(entry.scene_light);
  Zeroed(entry);
}
REX_FUNC_AT(EventLightRelease, 0x8214F0C0);

void EventDataSlotRelease(uint32_t address) {
  EventDataSlot& slot = RecordAt<EventDataSlot>(address);
  ReleaseHandle(slot.handle);
  Zeroed(slot);
}
REX_FUNC_AT(EventDataSlotRelease, 0x8214F120);
