/*
 * Defines the guest-memory globals behind the attached parts and turns a part task's address into
 * its two work words by viewing the task record's work area as AttachPartTaskWork.
 */
#include "game/battle/parts/attach_parts_records.h"

#include "game/battle/parts/constants.h"
#include "game/core/tasks/task_manager.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(rex::be<uint32_t>, gAttachPartControl);
REX_GLOBAL(AttachPartTaskWords, gAttachPartTasks);
REX_GLOBAL(AttachPartBlocks, gAttachPartWork);
REX_GLOBAL(AttachPartDefTable, gAttachPartDefs);
REX_GLOBAL(AttachPartSetTable, gAttachPartSets);
REX_GLOBAL(AttachPartTuning, gAttachPartTuning);

AttachPartTaskWork& AttachPartTaskWorkOf(uint32_t task) {
  return *reinterpret_cast<AttachPartTaskWork*>(rex::GuestPtr<TaskRecord>(task)->work);
}
