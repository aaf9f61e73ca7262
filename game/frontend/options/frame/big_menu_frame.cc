/*
 * Brings the menu up, draws its background and takes it down again. BigMenuLoad queues the files
 * and must run before BigMenuStart, because the main task's first state polls the request words.
 * The states then hand over through BigMenuSwitch: load wait, fade-in, build, top display, intro
 * wait, then the top menu, which comes back here to leave, through the save dialog when changes
 * are unsaved. They share gBigMenuWork and one counter per task. BigMenuRelease undoes whatever
 * has been reached, guided by which words are non-zero.
 */
#include "game/frontend/options/frame/big_menu_frame.h"

#include "game/core/data/run_once.h"
#include "game/core/math/math_types.h"
#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/options/frame/big_menu_top.h"
#include "game/frontend/options/pages/pad_page.h"
#include "game/frontend/options/shared/big_menu_elements.h"
#include "game/frontend/options/shared/big_menu_files.h"
#include "game/frontend/options/shared/big_menu_work.h"
#include "game/frontend/options/shared/constants.h"
#include "game/model/draw/part_queue.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/batch/prim_vertex.h"
#include "game/scene/flow/dispatch/scene_requests.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/signals/flow_signals.h"
#include "game/sound/sound_commands.h"
#include "game/sound/sound_service.h"
#include "game/sound/stream_channels.h"
#include "game/ui/dialog/dialog.h"
#include "game/ui/dialog/dialog_globals.h"
#include "game/ui/draw_list/draw_list_task.h"
#include "game/ui/draw_list/sprite_sheet.h"
#include "game/ui/screen_service.h"
#include "game/ui/sprite/sprite_elements.h"
#include "game/ui/sprite/sprite_group.h"
#include "game/ui/transition/transition.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(BigMenuWork, gBigMenuWork);
// The background's task, data and request are kept outside BigMenuWork, so load and release handle
// them on their own lines.
REX_GLOBAL(rex::be<uint32_t>, gBigMenuBgTask);
REX_GLOBAL(rex::be<uint32_t>, gBigMenuBgData);
REX_GLOBAL(rex::be<uint32_t>, gBigMenuBgRequest);

namespace {

template <auto State>
uint32_t FrameState() {
  return rex::GuestAddressOfFunction<State>();
}

// Clears `count` words in a row from `first`. Calls that start at a single field rely on the field
// order of BigMenuWork: 12 words from anim_data are 48 bytes, +0x30 up to and including the word
// at +0x5C. Moving or inserting a field there changes what is cleared.
void FrameClear(rex::be<uint32_t>* first, size_t count) {
  for (size_t i = 0; i < count; ++i) first[i] = 0u;
}

// Each release clears the word it released, so a second release finds nothing.
void FrameClose(rex::be<uint32_t>& word) {
  BigMenuCloseRequest(word);
  word = 0u;
}
void FrameKill(rex::be<uint32_t>& word) {
  BigMenuKillTask(word);
  word = 0u;
}
void FrameFree(rex::be<uint32_t>& word) {
  BigMenuFreeBlock(word);
  word = 0u;
}

}  // namespace

// A refused request leaves 0 in its word. BigMenuFileOver counts that as over and BigMenuTakeFile
// turns it into data 0, so a missing file does not hold up the load wait.
void BigMenuLoad() {
  BigMenuWork& w = *gBigMenuWork;
  *gBigMenuBgRequest = BigMenuRequest(options::kBackgroundFile);
  *gBigMenuBgData = 0u;
  *gBigMenuBgTask = 0u;
  w.request_1697 = BigMenuRequest(options::kTexturePackageFile);
  w.request_1696 = BigMenuRequest(options::kLayoutSheetFile);
  w.request_1700 = BigMenuRequest(options::kAnimationFile);
  w.request_1699 = BigMenuRequest(options::kPreviewSoundFile);
  w.request_2573 = BigMenuRequest(options::kQuestionFile);
  w.request_1328 = BigMenuRequest(options::kDialogSheetAFile);
  w.request_1277 = BigMenuRequest(options::kDialogFile1277);
  w.request_1278 = BigMenuRequest(options::kDialogFile1278);
  w.request_2572 = BigMenuRequest(options::kDialogSheetBFile);
  w.request_1698 = BigMenuRequest(options::kDisplaySheetFile);
  for (size_t i = 0; i < options::kPadFiles.size(); ++i) w.pad_requests[i] = BigMenuRequest(options::kPadFiles[i]);
  w.message_data = 0u;
  FrameClear(&w.anim_data, 12);  // +0x30..+0x5C
  w.cursor = 0;
  w.unsaved = 0;
  // The load wait does not take the dialog, display and pad files, so these requests may still be
  // running when the menu opens; their ready flags therefore start at 0.
  w.dialog_files_ready = 0;
  FrameClear(&w.dialog_sheet_a, 6);  // +0x88..+0x9C
  w.save_record = 0u;
  w.display_data_ready = 0;
  w.data_1698 = 0u;
  w.pad_files_ready = 0;
  FrameClear(w.model_tasks, 2);
  FrameClear(w.vibration_tests, 2);
  FrameClear(&w.model_file, 7);  // +0x104..+0x11C
}

// The task is kept in main_task so that BigMenuRelease can kill it.
void BigMenuStart() {
  gBigMenuWork->main_task = TaskCreateNamed(FrameState<&BigMenuStateLoadWait>(), 0, options::kMainPriority,
                                            options::kGroupBits, options::kMainClassBits, options::kMainTaskName);
}

// Can run at any stage after BigMenuLoad: a file not yet taken has a request and no data, a taken
// one has data and a cleared request, and the helpers skip whichever word is 0.
void BigMenuRelease() {
  BigMenuWork& w = *gBigMenuWork;
  for (rex::be<uint32_t>* word : {&w.request_1697, &w.request_1696, &w.request_1700, &w.request_1699, &w.request_2573})
    FrameClose(*word);
  for (rex::be<uint32_t>* word : {&w.main_task, &w.side_tasks[0], &w.side_tasks[1], &w.draw_list_task,
                                  &w.anim_sprites[0], &w.anim_sprites[1], &w.anim_sprites[2]})
    FrameKill(*word);
  // The group goes before the texture package and layout sheet it was created from, which are
  // freed just below.
  if (w.group != 0) SpriteGroupDestroy(w.group);
  w.group = 0u;
  for (rex::be<uint32_t>* word : {&w.texture_package, &w.layout_sheet, &w.anim_data, &w.preview_sound, &w.message_data})
    FrameFree(*word);
  for (rex::be<uint32_t>* word : {&w.request_1328, &w.request_1277, &w.request_1278, &w.request_2572})
    FrameClose(*word);
  for (rex::be<uint32_t>* word : {&w.dialog_sheet_a, &w.dialog_sheet_b, &w.data_1277, &w.data_1278}) FrameFree(*word);
  FrameClose(w.request_1698);
  FrameFree(w.data_1698);
  for (rex::be<uint32_t>& word : w.pad_requests) FrameClose(word);
  // The model tasks are killed ahead of the model file, motions and instances freed further down.
  for (rex::be<uint32_t>& word : w.model_tasks) FrameKill(word);
  for (rex::be<uint32_t>& word : w.vibration_tests) FrameKill(word);
  BigMenuPadTestsEnd();
  for (rex::be<uint32_t>* word : {&w.model_file, &w.model_motions, &w.bound_motions, &w.pad_package, &w.model_handle,
                                  &w.instances[0], &w.instances[1]})
    FrameFree(*word);
  FrameClose(*gBigMenuBgRequest);
  FrameFree(*gBigMenuBgData);
  FrameKill(*gBigMenuBgTask);
}

void BigMenuBackgroundDraw(uint32_t /*task*/) {
  TaskSetCurrentData(*gBigMenuBgData, 0x2000);
  PrimBeginKind4(options::kBackgroundDrawFlags, 0, 0, 0, 0);
  // PrimVertexUV takes guest addresses, so both vectors must lie in guest memory and not in
  // ordinary locals. The picture is given by two opposite corners, (0, 0) and the layout's width
  // and height, at one depth.
  rex::GuestLocal<Vec4> position;
  rex::GuestLocal<Vec4> uv;
  *position = Vec4{0.0f, 0.0f, options::kBackgroundDepth, 1.0f};
  *uv = Vec4{options::kCentreFactor, options::kCentreFactor, 1.0f, 0.0f};
  PrimVertexUV(position.address(), uv.address());
  *position = Vec4{options::kLayoutWidth, options::kLayoutHeight, options::kBackgroundDepth, 1.0f};
  *uv = Vec4{options::kBackgroundU1, options::kBackgroundV1, 1.0f, 0.0f};
  PrimVertexUV(position.address(), uv.address());
  PrimFlush();
  ModelQueueFlush();
}

// Returns without effect until the three polled requests are over. A failed load also counts as
// over, so the menu goes on with data 0 for that file.
void BigMenuStateLoadWait(uint32_t task) {
  BigMenuWork& w = *gBigMenuWork;
  if (!BigMenuFileOver(w.request_1699) || !BigMenuFileOver(w.request_2573) || !BigMenuFileOver(*gBigMenuBgRequest))
    return;
  *gBigMenuBgData = BigMenuTakeFile(*gBigMenuBgRequest);
  // Data is 0 after a failed or refused load, and there is then no block to run.
  if (*gBigMenuBgData != 0) RunOnce(*gBigMenuBgData);
  *gBigMenuBgTask = TaskCreateNamed(FrameState<&BigMenuBackgroundDraw>(), 0, options::kBackgroundPriority,
                                    options::kGroupBits, options::kBackgroundClassBits, options::kBackgroundTaskName);
  w.message_data = BigMenuTakeFile(w.request_2573);
  w.texture_package = BigMenuTakeFile(w.request_1697);
  w.layout_sheet = BigMenuTakeFile(w.request_1696);
  w.anim_data = BigMenuTakeFile(w.request_1700);
  w.preview_sound = BigMenuTakeFile(w.request_1699);
  // The blocks are prepared here, before BigMenuStateBuild gives the texture package and layout
  // sheet to SpriteGroupCreate. The sheet has a relocation call of its own; blocks that failed to
  // load are skipped.
  for (uint32_t data : {w.texture_package.Get(), w.anim_data.Get(), w.message_data.Get()})
    if (data != 0) RunOnce(data);
  if (w.layout_sheet != 0) SpriteSheetRelocate(w.layout_sheet);
  SoundSilenceEverything();
  FlowSignal();
  // Set before the switch, because the fade-in state counts down from whatever it finds here.
  BigMenuCounter(task) = options::kFadeInFrames;
  BigMenuSwitch(task, FrameState<&BigMenuStateFadeIn>());
}

// Counts down once per call and moves on when the counter falls below 1. A start of 3 gives 2, 1,
// 0, so the third call starts the transition; a start of 0 or less passes on the first call.
void BigMenuStateFadeIn(uint32_t task) {
  rex::be<int32_t>& counter = BigMenuCounter(task);
  counter = counter - 1;
  if (counter >= 1) return;
  ScreenCalls().TransitionStartUncover(-1, 0u, 0u);
  BigMenuSwitch(task, FrameState<&BigMenuStateBuild>());
}

void BigMenuStateBuild(uint32_t task) {
  BigMenuWork& w = *gBigMenuWork;
  w.group = SpriteGroupCreate(w.texture_package, w.layout_sheet, options::kGroupTextureParam, options::kGroupSlots,
                              options::kGroupPriority);
  // SpriteCreate is given no group, so the new one has to be current before the first sprite is
  // made.
  SpriteGroupSetCurrent(w.group);
  w.draw_list_task = SpriteDrawListTaskCreate(options::kGroupPriority);
  SpriteCreate(0, 0, 0, 0);
  SpriteCreate(1, 1, 0, 0);
  BigMenuAnimSpriteSpawn(0);
  // The intro wait counts up from 0; the top display in between leaves the counter alone.
  BigMenuCounter(task) = 0;
  BigMenuSwitch(task, FrameState<&BigMenuStateShowTop>());
}

// All items appear unselected at first; the cursor's item gets its highlight when the intro wait
// ends.
void BigMenuStateShowTop(uint32_t task) {
  BigMenuTitleShow();
  for (int32_t item = 0; item < options::kTopItems; ++item) BigMenuItemShow(item);
  BigMenuAnimSpritePlayCursor();
  // The volume from the saved settings is applied before the stream plays, so the music does not
  // start at an earlier level.
  SoundCalls().StreamPause(0, 0);
  SoundCalls().StreamSetVolume(0, gGameState->settings.volumes[options::kMusicVolume].Get());
  SoundCalls().StreamPlay(0, static_cast<uint32_t>(options::kMusicEntry), 0);
  BigMenuSwitch(task, FrameState<&BigMenuStateIntroWait>());
}

// Moves on once the counter exceeds the limit: with a limit of 10, ten calls return and the
// eleventh selects the item. No input is read until then, since that is the work of
// BigMenuTopMenu.
void BigMenuStateIntroWait(uint32_t task) {
  rex::be<int32_t>& counter = BigMenuCounter(task);
  counter = counter + 1;
  if (counter <= options::kIntroFrames) return;
  BigMenuItemSelect(gBigMenuWork->cursor);
  BigMenuSwitch(task, FrameState<&BigMenuTopMenu>());
}

// Entered from the top menu when `unsaved` is set. It is called again until the dialog's files are
// installed, and opens the dialog once.
void BigMenuStateSaveDialog(uint32_t task) {
  if (!BigMenuSaveDialogFilesInstall()) return;
  BigMenuWork& w = *gBigMenuWork;
  // The flow flag stays cleared while the dialog is up. Each way out has to set it again: a failed
  // open does so below, a finished dialog in BigMenuStateDialogWait.
  FlowFlagClear();
  const int32_t opened = ScreenCalls().DialogOpen(
      options::kLeaveDialogKind, w.dialog_sheet_a.Get(), w.dialog_sheet_b.Get(), 0, 0u, 0u, 0u, 0u,
      gGameState.address() + static_cast<uint32_t>(offsetof(GameState, identity)), options::kDialogQuestion);
  // A result below 1 means that no dialog opened. The menu then leaves without offering the save,
  // as waiting for an outcome would be pointless.
  if (opened < 1) {
    FlowFlagSet();
    return BigMenuSwitch(task, FrameState<&BigMenuStateExit>());
  }
  BigMenuSwitch(task, FrameState<&BigMenuStateDialogWait>());
}

// Outcome 0 means that the dialog is still running. Any other outcome leads to the exit, whatever
// the player chose.
void BigMenuStateDialogWait(uint32_t task) {
  if (gDialog->outcome == 0) return;
  FlowFlagSet();
  ScreenCalls().DialogClose();
  BigMenuSwitch(task, FrameState<&BigMenuStateExit>());
}

// Asks for the scene change and covers the screen, then parks the task as idle so that the request
// is made once. The module's data stays in place until BigMenuRelease.
void BigMenuStateExit(uint32_t task) {
  SceneRequest(5, 0);
  FlowTransitionCover(-1, 0u);
  BigMenuSwitch(task, kTaskIdle);
}

REX_FUNC(BigMenuLoad);
REX_FUNC(BigMenuStart);
REX_FUNC(BigMenuRelease);
REX_FUNC(BigMenuBackgroundDraw);
REX_FUNC(BigMenuStateLoadWait);
REX_FUNC(BigMenuStateFadeIn);
REX_FUNC(BigMenuStateBuild);
REX_FUNC(BigMenuStateShowTop);
REX_FUNC(BigMenuStateIntroWait);
REX_FUNC(BigMenuStateSaveDialog);
REX_FUNC(BigMenuStateDialogWait);
REX_FUNC(BigMenuStateExit);
