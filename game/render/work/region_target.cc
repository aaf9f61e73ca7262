#include "game/render/work/region_target.h"

#include "game/core/resources/shared_ref.h"
#include "game/platform/renderer/renderer_slots.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {
constexpr uint32_t kRegionTargetKind = 3;
constexpr uint32_t kRegionTargetSize = 1024;
constexpr uint32_t kRegionTargetFormat = 5;
}  // namespace

void SystemWorkResetBatch(uint32_t record) {
  RegionRecord& region = *rex::GuestPtr<RegionRecord>(record);
  region.target = SharedRef{};
  region.slot_count = 0;
}

void RenderTargetCreate1024(uint32_t destination, uint32_t renderer) {
  rex::GuestLocal<SharedRef> made;
  rex::GuestCall(rex::GuestVirtualFunction(renderer, kRenderSlotCreateTexture), made.address(), renderer,
                 kRegionTargetKind, kRegionTargetSize, kRegionTargetSize, kRegionTargetFormat, 0u);
  SharedPtrAssign(destination, made.address());
  StdSharedRelease(made->control);
}

void SharedPtrReleaseMember(uint32_t ref) { StdSharedRelease(rex::GuestPtr<SharedRef>(ref)->control); }

REX_FUNC(SystemWorkResetBatch);
REX_FUNC(RenderTargetCreate1024);
REX_FUNC(SharedPtrReleaseMember);
