#include "game/script/loading/resource_kinds.h"

#include "game/core/steps/step_watch.h"
#include "game/script/setup/model_setup.h"
#include "game/script/setup/resource_setup.h"

void EventResourceSetupCall(EventLoadKind kind, const EventSetupArguments& a) {
  switch (kind) {
    case EventLoadKind::kModelTracked:
      return QVR1_STEP(EventModelSetupTracked, a.context, a.slot, a.handle, a.data, a.work);
    case EventLoadKind::kModel:
      return QVR1_STEP(EventModelSetup, a.context, a.slot, a.handle, a.data);
    case EventLoadKind::kModelExtra:
      return QVR1_STEP(EventModelSetupExtra, a.context, a.slot, a.handle, a.data);
    case EventLoadKind::kModelMotion:
      return QVR1_STEP(EventModelMotionSetup, a.context, a.slot, a.entry, a.handle, a.data);
    case EventLoadKind::kBindingMotion:
      return QVR1_STEP(EventModelBindingMotionSetup, a.context, a.slot, a.entry, a.handle, a.data);
    case EventLoadKind::kPicture:
      return QVR1_STEP(PictureSetup, a.context, a.slot, a.handle, a.data);
    case EventLoadKind::kCamera:
      return QVR1_STEP(EventCameraSetup, a.context, a.slot, a.handle, a.data);
    case EventLoadKind::kLight:
      return QVR1_STEP(EventLightSetup, a.context, a.slot, a.handle, a.data);
    case EventLoadKind::kData:
      return QVR1_STEP(EventDataSetup, a.context, a.slot, a.handle, a.data);
    case EventLoadKind::kExtraFile:
      return QVR1_STEP(EventExtraFileSetup, a.context, a.slot, a.handle, a.data, a.size);
    case EventLoadKind::kSequenceFile:
      return QVR1_STEP(EventSequenceFileSetup, a.context, a.slot, a.handle, a.data, a.size);
    case EventLoadKind::kBankFirst:
      return QVR1_STEP(EventBankFileSetupFirst, a.context, a.slot, a.handle, a.data, a.size);
    case EventLoadKind::kBankSecond:
      return QVR1_STEP(EventBankFileSetupSecond, a.context, a.slot, a.handle, a.data, a.size);
  }
}
