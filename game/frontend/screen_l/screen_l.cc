// Screen L's globals, loaders, release and entries, and the opening that both
// variants share: the two files, the uncover with the music, the group's
// set-up and variant 4's wait before the hand-back.
#include "game/frontend/screen_l/screen_l.h"

#include <string_view>

#include "game/core/data/prepared_blocks.h"
#include "game/core/data/run_once.h"
#include "game/core/math/math_types.h"
#include "game/core/steps/step_watch.h"
#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/menu/front_menu_shared.h"
#include "game/frontend/menu/front_menu_states.h"
#include "game/frontend/records/front_menu_block.h"
#include "game/frontend/records/screen_l_block.h"
#include "game/frontend/resource_set/front_resource_set.h"
#include "game/frontend/screen_l/constants.h"
#include "game/frontend/screen_l/screen_l_parts.h"
#include "game/render/resources/pool.h"
#include "game/render/shapes/shape_data.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/signals/flow_signals.h"
#include "game/services/loader/file_words.h"
#include "game/sound/sound_service.h"
#include "game/sound/stream_channels.h"
#include "game/ui/screen_service.h"
#include "game/ui/sprite/sprite_elements.h"
#include "game/ui/sprite/sprite_group.h"
#include "game/ui/transition/transition.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

// Two file requests, their data blocks, the sprite group and the main task live in one shared
// block, and a single task walks through the opening. A loader has to run before the matching
// start, because it fills the request slots the first state polls and clears the task slot the
// start then fills. Each state runs as the task's update and installs its successor: waiting,
// uncovering, set-up, then the intro in variant 2 or a timed hand-back in variant 4. The release
// undoes all of it, at whatever state the task stands.
REX_GLOBAL(ScreenLBlock, gScreenLBlock);

namespace {

constexpr std::string_view kScreenLOwner = "screen L";

// The order of the files matters: slot 0 becomes the data block and slot 1 the sprite sheet, and
// the waiting state polls slot 1 alone. An old request is dropped before its slot is overwritten,
// since the slot is its only record here.
void ScreenLRequestFiles(const std::array<int32_t, 2>& files) {
  ScreenLBlock& screen = *gScreenLBlock;
  for (size_t i = 0; i < files.size(); ++i) {
    FileWordDrop(screen.requests[i], kScreenLOwner);
    screen.requests[i] = FileWordRequest(files[i], 0, kScreenLOwner);
  }
  // These slots are only zeroed; nothing is freed or killed, so whatever they held must have been
  // released beforehand.
  for (rex::be<uint32_t>& data : screen.data) data = 0u;
  screen.task = 0u;
  screen.group = 0u;
}

void ScreenLStart(uint32_t first_state) {
  gScreenLBlock->task =
      TaskCreateNamed(first_state, rex::GuestAddressOfFunction<&ScreenLTaskExit>(), screen_l::kTaskPriority,
                      screen_l::kTaskGroupBits, screen_l::kTaskClassBits, screen_l::kTaskName);
}

// A file taken over from its request and prepared; 0 (logged) when it is missing or its
// preparation refused it.
uint32_t ScreenLTakeFile(rex::be<uint32_t>& request, bool sheet) {
  const uint32_t data = FileWordTakeData(request, kScreenLOwner);
  if (data == 0) return 0;
  if (sheet) {
    ShapeDataRelocate(data);
  } else {
    RunOnce(data);
  }
  // The preparation's outcome is read from the register of prepared blocks. A refused block is
  // freed here, because the caller gets 0 and could no longer free it.
  if (PreparedBlockKnown(data)) return data;
  rex::log::Get("frontend")
      .error("screen L: the {} at 0x{:08X} is refused", sheet ? "sprite sheet" : "data block", data);
  PoolFree(data);
  return 0;
}

void ScreenLWaitFiles(uint32_t task, uint32_t next_state) {
  ScreenLBlock& screen = *gScreenLBlock;
  // The loader serves in order: once the sheet, asked for last, is in, so is the data block.
  if (FileWordLoading(screen.requests[1])) return;
  // Both files are taken before either is tested, so when just one arrived its block is in its
  // slot and the failure path can free it.
  screen.data[0] = ScreenLTakeFile(screen.requests[0], false);
  screen.data[1] = ScreenLTakeFile(screen.requests[1], true);
  FlowSignal();
  if (screen.data[0] == 0 || screen.data[1] == 0) {
    // Without its files the screen has nothing to show: it hands back at once.
    rex::log::Get("frontend").error("screen L: a file is missing; the screen hands back to the menu at once");
    for (rex::be<uint32_t>& data : screen.data) PoolFreeWord(data);
    if (gFrontMenu->variant == 2) ScreenLShowStoredLabels();
    ScreenLHandBack(task, rex::GuestAddressOfFunction<&FrontMenuResume>());
    return;
  }
  // Seeds the countdown of the uncover state, which expects a positive value on its first call.
  ScreenLWorkOf(task).counter = screen_l::kUncoverFrames;
  FrontMenuInstall(task, next_state);
}

void ScreenLUncover(uint32_t task, uint32_t next_state) {
  rex::be<int32_t>& counter = ScreenLWorkOf(task).counter;
  // The count drops before the test: from 25, the first 24 calls return and the 25th reaches 0 and
  // goes on.
  counter = counter - 1;
  if (counter > 0) return;
  ScreenCalls().TransitionStartUncover(-1, 0u, 0u);
  // The volume comes before the play call, so the music starts at the stored setting.
  SoundCalls().StreamSetVolume(screen_l::kMusicChannel, gGameState->settings.volumes[0].Get());
  SoundCalls().StreamPlay(screen_l::kMusicChannel, screen_l::kMusicStream, 0);
  SoundCalls().StreamPause(screen_l::kMusicChannel, 0);
  FrontMenuInstall(task, next_state);
}

void ScreenLSetUp(uint32_t task, uint32_t next_state) {
  ScreenLBlock& screen = *gScreenLBlock;
  screen.group = SpriteGroupCreate(screen.data[0], screen.data[1], screen_l::kGroupDataParameter, screen_l::kGroupSlots,
                                   screen_l::kGroupPriority);
  // The sprite calls below name an element but no group, so the new group must be made current
  // first.
  SpriteGroupSetCurrent(screen.group);
  for (size_t i = 0; i < screen_l::kBackgroundImages.size(); ++i) {
    SpriteCreate(static_cast<int32_t>(i), screen_l::kBackgroundImages[i], screen_l::kModeHold, 0);
  }
  ScreenLCreateOverlay(screen_l::kOverlayAlpha);
  QVR1_STEP(FrontResourceSetLoad);
  // Variant 4's next state counts upwards from this 0.
  ScreenLWorkOf(task).counter = 0;
  FrontMenuInstall(task, next_state);
}

}  // namespace

ScreenLWork& ScreenLWorkOf(uint32_t task) {
  return *rex::GuestPtr<ScreenLWork>(task + static_cast<uint32_t>(offsetof(TaskRecord, work)));
}

// Both views alias the same bytes, so storing a selection alters the counter: selection 2 with
// option count 4 and the other two bytes 0 reads as 0x00020004, or 131076. A counting state must
// therefore set the counter before relying on it.
ScreenLChoiceWork& ScreenLChoiceWorkOf(uint32_t task) {
  return *rex::GuestPtr<ScreenLChoiceWork>(task + static_cast<uint32_t>(offsetof(TaskRecord, work)));
}

void ScreenLLoadMode2() {
  ScreenLRequestFiles(screen_l::kMode2Files);
  gFrontMenu->phase = screen_l::kMenuPhaseSideChoice;
}

void ScreenLLoadMode4() { ScreenLRequestFiles(screen_l::kMode4Files); }

void ScreenLRelease() {
  ScreenLBlock& screen = *gScreenLBlock;
  // The group is 0 until set-up has run. It goes before the data blocks because it was built from
  // them.
  if (screen.group != 0) {
    SpriteGroupDestroy(screen.group);
    screen.group = 0u;
  }
  TaskKillWord(screen.task);
  for (rex::be<uint32_t>& data : screen.data) PoolFreeWord(data);
  for (rex::be<uint32_t>& request : screen.requests) FileWordDrop(request, kScreenLOwner);
}

void ScreenLStartMode2() { ScreenLStart(rex::GuestAddressOfFunction<&ScreenLStateWaitFilesMode2>()); }
void ScreenLStartMode4() { ScreenLStart(rex::GuestAddressOfFunction<&ScreenLStateWaitFilesMode4>()); }

void ScreenLTaskExit(uint32_t task) {
  // The comparison keeps a task that ends late from clearing the slot of a newer one.
  if (gScreenLBlock->task == task) gScreenLBlock->task = 0u;
}

void ScreenLStateWaitFilesMode2(uint32_t task) {
  ScreenLWaitFiles(task, rex::GuestAddressOfFunction<&ScreenLStateUncoverMode2>());
}
void ScreenLStateWaitFilesMode4(uint32_t task) {
  ScreenLWaitFiles(task, rex::GuestAddressOfFunction<&ScreenLStateUncoverMode4>());
}
void ScreenLStateUncoverMode2(uint32_t task) {
  ScreenLUncover(task, rex::GuestAddressOfFunction<&ScreenLStateSetUpMode2>());
}
void ScreenLStateUncoverMode4(uint32_t task) {
  ScreenLUncover(task, rex::GuestAddressOfFunction<&ScreenLStateSetUpMode4>());
}
void ScreenLStateSetUpMode2(uint32_t task) { ScreenLSetUp(task, rex::GuestAddressOfFunction<&ScreenLStateIntro>()); }
void ScreenLStateSetUpMode4(uint32_t task) {
  ScreenLSetUp(task, rex::GuestAddressOfFunction<&ScreenLStateHandBackMode4>());
}

void ScreenLStateHandBackMode4(uint32_t task) {
  rex::be<int32_t>& counter = ScreenLWorkOf(task).counter;
  // Counting from 0, the first 99 calls return and the 100th hands back.
  counter = counter + 1;
  if (counter < screen_l::kHoldFrames) return;
  counter = 0;
  // The menu's fade takes the overlay away: the current group is still screen L's.
  ScreenLHandBack(task, rex::GuestAddressOfFunction<&FrontMenuResumeWithFade>());
}

void ScreenLHandBack(uint32_t task, uint32_t menu_state) {
  // The task is idled, not ended, so its slot still names it and the release can kill it later.
  FrontMenuInstall(task, kTaskIdle);
  FrontMenuInstall(gFrontMenu->menu_task, menu_state);
}

void ScreenLCreateOverlay(float alpha) {
  rex::GuestLocal<Vec4> near_corner;
  rex::GuestLocal<Vec4> far_corner;
  rex::GuestLocal<Vec4> colour;
  *near_corner = {0.0f, 0.0f, screen_l::kOverlayDepth, 1.0f};
  *far_corner = {screen_l::kOverlayWidth, screen_l::kOverlayHeight, screen_l::kOverlayDepth, 1.0f};
  *colour = {0.0f, 0.0f, 0.0f, alpha};
  // The element goes into the current group, so screen L's group must be current when this is
  // called.
  SpriteCreateLine(screen_l::kOverlayElement, near_corner.address(), far_corner.address(), colour.address(), 0);
}

int32_t ScreenLStoredChoice() {
  const int32_t stored = gGameState->controller_layout;
  // Only the returned value is corrected: a stored -1 or 4 gives 0 but stays in the game state, so
  // each later call logs it again.
  if (stored >= 0 && stored < screen_l::kOptions) return stored;
  rex::log::Get("frontend")
      .error("screen L: the stored side choice {} is none of the four options; option 0 is used", stored);
  return 0;
}

// The states and the exit function defined here and passed on by guest address are all in this
// list; a new one belongs here too.
REX_FUNC(ScreenLLoadMode2);
REX_FUNC(ScreenLLoadMode4);
REX_FUNC(ScreenLRelease);
REX_FUNC(ScreenLStartMode2);
REX_FUNC(ScreenLStartMode4);
REX_FUNC(ScreenLTaskExit);
REX_FUNC(ScreenLStateWaitFilesMode2);
REX_FUNC(ScreenLStateWaitFilesMode4);
REX_FUNC(ScreenLStateUncoverMode2);
REX_FUNC(ScreenLStateUncoverMode4);
REX_FUNC(ScreenLStateSetUpMode2);
REX_FUNC(ScreenLStateSetUpMode4);
REX_FUNC(ScreenLStateHandBackMode4);
