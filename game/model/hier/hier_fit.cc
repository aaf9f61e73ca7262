/*
 * Builds a camera view that frames one or more models. Each HierFit entry point checks its input,
 * lets BeginMeasure push a matrix level and bring in the set's view, runs the bounds walker for
 * its kind of tree, and lets EndMeasure turn the box into `fitted` and pop the level. The FitView
 * carries the state between calls: `view` stays fixed through a set while the box grows, and
 * `fitted` is worked out afresh each time. The first call of a set must pass accumulate 0, or the
 * view and box hold whatever was there before.
 */
#include "game/model/hier/hier_fit.h"

#include <cmath>
#include <cstddef>

#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/math/vec4.h"
#include "game/model/constants.h"
#include "game/model/data/model_check.h"
#include "game/model/hier/walk_steps.h"
#include "game/model/instance/model_instance.h"
#include "game/model/model_log.h"
#include "game/render/view/render_settings.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(rex::be<float>, gFitDistance);
REX_GLOBAL(rex::be<float>, gFitLeafRadius);
REX_GLOBAL(rex::be<float>, gFitInnerRadius);

namespace {

using namespace qvr1::model;

FitView& FitAt(uint32_t fit) { return *rex::GuestPtr<FitView>(fit); }

// The view of a new set, or the one the set has, with the current matrix then
// taking model space to view space. False (nothing changed) when no stack level is left.
bool BeginMeasure(uint32_t fit, uint32_t direction, int32_t accumulate, const char* user) {
  // A true result leaves this level on the stack, and the caller must then run EndMeasure to pop
  // it.
  if (MatrixPush(0) == 0) {
    Log().error("{}: no matrix stack level for the fit at 0x{:08X}", user, fit);
    return false;
  }
  FitView& f = FitAt(fit);
  // The view is built before it is multiplied in, because FitViewFromDirection takes its target
  // from the current matrix, still the model's world matrix here. Later models of the set keep the
  // first one's target, so that all circles share one coordinate system.
  if (accumulate == 0) {
    FitViewFromDirection(rex::GuestAddressOf(&f.view), direction);
    // The box starts inside out, with its minimum above its maximum, so the first measured circle
    // sets all four sides.
    f.box = {kFitBoundsInitMin, kFitBoundsInitMin, kFitBoundsInitMax, kFitBoundsInitMax};
  }
  MatrixPostMultiply(rex::GuestAddressOf(&f.view));
  return true;
}

void EndMeasure(uint32_t fit) {
  FitViewFromBounds(fit);
  MatrixPop(1);
}

uint32_t BoxOf(uint32_t fit) { return fit + offsetof(FitView, box); }

// The view's scale of one axis: (extent - margin) over the box's size, 1.0
// for a box without a positive finite size (a single point, an empty set whose
// size is negative, a NaN), which would flatten or mirror the view.
float AxisScale(float size, float extent_less_margin) {
  return size > 0.0f && std::isfinite(size) ? extent_less_margin * (1.0f / size) : 1.0f;
}

}  // namespace

void HierFitDataInit() {
  *gFitDistance = kFitDistanceInitial;
  *gFitLeafRadius = kFitLeafRadiusInitial;
  *gFitInnerRadius = kFitInnerRadiusInitial;
}
REX_FUNC(HierFitDataInit);

// Takes effect with the next call that passes accumulate 0; a set already begun keeps its view.
void FitSetDistance(float distance) { *gFitDistance = distance; }
REX_FUNC(FitSetDistance);

void FitViewFromDirection(uint32_t out, uint32_t direction) {
  rex::GuestLocal<Vec4> d;
  const float length = VecNormalizeTo(d.address(), direction);
  // Written as a negated comparison so that a NaN length also takes the fallback.
  if (!(length > 0.0f) || !std::isfinite(length)) {
    Log().error("camera fit: the direction at 0x{:08X} has no length; looking along -z", direction);
    *d = {0.0f, 0.0f, -1.0f, 1.0f};
  }
  // From here on `d` points from the target back towards the eye.
  VecNegate(d.address());
  const float ax = std::fabs(d->x);
  const float ay = std::fabs(d->y);
  const float az = std::fabs(d->z);
  rex::GuestLocal<Vec4> axis;
  // Picks the axis on which `d` has its smallest component, so the cross product cannot come near
  // zero. For d = (0.6, 0, 0.8) that is y; on a tie x wins first, then y.
  if (ax <= ay && ax <= az) {
    *axis = {1.0f, 0.0f, 0.0f, 1.0f};
  } else if (ay > az) {
    *axis = {0.0f, 0.0f, 1.0f, 1.0f};
  } else {
    *axis = {0.0f, 1.0f, 0.0f, 1.0f};
  }
  rex::GuestLocal<Vec4> s;
  rex::GuestLocal<Vec4> t;
  VecCross(s.address(), d.address(), axis.address());
  VecCross(t.address(), d.address(), s.address());
  rex::GuestLocal<Vec4> target;
  rex::GuestLocal<Vec4> eye;
  MatrixGetTranslation(target.address());
  // The eye is the target plus gFitDistance times `d`. As the view subtracts the eye's
  // coordinates, the eye lands on the origin and the target at z = -gFitDistance.
  VecWeightedSum(eye.address(), target.address(), d.address(), 1.0f, *gFitDistance);
  const float es = VecDot(eye.address(), s.address());
  const float et = VecDot(eye.address(), t.address());
  const float ed = VecDot(eye.address(), d.address());
  *rex::GuestPtr<Matrix44>(out) = {
      {s->x, t->x, d->x, 0.0f, s->y, t->y, d->y, 0.0f, s->z, t->z, d->z, 0.0f, -es, -et, -ed, 1.0f}};
}
REX_FUNC(FitViewFromDirection);

void FitViewFromBounds(uint32_t fit) {
  FitView& f = FitAt(fit);
  // Works on a copy: `view` must stay uncentred and unscaled, since later calls of the set measure
  // in it.
  f.fitted = f.view;
  const float min_x = f.box.min_x;
  const float min_y = f.box.min_y;
  const float max_x = f.box.max_x;
  const float max_y = f.box.max_y;
  const float width = max_x - min_x;
  const float height = max_y - min_y;
  // Moves the box's centre to the origin, and has to come before the scaling, which also
  // multiplies this translation. A box from x 10 to 30 has its centre at 20 and ends up from -10
  // to 10.
  f.fitted.m[12] = f.fitted.m[12] - (min_x + max_x) * 0.5f;
  f.fitted.m[13] = f.fitted.m[13] - (min_y + max_y) * 0.5f;
  const float virtual_width = *gFrameWidth;
  const float virtual_height = *gFrameHeight;
  // The fit scales are the plain quotients: infinite for a box without width or height.
  f.fit_scale_x = virtual_width * (1.0f / width);
  f.fit_scale_y = virtual_height * (1.0f / height);
  // With a frame width of 640 and a box 20 wide this is 638 / 20 = 31.9, putting the edges at -319
  // and 319, while fit_scale_x is 640 / 20 = 32.
  const float sx = AxisScale(width, virtual_width - 2.0f);
  const float sy = AxisScale(height, virtual_height - 2.0f);
  // Scales the x and y columns in all four rows, the translation included; depth is left alone.
  for (int row = 0; row < 4; ++row) {
    f.fitted.m[4 * row] = f.fitted.m[4 * row] * sx;
    f.fitted.m[4 * row + 1] = f.fitted.m[4 * row + 1] * sy;
  }
  f.virtual_width = virtual_width;
  f.virtual_height = virtual_height;
}
REX_FUNC(FitViewFromBounds);

void HierFitA(uint32_t fit, uint32_t direction, uint32_t root, int32_t accumulate) {
  if (!NodeTreeAccepted(root, "HierFitA")) return;
  if (!BeginMeasure(fit, direction, accumulate, "HierFitA")) return;
  HierBoundsNodes(root, BoxOf(fit));
  EndMeasure(fit);
}
REX_FUNC(HierFitA);

void HierFitB(uint32_t fit, uint32_t direction, uint32_t selection, int32_t accumulate) {
  const ModelFile* file = SelectionFileFor(selection, "HierFitB");
  // The order of the test matters: with no file, BeginMeasure is not called, so no level is pushed
  // and the fit stays unchanged.
  if (file == nullptr || !BeginMeasure(fit, direction, accumulate, "HierFitB")) return;
  rex::GuestLocal<rex::be<uint32_t>> cursor;
  *cursor = rex::GuestAddressOf(SwitchSelectionEntries(selection));
  HierBoundsSwitch(qvr1::model::SwitchRootOf(*file), cursor.address(), BoxOf(fit));
  EndMeasure(fit);
}
REX_FUNC(HierFitB);

void HierFitC(uint32_t fit, uint32_t direction, uint32_t instance_address, int32_t accumulate) {
  const ModelInstance& instance = InstanceAt(instance_address);
  const ModelFile* file = nullptr;
  if (instance.selection != 0) {
    file = SelectionFileFor(instance.selection, "HierFitC");
    if (file == nullptr) return;
  }
  // Comes after the selection check for the same reason; both branches below then lead to the one
  // EndMeasure.
  if (!BeginMeasure(fit, direction, accumulate, "HierFitC")) return;
  rex::GuestLocal<rex::be<uint32_t>> pose_cursor;
  *pose_cursor = rex::GuestAddressOf(&instance.pose_ptr[0]);
  if (file != nullptr) {
    rex::GuestLocal<rex::be<uint32_t>> selection_cursor;
    *selection_cursor = rex::GuestAddressOf(SwitchSelectionEntries(instance.selection));
    HierBoundsSwitchPosed(qvr1::model::SwitchRootOf(*file), selection_cursor.address(), pose_cursor.address(),
                          BoxOf(fit));
  } else {
    HierBoundsNodesPosed(instance.model->nodes, pose_cursor.address(), BoxOf(fit));
  }
  EndMeasure(fit);
}
REX_FUNC(HierFitC);
