/*
 * Returns one script context to its unloaded state. Queued objects go first, then the records of
 * each resource table, then the stage effects, the event view and the radial lines. The tables and
 * radial sets are cleared for the given slot alone, while the object list and the view parameters
 * are not divided by slot, so resetting one context affects them for both.
 */
#include "game/script/scenes/event_data_reset.h"

#include <cstddef>
#include <cstring>

#include "game/render/effect/prim_group.h"
#include "game/render/work/system_work.h"
#include "game/script/event_objects/event_objects.h"
#include "game/script/event_objects/event_views.h"
#include "game/script/radial/radial_line_set.h"
#include "game/script/resources/slot_tables.h"
#include "game/script/screen/stage_effects.h"
#include "game/services/loader/loader.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr float kViewNearStart = 1.0f;

// Calls release(address) for every record of the context's part of a table, then zeroes that part.
template <typename Record, size_t N, typename Release>
void ReleaseAll(Record (&records)[N], Release release) {
  for (Record& record : records) release(rex::GuestAddressOf(&record));
  // Needed for the file tables, whose callbacks release handles but leave the words in place. The
  // other release functions have already zeroed their records.
  std::memset(static_cast<void*>(records), 0, sizeof(records));
}

// Leaves the handle word set; the clearing in ReleaseAll keeps it from being released twice.
void ReleaseFileEntry(EventFileEntry& entry) {
  if (entry.handle != 0) LoaderReleaseData(entry.handle);
}

}  // namespace

void EventObjectsLoad(int32_t slot) {
  // Runs before the slot check, so even an invalid slot empties the object list.
  EventObjectListDestroyAll(gEventObjectList.address());
  if (slot < 0 || slot > 1) {
    rex::log::Get("script").error("script context slot {} does not exist; no event data is released", slot);
    return;
  }
  ReleaseAll((*gEventModelSlots)[slot], EventModelSlotRelease);
  ReleaseAll((*gPictureRecords)[slot], PictureRecordRelease);
  ReleaseAll((*gEventCameraSlots)[slot], EventCameraSlotRelease);
  ReleaseAll((*gEventLights)[slot], EventLightRelease);
  ReleaseAll((*gEventDataSlots)[slot], EventDataSlotRelease);
  ReleaseAll((*gEventSoundFiles)[slot], [](uint32_t address) {
    EventSoundFileRecord& record = *rex::GuestPtr<EventSoundFileRecord>(address);
    for (EventFileEntry* entry : {&record.a, &record.b, &record.c}) ReleaseFileEntry(*entry);
  });
  ReleaseAll((*gEventSequenceFiles)[slot],
             [](uint32_t address) { ReleaseFileEntry(*rex::GuestPtr<EventFileEntry>(address)); });
  uint8_t& stage_fx = (*gEventStageFxFlags)[slot];
  // The primitive group is destroyed only if this context's flag is set, and the flag is then
  // cleared so the next reset skips it.
  if (stage_fx != 0) {
    PrimDestroyAll(SystemWorkBlock() + static_cast<uint32_t>(offsetof(SystemWork, prim_group)));
    stage_fx = 0;
  }
  ViewParams& view = *gEventViewParams;
  const float centre = rex::Load<float>(kEventViewCentreStartAddress);
  view.inputs_b[0] = centre;
  view.inputs_b[1] = centre;
  view.near_distance = kViewNearStart;
  // Zeroing sets each line count to 0, so a radial object drawn afterwards draws no lines until
  // the set is filled again.
  std::memset(static_cast<void*>((*gRadialLineSets)[slot]), 0, sizeof((*gRadialLineSets)[slot]));
}
REX_FUNC_AT(EventObjectsLoad, 0x8214D3A8);
