/*
 * Brings the screen up, from files already requested to the selection. ResourceSetScreenStart
 * creates one task whose states run in a fixed order, LoadBank, ExtraBank, TakeFiles, Sprites,
 * Entries, View and Open, each installing the next, and then the selection state. They share
 * gFrontResourceSet: the request words serve up to TakeFiles, the buffers taken from them
 * afterwards. FileOf turns a load that failed into zeros, so the sound states can go on without
 * the file. The last state makes the remaining tasks and starts the model chain.
 */
#include "game/frontend/resource_set/front_set_screen.h"

#include <algorithm>

#include "game/core/data/prepared_blocks.h"
#include "game/core/data/run_once.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/records/front_menu_block.h"
#include "game/frontend/resource_set/constants.h"
#include "game/frontend/resource_set/front_set_model_chain.h"
#include "game/frontend/resource_set/front_set_pictures.h"
#include "game/frontend/resource_set/front_set_select.h"
#include "game/frontend/resource_set/front_set_states.h"
#include "game/frontend/resource_set/front_set_words.h"
#include "game/frontend/widgets/anim_sprite.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/platform/startup/system_entry.h"
#include "game/render/model/model_part_draw.h"
#include "game/render/resources/pool.h"
#include "game/render/shapes/shape_data.h"
#include "game/render/state/draw_state.h"
#include "game/render/state/light_modes.h"
#include "game/render/state/light_set.h"
#include "game/scene/flow/dispatch/scene_requests.h"
#include "game/scene/flow/records/game_state.h"
#include "game/services/loader/loader.h"
#include "game/sound/sound_commands.h"
#include "game/sound/sound_service.h"
#include "game/ui/draw_list/draw_list_task.h"
#include "game/ui/sprite/sprite_elements.h"
#include "game/ui/sprite/sprite_group.h"
#include "game/ui/sprite/sprite_setters.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL_AT(FrontSetVariantImages, gFrontSetVariantImage, 0x8230B1A0);
REX_GLOBAL_AT(FrontSetLightDescription, gFrontSetLightSet, 0x8230AFF0);

namespace {

// The set's request words, by file.
constexpr int32_t kBankFile = 0;       // 451
constexpr int32_t kKeyMapFile = 1;     // 452
constexpr int32_t kExtraBankFile = 2;  // 453
constexpr int32_t kGroupWordFile = 3;  // 918: buffer A
constexpr int32_t kSheetFile = 4;      // 917: buffer C
constexpr int32_t kAnimSheetFile = 5;  // 921: buffer B
// Buffer numbers do not follow the request order: A comes from request 3, B from request 5 and C
// from request 4.
constexpr int32_t kBufferA = 0;
constexpr int32_t kBufferB = 1;
constexpr int32_t kBufferC = 2;
constexpr int32_t kBufferFiles[kFrontSetBuffers] = {918, 921, 917};

// The record the secondary-bank hook receives.
struct FrontSetExtraBank {
  rex::be<uint32_t> count;  // +0 1
  rex::be<uint32_t> size;   // +4
  rex::be<uint32_t> data;   // +8
};
REX_CHECK_SIZE(FrontSetExtraBank, 12);

// The first word of the screen task's work area; FrontSetStateSprites zeroes it and
// FrontSetStateEntries counts in it.
rex::be<int32_t>& EntriesCounter(uint32_t task) {
  return *rex::GuestPtr<rex::be<int32_t>>(task + kSpriteTaskWorkOffset);
}

// The data and byte count of the loaded file of a request word; nothing for an empty word or a load that failed.
struct RequestedFile {
  uint32_t data = 0;
  uint32_t size = 0;
};
// Only looks: the request keeps the data until FrontSetTakeFile or FrontSetCloseRequest is called
// on it.
RequestedFile FileOf(uint32_t word) {
  if (word == 0) return {};
  const LoadRequest& request = LoadRequestAt(word);
  if (request.state != kLoadDone) return {};
  // The set's requests take no handle, so the size is the request's own: the pool block around the data
  // (FileExtentAround) is rounded up.
  return {request.data, static_cast<uint32_t>(request.total_bytes.Get())};
}

// A buffer whose preparation refused it holds offsets, not addresses: it is freed (logged) and nothing uses it.
void DropUnprepared(rex::be<uint32_t>& buffer, int32_t file) {
  // Zero is a file that never arrived, so there is nothing to free or to log.
  if (buffer == 0 || PreparedBlockKnown(buffer)) return;
  FrontSetLog().error("resource set: file {} was not prepared; the screen goes on without it", file);
  PoolFreeWord(buffer);
}

}  // namespace

// Reads where the selected entry's element stands and gives that place to the cursor, so both
// elements must have been created.
void FrontSetPlaceCursor() {
  rex::GuestLocal<Vec4> place;
  SpriteGetFramePos(place.address(), resource_set::kFirstEntryElement + gFrontResourceSet->variant, -1);
  SpriteSetValueA(resource_set::kCursorElement, place->x, place->y);
}

// Creates the screen task in either case; with the rules switch on it also sets the stage id to -1
// and requests the leave scene of the entry mode, at once and without waiting for the task.
void ResourceSetScreenStart() {
  FrontResourceSet& set = *gFrontResourceSet;
  set.tasks[kFrontSetScreenTask] =
      TaskCreateNamed(rex::GuestAddressOfFunction<&FrontSetStateLoadBank>(), 0, resource_set::kScreenTaskPriority,
                      resource_set::kScreenGroupBits, resource_set::kScreenClassBits, resource_set::kScreenTaskName);
  FrontStateLog("resource set", rex::GuestAddressOfFunction<&FrontSetStateLoadBank>());
  if (gGameState->settings.rules_switch == 0) return;
  set.skip_flag = 1;
  gGameState->stage_id = -1;
  // The front menu's entry mode, not the selected variant in set.variant; a mode other than the
  // two below posts no scene.
  const uint8_t mode = gFrontMenu->variant;
  if (mode == resource_set::kEntryModeSceneA) SceneRequest(resource_set::kLeaveSceneA, 0);
  if (mode == resource_set::kEntryModeSceneB) SceneRequest(resource_set::kLeaveSceneB, 0);
}

void FrontSetStateLoadBank(uint32_t task) {
  const FrontResourceSet& set = *gFrontResourceSet;
  if (!FrontSetRequestOver(set.requests[kKeyMapFile])) return;
  // File 451 was asked for first: the loader, serving in order, has it in too.
  const RequestedFile key_map = FileOf(set.requests[kKeyMapFile]);
  const RequestedFile bank = FileOf(set.requests[kBankFile]);
  rex::GuestLocal<SoundCue> cue;
  cue->slot = resource_set::kBankSlot;
  // A file that failed to load goes in as address 0 and size 0.
  cue->key_map_size = key_map.size;
  cue->bank_size = bank.size;
  cue->key_map_or_sound = key_map.data;
  cue->bank_address = bank.data;
  // The requests stay open after the command: FrontSetStateTakeFiles closes them once
  // *gSoundLoadState is 0, so the bank data stays in place while the sound load runs.
  SoundCalls().SoundCommandLoadBank(cue.address());
  FrontSetInstall(task, rex::GuestAddressOfFunction<&FrontSetStateExtraBank>());
}

void FrontSetStateExtraBank(uint32_t task) {
  const FrontResourceSet& set = *gFrontResourceSet;
  if (!FrontSetRequestOver(set.requests[kExtraBankFile])) return;
  const RequestedFile file = FileOf(set.requests[kExtraBankFile]);
  rex::GuestLocal<FrontSetExtraBank> record;
  record->count = 1u;
  record->size = file.size;
  record->data = file.data;
  const auto result =
      static_cast<int32_t>(rex::GuestCall<uint32_t>(rex::GuestAddressOfFunction<&StubReturnZero>(), record.address()));
  // A negative answer keeps this state, and the hook is called again next frame with a fresh
  // record.
  if (result < 0) return;
  FrontSetInstall(task, rex::GuestAddressOfFunction<&FrontSetStateTakeFiles>());
}

void FrontSetStateTakeFiles(uint32_t task) {
  FrontResourceSet& set = *gFrontResourceSet;
  // Of the three files taken here only the last request is polled, which relies on the loader
  // serving files 918 and 917 before 921; the second test waits for the sound load begun in
  // FrontSetStateLoadBank.
  if (!FrontSetRequestOver(set.requests[kAnimSheetFile]) || *gSoundLoadState != 0) return;
  for (int32_t file : {kGroupWordFile, kAnimSheetFile}) {
    // The sheet is left out of this loop: it is prepared by ShapeDataRelocate below, once it has
    // been taken.
    if (const uint32_t data = FileOf(set.requests[file]).data; data != 0) RunOnce(data);
  }
  rex::GuestCall<uint32_t>(rex::GuestAddressOfFunction<&StubReturnZero>(), resource_set::kHookFilesInA,
                           resource_set::kHookFilesInB);
  for (int32_t file : {kBankFile, kKeyMapFile, kExtraBankFile}) FrontSetCloseRequest(set.requests[file]);
  // From here the buffers own the three files; the later states no longer go through the request
  // words.
  set.buffers[kBufferA] = FrontSetTakeFile(set.requests[kGroupWordFile]);
  set.buffers[kBufferC] = FrontSetTakeFile(set.requests[kSheetFile]);
  if (set.buffers[kBufferC] != 0) ShapeDataRelocate(set.buffers[kBufferC]);
  set.buffers[kBufferB] = FrontSetTakeFile(set.requests[kAnimSheetFile]);
  for (int32_t buffer : {kBufferA, kBufferB, kBufferC}) DropUnprepared(set.buffers[buffer], kBufferFiles[buffer]);
  set.done_flag = 1;
  FrontSetInstall(task, rex::GuestAddressOfFunction<&FrontSetStateSprites>());
}

void FrontSetStateSprites(uint32_t task) {
  FrontResourceSet& set = *gFrontResourceSet;
  set.sprite_group = SpriteGroupCreate(set.buffers[kBufferA], set.buffers[kBufferC], resource_set::kGroupTextureParam,
                                       resource_set::kGroupElements, resource_set::kGroupPriority);
  // Set before any element is made, as the create calls name no group of their own.
  SpriteGroupSetCurrent(set.sprite_group);
  set.tasks[kFrontSetDrawListTask] = SpriteDrawListTaskCreate(resource_set::kGroupPriority);
  const Vec4 colour = FrontSetVariantColourOf(set.variant);
  SpriteCreate(resource_set::kPictureElement, resource_set::kFirstPictureImage + set.variant, 0, 0);
  FrontSetCreateElement(resource_set::kFixedPicture);
  FrontSetCreateElement(resource_set::kDepthPicture);
  FrontSetCreateElement(resource_set::kColouredPictureA);
  SpriteSetRgba(resource_set::kColouredPictureA.element, colour.x, colour.y, colour.z, 1.0f);
  FrontSetCreateElement(resource_set::kColouredPictureB);
  SpriteSetRgba(resource_set::kColouredPictureB.element, colour.x, colour.y, colour.z, 1.0f);
  // A first depth only; FrontSetStateEntries gives this element another one when the entries
  // appear.
  SpriteSetDepth(resource_set::kColouredPictureB.element, FrontSetImageFloat(resource_set::kFirstDepthOfElement4));
  EntriesCounter(task) = 0;
  FrontSetInstall(task, rex::GuestAddressOfFunction<&FrontSetStateEntries>());
}

void FrontSetStateEntries(uint32_t task) {
  rex::be<int32_t>& counter = EntriesCounter(task);
  counter = counter + 1;
  // Counted up before the test: with a kEntriesFrame of 3 the third update would go on and the
  // first two return.
  if (counter < resource_set::kEntriesFrame) return;
  const FrontResourceSet& set = *gFrontResourceSet;
  // Frames have passed since the group was made, and another group may have become current in the
  // meantime.
  SpriteGroupSetCurrent(set.sprite_group);
  SpriteSetDepth(resource_set::kColouredPictureB.element, FrontSetImageFloat(resource_set::kEntriesDepthOfElement4));
  FrontSetCreateElement(resource_set::kOpeningA);
  FrontSetCreateElement(resource_set::kOpeningB);
  const bool mode_a = gFrontMenu->variant == resource_set::kEntryModeSceneA;
  FrontSetCreateElement(mode_a ? resource_set::kEntryModePictureA : resource_set::kEntryModePictureB);
  SpriteSetDepth(resource_set::kEntryModePictureA.element, FrontSetImageFloat(resource_set::kEntryModePictureDepth));
  // Never past the nine entries of the display order.
  for (int32_t i = 0; i < std::min<int32_t>(set.level, kFrontSetMaxLevel); ++i) {
    const int32_t variant = resource_set::kEntryOrder[i];
    const int32_t element = resource_set::kFirstEntryElement + variant;
    // Two images per variant, so variant 3 uses the first image plus 6 and plus 7.
    const int32_t image = resource_set::kFirstEntryImage + 2 * variant;
    FrontSetCreateElement({element, image, resource_set::kEntryMode, image + 1});
    if (variant != set.variant) FrontSetDimEntry(variant, true);
    // A level of 4 shifts all its entries, a level of 5 none.
    if (set.level % 2 == 0) SpriteSetValueB(element, FrontSetImageFloat(resource_set::kEvenLevelShift), 0.0f);
  }
  FrontSetInstall(task, rex::GuestAddressOfFunction<&FrontSetStateView>());
}

void FrontSetStateView(uint32_t task) {
  FrontResourceSet& set = *gFrontResourceSet;
  LightSetApply(gFrontSetLightSet.address(), 0.0f, 0.0f);
  LightSelectMode(1);
  rex::GuestLocal<Vec4> direction;
  rex::GuestLocal<Vec4> colour;
  *direction =
      Vec4{FrontSetImageFloat(resource_set::kLightDirection[0]), FrontSetImageFloat(resource_set::kLightDirection[1]),
           FrontSetImageFloat(resource_set::kLightDirection[2]), 0.0f};
  *colour = Vec4{0.0f, 0.0f, 0.0f, 0.0f};
  for (int32_t light = 0; light < resource_set::kLights; ++light) {
    // The lights all get the same direction and a black colour; light 0 alone has a 1 as its
    // second argument.
    LightSetSlot(light, light == 0 ? 1 : 0, direction.address(), colour.address());
  }
  *gSceneLightVector = Vec4{1.0f, 1.0f, 1.0f, 0.0f};
  DrawSetFogEnable(0);
  // Builds the models' view once on a pushed matrix, so the pop leaves the stack as it was;
  // FrontSetModelsDraw hands set.view to ViewSetMatrix at each draw.
  MatrixPush(0);
  MatrixIdentity(0);
  MatrixLoadRotateY(FrontSetImageFloat(resource_set::kModelTurn));
  MatrixGetCurrent(rex::GuestAddressOf(&set.view));
  MatrixPop(1);
  FrontSetInstall(task, rex::GuestAddressOfFunction<&FrontSetStateOpen>());
}

void FrontSetStateOpen(uint32_t task) {
  // The first of the display order is present at any level from 1 up, so it can stand for all the
  // entries.
  const int32_t first_entry = resource_set::kFirstEntryElement + resource_set::kEntryOrder[0];
  if ((SpriteGetState(first_entry) & resource_set::kSpriteOpenedBit) == 0) return;
  if ((SpriteGetState(resource_set::kOpeningB.element) & resource_set::kSpriteOpenedBit) == 0) return;
  FrontResourceSet& set = *gFrontResourceSet;
  set.tasks[kFrontSetHolderTask] =
      TaskCreateNamed(kTaskIdle, 0, resource_set::kHolderTaskPriority, resource_set::kScreenGroupBits,
                      resource_set::kScreenClassBits, resource_set::kHolderTaskName);
  rex::GuestLocal<Vec4> place;
  SpriteGetFramePos(place.address(), resource_set::kOpeningB.element, -1);
  place->z = place->z - 1.0f;
  // Buffer B is zero when its file failed to load; the screen then goes without the animated
  // sprite.
  if (set.buffers[kBufferB] != 0) {
    set.tasks[kFrontSetSpriteTask] = AnimSpriteCreate(resource_set::kAnimSpritePriority, set.buffers[kBufferB],
                                                      resource_set::kAnimSpriteParam, place.address(), 1.0f);
  }
  FrontSetPlayVariantImage();
  if (set.alt_mode == 0) {
    // The cursor has to exist before FrontSetPlaceCursor moves it; the alternate mode gets neither
    // cursor nor markers here.
    FrontSetCreateElement(resource_set::kCursor);
    FrontSetPlaceCursor();
    FrontSetCreateElement(resource_set::kRightMarkerOpen);
    FrontSetCreateElement(resource_set::kLeftMarkerOpen);
  }
  // Comes after FrontSetStateView, so the view the models are drawn through is ready; with the
  // rules switch on this call returns at once and no model task is made.
  FrontSetModelReload();
  FrontSetInstall(task, rex::GuestAddressOfFunction<&FrontSetStateSelect>());
}

REX_FUNC(ResourceSetScreenStart);
REX_FUNC(FrontSetStateLoadBank);
REX_FUNC(FrontSetStateExtraBank);
REX_FUNC(FrontSetStateTakeFiles);
REX_FUNC(FrontSetStateSprites);
REX_FUNC(FrontSetStateEntries);
REX_FUNC(FrontSetStateView);
REX_FUNC(FrontSetStateOpen);
