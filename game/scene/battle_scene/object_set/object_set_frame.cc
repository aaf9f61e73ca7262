// The object set's frame work: drawing its four shapes and variant 0's placement.
#include <cmath>
#include <iterator>

#include "game/core/math/guest_float.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/math/vec4.h"
#include "game/core/tasks/task_manager.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/shapes/shape_data.h"
#include "game/render/state/draw_state.h"
#include "game/render/view/render_settings.h"
#include "game/render/view/view_setup.h"
#include "game/scene/battle_scene/camera/scene_camera.h"
#include "game/scene/battle_scene/module_clock.h"
#include "game/scene/battle_scene/object_set/object_set_constants.h"
#include "game/scene/battle_scene/object_set/scene_object_set.h"
#include "game/scene/battle_scene/slots/scene_slots.h"
#include "game/scene/battle_scene/steer/scene_steer.h"
#include "game/scene/object_draw/object_draw.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

namespace {

// Selects bits 16 to 18 of the draw mode word. The draw task replaces only these, setting 16 and
// 17 and clearing 18, and leaves the other bits as it found them.
constexpr uint32_t kModeBitsMask = 0x70000;
constexpr uint32_t kModeBits = 0x30000;
constexpr uint32_t kObjectSetModelDrawMode = 1;

// The scratch areas and the object of one shape evaluation.
struct ShapeScratch {
  ShapeFrameKey frame_values;
  ShapePartKey part_values;
  ShapeElement object;
  // Holds guest addresses of the three members above, so the whole struct has to live in guest
  // memory for as long as the binding is in use.
  ShapeBinding binding;
};

void PrepareObject(ShapeElement& object) {
  object.colour = {1.0f, 1.0f, 1.0f, 1.0f};
  object.kind = kObjectKindTextured;
  object.flags = 0u;
  object.draw_flags = kSceneObjectDrawFlags;
  object.texture_index = -1;
  object.batch_state = 0u;
  object.angle = 0.0f;
}

// Evaluates and draws the four shapes of the mode; a mode without a row in the
// shape table or an entry the file lacks draws nothing of it (logged).
void DrawShapes(const SceneObjectSet& set) {
  const int32_t mode = set.mode;
  const uint32_t shapes = set.data[kObjectSetShapeFile];
  // Zero when the shape file never arrived or was refused at bind; nothing is drawn and nothing
  // logged here.
  if (shapes == 0) return;
  // Only the upper bound is tested, because the draw task has already turned negative modes away.
  // The table has three rows, so mode 2 passes and mode 3 is logged.
  if (mode >= static_cast<int32_t>(std::size(kSceneObjectShapes))) {
    rex::log::Get("scene").error("the battle scene's object set has no shapes for mode {}", mode);
    return;
  }
  const ShapeDataHeader& header = *rex::GuestPtr<ShapeDataHeader>(shapes);
  rex::GuestLocal<ShapeScratch> scratch;
  ShapeScratch& s = *scratch;
  s = ShapeScratch{};
  PrepareObject(s.object);
  s.binding.frame_values = rex::GuestAddressOf(&s.frame_values);
  s.binding.part_values = rex::GuestAddressOf(&s.part_values);
  s.binding.element = rex::GuestAddressOf(&s.object);
  s.binding.apply_mask = kShapeApplyAll;
  const uint32_t binding = rex::GuestAddressOf(&s.binding);
  const auto time = static_cast<float>(static_cast<int32_t>(set.frame));
  for (const uint16_t entry : kSceneObjectShapes[mode]) {
    if (entry >= header.entry_count) {
      rex::log::Get("scene").error("the battle scene's shape file has no entry {}", entry);
      continue;
    }
    // Mode 1, for example, walks entries 4 to 7, each found at its index times the entry size from
    // the start of the entry array.
    s.binding.entry = header.entries + sizeof(ShapeEntry) * entry;
    ShapeDataEvaluate(binding, time);
    ShapeApplyChannels(binding);
    // One object serves all four entries. The set's position is added in place to the result just
    // applied, so evaluate, apply, offset and draw must keep this order for each entry.
    VecAdd(rex::GuestAddressOf(&s.object.position), gSceneObjectSet.address() + offsetof(SceneObjectSet, position));
    ObjectDrawByKind(s.binding.element, 1);
  }
}

}  // namespace

void SceneObjectSetDrawTask(uint32_t) {
  SceneObjectSet& set = *gSceneObjectSet;
  // A hidden set returns before the counter is touched, so its frame does not run on while nothing
  // is shown.
  if (set.mode < 0) return;
  const uint32_t saved_mode = gDrawModeWords->word[0];
  *gModelDrawMode = kObjectSetModelDrawMode;
  gDrawModeWords->word[0] = (saved_mode & ~kModeBitsMask) | kModeBits;
  TaskSetCurrentData(set.data[kObjectSetTextureFile], kSceneObjectDataParam);
  DrawShapes(set);
  gDrawModeWords->word[0] = saved_mode;
  PrimFlush();
  if (BattleScenePaused()) return;
  // The counter is stored as a whole number, so the sum is converted back and no fraction of the
  // time step is carried into the next call.
  set.frame = qvr1::gf::ToInt32Saturating(static_cast<float>(static_cast<int32_t>(set.frame)) + BattleSceneTimeStep());
}

void SceneObjectSetPlace() {
  const uint32_t player = gBattleSceneWork->player_slot;
  const ViewParams* view = gSceneCameraPlayer->view_desc.get();
  // Without a player model or a view nothing changes: mode, frame, position and the inside flags
  // keep their last values.
  if (player == 0 || view == nullptr) return;
  SceneSteer& steer = *gSceneSteer;
  SceneObjectSet& set = *gSceneObjectSet;
  const uint32_t position = player + offsetof(SceneModelSlot, position);
  rex::GuestLocal<Vec4> offset;
  VecSubTo(offset.address(), position, gSceneSteer.address() + offsetof(SceneSteer, anchor));
  // The old flag has to be kept before the new one is written, since the mode below is chosen from
  // the old one.
  steer.previous_inside = steer.inside;
  // Compares squared lengths and so needs no square root. The limit of 400 is a distance of 20,
  // and exactly 20 still counts as inside.
  steer.inside = VecLengthSq(offset.address()) <= kSceneObjectInsideRadiusSq ? 1 : 0;
  int32_t mode = -1;
  // Going by the previous flag delays hiding by one call. The call that finds the model newly
  // inside still picks 0 or 1 from the side it is on; the next call sees the flag set and leaves
  // -1.
  if (steer.previous_inside == 0)
    mode = VecDot(gSceneSteer.address() + offsetof(SceneSteer, side), offset.address()) >= 0.0f ? 1 : 0;
  // Restarts the animation only on a real change; writing 0 every time would hold the set at its
  // first frame.
  if (mode != set.mode) {
    set.mode = mode;
    set.frame = 0;
  }
  rex::GuestLocal<Vec4> seen;
  // Borrows the current matrix for one transform. The restore below must be reached on every path,
  // so a return must not be placed in between.
  MatrixSaveCurrent(gViewMatrix.address());
  MatrixTransformPoint(seen.address(), position);
  MatrixRestoreSaved();
  const float depth = seen->z;
  // A model on the camera plane has no screen position: the set stays where it was.
  if (depth == 0.0f) return;
  // Perspective division, scaling, then a shift to the middle of the frame. With a frame width of
  // 1280, a model at view x 0 lands at 640.
  const float x =
      qvr1::gf::Fma(seen->x * (view->extent_x / depth), view->projection_scale, kSceneObjectHalf * *gFrameWidth);
  set.position = {x, kSceneObjectY, 0.0f, 1.0f};
}

REX_FUNC(SceneObjectSetDrawTask);
REX_FUNC(SceneObjectSetPlace);
