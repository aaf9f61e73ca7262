/*
 * Runs the catalogue screen as a task whose current function is its state. Setup waits for the
 * files, builds the screen and switches to Open, which waits out a frame count and switches to
 * Browse. Browse shows pictures as they arrive and acts on what the panel reports in gPanelResult
 * and gPanelChoice. The two return states rebuild the screen and pass through Open again. All of
 * them share the tables ScreenDContent and ScreenDTasks and the current entry in ScreenDSelection.
 */
#include "game/frontend/hub/catalogue/catalogue_browse.h"

#include "game/core/data/run_once.h"
#include "game/core/tasks/stub_no_op.h"
#include "game/frontend/hub/catalogue/catalogue_draws.h"
#include "game/frontend/hub/catalogue/catalogue_helpers.h"
#include "game/frontend/hub/catalogue/catalogue_prompt.h"
#include "game/frontend/hub/catalogue/catalogue_records.h"
#include "game/frontend/hub/catalogue/constants.h"
#include "game/frontend/hub/hub_states.h"
#include "game/frontend/records/hub_records.h"
#include "game/frontend/widgets/panel_widget.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/frontend/widgets/sprite_draw_tasks.h"
#include "game/scene/flow/records/game_state.h"
#include "game/sound/sound_service.h"
#include "game/sound/stream_channels.h"
#include "game/ui/draw_list/sprite_sheet.h"
#include "game/ui/screen_service.h"
#include "game/ui/transition/transition.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

namespace {

constexpr int32_t kCatalogueFixedClockB = 1;
constexpr uint32_t kCatalogueFixedFlag = 0x4;
constexpr int32_t kCatalogueMusicVolume = 0;

// The fixed sprite pairs: {task slot, set, image}, draw task 0xA100 + row, animator 0xA000 + row.
struct CataloguePairRow {
  int8_t slot, set, image;
};
constexpr CataloguePairRow kCataloguePairs[] = {{1, 0, 1}, {2, 2, 1}, {0, 0, 0}};
// An index into the table above, not a task slot: row 2 is {0, 0, 0}, whose task is kept in slot
// 0.
constexpr int32_t kCatalogueFixedRow = 2;

// Takes D's base files over and prepares them.
void CatalogueBaseFilesTake() {
  (*ScreenDContent)[catalogue::kContentDialogSheet] = ScreenDFileTake(catalogue::kDialogSlot);
  uint32_t data[catalogue::kLastBaseSlot + 1];
  // All base files are collected by slot first, because the role and sheet tables below pick from
  // them in their own order.
  for (int32_t slot = 0; slot <= catalogue::kLastBaseSlot; ++slot) data[slot] = ScreenDFileTake(slot);
  for (int32_t role = 0; role < static_cast<int32_t>(std::size(catalogue::kPackageSlots)); ++role) {
    (*ScreenDContent)[role] = data[catalogue::kPackageSlots[role]];
  }
  for (int32_t set = 0; set < catalogue::kSpriteSets; ++set) {
    (*ScreenDContent)[catalogue::kContentFirstSheet + set] = data[catalogue::kSheetSlots[set]];
  }
  // Packages go through RunOnce and sprite sheets through SpriteSheetRelocate before anything
  // draws from them. A zero entry has no data and is skipped in both loops.
  for (const int32_t role :
       {0, 1, 2, catalogue::kContentPictures, catalogue::kContentDialog, catalogue::kContentDialogSheet}) {
    if ((*ScreenDContent)[role] != 0) RunOnce((*ScreenDContent)[role]);
  }
  for (int32_t set = 0; set < catalogue::kSpriteSets; ++set) {
    const uint32_t sheet = (*ScreenDContent)[catalogue::kContentFirstSheet + set];
    if (sheet != 0) SpriteSheetRelocate(sheet);
  }
}

// The catalogue: the fixed sprite pairs, the panel widget on page `page`, the picture task and the frame tasks.
void CatalogueBuild(int32_t page) {
  // The row number is added to both base priorities, so reordering the table also changes the
  // priorities of the pairs.
  for (uint32_t row = 0; row < std::size(kCataloguePairs); ++row) {
    const CataloguePairRow& r = kCataloguePairs[row];
    (*ScreenDTasks)[r.slot] =
        ScreenDSpritePair(r.set, r.image, catalogue::kSpritePriority + row, catalogue::kAnimPriority + row, 0, 0);
  }
  const uint32_t fixed = (*ScreenDTasks)[kCataloguePairs[kCatalogueFixedRow].slot];
  if (fixed != 0) {
    // Two steps lead to the sprite: the stored task holds the animator's work, and that work's
    // target is the sprite task, whose description lies at the same work offset.
    SpriteAnimWork& w = *rex::GuestPtr<SpriteAnimWork>(fixed + kSpriteTaskWorkOffset);
    SpriteDesc& d = *rex::GuestPtr<SpriteDesc>(w.target + kSpriteTaskWorkOffset);
    d.flags = d.flags | kCatalogueFixedFlag;
    w.clock_b = static_cast<float>(kCatalogueFixedClockB);
    w.step_b = 0.0f;
  }
  PanelWidgetCreate((*ScreenDContent)[catalogue::kContentFirstSheet], (*ScreenDContent)[0],
                    (*ScreenDContent)[catalogue::kContentFirstSheet + 1], (*ScreenDContent)[1],
                    catalogue::kPanelPriority);
  PanelWidgetDraw(catalogue::kPanelKind, *HubPlayerIndex, page, 0, -1);
  // The panel stays in mode 1 until ScreenDStateOpen sets mode 0 as browsing begins.
  PanelWidgetModeSet(1);
  const uint32_t picture = ScreenDTaskCreateIn<&ScreenDLabelDraw>(catalogue::kPicturePriority, catalogue::kPictureName);
  (*ScreenDTasks)[catalogue::kTaskPicture] = picture;
  if (picture != 0) {
    ScreenDPictureWork& w = ScreenDPictureOf(picture);
    const Vec4 place = ScreenDPicturePlace();
    // The task exists from the start but stays hidden until CataloguePictureArrival or
    // ScreenDPictureFixed gives it a package.
    w.mode = kScreenDPictureHidden;
    w.x = place.x;
    w.y = place.y;
    w.z = place.z;
  }
  ScreenDTaskCreateIn<&ScreenDFrameSetup>(catalogue::kFramePriority, catalogue::kFrameName);
  ScreenDTaskCreateIn<&DrawListDrawTask>(catalogue::kDrawListPriority, catalogue::kFrameName);
}

// Null while no picture task is recorded, so callers test the result before using it.
ScreenDPictureWork* CataloguePicture() {
  const uint32_t task = (*ScreenDTasks)[catalogue::kTaskPicture];
  return task == 0 ? nullptr : &ScreenDPictureOf(task);
}

void CataloguePictureHide() {
  ScreenDPictureWork* w = CataloguePicture();
  if (w != nullptr) w->mode = kScreenDPictureHidden;
}

// A skill picture that has loaded becomes the shown one.
void CataloguePictureArrival() {
  const uint32_t request = (*ScreenDRequests)[catalogue::kPictureSlot];
  // Nothing changes while no picture is requested or the requested one is still loading.
  if (request == 0 || !ScreenDFileOver(catalogue::kPictureSlot)) return;
  const uint32_t data = ScreenDFileTake(catalogue::kPictureSlot);
  (*ScreenDContent)[catalogue::kContentShown] = data;
  ScreenDPictureWork* w = CataloguePicture();
  // The data is already recorded as the shown content at this point, even if there is no picture
  // task to display it.
  if (data == 0 || w == nullptr) return;
  RunOnce(data);
  const Vec4 place = ScreenDPicturePlace();
  w->mode = kScreenDPictureWithStock;
  w->flags = 0u;
  w->package = data;
  // Follows the current entry: selection 3 gives the base plus three steps. CatalogueCursorSkill
  // drops the old request before it changes the selection, so the file and the number belong
  // together.
  w->package_param = catalogue::kSkillParamBase + catalogue::kSkillParamStep * static_cast<uint32_t>(*ScreenDSelection);
  w->image = 0;
  // Moved left of the common place by kPictureShift; the fixed picture is drawn without this
  // shift.
  w->x = place.x - catalogue::kPictureShift;
  w->y = place.y;
  w->z = place.z;
}

// Leaving the list hands the screen back to the hub; other choices are dropped.
bool CatalogueChoice(uint32_t task) {
  const int32_t choice = *gPanelResult;
  if (choice == catalogue::kPanelNothing) return false;
  *gPanelResult = catalogue::kPanelNothing;
  // The result was reset just above, so a dropped choice is not seen again on the next run.
  if (choice != catalogue::kPanelLeft) return false;
  PanelWidgetFadeSet();
  // Undoes the HubSuspend of ScreenDStateSetup.
  HubResume(catalogue::kHubEntry);
  ScreenCalls().TransitionStartCover(catalogue::kCoverHub, 0u, rex::GuestAddressOfFunction<&HubCoverDraw>());
  // With StubNoOp as its function the task still exists, but its later runs do nothing.
  ScreenDTaskSwitchTo<&StubNoOp>(task);
  return true;
}

void CatalogueCursorSkill(uint32_t task) {
  const int32_t v = *gPanelChoice;
  if (v == catalogue::kPanelNothing) return;
  // The old picture is dropped before the new entry is looked at, so a file requested for the
  // previous entry cannot arrive late and be shown for this one.
  ScreenDFileDrop(catalogue::kPictureSlot);
  (*ScreenDContent)[catalogue::kContentShown] = 0u;
  CataloguePictureHide();
  if (v == catalogue::kPanelLeft) {
    *ScreenDSelection = catalogue::kSelectionNone;
    return;
  }
  // The prompt opens only when nothing was selected before, the cursor reports kDrawEntrySkill and
  // the active record has an item pending. Reaching that entry from another one shows its picture
  // as usual.
  if (*ScreenDSelection == catalogue::kSelectionNone && v == catalogue::kDrawEntrySkill &&
      ScreenDItemPending(HubActiveRecord()) != 0) {
    *ScreenDSelection = catalogue::kDrawEntrySkill;
    *gPanelChoice = catalogue::kPanelNothing;
    ScreenDPromptEnter(task);
    return;
  }
  // The fixed picture comes from a package that is already loaded. Other entries have a file of
  // their own: entry 5 requests kSkillPictureBase + 5, and CataloguePictureArrival shows it on a
  // later run.
  if (v == catalogue::kPanelFixedPicture) {
    ScreenDPictureFixed(catalogue::kFixedPictureImage);
  } else {
    ScreenDFileRequest(catalogue::kPictureSlot, catalogue::kSkillPictureBase + v);
  }
  *gPanelChoice = catalogue::kPanelNothing;
  *ScreenDSelection = v;
}

// The base files are still in ScreenDContent from the setup, so only the tasks and the panel are
// made again.
void CatalogueRebuild(uint32_t task) {
  ScreenDDrawFilesDrop();
  CatalogueBuild(catalogue::kPanelReturnPage);
  ScreenCalls().TransitionStartCoverSound(catalogue::kCoverReturn, 0u);
  ScreenCalls().TransitionStartUncover(catalogue::kKeepType, 0u, 0u);
  // Set before playback starts, so that the music begins at the volume stored in the settings.
  SoundCalls().StreamSetVolume(0, gGameState->settings.volumes[kCatalogueMusicVolume].Get());
  SoundCalls().StreamPlay(0, catalogue::kHubMusic, 0);
  // ScreenDStateOpen waits for this count before it uncovers the screen.
  ScreenDWorkOf(task).frames = catalogue::kReturnFrames;
  *ScreenDSelection = catalogue::kSelectionNone;
  ScreenDTaskSwitchTo<&ScreenDStateOpen>(task);
}

}  // namespace

Vec4 ScreenDPicturePlace() { return ScreenDFramePosition(catalogue::kPlaceSet, catalogue::kPlaceImage, 0); }

// Writes every field that CataloguePictureArrival writes, so nothing of a previously loaded
// picture remains.
void ScreenDPictureFixed(int32_t image) {
  ScreenDPictureWork* w = CataloguePicture();
  if (w == nullptr) return;
  const Vec4 place = ScreenDPicturePlace();
  w->mode = kScreenDPicturePlain;
  w->flags = kScreenDPictureCentred;
  w->package = (*ScreenDContent)[catalogue::kContentPictures];
  w->package_param = catalogue::kPicturesParam;
  w->image = image;
  w->x = place.x;
  w->y = place.y;
  w->z = place.z;
}

void ScreenDRestore(uint32_t task) {
  // The old tasks end before CatalogueBuild creates new ones and overwrites their entries in
  // ScreenDTasks.
  ScreenDTasksEnd();
  CatalogueRebuild(task);
}

void ScreenDStateSetup(uint32_t task) {
  // Tries again on the next run until both slots are over. Of the base slots only the last is
  // tested, so this relies on the earlier ones finishing before it.
  if (!ScreenDFileOver(catalogue::kLastBaseSlot) || !ScreenDFileOver(catalogue::kDialogSlot)) return;
  CatalogueBaseFilesTake();
  *ScreenDSelection = catalogue::kSelectionNone;
  HubSuspend();
  ScreenCalls().TransitionStartCover(catalogue::kCoverHub, 0u, rex::GuestAddressOfFunction<&HubCoverDraw>());
  CatalogueBuild(catalogue::kPanelFirstPage);
  ScreenDWorkOf(task).frames = catalogue::kOpeningFrames;
  ScreenDTaskSwitchTo<&ScreenDStateOpen>(task);
}

void ScreenDStateOpen(uint32_t task) {
  if (!ScreenDFramesOver(task)) return;
  ScreenCalls().TransitionStartUncoverFull(catalogue::kKeepType, 0u);
  rex::log::Get("frontend").info("catalogue: takes input");
  // Switched before the direct call below: if that call leaves the catalogue, its own switch must
  // be the last one.
  ScreenDTaskSwitchTo<&ScreenDStateBrowse>(task);
  PanelWidgetModeSet(0);
  // Browsing starts in this same run instead of waiting for the next.
  ScreenDStateBrowse(task);
}

void ScreenDStateBrowse(uint32_t task) {
  CataloguePictureArrival();
  // Leaving takes precedence over a cursor report from the same run, since the task has a new
  // function by then.
  if (CatalogueChoice(task)) return;
  CatalogueCursorSkill(task);
}

void ScreenDStateReturn(uint32_t task) {
  if (!ScreenDFramesOver(task)) return;
  // The script is stopped before the screen's tasks are replaced.
  ScreenDScriptStop();
  ScreenDRestore(task);
}

void ScreenDStateReturnAfterScene(uint32_t task) {
  // Waits for the script to finish by itself, where ScreenDStateReturn counts frames and then
  // stops it.
  if (ScreenDScriptRunning()) return;
  // ScreenDTasksEnd is not called on this path, so the screen's earlier tasks must be gone before
  // this state is entered.
  CatalogueRebuild(task);
}

REX_FUNC(ScreenDStateSetup);
REX_FUNC(ScreenDStateOpen);
REX_FUNC(ScreenDStateBrowse);
REX_FUNC(ScreenDStateReturn);
REX_FUNC(ScreenDStateReturnAfterScene);
