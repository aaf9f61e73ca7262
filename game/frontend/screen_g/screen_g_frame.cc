// Screen G's frame: its globals, the scene flow's entries, the wait for its
// files, the opening of eight sprites and the sprite pairs every part of the
// screen shows.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>

#include "game/core/data/prepared_blocks.h"
#include "game/core/data/run_once.h"
#include "game/core/math/guest_float.h"
#include "game/core/math/vec4.h"
#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/screen_g/constants.h"
#include "game/frontend/screen_g/screen_g.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/frontend/widgets/sprite_draw_tasks.h"
#include "game/render/resources/pool.h"
#include "game/render/shapes/shape_data.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/signals/flow_signals.h"
#include "game/scene/flow_screen/sprite_sheet_lookup.h"
#include "game/services/loader/file_words.h"
#include "game/sound/sound_commands.h"
#include "game/sound/sound_service.h"
#include "game/sound/stream_channels.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

// These globals are shared with the reveal code. A file is held first as a request word;
// ScreenGTakeFile then turns it into a block, held in gScreenGData or gScreenGSpriteSets until
// ScreenGLetGo frees it.
REX_GLOBAL(ScreenGWords13, gScreenGTasks);
REX_GLOBAL(ScreenGWords3, gScreenGData);
REX_GLOBAL(ScreenGWords1, gScreenGSpriteSets);
REX_GLOBAL(ScreenGWords4, gScreenGRequests);
// Fixed at load time, because two later steps must agree on it: the opening's length here and the
// choice of ending in ScreenGStatePlay.
REX_GLOBAL(rex::be<int32_t>, gScreenGExtraImage);
REX_GLOBAL(ScreenGFrames3, gScreenGPhaseFrames);

namespace {

constexpr std::string_view kScreenGFileOwner = "screen G";
// The bank every sound of the front end plays in, and the every-channel and every-sound words.
constexpr int32_t kScreenGKilledBank = 15;
constexpr int32_t kScreenGEverything = -1;

// Closes the open requests, frees the sheet and the data blocks.
void ScreenGLetGo() {
  // Requests and blocks are both handled because this can run at any stage: before the files are
  // taken the requests hold them, afterwards the block words do.
  for (rex::be<uint32_t>& request : *gScreenGRequests) FileWordDrop(request, kScreenGFileOwner);
  PoolFreeWord((*gScreenGSpriteSets)[0]);
  for (rex::be<uint32_t>& data : *gScreenGData) PoolFreeWord(data);
}

// The extra image of the game state: none in game mode 5 or for a fighter word outside the table (logged).
int32_t ScreenGChooseExtraImage() {
  // The mode is tested before the fighter word, so in that mode an out-of-range word is not
  // logged. Otherwise word 0 gives image 10, word 6 gives image 13, and word 4 gives -1, for none.
  if (gGameState->game_mode == screen_g::kModeWithoutExtra) return screen_g::kNoExtraImage;
  const int32_t index = gGameState->fighters[0];
  if (index < 0 || index >= static_cast<int32_t>(screen_g::kExtraImages.size())) {
    ScreenGLog().error("screen G: the game-state word {} is outside 0 to 24; no extra image is shown", index);
    return screen_g::kNoExtraImage;
  }
  return screen_g::kExtraImages[static_cast<size_t>(index)];
}

// The data of finished request `request`, taken over and prepared by `prepare`; 0 (logged, freed) when it is
// missing, failed or refused by the preparation.
uint32_t ScreenGTakeFile(int32_t request, void (*prepare)(uint32_t)) {
  // A result of 0 goes straight into the caller's slot, where it reads as empty.
  const uint32_t block = FileWordTakeData((*gScreenGRequests)[request], kScreenGFileOwner);
  if (block == 0) return 0;
  prepare(block);
  // The preparation returns nothing, so its success is read from whether the block is now known as
  // prepared. A refused block is freed here because no global holds it yet.
  if (PreparedBlockKnown(block)) return block;
  ScreenGLog().error("screen G: file {} was not prepared; the screen goes on without it",
                     screen_g::kFiles[static_cast<size_t>(request)]);
  PoolFree(block);
  return 0;
}

// Gives RunOnce the void signature that ScreenGTakeFile expects of a preparation;
// ShapeDataRelocate is passed there directly.
void ScreenGRunOnce(uint32_t block) { RunOnce(block); }

// The longer of `length` and the image's frame and part counts, compared as floats and truncated.
int32_t ScreenGLongerOpening(int32_t length, int32_t image) {
  // Called once per opening image with the running maximum. With length 40, a frame period of 60
  // and a part period of 45 the result is 60; a missing image leaves 40 as it was.
  const uint32_t at = ScreenGImageEntry(0, image);
  if (at == 0) return length;
  const ShapeEntry& entry = *rex::GuestPtr<ShapeEntry>(at);
  float longest = static_cast<float>(length);
  longest = std::max(longest, static_cast<float>(entry.frame_period.Get()));
  longest = std::max(longest, static_cast<float>(entry.part_period.Get()));
  return qvr1::gf::ToInt32Saturating(longest);
}

}  // namespace

rex::log::Logger& ScreenGLog() { return rex::log::Get("frontend"); }

ScreenGWork& ScreenGWorkOf(uint32_t task) {
  return *rex::GuestPtr<ScreenGWork>(task + static_cast<uint32_t>(offsetof(TaskRecord, work)));
}

// The set table has a single word, so any set but 0 is turned away before it could index past the
// end.
uint32_t ScreenGImageEntry(int32_t set, int32_t image) {
  if (set != 0) return 0;
  return SpriteSheetImageEntryOf((*gScreenGSpriteSets)[0], image);
}

void ScreenGSpriteDescInit(uint32_t desc, int32_t set, int32_t image) {
  SpriteDescInitOver(gScreenGSpriteSets.address(), desc, set, image);
}

void ScreenGSpriteAnimTask(uint32_t task) { SpriteAnimTaskOver(gScreenGSpriteSets.address(), task); }

// The reveal kills tasks and writes circle progress through these slots, so an ended task's
// address must not stay behind in one.
void ScreenGTaskEnded(uint32_t task) {
  for (rex::be<uint32_t>& slot : *gScreenGTasks) {
    if (slot == task) slot = 0u;
  }
}

// The result is stored even when it is 0, which marks the slot empty. An earlier occupant is
// overwritten without being ended, so a slot must be free before it is reused.
uint32_t ScreenGSlotTaskCreate(int32_t slot, uint32_t update, uint32_t priority, const char* name) {
  const uint32_t task = TaskCreateNamed(update, rex::GuestAddressOfFunction<&ScreenGTaskEnded>(), priority,
                                        screen_g::kGroupBits, screen_g::kClassBits, name);
  (*gScreenGTasks)[slot] = task;
  return task;
}

// The draw task gets no slot of its own: it is reached through the target stored in the animation
// task's work area, which is how the reveal finds and kills both.
void ScreenGSpritePairCreate(int32_t slot, int32_t set, int32_t image, uint32_t anim_priority, uint32_t draw_priority) {
  if (ScreenGImageEntry(set, image) == 0) {
    ScreenGLog().error("screen G: the sheet of set {} lacks image {}; the sprite is not shown", set, image);
    return;
  }
  const uint32_t draw = TaskCreateNamed(rex::GuestAddressOfFunction<&SpriteDescDrawTask>(), 0, draw_priority,
                                        screen_g::kGroupBits, screen_g::kClassBits, screen_g::kDrawTaskName);
  if (draw == 0) return;
  SpriteElementWork& element = *rex::GuestPtr<SpriteElementWork>(draw + kSpriteTaskWorkOffset);
  element.desc.package = (*gScreenGData)[set];
  element.desc.package_param = screen_g::kSetDataParam + static_cast<uint32_t>(set) * screen_g::kSetDataParamStep;
  VecSetZero(draw + kSpriteTaskWorkOffset + offsetof(SpriteElementWork, position));
  ScreenGSpriteDescInit(draw + kSpriteTaskWorkOffset, set, image);
  const uint32_t anim = ScreenGSlotTaskCreate(slot, rex::GuestAddressOfFunction<&ScreenGSpriteAnimTask>(),
                                              anim_priority, screen_g::kAnimTaskName);
  // Without an animation task no slot would lead to the draw task, so it is ended here instead of
  // staying until the release.
  if (anim == 0) {
    TaskKill(draw);
    return;
  }
  SpriteAnimWorkSet(anim, draw, 0, 0, 0);
  rex::GuestPtr<SpriteAnimWork>(anim + kSpriteTaskWorkOffset)->word = 0u;
}

// Letting go comes first, as the new requests overwrite the words that name the old ones.
void ScreenGLoad() {
  ScreenGLetGo();
  *gScreenGExtraImage = ScreenGChooseExtraImage();
  std::copy(screen_g::kPhaseFrames.begin(), screen_g::kPhaseFrames.end(), std::begin(*gScreenGPhaseFrames));
  for (size_t i = 0; i < screen_g::kFiles.size(); ++i) {
    (*gScreenGRequests)[i] = FileWordRequest(screen_g::kFiles[i], 0, kScreenGFileOwner);
  }
}

void ScreenGStart() {
  TaskCreateNamed(rex::GuestAddressOfFunction<&ScreenGStateWaitFiles>(), 0, screen_g::kMainPriority,
                  screen_g::kGroupBits, screen_g::kClassBits, screen_g::kMainTaskName);
}

// The tasks end before the files are freed, because the sprites draw from the sheet and data
// blocks. The group kill also reaches the main, draw and list tasks, which are in no slot.
void ScreenGRelease() {
  TaskKillGroup(screen_g::kGroupBits, screen_g::kClassBits, 0);
  std::fill(std::begin(*gScreenGTasks), std::end(*gScreenGTasks), 0u);
  ScreenGLetGo();
}

// Zeroed words keep the next ScreenGLoad from dropping or freeing what they used to name. The
// extra image and phase counts may stay, since that load rewrites them.
void ScreenGReset() {
  std::fill(std::begin(*gScreenGTasks), std::end(*gScreenGTasks), 0u);
  std::fill(std::begin(*gScreenGRequests), std::end(*gScreenGRequests), 0u);
  std::fill(std::begin(*gScreenGData), std::end(*gScreenGData), 0u);
  (*gScreenGSpriteSets)[0] = 0u;
}

// Returns early on each run while a file is loading; the rest runs once, because its last line
// changes the task's update function.
void ScreenGStateWaitFiles(uint32_t task) {
  // The loader serves its requests in order: once the dialog's two blocks are in, so are the sheet and its data.
  // A refused request is 0 and a failed one is over; neither is waited on.
  for (int32_t data : {screen_g::kDialogDataSlotA, screen_g::kDialogDataSlotB}) {
    if (FileWordLoading((*gScreenGRequests)[screen_g::kFirstDataRequest + data])) return;
  }
  // Data slots 0, 1 and 2 take requests 1, 2 and 3. The sheet must be in place before the sprite
  // loop, which looks up every image in it.
  for (int32_t data = 0; data < screen_g::kDataSlots; ++data) {
    (*gScreenGData)[data] = ScreenGTakeFile(screen_g::kFirstDataRequest + data, &ScreenGRunOnce);
  }
  (*gScreenGSpriteSets)[0] = ScreenGTakeFile(screen_g::kSheetRequest, &ShapeDataRelocate);
  FlowSignal();
  FlowSaveSceneParams();
  SoundCalls().StreamStop(kScreenGEverything);
  SoundCalls().SoundCommandKillBank(kScreenGKilledBank);
  SoundCalls().SoundCommandStopSound(0, kScreenGEverything, 0);
  SoundCalls().SoundCommandStopBank(kScreenGEverything);
  int32_t length = 0;
  for (int32_t k = 0; k < screen_g::kOpeningSprites; ++k) {
    const int32_t image = screen_g::kFirstOpeningImage + k;
    const uint32_t offset = static_cast<uint32_t>(k);
    ScreenGSpritePairCreate(k, 0, image, screen_g::kAnimPriority + offset, screen_g::kDrawPriority + offset);
    length = ScreenGLongerOpening(length, image);
  }
  if (*gScreenGExtraImage >= 0) {
    // The cap comes before the addition so that a saturated length cannot overflow: 60 becomes 90,
    // and the largest int32_t stays as it is.
    length = std::min(length, std::numeric_limits<int32_t>::max() - screen_g::kExtraOpeningFrames) +
             screen_g::kExtraOpeningFrames;
  }
  TaskCreateNamed(rex::GuestAddressOfFunction<&DrawListClearTask>(), 0, screen_g::kListClearPriority,
                  screen_g::kGroupBits, screen_g::kClassBits, screen_g::kListClearTaskName);
  TaskCreateNamed(rex::GuestAddressOfFunction<&DrawListDrawTask>(), 0, screen_g::kListDrawPriority,
                  screen_g::kGroupBits, screen_g::kClassBits, screen_g::kListDrawTaskName);
  ScreenGWork& work = ScreenGWorkOf(task);
  work.timer = length;
  // The timer counts down from the length, so the uncover is due when it has dropped by 4: with 90
  // frames the mark is 86, reached on the fifth run of ScreenGStatePlay.
  work.mark = length - screen_g::kUncoverDelay;
  rex::GuestPtr<TaskRecord>(task)->update = rex::GuestAddressOfFunction<&ScreenGStatePlay>();
}

REX_FUNC(ScreenGLoad);
REX_FUNC(ScreenGStart);
REX_FUNC(ScreenGRelease);
REX_FUNC(ScreenGReset);
REX_FUNC(ScreenGStateWaitFiles);
REX_FUNC(ScreenGSpriteDescInit);
REX_FUNC(ScreenGSpriteAnimTask);
REX_FUNC(ScreenGTaskEnded);
