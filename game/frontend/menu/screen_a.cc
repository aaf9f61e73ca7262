// Screen A's main task: it takes the show files over once they are in,
// starts the music and the three show objects, watches the pad for a skip,
// fades the sound out once the show ends, ends the objects, takes the closing
// files over, asks for the save dialog and covers the screen.

#include "game/frontend/menu/screen_a.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "game/core/data/run_once.h"
#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/menu/constants.h"
#include "game/frontend/menu/front_menu_shared.h"
#include "game/render/resources/loaded_file.h"
#include "game/scene/flow/dispatch/scene_routing.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/signals/flow_signals.h"
#include "game/scene/flow_screen/sprite_sheet_lookup.h"
#include "game/scene/flow_screen/sprite_sheet_records.h"
#include "game/script/flow/event_resources.h"
#include "game/services/input/pads.h"
#include "game/services/loader/file_words.h"
#include "game/sound/sound_commands.h"
#include "game/sound/sound_service.h"
#include "game/sound/stream_channels.h"
#include "game/ui/dialog/dialog.h"
#include "game/ui/dialog/dialog_globals.h"
#include "game/ui/screen_service.h"
#include "game/ui/transition/transition.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

namespace sa = screen_a;

constexpr std::string_view kScreenAFileOwner = "screen A";

// The closing files in the block's request order: 1328, 1277, 1278, 2572.
constexpr int kClosing1328 = 0;
constexpr int kClosing1277 = 1;
constexpr int kClosing1278 = 2;
constexpr int kClosing2572 = 3;

rex::be<uint32_t>& MainWord(uint32_t task, size_t word) { return rex::GuestPtr<TaskRecord>(task)->work[word]; }
rex::be<uint32_t>& MainCounter(uint32_t task) { return MainWord(task, 0); }

// Stops every stream and sound.
void ScreenASilence() { SoundSilenceEverything(); }

// The sheet in slot 13 shows its images at one size: each image entry of its offset table is patched. Entries are
// read only inside the table and the sheet's file, never before the table when its first index is above 0.
void ScreenAPatchSheet(uint32_t sheet) {
  const uint32_t bytes = FileBytesFrom(sheet);
  if (bytes < sizeof(SpriteSheet)) return;
  const SpriteSheet& header = *rex::GuestPtr<SpriteSheet>(sheet);
  const int64_t count = header.image_offset_count;
  const int64_t first = header.first_image;
  // Entry i - first for i = 0 .. count - 1, of the entries 0 .. count - 1 that lie in the sheet's file.
  const int64_t table = header.image_offsets;
  const int64_t fit = std::max<int64_t>(0, (int64_t{bytes} - table) / 4);
  const int64_t low = std::max<int64_t>(0, -first);
  const int64_t high = std::min({count, count - first, fit});
  for (int64_t index = low; index < high; ++index) {
    const uint32_t record = SpriteSheetImageRecordOf(sheet, static_cast<int32_t>(index));
    if (record == 0) continue;
    SpriteImageRecord& image = *rex::GuestPtr<SpriteImageRecord>(record);
    image.width = sa::kPatchWidth;
    image.height = sa::kPatchHeight;
    image.second_width = sa::kPatchSecondWidth;
    image.second_height = sa::kPatchSecondHeight;
  }
}

}  // namespace

void ScreenAStart() {
  gScreenAResources->tasks[0] = TaskCreateNamed(rex::GuestAddressOfFunction<&ScreenAWaitFiles>(), 0, sa::kMainPriority,
                                                sa::kGroupBits, sa::kClassBits, sa::kMainTaskName);
}

void ScreenAWaitFiles(uint32_t task) {
  ScreenAResources& a = *gScreenAResources;
  // The loader serves in order and the last show file was asked for last.
  if (FileWordLoading(a.table_requests[sa::kShowFiles - 1])) return;
  for (int i = 0; i < sa::kShowFiles; ++i) {
    a.table_buffers[i] = FileWordTakeData(a.table_requests[i], kScreenAFileOwner);
    if (a.table_buffers[i] != 0) RunOnce(a.table_buffers[i]);
  }
  ScreenAPatchSheet(a.table_buffers[sa::kPatchedSheetSlot]);
  ScreenASilence();
  SoundCalls().StreamPause(0, 1);
  SoundCalls().StreamPlay(0, sa::kMusicEntry, 0);
  FlowSignal();
  FrontMenuInstall(task, rex::GuestAddressOfFunction<&ScreenAWaitMusic>());
}

void ScreenAWaitMusic(uint32_t task) {
  // Music that cannot play (StreamFailed logs it) does not hold the show.
  if (SoundCalls().StreamIsPlaying(0) == 0 && SoundCalls().StreamFailed(0) == 0) return;
  FlowRequestAfterScreen();
  ScreenCalls().TransitionStartUncoverFull(sa::kTransitionType, 0u);
  SoundCalls().StreamSetVolume(0, gGameState->settings.volumes[0].Get());
  SoundCalls().StreamPause(0, 0);
  ScreenALayersSpawn();
  ScreenAPicturesSpawn();
  ScreenALinesSpawn();
  MainCounter(task) = 0u;
  MainWord(task, 1) = 0u;
  FrontMenuInstall(task, rex::GuestAddressOfFunction<&ScreenARun>());
}

void ScreenARun(uint32_t task) {
  ScreenAResources& a = *gScreenAResources;
  const PadRecord& pad = PadRecordOfPlayer(static_cast<uint32_t>(gGameState->screen_param.Get()));
  if ((pad.pressed & sa::kSkipButtons) != 0) {
    if (gGameState->variants_enabled != 0) {
      MainWord(task, 1) = static_cast<uint32_t>(sa::kLeaveSkipped);
    } else {
      a.flag = static_cast<uint16_t>(sa::kFastSpeed);
    }
  }
  ScreenABlinkStep();
  if (MainWord(task, 1) == 0) return;
  ScreenCalls().TransitionStartCover(sa::kTransitionType, 0u, 0u);
  MainCounter(task) = static_cast<uint32_t>(sa::kFadeOutFrames);
  FrontMenuInstall(task, rex::GuestAddressOfFunction<&ScreenAFadeOut>());
}

void ScreenAFadeOut(uint32_t task) {
  const int32_t counter = static_cast<int32_t>(MainCounter(task).Get()) - 1;
  MainCounter(task) = static_cast<uint32_t>(counter);
  SoundCalls().SoundCommandSetVolume(0, static_cast<float>(counter) * sa::kRamp100);
  if (counter > 0) return;
  ScreenASilence();
  FrontMenuInstall(task, rex::GuestAddressOfFunction<&ScreenAEndObjects>());
}

void ScreenAEndObjects(uint32_t task) {
  ScreenAResources& a = *gScreenAResources;
  MainCounter(task) = static_cast<uint32_t>(sa::kDialogWaitFrames);
  for (int i = 1; i < kScreenATasks; ++i) TaskKillWord(a.tasks[i]);
  FrontMenuInstall(task, rex::GuestAddressOfFunction<&ScreenAOpenDialog>());
}

void ScreenAOpenDialog(uint32_t task) {
  ScreenAResources& a = *gScreenAResources;
  const int32_t counter = static_cast<int32_t>(MainCounter(task).Get());
  if (counter > 0) {
    MainCounter(task) = static_cast<uint32_t>(counter - 1);
    if (counter - 1 > 0) return;
  }
  if (FileWordLoading(a.fixed_requests[kClosing1278]) || FileWordLoading(a.fixed_requests[kClosing2572])) return;
  ScreenCalls().TransitionStartUncoverFull(sa::kTransitionType, 0u);
  SoundCalls().SoundCommandSetVolume(0, 1.0f);
  GameState& state = *gGameState;
  if (state.game_mode == 1) {
    FlowRestoreSavedBlock(0);
    state.save_index = 0;
    state.variants_enabled = 1;
  }
  // The data words follow their own order: 1328, 2572, 1277 (with its byte count), 1278 (with its).
  a.fixed_buffers[0] = FileWordTakeData(a.fixed_requests[kClosing1328], kScreenAFileOwner);
  a.fixed_buffers[1] = FileWordTakeData(a.fixed_requests[kClosing2572], kScreenAFileOwner);
  a.fixed_buffers[2] = FileWordTakeData(a.fixed_requests[kClosing1277], kScreenAFileOwner, &a.fixed_sizes[0]);
  a.fixed_buffers[3] = FileWordTakeData(a.fixed_requests[kClosing1278], kScreenAFileOwner, &a.fixed_sizes[1]);
  FlowFlagClear();
  const int32_t opened = ScreenCalls().DialogOpen(
      sa::kDialogKind, a.fixed_buffers[0].Get(), a.fixed_buffers[1].Get(), 0, 0u, 0u, 0u, 0u,
      gGameState.address() + static_cast<uint32_t>(offsetof(GameState, identity)), sa::kDialogMessage);
  if (opened > 0) {
    FrontMenuInstall(task, rex::GuestAddressOfFunction<&ScreenAWaitDialog>());
    return;
  }
  FlowFlagSet();
  FrontMenuInstall(task, rex::GuestAddressOfFunction<&ScreenALeave>());
}

void ScreenAWaitDialog(uint32_t task) {
  if (gDialog->outcome == 0) return;
  FlowFlagSet();
  ScreenCalls().DialogClose();
  FrontMenuInstall(task, rex::GuestAddressOfFunction<&ScreenALeave>());
}

void ScreenALeave(uint32_t task) {
  FlowTransitionCover(-1, 0u);
  FrontMenuInstall(task, kTaskIdle);
}

REX_FUNC(ScreenAStart);
REX_FUNC(ScreenAWaitFiles);
REX_FUNC(ScreenAWaitMusic);
REX_FUNC(ScreenARun);
REX_FUNC(ScreenAFadeOut);
REX_FUNC(ScreenAEndObjects);
REX_FUNC(ScreenAOpenDialog);
REX_FUNC(ScreenAWaitDialog);
REX_FUNC(ScreenALeave);
