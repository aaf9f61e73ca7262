/*
 * Puts the screen on the display through small tasks that priority keeps in order within a frame.
 * The view task empties the draw list, the sprite tasks post to it and the flush task draws it. A
 * sprite and the model each come as a pair: an earlier task that animates or fades, and a later
 * one that draws. Callers hold the earlier task and reach the drawing one through it. Sheets,
 * texture data and the model handle come from the screen's globals, so those must be filled before
 * a pair is created.
 */
#include "game/frontend/screen_p/screen_p_display.h"

#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/math/vec4.h"
#include "game/core/steps/step_watch.h"
#include "game/core/tasks/stub_no_op.h"
#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/screen_p/screen_p.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/model/hier/hier_draw.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/batch/prim_vertex.h"
#include "game/render/model/model_part_draw.h"
#include "game/render/state/draw_state.h"
#include "game/render/state/light_modes.h"
#include "game/render/state/light_set.h"
#include "game/render/view/view_setup.h"
#include "game/scene/flow_screen/sprite_sheet_lookup.h"
#include "game/script/model_views/model_view_pass.h"
#include "game/ui/draw_list/draw_list.h"
#include "game/ui/draw_list/positioned_draw.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

// The light description the view and flush tasks set and apply.
constexpr uint32_t kScreenPLightSet = 0x8230B090;
constexpr uint32_t kScreenPLightSetValue = 44;
constexpr int32_t kScreenPLightSlots = 4;
constexpr int32_t kScreenPOwnSpriteSet = 1;  // file 2327
constexpr uint32_t kScreenPSpriteParam = 0x19000;
constexpr uint32_t kScreenPModelParam = 0x80000;
constexpr uint32_t kScreenPBackdropFlags = 0x100;
// A lower value runs earlier in the frame. The sprites' 0x9200 falls between the last two, so an
// animation or fade has run before the task it drives draws, and the flush follows everything that
// posts to the list.
constexpr uint32_t kScreenPViewPriority = 0x9010;
constexpr uint32_t kScreenPBackdropPriority = 0x9020;
constexpr uint32_t kScreenPAnimPriority = 0x9100;
constexpr uint32_t kScreenPFlushPriority = 0x9300;

// Floats of the game image, by address.
constexpr uint32_t kScreenPViewLightValue = 0x82025004;
constexpr uint32_t kScreenPFlushLightValue = 0x820009BC;
constexpr uint32_t kScreenPLightDirectionXy = 0x82024518;
constexpr uint32_t kScreenPLightDirectionZ = 0x82024514;
constexpr uint32_t kScreenPLightColour = 0x82000D8C;
constexpr uint32_t kScreenPLightColourW = 0x82000A04;
constexpr uint32_t kScreenPAmbient = 0x8200098C;
constexpr uint32_t kScreenPAmbientW = 0x8201B774;
constexpr uint32_t kScreenPBackdropDepth = 0x8200097C;
constexpr uint32_t kScreenPFrameWidth = 0x8232079C;
constexpr uint32_t kScreenPFrameHeight = 0x823207A0;
constexpr uint32_t kScreenPFogFactor = 0x82000990;
constexpr uint32_t kScreenPModelDepth = 0x82025008;
constexpr uint32_t kScreenPModelTurnX = 0x82024658;
constexpr uint32_t kScreenPModelTurnZ = 0x82024654;
constexpr uint32_t kScreenPModelTurnY = 0x82024650;
constexpr uint32_t kScreenPFadeStep = 0x82024150;

float ScreenPImageFloat(uint32_t address) { return rex::Load<float>(address); }

rex::log::Logger& ScreenPDisplayLog() { return rex::log::Get("frontend"); }

// Only the update word changes; the rest of the calling update still runs, which the fade needs to
// write its last level.
template <auto State>
void ScreenPDisplaySwitchTo(uint32_t task) {
  rex::GuestPtr<TaskRecord>(task)->update = rex::GuestAddressOfFunction<State>();
}

SpriteElementWork& ScreenPSpriteWorkOf(uint32_t task) {
  return *rex::GuestPtr<SpriteElementWork>(task + kSpriteTaskWorkOffset);
}

// The sprite task's descriptor rebuilt on `sprite` at the origin, and its animation task restarted on it.
void ScreenPSpriteSet(uint32_t anim, uint32_t element, int32_t sprite) {
  // Creation and switching both come through here. The package words are not set here:
  // ScreenPSpriteCreate writes them once, beforehand.
  SpriteElementWork& work = ScreenPSpriteWorkOf(element);
  work.desc.tail = 0u;
  work.desc.entry = 0u;
  VecSetZero(element + kSpriteTaskWorkOffset + offsetof(SpriteElementWork, position));
  ScreenPSpriteDescInit(element + kSpriteTaskWorkOffset, kScreenPOwnSpriteSet, sprite);
  SpriteAnimWorkSet(anim, element, 0, 0, 0);
  rex::GuestPtr<SpriteAnimWork>(anim + kSpriteTaskWorkOffset)->word = 0u;
}

// The view and the flush share one light description and differ in this float, so each stores its
// own value before applying; otherwise the other's would still be in force.
void ScreenPApplyLightSet(uint32_t value_address) {
  rex::Store<float>(kScreenPLightSet + kScreenPLightSetValue, ScreenPImageFloat(value_address));
  LightSetApply(kScreenPLightSet, 0.0f, 0.0f);
}

}  // namespace

uint32_t ScreenPTaskCreate(uint32_t update, uint32_t priority, std::string_view name) {
  return TaskCreateNamed(update, 0, priority, kScreenPGroupBits, kScreenPClassBits, name);
}

uint32_t ScreenPSpriteEntry(int32_t sprite) {
  return SpriteSheetImageEntryOf((*gScreenPSheets)[kScreenPOwnSpriteSet], sprite);
}

uint32_t ScreenPSpriteCreate(int32_t sprite) {
  // Checked before any task exists, so a missing image leaves nothing to undo.
  if (ScreenPSpriteEntry(sprite) == 0) {
    ScreenPDisplayLog().error("screen P: the sprite sheet lacks sprite {}; it is not shown", sprite);
    return 0;
  }
  const uint32_t element =
      ScreenPTaskCreate(rex::GuestAddressOfFunction<&ScreenPStateSprite>(), kScreenPSpritePriority, "P sprite");
  if (element == 0) return 0;
  SpriteElementWork& work = ScreenPSpriteWorkOf(element);
  work.desc.package = (*gScreenPData)[1];
  work.desc.package_param = kScreenPSpriteParam;
  const uint32_t anim =
      ScreenPTaskCreate(rex::GuestAddressOfFunction<&ScreenPSpriteAnimTask>(), kScreenPAnimPriority, "P animation");
  // Without its animation task the draw task would run on a descriptor that was never built, and
  // the caller would have no handle to it.
  if (anim == 0) {
    TaskKill(element);
    return 0;
  }
  ScreenPSpriteSet(anim, element, sprite);
  return anim;
}

// A failed ScreenPSpriteCreate gives 0, so callers may pass their stored handle unchecked.
void ScreenPSpriteShow(uint32_t anim, int32_t sprite) {
  if (anim == 0) return;
  if (ScreenPSpriteEntry(sprite) == 0) {
    ScreenPDisplayLog().error("screen P: the sprite sheet lacks sprite {}; the sprite stays", sprite);
    return;
  }
  // The draw task is found through the animation's target. Both tasks live on, so the caller's
  // handle stays valid.
  ScreenPSpriteSet(anim, rex::GuestPtr<SpriteAnimWork>(anim + kSpriteTaskWorkOffset)->target, sprite);
}

uint32_t ScreenPModelCreate() {
  const uint32_t model =
      ScreenPTaskCreate(rex::GuestAddressOfFunction<&ScreenPStateModel>(), kScreenPSpritePriority, "P model");
  if (model == 0) return 0;
  ScreenPModelWork& m = *rex::GuestPtr<ScreenPModelWork>(model + kSpriteTaskWorkOffset);
  // The globals are copied, so later changes to them do not reach this task. A model handle of 0
  // is accepted; nothing is then drawn for it.
  m.package = (*gScreenPData)[2];
  m.package_param = kScreenPModelParam;
  m.model = *gScreenPModelHandle;
  m.fog_level = 0.0f;
  m.position = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
  const uint32_t fade =
      ScreenPTaskCreate(rex::GuestAddressOfFunction<&ScreenPStateFade>(), kScreenPAnimPriority, "P fade");
  // A result of 0 means that neither task exists, so ScreenPStateCard can go by the fade alone.
  if (fade == 0) {
    TaskKill(model);
    return 0;
  }
  ScreenPFadeWork& f = *rex::GuestPtr<ScreenPFadeWork>(fade + kSpriteTaskWorkOffset);
  f.level = 1.0f;
  f.step = ScreenPImageFloat(kScreenPFadeStep);
  f.model = model;
  return fade;
}

// Creation order does not matter: the backdrop is made before the view yet runs after it, by
// priority.
void ScreenPFrameTasksCreate() {
  ScreenPTaskCreate(rex::GuestAddressOfFunction<&ScreenPStateBackdrop>(), kScreenPBackdropPriority, "P backdrop");
  ScreenPTaskCreate(rex::GuestAddressOfFunction<&ScreenPStateView>(), kScreenPViewPriority, "P view");
  ScreenPTaskCreate(rex::GuestAddressOfFunction<&ScreenPStateFlush>(), kScreenPFlushPriority, "P flush");
}

void ScreenPSpriteDescInit(uint32_t desc, int32_t set, int32_t image) {
  SpriteDescInitOver(gScreenPSheets.address(), desc, set, image);
}

void ScreenPSpriteAnimTask(uint32_t task) { SpriteAnimTaskOver(gScreenPSheets.address(), task); }

void ScreenPStateView(uint32_t /*task*/) {
  // Has to come before this frame's sprites post, or their entries would be thrown away.
  DrawListClear();
  ScreenPApplyLightSet(kScreenPViewLightValue);
  MatrixIdentity(0);
  ViewSetMatrix(0u);
  LightSelectMode(1u);
  rex::GuestLocal<Vec4> direction;
  rex::GuestLocal<Vec4> colour;
  const float xy = ScreenPImageFloat(kScreenPLightDirectionXy);
  const float z = ScreenPImageFloat(kScreenPLightDirectionZ);
  *direction = Vec4{xy, z, z, 0.0f};
  const float c = ScreenPImageFloat(kScreenPLightColour);
  *colour = Vec4{c, c, c, ScreenPImageFloat(kScreenPLightColourW)};
  for (int32_t slot = 0; slot < kScreenPLightSlots; ++slot) {
    LightSetSlot(slot, slot == 0 ? 1 : 0, direction.address(), colour.address());
  }
  rex::GuestLocal<Vec4> ambient;
  const float a = ScreenPImageFloat(kScreenPAmbient);
  *ambient = Vec4{a, a, a, ScreenPImageFloat(kScreenPAmbientW)};
  VecCopy(gSceneLightVector.address(), ambient.address());
  // Replaces the w just copied from the image, so the shared vector keeps 0.0 there.
  gSceneLightVector->w = 0.0f;
  MatrixIdentity(0);
}

void ScreenPStateBackdrop(uint32_t /*task*/) {
  const float z = ScreenPImageFloat(kScreenPBackdropDepth);
  rex::GuestLocal<Vec4> black;
  rex::GuestLocal<Vec4> near_corner;
  rex::GuestLocal<Vec4> far_corner;
  *black = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
  *near_corner = Vec4{0.0f, 0.0f, z, 1.0f};
  *far_corner = Vec4{ScreenPImageFloat(kScreenPFrameWidth), ScreenPImageFloat(kScreenPFrameHeight), z, 1.0f};
  PrimBeginKind4(kScreenPBackdropFlags, black.address(), -1, 0, 0);
  PrimVertex2(near_corner.address(), far_corner.address());
  PrimFlush();
}

void ScreenPStateSprite(uint32_t task) {
  const SpriteElementWork& work = ScreenPSpriteWorkOf(task);
  const SpriteDesc& d = work.desc;
  TaskSetCurrentData(d.package, d.package_param);
  rex::GuestLocal<Vec4> raised;
  *raised = work.position;
  // Added to a copy, since in the work area the offset would add up frame after frame. It is read
  // on every run, so the sprites return to their own depth once ScreenPStateCard sets it to 0.0.
  raised->z = raised->z + *gScreenPDepthOffset;
  DrawListAddByPosition(d.entry, d.track_a, d.clock_a, d.length_a, d.track_b, d.clock_b, d.length_b, d.tail,
                        raised.address(), d.flags, 0, 0);
}

// The sign of the step picks the end: above 0.0 the level rises to 1.0, otherwise it falls to 0.0.
// With a step of -0.25, for example, a level of 1.0 becomes 0.75, 0.5, 0.25 and 0.0, and the
// fourth frame stops the task.
void ScreenPStateFade(uint32_t task) {
  ScreenPFadeWork& f = *rex::GuestPtr<ScreenPFadeWork>(task + kSpriteTaskWorkOffset);
  float level = f.level + f.step;
  if (f.step > 0.0f) {
    if (level >= 1.0f) {
      level = 1.0f;
      ScreenPDisplaySwitchTo<&StubNoOp>(task);
    }
  } else if (level <= 0.0f) {
    level = 0.0f;
    ScreenPDisplaySwitchTo<&StubNoOp>(task);
  }
  f.level = level;
  // Also reached on the last frame, so the clamped end value arrives. The model task must still
  // exist; ScreenPStateCard ends both together.
  rex::GuestPtr<ScreenPModelWork>(f.model + kSpriteTaskWorkOffset)->fog_level = level;
}

void ScreenPStateModel(uint32_t task) {
  const ScreenPModelWork& m = *rex::GuestPtr<ScreenPModelWork>(task + kSpriteTaskWorkOffset);
  const float fog = ScreenPImageFloat(kScreenPFogFactor) * m.fog_level;
  DrawSetFogEnable(1);
  DrawSwapFogColor(0);
  DrawSetFogAux(fog, fog);
  gRenderStateParams->word = 0u;  // the model's textures are the current data, not a separate set
  TaskSetCurrentData(m.package, m.package_param);
  // Starts from the identity, whatever matrix was current. The pop stands outside the model test,
  // so the stack stays balanced without a model.
  MatrixPush(gMatrixIdentity.address());
  MatrixSetTranslationXYZ(0.0f, 0.0f, ScreenPImageFloat(kScreenPModelDepth));
  // Rotations do not commute: changing the order X, Z, Y would turn the model differently.
  MatrixRotateX(ScreenPImageFloat(kScreenPModelTurnX));
  MatrixRotateZ(ScreenPImageFloat(kScreenPModelTurnZ));
  MatrixRotateY(ScreenPImageFloat(kScreenPModelTurnY));
  if (m.model != 0) HierDrawB(m.model);
  MatrixPop(1);
}

void ScreenPStateFlush(uint32_t /*task*/) {
  // The view task's light value is still in the description, so the flush stores its own before
  // the list is drawn.
  ScreenPApplyLightSet(kScreenPFlushLightValue);
  MatrixIdentity(0);
  ViewSetMatrix(0u);
  MatrixIdentity(0);
  QVR1_STEP(DrawListDraw);
}

REX_FUNC(ScreenPSpriteDescInit);
REX_FUNC(ScreenPSpriteAnimTask);
REX_FUNC(ScreenPStateView);
REX_FUNC(ScreenPStateBackdrop);
REX_FUNC(ScreenPStateSprite);
REX_FUNC(ScreenPStateFade);
REX_FUNC(ScreenPStateModel);
REX_FUNC(ScreenPStateFlush);
