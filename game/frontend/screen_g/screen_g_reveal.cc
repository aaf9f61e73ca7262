// Screen G after its files are in: the opening's frames, then either the
// ending that hands over to scene 25 or the reveal of image 9 and the extra
// image with their circles and sounds, and the dialog that closes it.
#include <cmath>
#include <cstdint>

#include "game/core/math/guest_float.h"
#include "game/core/steps/step_watch.h"
#include "game/core/tasks/stub_no_op.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/screen_g/constants.h"
#include "game/frontend/screen_g/screen_g.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/batch/prim_vertex.h"
#include "game/render/shapes/shape_data.h"
#include "game/render/state/draw_state.h"
#include "game/render/view/screen_fade.h"
#include "game/scene/flow/dispatch/scene_requests.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/signals/flow_signals.h"
#include "game/sound/sound_commands.h"
#include "game/ui/dialog/dialog.h"
#include "game/ui/dialog/dialog_globals.h"
#include "game/ui/screen_service.h"
#include "game/ui/transition/transition.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

template <auto F>
void ScreenGGoTo(uint32_t task) {
  rex::GuestPtr<TaskRecord>(task)->update = rex::GuestAddressOfFunction<F>();
}

ScreenGCircleWork& ScreenGCircleOf(uint32_t task) {
  return *rex::GuestPtr<ScreenGCircleWork>(task + kSpriteTaskWorkOffset);
}

void ScreenGPlaySound(int32_t sound) {
  SoundCommandSetBankVolume(screen_g::kSoundBank, gGameState->settings.volumes[1].Get());
  SoundCommandPlay(screen_g::kSoundBank, 0, sound, 0);
}

// A circle around the first frame record's position of `image`, in slot `slot`; none (logged) when the sheet
// lacks the image or its frame records.
void ScreenGCircleCreate(int32_t slot, uint32_t priority, int32_t image, float radius) {
  const uint32_t at = ScreenGImageEntry(0, image);
  const ShapeEntry* entry = at == 0 ? nullptr : rex::GuestPtr<ShapeEntry>(at);
  if (entry == nullptr || entry->frame_key_count < 1 || entry->frame_keys == 0) {
    rex::log::Get("frontend").error("screen G: image {} has no frame record to centre a circle on", image);
    return;
  }
  const uint32_t task = ScreenGSlotTaskCreate(slot, rex::GuestAddressOfFunction<&ScreenGCircleDraw>(), priority,
                                              screen_g::kCircleTaskName);
  if (task == 0) return;
  ScreenGCircleWork& circle = ScreenGCircleOf(task);
  circle.centre = rex::GuestPtr<ShapeFrameKey>(entry->frame_keys)->position;
  circle.radius = radius;
  circle.progress = 0.0f;
}

// The opening's end with an extra image: the eight sprites give way to image 9 and the extra image, the fade and
// the two circles start, and the reveal's first phase with its sound.
void ScreenGRevealStart(uint32_t task) {
  ScreenGLog().info("screen G: the opening ends; image {} is revealed", int32_t{*gScreenGExtraImage});
  SceneRequest(screen_g::kRevealScene, 0);
  for (int32_t k = 0; k < screen_g::kOpeningSprites; ++k) {
    const uint32_t anim = (*gScreenGTasks)[k];
    if (anim == 0) continue;
    const uint32_t draw = rex::GuestPtr<SpriteAnimWork>(anim + kSpriteTaskWorkOffset)->target;
    if (draw != 0) TaskKill(draw);
    TaskKill(anim);
  }
  const int32_t extra = *gScreenGExtraImage;
  ScreenGSpritePairCreate(screen_g::kSecondImageSlot, 0, screen_g::kSecondImage, screen_g::kAnimPriority,
                          screen_g::kDrawPriority);
  ScreenGSpritePairCreate(screen_g::kExtraImageSlot, 0, extra, screen_g::kAnimPriority + 1,
                          screen_g::kDrawPriority + 1);
  ScreenGSlotTaskCreate(screen_g::kFadeSlot, rex::GuestAddressOfFunction<&ScreenGFadeTask>(), screen_g::kFadePriority,
                        screen_g::kFadeTaskName);
  ScreenGCircleCreate(screen_g::kSecondCircleSlot, screen_g::kFirstCirclePriority, screen_g::kSecondImage,
                      screen_g::kSecondRadius);
  ScreenGCircleCreate(screen_g::kExtraCircleSlot, screen_g::kFirstCirclePriority + 1, extra, screen_g::kExtraRadius);
  ScreenGWork& work = ScreenGWorkOf(task);
  work.mark = 0;
  work.timer = (*gScreenGPhaseFrames)[0].Get();
  ScreenGPlaySound(screen_g::kRevealSound);
  ScreenGGoTo<&ScreenGStateReveal>(task);
}

// The circles' share of their radius on this frame of phase `phase`; phase 1 writes none. A phase of no frames
// gives its end value without dividing.
void ScreenGSetProgress(int32_t phase, int32_t timer) {
  const auto& frames = *gScreenGPhaseFrames;
  float progress = 0.0f;
  if (phase == 0) {
    const int32_t length = frames[0];
    progress = length > 0 ? static_cast<float>(length - timer) / static_cast<float>(length) : 1.0f;
  } else if (phase == 2) {
    const int32_t length = frames[2];
    progress = length > 0 ? static_cast<float>(timer) / static_cast<float>(length) : 0.0f;
  } else {
    return;
  }
  for (int32_t slot : {screen_g::kSecondCircleSlot, screen_g::kExtraCircleSlot}) {
    if (const uint32_t circle = (*gScreenGTasks)[slot]) ScreenGCircleOf(circle).progress = progress;
  }
}

// The screen's part is over: the flow is told, and the main task idles until the release.
void ScreenGReportDone(uint32_t task) {
  FlowFlagSet();
  FlowSetTransitionDone();
  ScreenGGoTo<&StubNoOp>(task);
}

}  // namespace

void ScreenGStatePlay(uint32_t task) {
  ScreenGWork& work = ScreenGWorkOf(task);
  if (work.timer == work.mark) ScreenCalls().TransitionStartUncoverFull(-1, 0u);
  work.timer = work.timer - 1;
  // An opening of no frames ends on its first frame instead of counting on past zero.
  if (work.timer > 0) return;
  if (*gScreenGExtraImage < 0) {
    ScreenGLog().info("screen G: the opening ends; scene {} follows", screen_g::kEndingScene);
    SceneRequest(screen_g::kEndingScene, 0);
    FlowTransitionCover(screen_g::kEndingCoverType, 0u);
    ScreenGGoTo<&StubNoOp>(task);
    return;
  }
  ScreenGRevealStart(task);
}

void ScreenGStateReveal(uint32_t task) {
  ScreenGWork& work = ScreenGWorkOf(task);
  work.timer = work.timer - 1;
  ScreenGSetProgress(work.mark, work.timer);
  // A phase of no frames ends on its first frame.
  if (work.timer > 0) return;
  const int32_t phase = work.mark + 1;
  work.mark = phase;
  if (phase == 2) ScreenGPlaySound(screen_g::kShrinkSound);
  if (phase < screen_g::kPhases) {
    work.timer = (*gScreenGPhaseFrames)[phase].Get();
    return;
  }
  FlowFlagClear();
  const int32_t opened = ScreenCalls().DialogOpen(
      screen_g::kDialogKind, (*gScreenGData)[screen_g::kDialogDataSlotA].Get(),
      (*gScreenGData)[screen_g::kDialogDataSlotB].Get(), 0, 0u, 0u, 0u, 0u,
      gGameState.address() + static_cast<uint32_t>(offsetof(GameState, identity)), screen_g::kDialogQuestion);
  if (opened > 0) {
    ScreenGLog().info("screen G: the reveal ends; the dialog asks");
    ScreenGGoTo<&ScreenGStateDialogWait>(task);
    return;
  }
  ScreenGReportDone(task);
}

void ScreenGStateDialogWait(uint32_t task) {
  if (gDialog->outcome == 0) return;
  FlowFlagSet();
  ScreenCalls().DialogClose();
  FlowSetTransitionDone();
  ScreenGGoTo<&StubNoOp>(task);
}

void ScreenGFadeTask(uint32_t /*task*/) { QVR1_STEP(ScreenFadeSet, screen_g::kFadeMode, screen_g::kFadeLevel); }

void ScreenGCircleDraw(uint32_t task) {
  const ScreenGCircleWork& circle = ScreenGCircleOf(task);
  const uint32_t old_mode = DrawSwapModeWord(0, screen_g::kCircleModeWord);
  PrimBeginKind6(screen_g::kCircleTexture, screen_g::kCircleDrawFlags, 0, kNoTextureIndex, 0, 0);
  rex::GuestLocal<Vec4> vertex;
  const Vec4 centre = circle.centre;
  *vertex = Vec4{centre.x, centre.y, centre.z + screen_g::kCircleDepthOffset, centre.w};
  PrimVertex(vertex.address());
  const float radius = circle.radius * circle.progress;
  for (int32_t i = 0; i < screen_g::kRimVertices; ++i) {
    const float angle = qvr1::gf::Fma(static_cast<float>(i), screen_g::kAngleStep, screen_g::kStartAngle);
    const float cosine = qvr1::gf::Single(std::cos(static_cast<double>(angle)));
    const float sine = qvr1::gf::Single(std::sin(static_cast<double>(angle)));
    vertex->x = centre.x + cosine * radius;
    vertex->y = qvr1::gf::Fma(sine * radius, screen_g::kRimVerticalScale, centre.y);
    PrimVertex(vertex.address());
  }
  PrimFlush();
  DrawSwapModeWord(0, old_mode);
}

REX_FUNC(ScreenGStatePlay);
REX_FUNC(ScreenGStateReveal);
REX_FUNC(ScreenGStateDialogWait);
REX_FUNC(ScreenGFadeTask);
REX_FUNC(ScreenGCircleDraw);
