/*
 * Manages the region record's render target reference and its single view slot.
 * SystemWorkResetBatch prepares the record, after which RenderTargetCreate1024 can fill the
 * reference; ViewSlotAlloc and ViewSlotsReset then take and free the slot through slot_count
 * alone, without touching the target.
 */
#include "game/render/work/region_target.h"

#include "game/core/resources/shared_ref.h"
#include "game/render/effect/effect_device.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {
constexpr uint32_t kRegionTargetKind = 3;
constexpr uint32_t kRegionTargetSize = 1024;
}  // namespace

void SystemWorkResetBatch(uint32_t record) {
  RegionRecord& region = *rex::GuestPtr<RegionRecord>(record);
  // Plain overwrite: a hold still stored here would leak.
  region.target = SharedRef{};
  region.slot_count = 0;
}

void ViewSlotsReset(uint32_t record) { rex::GuestPtr<RegionRecord>(record)->slot_count = 0; }

int32_t ViewSlotAlloc(uint32_t record) {
  RegionRecord& region = *rex::GuestPtr<RegionRecord>(record);
  const int32_t used = region.slot_count;
  // With kViewSlots at 1, the first call after a reset returns 0 and the next returns -1, leaving
  // the count at 1.
  if (used >= kViewSlots) return -1;
  region.slot_count = used + 1;
  return used;
}

void RenderTargetCreate1024(uint32_t destination, uint32_t renderer) {
  qvr1::effect::CreateTarget(renderer, destination, kRegionTargetKind, kRegionTargetSize, kRegionTargetSize,
                             kTargetFlagsScreen, 0);
}

void SharedPtrReleaseMember(uint32_t ref) { StdSharedRelease(rex::GuestPtr<SharedRef>(ref)->control); }

REX_FUNC(SystemWorkResetBatch);
REX_FUNC(ViewSlotsReset);
REX_FUNC(ViewSlotAlloc);
REX_FUNC(RenderTargetCreate1024);
REX_FUNC(SharedPtrReleaseMember);
