/*
 * Gives the states of sub-screen D their shared access to files, tasks, sprites and scripts. A
 * file goes from a request word in ScreenDRequests to a data word in ScreenDData under the same
 * slot number, and the script start reads its bank from there. A sprite is a pair of tasks, a draw
 * task and an animator that points to it; callers keep just the animator, and the draw task is
 * reached through its target. Missing images, banks and contexts are logged and reported as 0 or
 * false, so the screen can go on without them.
 */
#include "game/frontend/hub/catalogue/catalogue_helpers.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "game/core/math/vec4.h"
#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/hub/catalogue/catalogue_records.h"
#include "game/frontend/hub/catalogue/constants.h"
#include "game/frontend/hub/hub_file_slots.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/frontend/widgets/sprite_draw_tasks.h"
#include "game/render/resources/pool.h"
#include "game/render/shapes/shape_data.h"
#include "game/scene/flow_screen/sprite_sheet_lookup.h"
#include "game/script/engine/script_context.h"
#include "game/script/engine/script_records.h"
#include "game/script/scenes/bank_start.h"
#include "game/script/scenes/scene_hooks.h"
#include "game/services/loader/file_words.h"
#include "game/services/loader/loader.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

namespace {

// The name D's file words are logged under.
constexpr std::string_view kScreenDFileOwner = "catalogue";

rex::log::Logger& ScreenDFrameLog() { return rex::log::Get("frontend"); }

// The address of the first sheet word inside ScreenDContent; the sprite functions given it count
// sets from there, so set 0 is word kContentFirstSheet.
uint32_t ScreenDSheets() {
  return ScreenDContent.address() + static_cast<uint32_t>(catalogue::kContentFirstSheet) * sizeof(uint32_t);
}

// Image `image` of D's sprite set `set`; 0 when the set's sheet lacks it.
uint32_t ScreenDSheetEntry(int32_t set, int32_t image) {
  const bool known = set >= 0 && set < catalogue::kSpriteSets;
  return SpriteSheetImageEntryOf(
      known ? static_cast<uint32_t>((*ScreenDContent)[catalogue::kContentFirstSheet + set]) : 0, image);
}

SpriteAnimWork& ScreenDAnimOf(uint32_t anim) { return *rex::GuestPtr<SpriteAnimWork>(anim + kSpriteTaskWorkOffset); }

}  // namespace

// Overwrites the slot's request word without closing what it held, so a request still open there
// must be dropped first, as ScreenDLoad does for its slots.
void ScreenDFileRequest(int32_t slot, int32_t id) {
  (*ScreenDRequests)[slot] = FileWordRequest(id, 1, kScreenDFileOwner);
}

bool ScreenDFileOver(int32_t slot) { return !FileWordLoading((*ScreenDRequests)[slot]); }

uint32_t ScreenDFileTake(int32_t slot) {
  return HubFileSlotTake((*ScreenDRequests)[slot], (*ScreenDData)[slot], kScreenDFileOwner);
}

void ScreenDFileDrop(int32_t slot) {
  HubFileSlotDrop((*ScreenDRequests)[slot], (*ScreenDData)[slot], kScreenDFileOwner);
}

void ScreenDDataDrop(int32_t slot) { FileWordDrop((*ScreenDData)[slot], kScreenDFileOwner); }

// Releases data words alone. A request still open in one of these slots stays open;
// ScreenDFileDrop is the call that closes both.
void ScreenDDrawFilesDrop() {
  for (int32_t slot = catalogue::kFirstDrawSlot; slot <= catalogue::kLastDrawSlot; ++slot) ScreenDDataDrop(slot);
}

uint32_t ScreenDTaskCreate(uint32_t update, uint32_t priority, const char* name) {
  return TaskCreateNamed(update, 0, priority, catalogue::kGroupBits, catalogue::kClassBits, name);
}

// The call that is running continues to its return after the switch, which is why states switch
// last or return straight afterwards.
void ScreenDTaskSwitch(uint32_t task, uint32_t state) {
  if (task != 0) rex::GuestPtr<TaskRecord>(task)->update = state;
}

// Frames must be 1 or more on the first call, as the count drops before the test: 3 gives true on
// the third call, while 0 would go to -1 and miss the end. Callers here raise a length of 0 to 1.
bool ScreenDFramesOver(uint32_t task) {
  rex::be<int32_t>& frames = ScreenDWorkOf(task).frames;
  frames = frames - 1;
  return frames == 0;
}

bool ScreenDFramesDone(uint32_t task) {
  if (ScreenDWorkOf(task).frames == 0) return true;
  return ScreenDFramesOver(task);
}

void ScreenDTasksForget() { std::fill(std::begin(*ScreenDTasks), std::end(*ScreenDTasks), 0u); }

// The kill comes with the forgetting because ScreenDTasks would otherwise keep the addresses of
// ended tasks, and later calls would write through them.
void ScreenDTasksEnd() {
  TaskKillGroup(catalogue::kGroupBits, catalogue::kClassBits, 0);
  ScreenDTasksForget();
}

// The new task must be created after the kill: it carries the same group and class bits and would
// be ended with the rest.
uint32_t ScreenDTasksReplace(uint32_t state) {
  ScreenDTasksEnd();
  return ScreenDTaskCreate(state, catalogue::kMainPriority, catalogue::kMainName);
}

void ScreenDSpriteDescInit(uint32_t desc, int32_t set, int32_t image) {
  SpriteDescInitOver(ScreenDSheets(), desc, set, image);
}

void ScreenDSpriteAnimTask(uint32_t task) { SpriteAnimTaskOver(ScreenDSheets(), task); }

uint32_t ScreenDSpriteEntry(int32_t set, int32_t image) {
  const uint32_t entry = ScreenDSheetEntry(set, image);
  if (entry == 0)
    ScreenDFrameLog().error("catalogue: sprite {} of set {} is not in its sheet; it is not shown", image, set);
  return entry;
}

Vec4 ScreenDFramePosition(int32_t set, int32_t image, int32_t frame) {
  const uint32_t at = ScreenDSheetEntry(set, image);
  if (at == 0) return Vec4{0.0f, 0.0f, 0.0f, 1.0f};
  const ShapeEntry& entry = *rex::GuestPtr<ShapeEntry>(at);
  // Frame numbers start at 0, so with 8 keys the last valid one is 7 and 8 already gives the
  // default position.
  if (frame >= entry.frame_key_count || entry.frame_keys == 0) return Vec4{0.0f, 0.0f, 0.0f, 1.0f};
  return rex::GuestPtr<ShapeFrameKey>(entry.frame_keys)[frame].position;
}

uint32_t ScreenDSpritePair(int32_t set, int32_t image, uint32_t draw_priority, uint32_t anim_priority, int32_t mode,
                           uint16_t queued_image) {
  // Tested before any task exists, so a missing image leaves nothing to undo.
  if (ScreenDSpriteEntry(set, image) == 0) return 0;
  const uint32_t element = ScreenDTaskCreateIn<&SpriteDescDrawTask>(draw_priority, catalogue::kSpriteName);
  if (element == 0) return 0;
  SpriteElementWork& work = *rex::GuestPtr<SpriteElementWork>(element + kSpriteTaskWorkOffset);
  work.desc.package = (*ScreenDContent)[set];
  work.desc.package_param = catalogue::kSetParamBase + static_cast<uint32_t>(set) * catalogue::kSetParamStep;
  VecSetZero(element + kSpriteTaskWorkOffset + offsetof(SpriteElementWork, position));
  // The work area's address is passed as the descriptor's, which relies on desc being the first
  // member of SpriteElementWork.
  ScreenDSpriteDescInit(element + kSpriteTaskWorkOffset, set, image);
  const uint32_t anim = ScreenDTaskCreateIn<&ScreenDSpriteAnimTask>(anim_priority, catalogue::kAnimName);
  if (anim == 0) {
    // Without its animator nobody would hold the draw task's address, so it could not be ended
    // through ScreenDSpritePairEnd.
    TaskKill(element);
    return 0;
  }
  // The set number matters just for a negative mode, where the animator moves on to queued_image
  // and has to find it; ScreenDPromptEnter uses -1 to go from the intro to the image after it.
  SpriteAnimWorkSet(anim, element, mode, static_cast<int16_t>(mode < 0 ? set : 0), queued_image);
  return anim;
}

// Both tasks are reused, so the animator address a caller keeps stays valid. If the new image is
// missing, the pair goes on with its old one.
void ScreenDSpritePairSet(uint32_t anim, int32_t image, int32_t mode) {
  if (anim == 0 || ScreenDSpriteEntry(0, image) == 0) return;
  const uint32_t element = ScreenDAnimOf(anim).target;
  ScreenDSpriteDescInit(element + kSpriteTaskWorkOffset, 0, image);
  SpriteAnimWorkSet(anim, element, mode, 0, 0);
}

void ScreenDSpritePairEnd(uint32_t anim) {
  if (anim == 0) return;
  // The target is read before the animator is ended, since it is the one link to the draw task.
  const uint32_t element = ScreenDAnimOf(anim).target;
  if (element != 0) TaskKill(element);
  TaskKill(anim);
}

int32_t ScreenDAnimFrames(uint32_t anim) {
  if (anim == 0) return 0;
  const SpriteAnimWork& w = ScreenDAnimOf(anim);
  const float longer = std::max(w.length_a.Get(), w.length_b.Get());
  // Converting a float of 2^31 or more to int32_t is undefined, hence the cap. Lengths of 20.0 and
  // 35.5 give 35.
  return longer >= 2147483647.0f ? 2147483647 : static_cast<int32_t>(longer);
}

bool ScreenDScriptRun(int32_t slot) {
  const uint32_t handle = (*ScreenDData)[slot];
  if (handle == 0) {
    ScreenDFrameLog().error("catalogue: the script bank of slot {} did not load; its scene is not played", slot);
    return false;
  }
  const LoadedData& data = LoadedDataAt(handle);
  if (data.bytes_done < static_cast<int32_t>(sizeof(ScriptBankHeader))) {
    ScreenDFrameLog().error(
        "catalogue: the script bank of slot {} holds {} bytes, fewer than a bank's header; its scene is not played",
        slot, static_cast<int32_t>(data.bytes_done));
    return false;
  }
  // The context is taken after the bank has passed its checks, so a bad bank uses up no context.
  // On each failure ScreenDScriptSlot keeps its former value.
  const int32_t context = ScriptContextAlloc(catalogue::kScriptPriority);
  if (context < 0) {
    ScreenDFrameLog().error("catalogue: no script context is free; the scene of slot {} is not played", slot);
    return false;
  }
  const ScriptContextHooks hooks{
      0, rex::GuestAddressOfFunction<&EventSceneHookStart>(), rex::GuestAddressOfFunction<&EventSceneHookContextEnd>(),
      rex::GuestAddressOfFunction<&EventSceneHookEnd>(), rex::GuestAddressOfFunction<&EventSceneHookThreadExit>()};
  ScriptBankStart(context, data.data, static_cast<uint32_t>(data.bytes_done.Get()), data.entry_key, hooks, 0);
  *ScreenDScriptSlot = context;
  return true;
}

namespace {

// ScreenDScriptSlot, when it names one of the two contexts.
bool ScreenDScriptSlotValid() { return *ScreenDScriptSlot == 0 || *ScreenDScriptSlot == 1; }

}  // namespace

bool ScreenDScriptRunning() {
  // A slot value other than 0 or 1 counts as not running, so a wait for the script ends and no
  // context address is formed from it.
  return ScreenDScriptSlotValid() && ScriptContextAt(ScriptContextAddress(*ScreenDScriptSlot)).state != 0;
}

void ScreenDScriptStop() {
  if (ScreenDScriptSlotValid()) ScriptContextStop(*ScreenDScriptSlot);
}

REX_FUNC(ScreenDSpriteDescInit);
REX_FUNC(ScreenDSpriteAnimTask);
