/*
 * Turns a context's camera track into the view of the event scene. The run method finds the camera
 * slot through the object's work and argument word, evaluates the track into the slot's own camera
 * record, and leaves the view description and matrix in shared records for the drawing that
 * follows. A refused camera returns before any of these is written.
 */
#include "game/script/camera/camera_apply.h"

#include "game/core/camera/camera_record.h"
#include "game/core/constants.h"
#include "game/core/math/matrix_stack.h"
#include "game/render/view/view_setup.h"
#include "game/script/camera/camera_tables.h"
#include "game/script/camera/constants.h"
#include "game/script/command_helpers/command_arguments.h"
#include "game/script/event_objects/event_objects.h"
#include "game/script/event_objects/event_views.h"
#include "game/script/model_views/model_views.h"
#include "game/ui/view/view_pass_calls.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

void EventObjCameraApply(uint32_t object) {
  constexpr const char* kName = "EventObjCameraApply";
  const int32_t context = CommandContextSlot(rex::GuestPtr<EventObject>(object)->work);
  const auto k = static_cast<int32_t>(EventObjectArgument(object, 2));
  EventCameraSlot* camera = EventCameraOf(context, k, kName);
  // The frame count is dropped; the call is made for its checks, because CameraTrackEvaluate below
  // is handed the raw track address and entry index.
  if (camera == nullptr || !CameraTrackFrames(*camera, camera->entry_index, kName)) return;
  const uint32_t record = rex::GuestAddressOf(&camera->camera);
  CameraTrackEvaluate(record, camera->track, camera->entry_index, camera->time);
  const uint32_t view = gEventViewParams.address();
  // The camera's matrix is read back below as the current matrix, so the caller's is saved before
  // the camera is applied.
  MatrixSaveCurrent(0);
  CameraApplyWithProjection(view, record, rex::Load<float>(kEventCameraSizeAddress));
  rex::GuestLocal<Matrix44> camera_view;
  MatrixGetCurrent(camera_view.address());
  EventModelViews& views = *gEventModelViews;
  views.light_set = view;
  MatrixCopy(rex::GuestAddressOf(&views.view_matrix), camera_view.address());
  QVR1_VIEW_PASS_CALL(LightSetApply, view, qvr1::core::ImageZero(), qvr1::core::ImageZero());
  ViewSetMatrix(gMatrixIdentity.address());
  MatrixRestoreSaved();
}
REX_FUNC_AT(EventObjCameraApply, 0x8214E958);
