/*
 * Defines sub-screen D's shared globals and lays typed views over a task's work area. The screen
 * work and the picture work start at the same offset, so the caller has to know which kind of task
 * it holds.
 */
#include "game/frontend/hub/catalogue/catalogue_records.h"

#include "game/frontend/hub/player_record.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(rex::be<int32_t>[kScreenDDescriptorWords], ScreenDSaveDescriptor);
REX_GLOBAL(rex::be<uint32_t>, ScreenDPoolBlock);
REX_GLOBAL(rex::be<int16_t>[catalogue::kRewards], ScreenDRewardIds);
REX_GLOBAL(rex::be<int32_t>, ScreenDScriptSlot);
REX_GLOBAL(rex::be<int32_t>, ScreenDSelection);
REX_GLOBAL(ScreenDTaskTable, ScreenDTasks);
REX_GLOBAL(ScreenDFileTable, ScreenDData);
REX_GLOBAL(ScreenDContentTable, ScreenDContent);
REX_GLOBAL(ScreenDFileTable, ScreenDRequests);

ScreenDWork& ScreenDWorkOf(uint32_t task) { return *rex::GuestPtr<ScreenDWork>(task + kSpriteTaskWorkOffset); }

ScreenDPictureWork& ScreenDPictureOf(uint32_t task) {
  return *rex::GuestPtr<ScreenDPictureWork>(task + kSpriteTaskWorkOffset);
}

// Returns a reference, so assigning to it changes the record in place; the caller keeps the id in
// range.
uint8_t& ScreenDStock(uint32_t record, int32_t id) { return rex::GuestPtr<SaveRecord>(record)->params_progress[id]; }
