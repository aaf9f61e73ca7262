// Screen I's set-up, intro and re-entry: the element group, the music and
// the stream queue, the intro elements, the carousel's item tasks and the
// animated sprite, and the way back from the menu into the selection.
#include "game/core/math/math_types.h"
#include "game/core/steps/step_watch.h"
#include "game/core/tasks/task_create_named.h"
#include "game/frontend/screen_i/constants.h"
#include "game/frontend/screen_i/screen_i.h"
#include "game/frontend/transition_models/transition_models.h"
#include "game/frontend/widgets/anim_sprite.h"
#include "game/frontend/widgets/menu_sound.h"
#include "game/frontend/widgets/stream_queue.h"
#include "game/scene/flow/records/game_state.h"
#include "game/sound/sound_service.h"
#include "game/sound/stream_channels.h"
#include "game/ui/sprite/sprite_elements.h"
#include "game/ui/sprite/sprite_group.h"
#include "game/ui/sprite/sprite_setters.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

// Builds what the selection needs and hands over to it, by two ways that meet in
// ScreenIStateCarouselStart. The first visit runs through ScreenIStateSetUp and ScreenIStateIntro,
// which create the group, the stream queue and the music; a return from the menu runs through
// ScreenIStateReenter and ScreenIStateReenterIntro, which use the same group and queue again. Both
// ways show the intro images first, and the carousel start then waits for element 4 before it
// creates the item tasks and the animated sprite. The main task's timer counts the frames of both
// intros, so the state before each one sets it to 0.
int32_t ScreenISelected() { return *gScreenISelection; }

// Elements 0 to 2 and the black overlay at `alpha`.
void ScreenIFrameElements(float alpha) {
  for (size_t i = 0; i < screen_i::kFrameElements.size(); ++i) {
    SpriteCreate(screen_i::kFrameElements[i], screen_i::kFrameImages[i], screen_i::kModeOnceHold, 0);
  }
  // SpriteCreateLine takes addresses, so the corners and the colour are guest locals and not plain
  // C++ variables.
  rex::GuestLocal<Vec4> near_corner, far_corner, colour;
  *near_corner = Vec4{0.0f, 0.0f, screen_i::kOverlayDepth, 1.0f};
  *far_corner = Vec4{screen_i::kOverlayWidth, screen_i::kOverlayHeight, screen_i::kOverlayDepth, 1.0f};
  *colour = Vec4{0.0f, 0.0f, 0.0f, alpha};
  SpriteCreateLine(screen_i::kOverlayElement, near_corner.address(), far_corner.address(), colour.address(), 0);
}

// The intro element (image 14 once, then image 15 repeated) and its sound.
void ScreenIIntroElement() {
  SpriteCreate(screen_i::kIntroElement, screen_i::kIntroImage, screen_i::kModeOnceThenRepeat, 0);
  SpriteSetFrame(screen_i::kIntroElement, screen_i::kIntroLoopImage);
  MenuSoundPlay(screen_i::kIntroSound);
}

// Elements 4 to 6 in their intro images, each with the draw value and alpha of the item it will show.
void ScreenIIntroItems() {
  for (int32_t i = 0; i < screen_i::kItems; ++i) {
    SpriteCreate(screen_i::kFirstItemElement + i, screen_i::kIntroItemImages[static_cast<size_t>(i)],
                 screen_i::kModeOnceHold, 0);
  }
  for (int32_t i = 0; i < screen_i::kItems; ++i) {
    // During the intro the elements go by place, front first: with selection 2, elements 4, 5 and
    // 6 stand for items 2, 0 and 1. The item tasks later use element 4 + item instead, so item 2
    // then moves to element 6.
    const int32_t item = (ScreenISelected() + i) % 3;
    SpriteSetTexture(screen_i::kFirstItemElement + i, item + screen_i::kItemDrawValueBase);
    SpriteSetVec3A(screen_i::kFirstItemElement + i, 1.0f, 1.0f, 1.0f, ScreenIItemAlpha(item));
  }
}

void ScreenIQueueStream(uint32_t stream) {
  const uint32_t queue = (*gScreenITasks)[screen_i::kStreamQueueTask];
  if (queue != 0) StreamQueuePush(queue, stream);
}

}  // namespace

void ScreenIStateSetUp(uint32_t task) {
  const rex::be<uint32_t>(&data)[3] = *gScreenIData;
  *gScreenIGroup = SpriteGroupCreate(data[screen_i::kPackageData], data[screen_i::kSheetData],
                                     screen_i::kGroupDataParam, screen_i::kGroupSlots, screen_i::kGroupPriority);
  // The sprite calls name an element but no group, so the group has to be current before the first
  // element is made.
  SpriteGroupSetCurrent(*gScreenIGroup);
  ScreenIFrameElements(screen_i::kOverlayAlpha);
  // If no queue could be started the slot holds 0, and the later pushes and the stop are skipped.
  ScreenIHoldTask(screen_i::kStreamQueueTask,
                  StreamQueueStart(screen_i::kQueueChannel, screen_i::kStreamQueuePriority));
  QVR1_STEP(SceneScreenCLoad);
  const float music = gGameState->settings.volumes[0];
  // The volume from the settings is set before the stream plays, so the music does not begin at
  // another level.
  SoundCalls().StreamSetVolume(screen_i::kMusicChannel, music);
  SoundCalls().StreamPlay(screen_i::kMusicChannel, screen_i::kMusicStream, 0);
  SoundCalls().StreamPause(screen_i::kMusicChannel, 0);
  ScreenITimer(task) = 0;
  ScreenIGoTo<&ScreenIStateIntro>(task);
}

void ScreenIStateIntro(uint32_t task) {
  rex::be<int32_t>& timer = ScreenITimer(task);
  timer = timer + 1;
  // The counter goes from 0 to 100 with one step a call, so the intro elements appear on the 100th
  // call.
  if (timer < screen_i::kIntroFrames) return;
  timer = 0;
  ScreenIIntroElement();
  ScreenIQueueStream(screen_i::kIntroStream);
  ScreenIIntroItems();
  ScreenIGoTo<&ScreenIStateCarouselStart>(task);
}

void ScreenIStateCarouselStart(uint32_t task) {
  // Element 4 holds the end of its intro animation; an element that could not be made does not hold the screen.
  const int32_t state = SpriteGetState(screen_i::kFirstItemElement);
  // Either bit is enough: 0x2 when the animation has reached its end and holds, 0x8 when the
  // element is gone. Waiting for 0x2 alone could keep the main task here for good.
  if ((state & (screen_i::kStateHeld | screen_i::kStateGone)) == 0) return;
  // After a return from the menu the slots still hold the item tasks of the last round. They are
  // ended first, because ScreenIHoldTask would overwrite their words and leave them running where
  // the release cannot find them.
  for (int32_t i = 0; i < screen_i::kItems; ++i) TaskKillWord((*gScreenITasks)[screen_i::kFirstItemTask + i]);
  const int32_t selection = ScreenISelected();
  // Without a table no item task is made, but the selection still runs: its loops skip item slots
  // that are 0.
  if (ScreenIPlaceTable() == 0) {
    rex::log::Get("frontend")
        .error(
            "screen I: file {} holds no place table (image {} with {} frame and part records); the carousel shows no "
            "items",
            screen_i::kSheetFile, screen_i::kPlaceTableImage, screen_i::kItems);
  } else {
    for (int32_t i = 0; i < screen_i::kItems; ++i) {
      const uint32_t item =
          TaskCreateNamed(rex::GuestAddressOfFunction<&ScreenIItemStateInit>(), 0, screen_i::kItemPriority,
                          screen_i::kGroupBits, screen_i::kClassBits, screen_i::kItemTaskName);
      ScreenIHoldTask(screen_i::kFirstItemTask + i, item);
      // The item number has to be in the work area before the task first runs, since
      // ScreenIItemStateInit derives its place, element and image from it. Selection 1 gives the
      // three tasks items 1, 2 and 0.
      if (item != 0) ScreenIItemWorkOf(item).item = (selection + i) % 3;
    }
  }
  // As with the items, a sprite left from the round before is ended before its slot is filled
  // again.
  TaskKillWord((*gScreenITasks)[screen_i::kAnimSpriteTask]);
  const uint32_t animation = (*gScreenIData)[screen_i::kAnimationData];
  if (animation == 0) {
    rex::log::Get("frontend").error("screen I: file {} is missing; no animated sprite", screen_i::kAnimationFile);
  } else {
    rex::GuestLocal<Vec4> placement;
    // The sprite takes its position from element 10, so the intro element must have been made
    // before this state; its depth is one less than that element's.
    SpriteGetFramePos(placement.address(), screen_i::kIntroElement, -1);
    placement->z = placement->z - 1.0f;
    const uint32_t sprite = AnimSpriteCreate(screen_i::kAnimSpritePriority, animation, screen_i::kAnimSpriteDataParam,
                                             placement.address(), 0.0f);
    ScreenIHoldTask(screen_i::kAnimSpriteTask, sprite);
    if (sprite != 0) {
      AnimSpritePlay(sprite, ScreenIItemLocked(selection) ? selection + screen_i::kLockedAnimationOffset : selection);
    }
  }
  ScreenIGoTo<&ScreenIStateSelect>(task);
}

void ScreenIStateReenter(uint32_t task) {
  SpriteGroupSetCurrent(*gScreenIGroup);
  // The overlay starts at alpha 0 here, not 0.5, because the next state raises it frame by frame.
  ScreenIFrameElements(0.0f);
  ScreenITimer(task) = 0;
  ScreenIGoTo<&ScreenIStateReenterIntro>(task);
}

void ScreenIStateReenterIntro(uint32_t task) {
  rex::be<int32_t>& timer = ScreenITimer(task);
  const int32_t k = timer;
  // The alpha uses the count before it is raised: k runs from 0 to 35, giving 0 on the first call
  // and 0.5 / 35 x 35 = 0.5 on the 36th and last. That is the alpha of the first set-up, and the
  // one from which the hand-back fades.
  SpriteSetColor(screen_i::kOverlayElement, 0.0f, 0.0f, 0.0f, screen_i::kReenterFadeIn * static_cast<float>(k));
  timer = k + 1;
  if (timer < screen_i::kReenterFrames) return;
  timer = 0;
  SpriteGroupSetCurrent(*gScreenIGroup);
  ScreenIIntroElement();
  const uint32_t queue = (*gScreenITasks)[screen_i::kStreamQueueTask];
  // The decision stream was pushed to this queue by the last choice. The stop comes before the
  // push, as the other way round it would hit the intro stream as well.
  if (queue != 0) StreamQueueStop(queue);
  ScreenIQueueStream(screen_i::kIntroStream);
  ScreenIIntroItems();
  // The way back skips ScreenIStateSetUp, so the music is not started again and no second group or
  // queue is made.
  ScreenIGoTo<&ScreenIStateCarouselStart>(task);
}

REX_FUNC(ScreenIStateSetUp);
REX_FUNC(ScreenIStateIntro);
REX_FUNC(ScreenIStateCarouselStart);
REX_FUNC(ScreenIStateReenter);
REX_FUNC(ScreenIStateReenterIntro);
