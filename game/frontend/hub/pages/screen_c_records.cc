/*
 * Defines the viewer's shared state and the typed views of its tasks' work areas; requests and
 * data are indexed by file slot, content by role, tasks by task slot.
 */
#include "game/frontend/hub/pages/screen_c_records.h"

#include "game/frontend/widgets/sprite_desc.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(rex::be<float>, ScreenCTurnProgress);
REX_GLOBAL(rex::be<int32_t>, ScreenCPage);
REX_GLOBAL(rex::be<int32_t>, ScreenCOpenMode);
REX_GLOBAL(ScreenCTaskTable, ScreenCTasks);
REX_GLOBAL(ScreenCSlotTable, ScreenCData);
REX_GLOBAL(ScreenCSlotTable, ScreenCRequests);
REX_GLOBAL(ScreenCContentTable, ScreenCContent);

// Neither this nor the two below check the task: it must be nonzero and of the matching kind.
ScreenCWork& ScreenCWorkOf(uint32_t task) { return *rex::GuestPtr<ScreenCWork>(task + kSpriteTaskWorkOffset); }

ScreenCPageNumberWork& ScreenCPageNumberWorkOf(uint32_t task) {
  return *rex::GuestPtr<ScreenCPageNumberWork>(task + kSpriteTaskWorkOffset);
}

ScreenCPageWork& ScreenCPageWorkOf(uint32_t task) {
  return *rex::GuestPtr<ScreenCPageWork>(task + kSpriteTaskWorkOffset);
}
