/*
 * Draws a group of models in black into a small off-screen target and records the matrices that go
 * with the picture. Callers create parameter blocks, which capture the current matrix, and pass an
 * array of their addresses to ViewRender3D, which marks the pass active around ViewSilhouettePass.
 * The pass takes a target slot, fits one view around all blocks, stores the results in that slot's
 * record and draws. It finishes by applying the light set and view given to ViewSetTarget, so
 * these must be set beforehand.
 */
#include "game/ui/view/view_pass.h"

#include <cstddef>

#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/math/vec4.h"
#include "game/model/hier/hier_draw.h"
#include "game/model/hier/hier_fit.h"
#include "game/render/batch/screen_offset_scope.h"
#include "game/render/state/draw_state.h"
#include "game/render/view/render_settings.h"
#include "game/render/view/screen_fade.h"
#include "game/render/view/view_setup.h"
#include "game/render/work/region_target.h"
#include "game/render/work/system_work.h"
#include "game/ui/view/constants.h"
#include "game/ui/view/view_pass_calls.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

// The light set that the pass applies when it has finished its own drawing.
REX_GLOBAL(rex::be<uint32_t>, gViewTargetLight);
REX_GLOBAL(rex::be<uint32_t>, gViewTargetView);
REX_GLOBAL(ViewPassLinkTable, gViewPassLinks);

namespace {

// The stride between slot records: the last field starts at +320 and is a 16-byte vector.
constexpr uint32_t kTargetRecordSize = 336;
constexpr uint32_t kSilhouetteModeWord = 0x00050002;
// All bits of the values below lie inside this mask; keep it so when changing either.
constexpr uint32_t kSilhouetteFlagMask = 0x13C00728;
constexpr uint32_t kSilhouetteFlagValues = 0x10800200;
// The description the light-set routines fill: room for any light set.
constexpr uint32_t kLightDescriptionSize = 256;
// Where the pass writes in the target record.
constexpr uint32_t kShadeAt = offsetof(RegionRecord, vector);            // +16
constexpr uint32_t kTextureMatrixAt = offsetof(RegionRecord, matrix_a);  // +32
constexpr uint32_t kLightProductAt = offsetof(RegionRecord, matrix_b);   // +96
constexpr uint32_t kFitRecordAt = offsetof(RegionRecord, space_matrix);  // +160, 160 bytes
constexpr uint32_t kFitPointAt = offsetof(RegionRecord, direction);      // +320
// The camera fit writes a whole FitView at +160. If that type grew, it would run over the fit
// point at +320, which the same calls receive as an argument.
static_assert(kFitPointAt - kFitRecordAt == sizeof(FitView), "the camera fit's record fills +160 to +320");

// The address of slot 0's record, and also what the slot functions take.
uint32_t TargetRecord() { return SystemWorkBlock() + static_cast<uint32_t>(offsetof(SystemWork, region)); }

// Returns 0 for a null object or a failed allocation. A caller may put that 0 in its array, but
// BlocksUsable then refuses the whole pass.
uint32_t CreateBlock(uint32_t object, uint32_t point, size_t slot_offset) {
  if (object == 0u) return 0u;
  const uint32_t address = DrawScratchAlloc(sizeof(ViewBlock));
  if (address == 0u) return 0u;
  ViewBlock& block = *rex::GuestPtr<ViewBlock>(address);
  // Clears the block before anything is filled in, because Fit and DrawBlack take any nonzero
  // object field as an object to use.
  block = ViewBlock{};
  // The matrix goes to the very start of the block, which is why Fit and DrawBlack can hand the
  // block's address to MatrixPush.
  MatrixGetCurrent(address);
  block.shade = Vec4{0.0f, 0.0f, 0.0f, kViewBlockShadeW};
  // The slot offset decides which of the three object fields is set, and so which fit and draw
  // functions handle the object later.
  rex::Store<uint32_t>(address + static_cast<uint32_t>(slot_offset), object);
  VecCopy(address + static_cast<uint32_t>(offsetof(ViewBlock, fit_point)), point);
  return address;
}

// The array holds 4-byte guest addresses: index 3 is read at +12.
uint32_t BlockAt(uint32_t blocks, int32_t index) {
  return rex::Load<uint32_t>(blocks + 4u * static_cast<uint32_t>(index));
}

// Fits the view around the first object of each block with the camera fit,
// the fit point as its direction.
void Fit(uint32_t record, uint32_t blocks, int32_t count) {
  // Stays 0 until a block has really been fitted, so a leading block without objects does not use
  // up the first-call value.
  int32_t keep_on = 0;
  for (int32_t i = 0; i < count; ++i) {
    const uint32_t address = BlockAt(blocks, i);
    const ViewBlock& block = *rex::GuestPtr<ViewBlock>(address);
    MatrixPush(address);
    const uint32_t fit = record + kFitRecordAt;
    const uint32_t point = record + kFitPointAt;
    bool fitted = true;
    // Only one object per block shapes the view, tried in the order c, b, a, while DrawBlack draws
    // all that are set.
    if (block.object_c != 0u) {
      HierFitC(fit, point, block.object_c, keep_on);
    } else if (block.object_b != 0u) {
      HierFitB(fit, point, block.object_b, keep_on);
    } else if (block.object_a != 0u) {
      HierFitA(fit, point, block.object_a, keep_on);
    } else {
      fitted = false;
    }
    if (fitted) keep_on = 1;
    MatrixPop(1);
  }
}

// Draws every object of each block black.
void DrawBlack(uint32_t blocks, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    const uint32_t address = BlockAt(blocks, i);
    const ViewBlock& block = *rex::GuestPtr<ViewBlock>(address);
    MatrixPush(address);
    DrawModifyFlags(kSilhouetteFlagMask, 0, 0, kSilhouetteFlagValues, 0);
    DrawSetGlobalColor(0.0f, 0.0f, 0.0f, 1.0f);
    if (block.object_c != 0u) {
      // An attached part is drawn only along with object_c, and before it.
      if (block.attached != 0) QVR1_VIEW_PASS_CALL(HierDrawD, static_cast<uint32_t>(block.object_c));
      HierDrawC(block.object_c);
    }
    if (block.object_b != 0u) HierDrawB(block.object_b);
    if (block.object_a != 0u) HierDrawA(block.object_a);
    DrawModifyFlags(0, kSilhouetteFlagMask, 0, 0, 0);
    // Returns the global colour to white so that black does not carry over to later drawing.
    DrawSetGlobalColor(1.0f, 1.0f, 1.0f, 1.0f);
    MatrixPop(1);
  }
}

// Checks the whole array before the pass takes a slot or changes any state, since Fit and
// DrawBlack use each address without a test of their own.
bool BlocksUsable(uint32_t blocks, int32_t count) {
  if (count < 1) {
    rex::log::Get("ui").error("the view pass was given {} blocks; it needs at least one", count);
    return false;
  }
  for (int32_t i = 0; i < count; ++i) {
    if (BlockAt(blocks, i) == 0u) {
      rex::log::Get("ui").error("the view pass's block {} of {} is null; nothing is drawn", i, count);
      return false;
    }
  }
  return true;
}

}  // namespace

uint32_t ViewParamBlockCreate(uint32_t object, uint32_t point) {
  return CreateBlock(object, point, offsetof(ViewBlock, object_c));
}
uint32_t ViewParamBlockCreateB(uint32_t object, uint32_t point) {
  return CreateBlock(object, point, offsetof(ViewBlock, object_b));
}
uint32_t ViewParamBlockCreateA(uint32_t object, uint32_t point) {
  return CreateBlock(object, point, offsetof(ViewBlock, object_a));
}

// Stores the two addresses only; the pass reads them when it ends, so both must still be valid
// then.
void ViewSetTarget(uint32_t light_set, uint32_t view_matrix) {
  *gViewTargetLight = light_set;
  *gViewTargetView = view_matrix;
}

// Each successful pass takes one slot and does not hand it back itself.
void ViewTargetReset() { ViewSlotsReset(TargetRecord()); }

// The state flag and the active switch are raised around the pass and set to 0 after it, also when
// the pass returns early.
void ViewRender3D(uint32_t blocks, int32_t count) {
  if (blocks == 0u) return;
  SystemWork& work = *rex::GuestPtr<SystemWork>(SystemWorkBlock());
  DrawSwapStateFlag(0, 1);
  work.switches.view_pass_active = 1;
  ViewSilhouettePass(blocks, count);
  work.switches.view_pass_active = 0;
  DrawSwapStateFlag(0, 0);
}

void ViewSilhouettePass(uint32_t blocks, int32_t count) {
  if (!BlocksUsable(blocks, count)) return;
  const int32_t slot = ViewSlotAlloc(TargetRecord());
  // With no slot to be had the pass gives up here, while the render state is still untouched.
  if (slot < 0) return;
  // Slot 2, for example, has its record at 2 x 336 = 672 bytes from the first.
  const uint32_t record = TargetRecord() + static_cast<uint32_t>(slot) * kTargetRecordSize;
  rex::GuestLocal<RenderSettings> settings;
  settings->depth_format = 1;
  settings->use_virtual_size = 1;
  settings->width = settings->height = settings->virtual_width = settings->virtual_height = 4;
  settings->target_word_a = 2;
  // The same slot number selects the record above, which ties the picture to its matrices.
  settings->target_word_b = static_cast<uint32_t>(slot);
  RenderSettingsApplyAndBind(settings.address(), 0);
  rex::GuestStackAllocation lights(kLightDescriptionSize);
  QVR1_VIEW_PASS_CALL(LightSetMakeDefault, lights.address());
  QVR1_VIEW_PASS_CALL(LightSetApplyB, lights.address(), 0.0f, 0.0f);
  ViewSetViewport(0, 0);
  ScreenFadeSet(0, 0);
  DrawSwapStateFlag(0, 0);
  const uint32_t old_mode = DrawSwapModeWord(0, kSilhouetteModeWord);
  ScreenOffsetScope offset(0.0f, 0.0f);
  rex::GuestLocal<Vec4> viewport;
  *viewport = Vec4{1.0f, 1.0f, kViewTargetSide, kViewTargetSide};
  // The square runs from 1 to 1 + 62 = 63 on both axes.
  ViewSetViewport(viewport.address(), 1);
  *gModelDrawMode = 0;
  // The first block supplies the fit point and the shade for the whole group; those of the other
  // blocks are not read.
  const uint32_t first = BlockAt(blocks, 0);
  // Has to be in the record before Fit, which passes this address to every fit call.
  VecCopy(record + kFitPointAt, first + static_cast<uint32_t>(offsetof(ViewBlock, fit_point)));
  *gFitLeafRadius = kViewFitLeafRadius;
  Fit(record, blocks, count);
  *gFitLeafRadius = 0.0f;
  // From here on drawing uses the fitted view, so this must follow Fit and precede DrawBlack.
  ViewSetMatrix(record + kFitRecordAt);
  // The link is optional: when its slot is 0, the record's product matrix is not written and keeps
  // its earlier contents.
  if (const uint32_t light = gViewPassLinks->slots[kLinkSecondLightMatrix]; light != 0u) {
    rex::GuestLocal<Matrix44> product;
    MatrixMultiplyTo(product.address(), light, record + kFitRecordAt);
    *rex::GuestPtr<Matrix44>(record + kLightProductAt) = *product;
  }
  // Derived from the fitted view, so it too must wait until Fit has finished.
  QVR1_VIEW_PASS_CALL(ViewTextureMatrix, record + kTextureMatrixAt, record + kFitRecordAt);
  VecCopy(record + kShadeAt, first + static_cast<uint32_t>(offsetof(ViewBlock, shade)));
  DrawBlack(blocks, count);
  // The state is put back only after every block is drawn: mode word, render settings, lights,
  // view, viewport and finally the screen offset.
  DrawSwapModeWord(0, old_mode);
  RenderSettingsApplyAndBind(0, 0);
  QVR1_VIEW_PASS_CALL(LightSetApply, static_cast<uint32_t>(*gViewTargetLight), 0.0f, 0.0f);
  ViewSetMatrix(*gViewTargetView);
  ViewSetViewport(0, 0);
  offset.Restore();
}

REX_FUNC(ViewParamBlockCreate);
REX_FUNC(ViewParamBlockCreateB);
REX_FUNC(ViewParamBlockCreateA);
REX_FUNC(ViewSetTarget);
REX_FUNC(ViewTargetReset);
REX_FUNC(ViewRender3D);
REX_FUNC(ViewSilhouettePass);
