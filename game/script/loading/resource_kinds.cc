/*
 * Maps a resource kind to the set-up function that installs a loaded file, unpacking from one
 * shared argument struct just the fields that function takes.
 */
#include "game/script/loading/resource_kinds.h"

#include "game/script/setup/model_setup.h"
#include "game/script/setup/resource_setup.h"

void EventResourceSetupCall(EventLoadKind kind, const EventSetupArguments& a) {
  // There is no default case, so a new kind needs its own line here; without one the call would do
  // nothing and no record would take over the handle's reference.
  switch (kind) {
    case EventLoadKind::kModelTracked:
      return EventModelSetupTracked(a.context, a.slot, a.handle, a.data, a.work);
    case EventLoadKind::kModel:
      return EventModelSetup(a.context, a.slot, a.handle, a.data);
    case EventLoadKind::kModelExtra:
      return EventModelSetupExtra(a.context, a.slot, a.handle, a.data);
    case EventLoadKind::kModelMotion:
      // The entry is passed for the two motion kinds alone, so callers need a meaningful value
      // there just for them.
      return EventModelMotionSetup(a.context, a.slot, a.entry, a.handle, a.data);
    case EventLoadKind::kBindingMotion:
      return EventModelBindingMotionSetup(a.context, a.slot, a.entry, a.handle, a.data);
    case EventLoadKind::kPicture:
      return PictureSetup(a.context, a.slot, a.handle, a.data);
    case EventLoadKind::kCamera:
      return EventCameraSetup(a.context, a.slot, a.handle, a.data);
    case EventLoadKind::kLight:
      return EventLightSetup(a.context, a.slot, a.handle, a.data);
    case EventLoadKind::kData:
      return EventDataSetup(a.context, a.slot, a.handle, a.data);
    case EventLoadKind::kExtraFile:
      // From here on the size goes along with the data, so these kinds depend on the caller
      // filling it in from the finished request.
      return EventExtraFileSetup(a.context, a.slot, a.handle, a.data, a.size);
    case EventLoadKind::kSequenceFile:
      return EventSequenceFileSetup(a.context, a.slot, a.handle, a.data, a.size);
    case EventLoadKind::kBankFirst:
      return EventBankFileSetupFirst(a.context, a.slot, a.handle, a.data, a.size);
    case EventLoadKind::kBankSecond:
      return EventBankFileSetupSecond(a.context, a.slot, a.handle, a.data, a.size);
  }
}
