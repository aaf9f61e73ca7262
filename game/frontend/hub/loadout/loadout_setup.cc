/*
 * Polls until the base files are in, then does the whole build in a single call and moves its own
 * task on to a short countdown and then to browsing. The file pointers are taken first, because
 * the element, model and panel builders copy them from ScreenBDataPtr into their tasks' work
 * areas. The start values come next, since the picture elements read ScreenBDepthShift. The
 * builders leave task handles in ScreenBTasks under fixed ids; a sprite element's handle is its
 * animation task, while an image element's handle is the task that draws it.
 */
#include "game/frontend/hub/loadout/loadout_setup.h"

#include <cstring>

#include "game/core/data/run_once.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/math/vec4.h"
#include "game/core/tasks/stub_no_op.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/hub/hub_states.h"
#include "game/frontend/hub/loadout/constants.h"
#include "game/frontend/hub/loadout/loadout_browse.h"
#include "game/frontend/hub/loadout/loadout_file_tasks.h"
#include "game/frontend/hub/loadout/loadout_info.h"
#include "game/frontend/hub/loadout/loadout_panel.h"
#include "game/frontend/hub/loadout/loadout_records.h"
#include "game/frontend/hub/loadout/loadout_reload.h"
#include "game/frontend/hub/loadout/loadout_scene.h"
#include "game/frontend/hub/loadout/loadout_viewer.h"
#include "game/frontend/records/hub_records.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/render/shapes/shape_data.h"
#include "game/scene/flow_screen/sprite_sheet_records.h"
#include "game/ui/draw_list/sprite_sheet.h"
#include "game/ui/screen_service.h"
#include "game/ui/transition/transition.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

namespace {

constexpr int32_t kScreenBOpeningWord = 2;

// One row of the element table: {element id, sprite set (image element: data index), sprite, tint}.
struct ScreenBElementRow {
  // Signed bytes, because sprite and tint both use -1; a value above 127 would not fit.
  int8_t id, set, sprite, tint;
};
// A sprite of -1 sends the row to ScreenBImageElementCreate, where `set` indexes ScreenBDataPtr
// instead of naming a sprite sheet.
constexpr int8_t kScreenBImageRow = -1;
// A row's position is added to the priority bases, while its id picks the entry in ScreenBTasks.
// The row {9, 0, -1, 0} stands at index 7, so its task gets kElementPriorityBase + 7 and its
// handle goes to ScreenBTasks[9]. Inserting or moving a row therefore changes the priority of the
// rows after it.
constexpr ScreenBElementRow kScreenBElements[] = {
    {2, 0, 0, -1},   {3, 2, 0, -1},   {5, 2, 1, 1},    {6, 2, 2, 1},    {4, 2, 5, -1},  {7, 2, 3, 1},   {8, 2, 4, 0},
    {9, 0, -1, 0},   {10, 2, 6, 0},   {11, 2, 9, 0},   {12, 2, 29, 2},  {13, 2, 30, 2}, {14, 2, 31, 2}, {15, 2, 32, 2},
    {16, 2, 33, 2},  {17, 2, 34, 2},  {18, 2, 12, -1}, {19, 3, 1, -1},  {22, 0, 27, 1}, {23, 0, 27, 1}, {24, 0, 27, 1},
    {25, 0, 27, 1},  {26, 0, 27, 1},  {27, 0, 27, 1},  {28, 0, 27, 1},  {29, 2, 15, 1}, {30, 2, 17, 1}, {31, 2, 19, 1},
    {32, 2, 21, 1},  {33, 2, 23, 1},  {34, 2, 25, 1},  {35, 2, 27, 1},  {36, 7, -1, 1}, {37, 8, -1, 1}, {38, 9, -1, 1},
    {39, 10, -1, 1}, {40, 11, -1, 1}, {41, 12, -1, 1}, {42, 13, -1, 1},
};
static_assert(std::size(kScreenBElements) == 39);

// Ids from the table's first column that the two create functions treat specially; they must
// change together with the rows.
constexpr int32_t kScreenBElementFixed = 2;
constexpr int32_t kScreenBElementPlayer = 4;
constexpr int32_t kScreenBElementCharacter = 9;
constexpr int32_t kScreenBElementPromptA = 10;
constexpr int32_t kScreenBElementPromptB = 11;
constexpr int32_t kScreenBElementFirstLoop = 12;
constexpr int32_t kScreenBElementLastLoop = 17;
constexpr int32_t kScreenBElementParked = 18;
constexpr uint32_t kScreenBFixedFlag = 0x4;
// Element 9's image takes its place from set 2, sprite 4, the same sprite that element 8's row
// shows.
constexpr int32_t kScreenBCharacterPlaceSet = 2;
constexpr int32_t kScreenBCharacterPlaceSprite = 4;

SpriteAnimWork& ScreenBAnimOf(uint32_t anim) { return *rex::GuestPtr<SpriteAnimWork>(anim + kSpriteTaskWorkOffset); }

// Makes a pair of tasks, one that draws and one that animates it, and records the animation task
// alone. If the sprite or either task cannot be had, the element's entry in ScreenBTasks is not
// written.
void ScreenBSpriteElementCreate(const ScreenBElementRow& row, uint32_t i) {
  if (!ScreenBSpriteHas(row.set, row.sprite)) return;
  const uint32_t element = ScreenBTaskCreate(rex::GuestAddressOfFunction<&ScreenBElementDraw>(),
                                             loadout::kElementPriorityBase + i, loadout::kElementName);
  if (element == 0) return;
  SpriteElementWork& work = *rex::GuestPtr<SpriteElementWork>(element + kSpriteTaskWorkOffset);
  ScreenBElementTint(element) = row.tint;
  work.desc.package = (*ScreenBDataPtr)[row.set];
  // The parameter grows by kSetParamStep per set, so elements of the same set share one value.
  work.desc.package_param = loadout::kSetParamBase + static_cast<uint32_t>(row.set) * loadout::kSetParamStep;
  VecSetZero(element + kSpriteTaskWorkOffset + offsetof(SpriteElementWork, position));
  ScreenBSpriteDescInit(element + kSpriteTaskWorkOffset, row.set, row.sprite);
  const uint32_t anim = ScreenBTaskCreate(rex::GuestAddressOfFunction<&ScreenBSpriteAnimTask>(),
                                          loadout::kAnimPriorityBase + i, loadout::kAnimName);
  if (anim == 0) {
    // The drawing task is not recorded in ScreenBTasks, so without its animation task nothing here
    // could reach it again; it is killed instead.
    TaskKill(element);
    return;
  }
  (*ScreenBTasks)[row.id] = anim;
  // Goes before the switch, whose cases then adjust single fields of this work area.
  SpriteAnimWorkSet(anim, element, 0, 0, 0);
  SpriteAnimWork& w = ScreenBAnimOf(anim);
  switch (row.id) {
    case kScreenBElementFixed:
      work.desc.flags = work.desc.flags | kScreenBFixedFlag;
      w.clock_b = loadout::kPromptFixedClock;
      w.step_b = 0.0f;
      break;
    case kScreenBElementPlayer:
      // The player index is used as a clock value: index 1 gives 1.0, with a step of 0.
      w.clock_b = static_cast<float>(HubPlayerIndex->Get());
      w.step_b = 0.0f;
      break;
    case kScreenBElementPromptA:
    case kScreenBElementPromptB:
      w.mode = -1;
      w.queued_set = row.set;
      // The queued image is the sprite after the row's own: element 10 queues 6 + 1 = 7 and
      // element 11 queues 9 + 1 = 10.
      w.queued_image = static_cast<uint16_t>(row.sprite + 1);
      break;
    case kScreenBElementParked:
      // Both tasks are parked. The element exists and has its handle, but neither animates nor
      // draws until its tasks are switched to other functions.
      ScreenBTaskSwitchTo<&StubNoOp>(anim);
      ScreenBTaskSwitchTo<&StubNoOp>(element);
      break;
    default:
      // Elements 12 to 17 get mode 1; the remaining ids keep the mode set by SpriteAnimWorkSet.
      if (row.id >= kScreenBElementFirstLoop && row.id <= kScreenBElementLastLoop) w.mode = 1;
      break;
  }
}

void ScreenBImageElementCreate(const ScreenBElementRow& row, uint32_t i) {
  const uint32_t task = ScreenBTaskCreate(rex::GuestAddressOfFunction<&ScreenBBankDraw>(),
                                          loadout::kElementPriorityBase + i, loadout::kImageName);
  if (task == 0) return;
  (*ScreenBTasks)[row.id] = task;
  ScreenBImageWork& w = ScreenBImageOf(task);
  w.package = (*ScreenBDataPtr)[row.set];
  // Images count their steps from 32 on: set 7 gives 39 steps and set 13 gives 45.
  w.data_param = (static_cast<uint32_t>(row.set) + 32) * loadout::kSetParamStep;
  w.tint = row.tint;
  // The character's image is shown from the start, and its number follows from the character:
  // character 0 shows kCharacterFirstImage, character 3 the third image after it.
  if (row.id == kScreenBElementCharacter) {
    const Vec4 at = ScreenBFirstPosition(kScreenBCharacterPlaceSet, kScreenBCharacterPlaceSprite);
    w.mode = kScreenBImagePlain;
    w.flags = kScreenBImageCentred;
    w.image = static_cast<uint32_t>(*ScreenBCharacter + loadout::kCharacterFirstImage);
    w.x = at.x;
    w.y = at.y;
    w.z = at.z;
    return;
  }
  // Elements 36 to 42 start hidden, at one common place and with image 0.
  w.mode = kScreenBImageHidden;
  w.flags = 0u;
  w.image = 0u;
  w.x = loadout::kPictureX;
  w.y = loadout::kPictureY;
  w.z = *ScreenBDepthShift + loadout::kPictureZ;
}

// The gauge holder, the model draw task and the model holder, all idle.
void ScreenBModelTasksCreate() {
  // The tasks are created idle so that their handles and priorities exist before there is a model;
  // ScreenBStateModelFiles later switches the model and holder tasks to their working functions.
  const uint32_t idle = rex::GuestAddressOfFunction<&StubNoOp>();
  (*ScreenBTasks)[loadout::kTaskGauge] = ScreenBTaskCreate(idle, loadout::kGaugePriority, loadout::kHolderName);
  const uint32_t model = ScreenBTaskCreate(idle, loadout::kModelDrawPriority, loadout::kModelName);
  const uint32_t holder = ScreenBTaskCreate(idle, loadout::kModelHolderPriority, loadout::kHolderName);
  (*ScreenBTasks)[loadout::kTaskModelHolder] = holder;
  if (model != 0) {
    ScreenBModelWork& w = ScreenBModelWorkOf(model);
    w.package = (*ScreenBDataPtr)[loadout::kPtrModelPackage];
    w.data_param = loadout::kModelParam;
  }
  // The model task has no entry of its own in ScreenBTasks, so this link is how ScreenBModelTask
  // finds it. If the model task could not be created, the holder carries 0 and the later steps
  // skip the model.
  if (holder != 0) ScreenBHolderWorkOf(holder).model_task = model;
  MatrixIdentity(ScreenBModelMatrix.address());
}

void ScreenBInfoPanelCreate() {
  const uint32_t task = ScreenBTaskCreate(rex::GuestAddressOfFunction<&ScreenBBankDraw>(), loadout::kInfoPanelPriority,
                                          loadout::kImageName);
  (*ScreenBTasks)[loadout::kTaskInfoPanel] = task;
  // The handle is stored before this test, so a failed creation leaves 0 in the table and not an
  // old value.
  if (task == 0) return;
  const Vec4 at = ScreenBInfoPanelPlace();
  ScreenBImageWork& w = ScreenBImageOf(task);
  w.mode = kScreenBImagePlain;
  w.flags = kScreenBImageCentred;
  w.tint = -1;
  w.package = (*ScreenBDataPtr)[loadout::kPtrPanelPackage];
  w.data_param = loadout::kInfoPanelParam;
  w.image = static_cast<uint32_t>(loadout::kInfoPanelFirstImage);
  w.x = at.x;
  w.y = at.y;
  w.z = at.z;
}

// Takes B's base files over and prepares them.
void ScreenBBaseFilesTake() {
  (*ScreenBDataPtr)[loadout::kPtrDialogFile] = ScreenBFileTake(loadout::kDialogFileSlot);
  // The slots are taken once into a local array and then handed out, because sheets and packages
  // each list their file slots in an order of their own.
  uint32_t data[loadout::kLastBaseSlot + 1];
  for (int32_t slot = 0; slot <= loadout::kLastBaseSlot; ++slot) data[slot] = ScreenBFileTake(slot);
  for (int32_t set = 0; set < kScreenBSpriteSets; ++set)
    (*ScreenBSpriteSheets)[set] = data[loadout::kSheetFileSlots[set]];
  for (int32_t p = 0; p < static_cast<int32_t>(std::size(loadout::kPackageFileSlots)); ++p) {
    (*ScreenBDataPtr)[p] = data[loadout::kPackageFileSlots[p]];
  }
  for (int32_t p = 0; p < kScreenBDataPtrs; ++p) {
    // The model package is left out, since it arrives with the character's files; ScreenBModelDraw
    // runs RunOnce on it.
    const bool prepared = p < loadout::kPtrModelPackage || p == loadout::kPtrDialogFile;
    if (prepared && (*ScreenBDataPtr)[p] != 0) RunOnce((*ScreenBDataPtr)[p]);
  }
  for (const rex::be<uint32_t>& sheet : *ScreenBSpriteSheets) {
    if (sheet != 0) SpriteSheetRelocate(sheet);
  }
}

// The third tint starts with alpha 0 and the fade speed is 0, so whatever uses that tint stays at
// level 0 until a speed is set, as ScreenBStateModelFiles does.
void ScreenBStartValues() {
  const float c = loadout::kDimming;
  (*ScreenBTints)[0] = Vec4{1.0f, 1.0f, 1.0f, 1.0f};
  (*ScreenBTints)[1] = Vec4{c, c, c, 1.0f};
  (*ScreenBTints)[2] = Vec4{1.0f, 1.0f, 1.0f, 0.0f};
  *ScreenBSlotCursor = -1;
  *ScreenBDirty = 0;
  *ScreenBFadeSpeed = 0.0f;
  *ScreenBDepthShift = 0.0f;
  // Two constants make three components: the second serves for both y and z. The w of 0 marks a
  // direction.
  const float a = loadout::kLightDirection[0], b = loadout::kLightDirection[1];
  *ScreenBLightDirection = Vec4{a, b, b, 0.0f};
}

}  // namespace

void ScreenBStateSetup(uint32_t task) {
  // Nothing has been changed yet at this return, so the state can simply run again. Just the last
  // base slot is polled for the whole range, which relies on the earlier slots being finished by
  // then.
  if (!ScreenBFileOver(loadout::kLastBaseSlot) || !ScreenBFileOver(loadout::kDialogFileSlot)) return;
  ScreenBBaseFilesTake();
  ScreenBStartValues();
  HubSuspend();
  // The cover starts before anything is built and is lifted in ScreenBStateOpen.
  ScreenCalls().TransitionStartCover(0, 0u, rex::GuestAddressOfFunction<&HubCoverDraw>());
  for (uint32_t i = 0; i < std::size(kScreenBElements); ++i) {
    const ScreenBElementRow& row = kScreenBElements[i];
    if (row.sprite == kScreenBImageRow) {
      ScreenBImageElementCreate(row, i);
    } else {
      ScreenBSpriteElementCreate(row, i);
    }
  }
  ScreenBModelTasksCreate();
  ScreenBInfoPanelCreate();
  ScreenBTaskCreate(rex::GuestAddressOfFunction<&ScreenBFadeStep>(), loadout::kFadePriority, loadout::kFadeName);
  // The holder and model tasks must exist by now, because ScreenBStateModelFiles looks them up
  // when it takes the character's files.
  ScreenBCharacterReload(0);
  ScreenBTaskCreate(rex::GuestAddressOfFunction<&ScreenBSceneSetup>(), loadout::kScenePriority, loadout::kSceneName);
  ScreenBTaskCreate(rex::GuestAddressOfFunction<&ScreenBSceneDraw>(), loadout::kFirstPassPriority, loadout::kSceneName);
  ScreenBTaskCreate(rex::GuestAddressOfFunction<&ScreenBSceneDraw>(), loadout::kSecondPassPriority,
                    loadout::kSceneName);
  const uint32_t record = ScreenBRecord();
  // Copied before browsing can edit the loadouts. Without a record the snapshot keeps its former
  // contents.
  if (record != 0) std::memcpy(ScreenBSnapshot.get(), &PlayerLoadoutsOf(record), kScreenBSnapshotBytes);
  rex::GuestPtr<TaskRecord>(task)->work[kScreenBOpeningWord] = static_cast<uint32_t>(loadout::kOpeningFrames);
  ScreenBTaskSwitchTo<&ScreenBStateOpen>(task);
}

void ScreenBStateOpen(uint32_t task) {
  // A reference into the task's own work area, so the count lasts from one call to the next.
  rex::be<uint32_t>& frames = rex::GuestPtr<TaskRecord>(task)->work[kScreenBOpeningWord];
  // The count is unsigned and lowered before the test: a start of 1 opens on the first call, while
  // a start of 0 would wrap round to 0xFFFFFFFF.
  frames = frames - 1;
  if (frames != 0) return;
  ScreenCalls().TransitionStartUncoverFull(-1, 0u);
  rex::log::Get("frontend").info("loadout: takes input");
  ScreenBTaskSwitchTo<&ScreenBStateBrowse>(task);
}

REX_FUNC(ScreenBStateSetup);
REX_FUNC(ScreenBStateOpen);
