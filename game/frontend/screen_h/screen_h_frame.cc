// Screen H's frame: its globals, the flow's entries, the module's sprite
// routines and element helpers, the opening state that takes the files over,
// and the draw-list, cover and dialog-wait tasks.
#include <string_view>

#include "game/core/data/prepared_blocks.h"
#include "game/core/data/run_once.h"
#include "game/core/math/vec4.h"
#include "game/core/steps/step_watch.h"
#include "game/core/tasks/stub_no_op.h"
#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/screen_h/constants.h"
#include "game/frontend/screen_h/screen_h.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/frontend/widgets/sprite_draw_tasks.h"
#include "game/render/resources/pool.h"
#include "game/render/shapes/shape_data.h"
#include "game/render/state/draw_state.h"
#include "game/scene/flow/dispatch/scene_requests.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/signals/flow_signals.h"
#include "game/scene/flow_screen/sprite_sheet_lookup.h"
#include "game/services/input/pads.h"
#include "game/services/loader/file_words.h"
#include "game/sound/sound_commands.h"
#include "game/sound/sound_service.h"
#include "game/sound/stream_channels.h"
#include "game/stage/control/effect_system.h"
#include "game/ui/dialog/dialog.h"
#include "game/ui/dialog/dialog_globals.h"
#include "game/ui/draw_list/draw_list.h"
#include "game/ui/screen_service.h"
#include "game/ui/transition/transition.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(ScreenHWords4, gScreenHRequests);
REX_GLOBAL(rex::be<uint32_t>, gScreenHSheet);
REX_GLOBAL(rex::be<uint32_t>, gScreenHTextures);
REX_GLOBAL(ScreenHWords2, gScreenHDialogData);
// Most slots name an animation task, through which ScreenHDrawOf finds the draw task; the picture
// slot names its draw task itself.
REX_GLOBAL(ScreenHWords39, gScreenHElements);
REX_GLOBAL(rex::be<int32_t>, gScreenHTop);
REX_GLOBAL(rex::be<uint32_t>, gScreenHChanged);
REX_GLOBAL(rex::be<float>, gScreenHClipTop);
REX_GLOBAL(rex::be<float>, gScreenHClipBottom);

namespace {

constexpr std::string_view kScreenHOwner = "screen H";

rex::log::Logger& ScreenHLog() { return rex::log::Get("frontend"); }

// Lets go of every file and block the screen holds; each word is 0 afterwards.
void ScreenHLetGo() {
  // A file is held first by its request word and, once ScreenHOpenState has taken it over, by a
  // block word. Clearing both kinds lets this work at whatever stage the screen is left.
  for (rex::be<uint32_t>& request : *gScreenHRequests) FileWordDrop(request, kScreenHOwner);
  PoolFreeWord(*gScreenHSheet);
  PoolFreeWord(*gScreenHTextures);
  for (rex::be<uint32_t>& data : *gScreenHDialogData) PoolFreeWord(data);
}

// A data file taken over and prepared once; 0 (logged, freed) when it is missing or refused.
uint32_t ScreenHTakeData(int32_t request) {
  const uint32_t block = FileWordTakeData((*gScreenHRequests)[request], kScreenHOwner);
  if (block == 0) return 0;
  // The preparation has to run before the check, which asks whether this block is now known as
  // prepared. A block that fails is freed here, so the caller gets either a usable block or 0 and
  // has nothing to clean up.
  RunOnce(block);
  if (PreparedBlockKnown(block)) return block;
  ScreenHLog().error("screen H: file {} was not prepared; it is let go",
                     screen_h::kFiles[static_cast<size_t>(request)]);
  PoolFree(block);
  return 0;
}

// Whether the sheet holds every image the screen draws, each with a frame and a part record.
bool ScreenHSheetWhole(uint32_t sheet) {
  // Images 0 to 101 are all checked up front because the row and fade code reads the first frame
  // and first part of an image without testing that they exist.
  for (int32_t image = 0; image < screen_h::kSheetImages; ++image) {
    const uint32_t entry = SpriteSheetImageEntryOf(sheet, image);
    if (entry == 0) return false;
    const ShapeEntry& e = *rex::GuestPtr<ShapeEntry>(entry);
    if (e.frame_key_count < 1 || e.part_key_count < 1) return false;
  }
  return true;
}

uint32_t ScreenHTakeSheet() {
  const uint32_t sheet = FileWordTakeData((*gScreenHRequests)[screen_h::kSheetRequest], kScreenHOwner);
  if (sheet == 0) return 0;
  ShapeDataRelocate(sheet);
  // The block is tested first, so the images are walked only in a sheet that was prepared. One
  // missing image rejects the whole sheet.
  if (PreparedBlockKnown(sheet) && ScreenHSheetWhole(sheet)) return sheet;
  ScreenHLog().error("screen H: the sprite sheet at 0x{:08X} lacks images the screen draws; it is let go", sheet);
  PoolFree(sheet);
  return 0;
}

uint32_t ScreenHTaskCreate(uint32_t update, uint32_t priority, std::string_view name) {
  // The shared group and class are what let ScreenHClose end the screen's tasks with one call; a
  // task made with other bits would outlive the files it draws from.
  return TaskCreateNamed(update, 0, priority, screen_h::kGroupBits, screen_h::kClassBits, name);
}

}  // namespace

// This view and ScreenHRowWorkOf lay different structures over the same bytes, so the caller must
// know which kind of task it holds. Neither accepts task 0.
ScreenHWork& ScreenHWorkOf(uint32_t task) { return *rex::GuestPtr<ScreenHWork>(task + kSpriteTaskWorkOffset); }

ScreenHRowWork& ScreenHRowWorkOf(uint32_t task) { return *rex::GuestPtr<ScreenHRowWork>(task + kSpriteTaskWorkOffset); }

uint32_t ScreenHImageEntry(int32_t image) { return SpriteSheetImageEntryOf(*gScreenHSheet, image); }

// An empty element slot gives 0 rather than a read through address 0, so callers can pass a slot
// unchecked and test the result.
uint32_t ScreenHDrawOf(uint32_t anim) { return anim == 0 ? 0u : ScreenHRowWorkOf(anim).target.Get(); }

uint32_t ScreenHNoOp() { return rex::GuestAddressOfFunction<&StubNoOp>(); }

void ScreenHSetUpdate(uint32_t task, uint32_t update) {
  // Task 0 is ignored, which lets states redirect an element that was never created.
  if (task != 0) rex::GuestPtr<TaskRecord>(task)->update = update;
}

uint32_t ScreenHDrawCreate(uint32_t update, uint32_t priority, int32_t image) {
  const uint32_t draw = ScreenHTaskCreate(update, priority, screen_h::kDrawTaskName);
  if (draw == 0) return 0;
  SpriteElementWork& work = *rex::GuestPtr<SpriteElementWork>(draw + kSpriteTaskWorkOffset);
  // The package and the zero position are set once here; ScreenHElementShow later changes the
  // image without setting them again.
  work.desc.package = *gScreenHTextures;
  work.desc.package_param = screen_h::kDataParam;
  VecSetZero(draw + kSpriteTaskWorkOffset + offsetof(SpriteElementWork, position));
  ScreenHSpriteDescInit(draw + kSpriteTaskWorkOffset, 0, image);
  return draw;
}

void ScreenHAnimDefaults(uint32_t anim, int32_t image) {
  SpriteAnimTracksStart(ScreenHRowWorkOf(anim), ScreenHImageEntry(image));
}

uint32_t ScreenHAnimCreate(uint32_t update, uint32_t priority, uint32_t draw, int32_t image, int32_t mode,
                           int32_t pending_image) {
  // A failed draw task passes through as 0, so the two creation calls can be chained as
  // ScreenHOpenState does.
  if (draw == 0) return 0;
  const uint32_t anim = ScreenHTaskCreate(update, priority, screen_h::kAnimTaskName);
  if (anim == 0) {
    // This call takes charge of the draw task: if its partner cannot be made, the draw task is
    // ended too. A slot therefore holds a complete pair or 0.
    TaskKill(draw);
    return 0;
  }
  SpriteAnimWork& w = *rex::GuestPtr<SpriteAnimWork>(anim + kSpriteTaskWorkOffset);
  w.mode = mode;
  w.queued_set = 0;
  w.queued_image = static_cast<uint16_t>(pending_image);
  w.word = 0u;
  w.target = draw;
  ScreenHAnimDefaults(anim, image);
  return anim;
}

void ScreenHElementShow(uint32_t anim, int32_t image, int32_t mode, int32_t pending_image) {
  if (anim == 0) return;
  SpriteAnimWork& w = *rex::GuestPtr<SpriteAnimWork>(anim + kSpriteTaskWorkOffset);
  w.mode = mode;
  w.queued_set = 0;
  // The image is kept in 16 bits, so a negative number would wrap: -2 becomes 65534.
  w.queued_image = static_cast<uint16_t>(pending_image);
  // Descriptor and animation task change together; otherwise the clocks would run against the
  // lengths of the previous image. The update is left alone, so an element parked on the no-op
  // stays parked.
  ScreenHSpriteDescInit(w.target + kSpriteTaskWorkOffset, 0, image);
  ScreenHAnimDefaults(anim, image);
}

ScreenHPad ScreenHReadPad() {
  // The low two bits pick the player, 0 to 3: a parameter of 6 reads pad 2.
  const PadRecord& pad = PadRecordOfPlayer(static_cast<uint32_t>(gGameState->screen_param.Get()) & 3u);
  return {pad.pressed, pad.repeat, pad.stick_pressed, pad.stick_repeat};
}

void ScreenHSpriteDescInit(uint32_t desc, int32_t set, int32_t image) {
  // The address of the sheet word is passed, not its content: the word serves as a set table with
  // one entry, so set 0 is the only one it holds.
  SpriteDescInitOver(gScreenHSheet.address(), desc, set, image);
}

void ScreenHSpriteAnimTask(uint32_t task) { SpriteAnimTaskOver(gScreenHSheet.address(), task); }

void ScreenHRelease() {
  // The old requests and blocks go first, because the loop below overwrites the request words and
  // would lose their handles.
  ScreenHLetGo();
  // The order of the requests matters: ScreenHOpenState waits only for the two dialog files, which
  // come last.
  for (size_t i = 0; i < screen_h::kFiles.size(); ++i) {
    (*gScreenHRequests)[i] = FileWordRequest(screen_h::kFiles[i], 0, kScreenHOwner);
  }
}

uint32_t ScreenHStart() {
  // A run starts from an empty element table: what an earlier run left there names tasks that have ended.
  for (rex::be<uint32_t>& element : *gScreenHElements) element = 0u;
  const uint32_t task = ScreenHTaskCreate(rex::GuestAddressOfFunction<&ScreenHOpenState>(), screen_h::kMainPriority,
                                          screen_h::kMainTaskName);
  // Only the page is set here; the timer follows in ScreenHOpenState. If the task could not be
  // made, the flow gets 0.
  if (task != 0) ScreenHWorkOf(task).page = 0;
  return task;
}

void ScreenHClose() {
  // Tasks end before the files go, since they draw from the sheet and the element data. The
  // chosen-entry word is not touched, so it survives the close.
  TaskKillGroup(screen_h::kGroupBits, screen_h::kClassBits, 0);
  for (rex::be<uint32_t>& element : *gScreenHElements) element = 0u;
  ScreenHLetGo();
}

void ScreenHReset() {
  // Nothing is freed or cancelled here. Called while files are still held, this would drop the
  // only handles to them; ScreenHClose is the call that gives them back.
  for (rex::be<uint32_t>& request : *gScreenHRequests) request = 0u;
  *gScreenHTextures = 0u;
  for (rex::be<uint32_t>& data : *gScreenHDialogData) data = 0u;
  *gScreenHSheet = 0u;
  *gScreenHChanged = 0u;
}

void ScreenHOpenState(uint32_t task) {
  // The loader serves in order: once the dialog's two files are in, so are the others (a refused one is 0).
  if (FileWordLoading((*gScreenHRequests)[screen_h::kDialogRequestA]) ||
      FileWordLoading((*gScreenHRequests)[screen_h::kDialogRequestB])) {
    return;
  }
  QVR1_STEP(EffectSystemShutdown);
  *gScreenHTextures = ScreenHTakeData(screen_h::kTexturesRequest);
  (*gScreenHDialogData)[0] = ScreenHTakeData(screen_h::kDialogRequestA);
  (*gScreenHDialogData)[1] = ScreenHTakeData(screen_h::kDialogRequestB);
  *gScreenHSheet = ScreenHTakeSheet();
  FlowSignal();
  SoundSilenceEverything();
  ScreenCalls().TransitionStartCoverSound(screen_h::kCoverType, 0u);
  // Only these two blocks are essential. If a dialog block is missing its word is simply 0 and the
  // screen still opens.
  if (*gScreenHSheet == 0 || *gScreenHTextures == 0) {
    // Without its sheet or its element data the screen has nothing to show: it leaves for scene 5 at once.
    ScreenHLog().error("screen H: a file is missing; the screen leaves at once");
    // Any block that did arrive stays in its word until ScreenHClose or ScreenHRelease frees it.
    // No element exists yet, so this task is the only one to end.
    SceneRequest(screen_h::kBackScene, 0);
    FlowFlagSet();
    FlowTransitionCover(-1, 0u);
    TaskKill(task);
    return;
  }
  // Element 4 starts on image 5 and gets draw priority 0x9204 and animation priority 0x9104. If a
  // pair cannot be made its slot is 0 and the others are still built.
  for (int32_t k = 0; k < screen_h::kOpeningElements; ++k) {
    const int32_t image = screen_h::kOpeningImages[static_cast<size_t>(k)];
    const uint32_t offset = static_cast<uint32_t>(k);
    const uint32_t draw =
        ScreenHDrawCreate(rex::GuestAddressOfFunction<&SpriteDescDrawTask>(), screen_h::kDrawPriority + offset, image);
    (*gScreenHElements)[k] =
        ScreenHAnimCreate(rex::GuestAddressOfFunction<&ScreenHSpriteAnimTask>(), screen_h::kAnimPriority + offset, draw,
                          image, screen_h::kModeOnceHold, 0);
  }
  // The priorities frame the elements: the list is emptied at 0x9010, filled by the tasks from
  // 0x9100 and 0x9200 up, and drawn at 0x9300. Moving either task inside that range would lose or
  // repeat entries.
  ScreenHTaskCreate(rex::GuestAddressOfFunction<&DrawListClearTask>(), screen_h::kClearPriority,
                    screen_h::kClearTaskName);
  ScreenHTaskCreate(rex::GuestAddressOfFunction<&ScreenHDrawListTask>(), screen_h::kDrawListPriority,
                    screen_h::kDrawListTaskName);
  // The timer is set before the switch so that the intro state finds its 104 frames on its first
  // run.
  ScreenHWorkOf(task).timer = screen_h::kIntroFrames;
  ScreenHGoTo<&ScreenHIntroState>(task);
}

void ScreenHDrawListTask(uint32_t /*task*/) {
  *gDrawAuxFlag = 1u;
  // The flag is 1 only while the list is drawn, so drawing done by other tasks does not see it.
  DrawListDraw();
  *gDrawAuxFlag = 0u;
}

void ScreenHCoverTask(uint32_t task) {
  rex::be<int32_t>& timer = ScreenHWorkOf(task).timer;
  // Whoever starts this task must set the timer to 1 or more: 1 covers on the first run, while 0
  // would step to -1 and miss the test.
  timer = timer - 1;
  if (timer != 0) return;
  FlowTransitionCover(-1, 0u);
  TaskKill(task);
}

void ScreenHDialogWaitTask(uint32_t task) {
  // Any outcome other than 0 ends the wait, whichever answer was given. The chosen-entry word is
  // then cleared, so this choice does not count again on a later visit.
  if (gDialog->outcome == 0) return;
  *gScreenHChanged = 0u;
  FlowFlagSet();
  ScreenCalls().DialogClose();
  FlowTransitionCover(-1, 0u);
  TaskKill(task);
}

// A task record stores its update as a guest address, which is how ScreenHOpenState and
// ScreenHDrawListTask are handed over above.
REX_FUNC(ScreenHRelease);
REX_FUNC(ScreenHStart);
REX_FUNC(ScreenHClose);
REX_FUNC(ScreenHReset);
REX_FUNC(ScreenHSpriteDescInit);
REX_FUNC(ScreenHSpriteAnimTask);
REX_FUNC(ScreenHOpenState);
REX_FUNC(ScreenHDrawListTask);
REX_FUNC(ScreenHCoverTask);
REX_FUNC(ScreenHDialogWaitTask);
