// The panel tasks of the front-end effect module and their echoes. A panel
// keeps its slot's picture in the slot's render target: a new selection wipes
// the new picture in over 32 frames through the mask (the render core's
// dual-texture path), a confirmation completes the picture at once and sends
// out ten echoes that grow and fade, and the stop slides the panel out
// sideways. The screen rectangles are posted to the draw list every frame.

#include <cstddef>

#include "game/core/math/math_types.h"
#include "game/core/tasks/task_manager.h"
#include "game/core/tasks/texture_set.h"
#include "game/frontend/menu/constants.h"
#include "game/frontend/menu/front_draw.h"
#include "game/frontend/menu/front_fx.h"
#include "game/frontend/menu/front_menu_shared.h"
#include "game/platform/renderer/renderer_slots.h"
#include "game/platform/system/system_object.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/batch/screen_offset_scope.h"
#include "game/render/batch/texture_set_entry.h"
#include "game/render/resources/system_work_textures.h"
#include "game/render/state/draw_state.h"
#include "game/render/view/render_settings.h"
#include "game/render/work/system_work.h"
#include "game/render/work/system_work_address.h"
#include "game/ui/draw_list/draw_list.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

namespace k = front_fx;

constexpr float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};

enum class PanelPass { kWipe, kSettle, kSnap };

uint32_t PanelWorkAddress(uint32_t task) { return task + static_cast<uint32_t>(offsetof(TaskRecord, work)); }
int32_t PanelSlot(const FrontFxPanelWork& work) { return static_cast<int32_t>(work.slot) & 1; }

uint32_t PanelPictures(int32_t slot) { return slot == 0 ? gFrontFx->pictures_a : gFrontFx->pictures_b; }

// The picture entry of an id in the slot's pictures; -1 (no entry) for an id outside the tables.
int32_t PanelPictureIndex(int32_t slot, int32_t id) {
  if (id < 0 || id >= k::kIds) return kNoTextureIndex;
  const size_t i = static_cast<size_t>(id);
  return slot == 0 ? k::kPicturesA[i] : k::kPicturesB[2 * i + 1];
}

// The texture object of an id's picture; 0 when the slot's pictures hold none for it.
uint32_t PanelPictureObject(int32_t slot, int32_t id) {
  const uint32_t pictures = PanelPictures(slot);
  const int32_t index = PanelPictureIndex(slot, id);
  if (pictures == 0 || index < 0) return 0;
  const uint32_t table = pictures + rex::GuestPtr<TextureSetHeader>(pictures)->table_offset;
  const uint32_t entry = TextureSetEntryFor(SystemWorkBlock(), pictures, table, index);
  return entry == 0 ? 0 : uint32_t{rex::GuestPtr<TextureEntry>(entry)->texture};
}

float PanelPresence(int32_t id) { return FrontFxHasOwnPicture(id) ? 1.0f : 0.0f; }

// One rectangle over the slot's render target: the wipe, settle or snap pass.
void PanelTargetPass(int32_t slot, PanelPass pass, int32_t countdown) {
  FrontFxBlock& fx = *gFrontFx;
  const uint32_t pictures = PanelPictures(slot);
  if (pictures == 0 || fx.target_texture[slot].object == 0) return;
  const FrontFxSlot& s = fx.slots[slot];
  const uint32_t renderer = PlatformRenderer();
  rex::GuestLocal<SharedRef> no_depth;
  rex::GuestVirtualCall(renderer, kRenderSlotSetTarget, rex::GuestAddressOf(&fx.target_texture[slot]),
                        no_depth.address(), 0u);
  // Each pass draws the whole picture again, so it begins on a clear target: a picture at presence 0 (an id
  // without a picture of its own, as a locked fighter) leaves the panel empty, not blended over the last one.
  rex::GuestVirtualCall(renderer, kRenderSlotClearColor, k::kTargetClearColour);
  ScreenOffsetScope offset(0.0f, 0.0f);
  const uint32_t work = SystemWorkBlock();
  FrontEffectState& wipe = SystemWorkAt(work).front;
  uint32_t saved_flag = 0;
  int32_t shown = s.current_id;
  uint32_t flags = k::kWipeFlags;
  if (pass != PanelPass::kSnap) {
    PrimSetSecondTexture(work, -1);
    saved_flag = DrawSwapStateFlag(0, 1);
    wipe.texture_stage2 = fx.mask_texture.object;
    if (pass == PanelPass::kWipe) {
      const bool same = s.previous_id == s.current_id;
      wipe.texture_stage1 = same ? uint32_t{fx.blank_texture.object} : PanelPictureObject(slot, s.previous_id);
      wipe.dual_constant = Vec4{k::kWipeStep * static_cast<float>(countdown - 1), PanelPresence(s.current_id),
                                PanelPresence(s.previous_id), 0.0f};
    } else {
      shown = s.previous_id;
      wipe.texture_stage1 = fx.blank_texture.object;
      wipe.dual_constant = Vec4{k::kWipeDone, PanelPresence(s.previous_id), 1.0f, 0.0f};
    }
  } else {
    flags = k::kSnapFlags;
  }
  TaskSetCurrentData(pictures, 0);
  PrimBeginKind4(flags, 0, PanelPictureIndex(slot, shown), k::kBatchStateB, 0);
  FrontRectColorUV({0.0f, 0.0f, k::kDepth, k::kCentreFactor, k::kCentreFactor},
                   {*gFrameWidth, *gFrameHeight, k::kDepth, k::kWipeU1, k::kWipeV1}, kWhite);
  PrimFlush();
  if (pass != PanelPass::kSnap) {
    wipe.texture_stage2 = 0u;
    wipe.texture_stage1 = 0u;
    wipe.dual_constant = Vec4{0.0f, 0.0f, 0.0f, 0.0f};
    DrawSwapStateFlag(0, saved_flag);
  }
  RenderSettingsApplyAndBind(0, 0);
}

void PanelPost(uint32_t task) {
  DrawListAdd(rex::GuestAddressOfFunction<&FrontFxPanelDraw>(), PanelWorkAddress(task), 0, k::kDepth);
}

// The slot's render target as a screen rectangle from (x0, y0) of size (w, h) at depth z and alpha a.
void PanelTargetDraw(int32_t slot, float x0, float y0, float w, float h, float z, float a) {
  const uint32_t targets = gFrontFx->panel_targets;
  if (targets == 0) return;
  DrawSetGlobalColor(1.0f, 1.0f, 1.0f, 1.0f);
  TaskSetCurrentData(targets, k::kTargetSetParam);
  PrimBeginKind4(k::kPanelFlags, 0, slot, k::kBatchStateB, 0);
  const float colour[4] = {1.0f, 1.0f, 1.0f, a};
  FrontRectColorUV({x0, y0, z, k::kCentreFactor, k::kCentreFactor}, {x0 + w, y0 + h, z, k::kPanelU1, k::kPanelV1},
                   colour);
  PrimFlush();
}

void PanelRectDraw(const FrontFxPanelWork& work, float slide) {
  const int32_t slot = PanelSlot(work);
  const float x0 = slot == 0 ? -slide : k::kPanelWidth + slide;
  PanelTargetDraw(slot, x0, 0.0f, k::kPanelWidth, k::kPanelHeight, k::kDepth, 1.0f);
}

}  // namespace

void FrontFxPanelWipeStart(uint32_t task) {
  FrontFxPanelWorkOf(task).countdown = k::kWipeFrames;
  PanelPost(task);
  FrontMenuInstall(task, rex::GuestAddressOfFunction<&FrontFxPanelWipe>());
}

void FrontFxPanelWipe(uint32_t task) {
  FrontFxPanelWork& work = FrontFxPanelWorkOf(task);
  const int32_t countdown = work.countdown - 1;
  work.countdown = countdown;
  PanelTargetPass(PanelSlot(work), PanelPass::kWipe, countdown);
  PanelPost(task);
  if (countdown <= 0) FrontMenuInstall(task, rex::GuestAddressOfFunction<&FrontFxPanelIdle>());
}

void FrontFxPanelIdle(uint32_t task) { PanelPost(task); }

void FrontFxPanelSettle(uint32_t task) {
  FrontFxPanelWork& work = FrontFxPanelWorkOf(task);
  if (work.countdown > 0) PanelTargetPass(PanelSlot(work), PanelPass::kSettle, work.countdown);
  PanelPost(task);
  FrontMenuInstall(task, rex::GuestAddressOfFunction<&FrontFxPanelWipeStart>());
}

void FrontFxPanelSnap(uint32_t task) {
  FrontFxPanelWork& work = FrontFxPanelWorkOf(task);
  if (work.countdown > 0) PanelTargetPass(PanelSlot(work), PanelPass::kSnap, work.countdown);
  work.echoes = 0;
  PanelPost(task);
  FrontMenuInstall(task, rex::GuestAddressOfFunction<&FrontFxPanelEcho>());
}

void FrontFxPanelSlideOut(uint32_t task) {
  FrontFxPanelWork& work = FrontFxPanelWorkOf(task);
  const float slide = work.slide + k::kSlideStep;
  work.slide = slide;
  if (slide < k::kPanelWidth) {
    DrawListAdd(rex::GuestAddressOfFunction<&FrontFxPanelSlideDraw>(), PanelWorkAddress(task), 0, k::kDepth);
    return;
  }
  const int32_t slot = PanelSlot(work);
  TaskKill(task);
  gFrontFx->slots[slot].panel_task = 0u;
}

void FrontFxPanelDraw(uint32_t work_address, uint32_t /*unused*/) {
  FrontFxPanelWork& work = *rex::GuestPtr<FrontFxPanelWork>(work_address);
  PanelRectDraw(work, 0.0f);
  work.slide = 0.0f;
}

void FrontFxPanelSlideDraw(uint32_t work_address, uint32_t /*unused*/) {
  const FrontFxPanelWork& work = *rex::GuestPtr<FrontFxPanelWork>(work_address);
  PanelRectDraw(work, work.slide);
}

void FrontFxPanelEcho(uint32_t task) {
  FrontFxPanelWork& work = FrontFxPanelWorkOf(task);
  const int32_t n = work.echoes;
  const uint32_t echo = FrontFxTaskCreate(rex::GuestAddressOfFunction<&FrontFxEchoTask>(), k::kEchoPriority,
                                          PanelSlot(work), k::kEchoTaskName);
  if (echo != 0) {
    FrontFxEchoWork& e = FrontFxEchoWorkOf(echo);
    e.scale = 1.0f;
    e.alpha = k::kCentreFactor - static_cast<float>(n) * k::kEchoAlphaStep;
  }
  PanelPost(task);
  work.echoes = n + 1;
  if (n + 1 >= k::kEchoes) FrontMenuInstall(task, rex::GuestAddressOfFunction<&FrontFxPanelIdle>());
}

void FrontFxEchoTask(uint32_t task) {
  FrontFxEchoWork& e = FrontFxEchoWorkOf(task);
  const float a = e.alpha - k::kFadeStep;
  const float s = e.scale + k::kEchoGrow;
  e.alpha = a;
  e.scale = s;
  if (!(a > 0.0f)) {
    TaskKill(task);
    return;
  }
  DrawListAdd(rex::GuestAddressOfFunction<&FrontFxEchoDraw>(), PanelWorkAddress(task), 0, k::kDepth - s);
}

void FrontFxEchoDraw(uint32_t work_address, uint32_t /*unused*/) {
  const FrontFxEchoWork& e = *rex::GuestPtr<FrontFxEchoWork>(work_address);
  const int32_t slot = static_cast<int32_t>(e.slot) & 1;
  const float s = e.scale;
  const float x0 = slot == 0 ? 0.0f : k::kPanelWidth;
  const float g = (s - 1.0f) * k::kCentreFactor;
  PanelTargetDraw(slot, x0 - g * k::kPanelWidth, g * k::kEchoRise, s * k::kPanelWidth, s * k::kPanelHeight,
                  k::kDepth - s, e.alpha);
}

REX_FUNC(FrontFxPanelWipeStart);
REX_FUNC(FrontFxPanelWipe);
REX_FUNC(FrontFxPanelIdle);
REX_FUNC(FrontFxPanelSettle);
REX_FUNC(FrontFxPanelSnap);
REX_FUNC(FrontFxPanelSlideOut);
REX_FUNC(FrontFxPanelEcho);
REX_FUNC(FrontFxPanelDraw);
REX_FUNC(FrontFxPanelSlideDraw);
REX_FUNC(FrontFxEchoTask);
REX_FUNC(FrontFxEchoDraw);
