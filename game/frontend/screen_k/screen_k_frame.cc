/*
 * Queues the screen's files, waits for them and turns them into sprites, each a pair of tasks: one
 * draws a descriptor, the other animates it. The load fills the request words, the start creates
 * the main task, and the first state moves the arrived files into the sprite sets and data blocks
 * before an image is looked up. A sprite's word in the task table names its animation task, whose
 * target leads to the draw task. The intro and the menu use the same helpers, and the release ends
 * the tasks before it frees what they draw from.
 */
#include <algorithm>

#include "game/core/data/prepared_blocks.h"
#include "game/core/data/run_once.h"
#include "game/core/math/vec4.h"
#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/screen_k/screen_k.h"
#include "game/frontend/screen_k/screen_k_parts.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/frontend/widgets/sprite_draw_tasks.h"
#include "game/render/resources/pool.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/signals/flow_signals.h"
#include "game/scene/flow_screen/sprite_sheet_lookup.h"
#include "game/services/loader/file_words.h"
#include "game/sound/sound_commands.h"
#include "game/sound/sound_service.h"
#include "game/sound/stream_channels.h"
#include "game/ui/draw_list/positioned_draw.h"
#include "game/ui/draw_list/sprite_sheet.h"
#include "game/ui/screen_service.h"
#include "game/ui/transition/transition.h"
#include "rex/cpu/function_table.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"

REX_GLOBAL(ScreenKRequestWords, gScreenKRequests);
REX_GLOBAL(ScreenKSetWords, gScreenKSpriteSets);
REX_GLOBAL(ScreenKDataWords, gScreenKData);
REX_GLOBAL(ScreenKTaskWords, gScreenKTasks);
REX_GLOBAL(ScreenKItemImageRecords, gScreenKItemImages);
REX_GLOBAL(ScreenKItemFrameRecords, gScreenKItemFrames);
REX_GLOBAL(ScreenKItemPartRecords, gScreenKItemParts);

namespace {

constexpr std::string_view kScreenKFileOwner = "screen K";

// Called at load before new requests overwrite the words, and at release after the tasks have
// ended, since a draw task keeps addresses inside these blocks.
void ScreenKReleaseFiles() {
  for (rex::be<uint32_t>& request : *gScreenKRequests) FileWordDrop(request, kScreenKFileOwner);
  for (rex::be<uint32_t>& sheet : *gScreenKSpriteSets) PoolFreeWord(sheet);
  for (rex::be<uint32_t>& data : *gScreenKData) PoolFreeWord(data);
}

// Clears the words only. A task that still runs goes on without a word to reach it by, so ending
// the tasks is up to the caller.
void ScreenKForgetTasks() { std::fill(std::begin(*gScreenKTasks), std::end(*gScreenKTasks), 0u); }

// Each item's own image entry, one frame key (scale 1.0 at the origin) and one
// part key (texture i at full colour); the corners and texture rectangle come
// from the template image when the ring is built.
void ScreenKBuildItemRecords() {
  // All records are built whatever the item count is, so a ring with the extra item finds its
  // record ready.
  for (int32_t i = 0; i < screen_k::kMaxItems; ++i) {
    ShapeFrameKey& frame = (*gScreenKItemFrames)[i];
    frame.frame = 0;
    frame.scale_x = 1.0f;
    frame.scale_y = 1.0f;
    frame.angle = 0.0f;
    VecSetZero(rex::GuestAddressOf(&frame.position));
    ShapePartKey& part = (*gScreenKItemParts)[i];
    part.frame = 0;
    part.texture_index = static_cast<uint32_t>(i);
    part.batch_state = screen_k::kItemPrimitiveState;
    part.colour = Vec4{1.0f, 1.0f, 1.0f, 1.0f};
    ShapeEntry& image = (*gScreenKItemImages)[i];
    // With periods of 1 and one key per track, an item has nothing to play; its movement comes
    // from its item task, which rewrites these keys.
    image.frame_period = 1;
    image.part_period = 1;
    image.frame_key_count = 1;
    image.frame_keys = rex::GuestAddressOf(&frame);
    image.part_key_count = 1;
    image.part_keys = rex::GuestAddressOf(&part);
  }
}

// Prepares a taken-over data block; one whose preparation is refused holds
// offsets, not addresses, so it is freed (logged) and nothing draws from it.
void ScreenKPrepare(rex::be<uint32_t>& data, int32_t file) {
  if (data == 0) return;
  RunOnce(data);
  if (PreparedBlockKnown(data)) return;
  ScreenKLog().error("screen K: file {} was not prepared; the screen goes on without it", file);
  PoolFreeWord(data);
}

void ScreenKOpeningCreate(int32_t shown_label) {
  const auto label = static_cast<uint16_t>(shown_label);
  // A plan with a negative mode names the image that follows the first one. The label plays the
  // motion of kLabelImage while showing its own label picture, then goes over to that label: for
  // stored item 2 both are image 3.
  const ScreenKElementPlan openings[screen_k::kOpeningSlots] = {
      {0, 17, -1, 0, 0, 0, 0, 0},
      {0, screen_k::kLabelImage, shown_label, -1, 0, label, screen_k::kLabelSlot, 1},
      {0, 18, -1, -1, 0, 19, 2, 2},
      {0, 21, -1, -1, 0, 22, screen_k::kCloseSlotA, 3},
      {0, 24, -1, 0, 0, 0, screen_k::kCloseSlotB, 4},
  };
  for (const ScreenKElementPlan& plan : openings) ScreenKElementCreate(plan);
}

}  // namespace

rex::log::Logger& ScreenKLog() { return rex::log::Get("frontend"); }

// Only the update function changes. The work area stays as it is, so each state must leave there
// what the next one reads.
void ScreenKMainEnter(uint32_t task, uint32_t state) {
  rex::GuestPtr<TaskRecord>(task)->update = state;
  const char* name = rex::FunctionTable::Instance().NameOf(state);
  ScreenKLog().info("screen K: {}", name != nullptr ? name : "an unnamed state");
}

uint32_t ScreenKTaskCreate(uint32_t update, uint32_t priority, std::string_view name) {
  return TaskCreateNamed(update, 0, priority, screen_k::kGroupBits, screen_k::kClassBits, name);
}

// The clamp keeps the ring within the item records and task slots: an extra-item word of 5 counts
// as one extra item, -3 as none.
int32_t ScreenKItemCount() { return screen_k::kBaseItems + std::clamp<int32_t>(gGameState->ring_extra_item, 0, 1); }

// Returns 0 for a set outside the table, so callers test the result instead of checking the set
// number first.
uint32_t ScreenKImageEntry(int32_t set, int32_t image) {
  if (set < 0 || set >= screen_k::kSpriteSets) return 0;
  return SpriteSheetImageEntryOf((*gScreenKSpriteSets)[set], image);
}

// `what` is the consequence that the log line gives to the reader; the caller has to make it true
// when 0 comes back.
uint32_t ScreenKImageEntryFor(int32_t set, int32_t image, std::string_view what) {
  const uint32_t entry = ScreenKImageEntry(set, image);
  if (entry == 0) ScreenKLog().error("screen K: set {} holds no image {}; {}", set, image, what);
  return entry;
}

void ScreenKSpriteDescInit(uint32_t desc, int32_t set, int32_t image) {
  if (ScreenKImageEntryFor(set, image, "the sprite keeps what it showed") == 0) return;
  SpriteDesc& d = *rex::GuestPtr<SpriteDesc>(desc);
  // The label overlay receives its fade count before its descriptor is filled, so the count is
  // carried across the shared fill.
  const uint32_t counters = d.flags;
  SpriteDescInitOver(gScreenKSpriteSets.address(), desc, set, image);
  d.flags = counters;
}

void ScreenKSpriteAnimTask(uint32_t task) {
  SpriteAnimWork& w = ScreenKAnimOf(task);
  // A negative mode means that a queued image takes over at the end. It is looked up before the
  // shared routine can switch to it; if it is missing, mode 0 makes the sprite hold its last
  // frame.
  if (w.mode < 0 && ScreenKImageEntry(w.queued_set, w.queued_image) == 0) {
    ScreenKLog().error("screen K: the queued image {} of set {} is missing; the sprite holds its last frame",
                       static_cast<uint16_t>(w.queued_image), static_cast<int16_t>(w.queued_set));
    w.mode = 0;
  }
  // The descriptor belongs to the target draw task, not to this task, so the draw task has to live
  // as long as the animation task runs.
  SpriteDesc& d = *rex::GuestPtr<SpriteDesc>(w.target + kSpriteTaskWorkOffset);
  const uint32_t counters = d.flags;
  SpriteAnimTaskOver(gScreenKSpriteSets.address(), task);
  d.flags = counters;
}

void ScreenKSpriteDescDrawTask(uint32_t task) {
  const uint32_t work = task + kSpriteTaskWorkOffset;
  const SpriteDesc& d = *rex::GuestPtr<SpriteDesc>(work);
  TaskSetCurrentData(d.package, d.package_param);
  DrawListAddByPosition(d.entry, d.track_a, d.clock_a, d.length_a, d.track_b, d.clock_b, d.length_b, d.tail,
                        work + offsetof(SpriteElementWork, position), 0, 0, 0);
}

void ScreenKAnimDefaults(uint32_t anim, uint32_t entry) { SpriteAnimTracksStart(ScreenKAnimOf(anim), entry); }

// Replaces the picture but not the tracks, clocks and lengths, so the sprite keeps moving by one
// image's keys while it shows another. This is how one entrance motion serves every detail
// picture.
void ScreenKElementShow(uint32_t element, int32_t image) {
  const uint32_t entry = ScreenKImageEntryFor(0, image, "the sprite shows its own picture");
  if (entry == 0) return;
  SpriteDesc& d = ScreenKElementOf(element).desc;
  d.tail = rex::GuestPtr<ShapeEntry>(entry)->part_keys.Get();
  d.entry = entry;
}

// The slot names only the animation task. The draw task is reached through that task's target, so
// it is read and ended first.
void ScreenKElementKill(rex::be<uint32_t>& slot) {
  if (slot == 0) return;
  const uint32_t element = ScreenKAnimOf(slot).target;
  if (element != 0) TaskKill(element);
  TaskKillWord(slot);
}

void ScreenKElementCreate(const ScreenKElementPlan& plan) {
  rex::be<uint32_t>& slot = (*gScreenKTasks)[plan.slot];
  // The old sprite of the slot goes before the images are checked, so a failed creation leaves no
  // sprite there rather than the earlier one.
  ScreenKElementKill(slot);
  const uint32_t own = ScreenKImageEntryFor(plan.set, plan.sprite, "the sprite is not shown");
  if (own == 0) return;
  if (plan.shown >= 0 && ScreenKImageEntryFor(0, plan.shown, "the sprite is not shown") == 0) return;
  // A missing queued image does not stop the creation: the sprite plays its first image once and
  // holds the end.
  int32_t mode = plan.mode;
  if (mode < 0 && ScreenKImageEntryFor(plan.queued_set, plan.queued_image, "the sprite holds its last frame") == 0) {
    mode = 0;
  }
  const uint32_t element = ScreenKTaskCreate(rex::GuestAddressOfFunction<&ScreenKSpriteDescDrawTask>(),
                                             screen_k::kDrawPriority + plan.place, "K sprite");
  if (element == 0) return;
  SpriteElementWork& work = ScreenKElementOf(element);
  const bool set_1 = plan.set == 1;
  // A set's sheet and its data block belong together: set 0 draws with block 0 and set 1 with
  // block 1.
  work.desc.package = (*gScreenKData)[set_1 ? 1 : 0];
  work.desc.package_param = set_1 ? screen_k::kSet1Param : screen_k::kSet0Param;
  VecSetZero(rex::GuestAddressOf(&work.position));
  ScreenKSpriteDescInit(element + kSpriteTaskWorkOffset, plan.set, plan.sprite);
  // Must follow the descriptor fill, which sets the entry to the sprite's own image and would undo
  // the change.
  if (plan.shown >= 0) ScreenKElementShow(element, plan.shown);
  const uint32_t anim = ScreenKTaskCreate(rex::GuestAddressOfFunction<&ScreenKSpriteAnimTask>(),
                                          screen_k::kAnimPriority + plan.place, "K animation");
  if (anim == 0) {
    // Without an animation task no slot would name the draw task, so it is ended here.
    TaskKill(element);
    return;
  }
  SpriteAnimWork& a = ScreenKAnimOf(anim);
  a.word = 0u;
  a.mode = mode;
  a.queued_set = mode < 0 ? plan.queued_set : int16_t{0};
  a.queued_image = mode < 0 ? plan.queued_image : uint16_t{0};
  a.target = element;
  // The tracks start on the sprite's own image even when another picture is shown, so the motion
  // and its length come from `own`.
  ScreenKAnimDefaults(anim, own);
  slot = anim;
}

// Reuses both tasks of a sprite for another image of set 0. False means that nothing was changed,
// so the caller must not go on to swap the picture.
bool ScreenKElementRestart(uint32_t anim, int32_t image, int32_t mode, uint16_t queued_image) {
  const uint32_t entry = ScreenKImageEntryFor(0, image, "the sprite goes on as it was");
  if (entry == 0) return false;
  if (mode < 0 && ScreenKImageEntryFor(0, queued_image, "the sprite holds its last frame") == 0) mode = 0;
  SpriteAnimWork& a = ScreenKAnimOf(anim);
  a.mode = mode;
  a.queued_set = 0;
  a.queued_image = mode < 0 ? queued_image : uint16_t{0};
  a.word = 0u;
  ScreenKAnimDefaults(anim, entry);
  ScreenKSpriteDescInit(a.target + kSpriteTaskWorkOffset, 0, image);
  return true;
}

void ScreenKLoad() {
  // The earlier run's requests and blocks are dropped first, because the loop below overwrites the
  // request words, by which they are reached.
  ScreenKReleaseFiles();
  ScreenKBuildItemRecords();
  for (int32_t i = 0; i < screen_k::kRequests; ++i) {
    (*gScreenKRequests)[i] = FileWordRequest(screen_k::kFiles[i], 0, kScreenKFileOwner);
  }
}

void ScreenKStart() {
  // The slots are cleared without ending their tasks, so an earlier run has to be released before
  // the screen starts again.
  ScreenKForgetTasks();
  const uint32_t task =
      ScreenKTaskCreate(rex::GuestAddressOfFunction<&ScreenKFirstState>(), screen_k::kMainPriority, "screen K");
  if (task != 0) ScreenKMainOf(task).last_key = 0;
}

void ScreenKRelease() {
  // Ends tasks by their group bits, not by the table, and so also reaches those without a slot,
  // such as the main task and the label overlay.
  TaskKillGroup(screen_k::kGroupBits, screen_k::kClassBits, kKillAnyClassBit);
  ScreenKForgetTasks();
  ScreenKReleaseFiles();
}

// Nothing is closed or freed here. Once the words are 0 a later release finds nothing to let go,
// so whatever is still held must be released before.
void ScreenKReset() {
  ScreenKForgetTasks();
  std::fill(std::begin(*gScreenKRequests), std::end(*gScreenKRequests), 0u);
  std::fill(std::begin(*gScreenKSpriteSets), std::end(*gScreenKSpriteSets), 0u);
  std::fill(std::begin(*gScreenKData), std::end(*gScreenKData), 0u);
}

void ScreenKFirstState(uint32_t task) {
  // The loader serves requests in order: once none is loading, every file is in or failed.
  for (const rex::be<uint32_t>& request : *gScreenKRequests) {
    // Leaves the state in place and tries again on the next run, so nothing below happens until
    // the last request has settled.
    if (FileWordLoading(request)) return;
  }
  // Destination i takes the data of request i, so this list and kFiles must keep the same order:
  // request 3, file 540, goes to data block 1.
  rex::be<uint32_t>* const destinations[screen_k::kRequests] = {&(*gScreenKSpriteSets)[0], &(*gScreenKData)[0],
                                                                &(*gScreenKSpriteSets)[1], &(*gScreenKData)[1],
                                                                &(*gScreenKData)[2]};
  for (int32_t i = 0; i < screen_k::kRequests; ++i) {
    *destinations[i] = FileWordTakeData((*gScreenKRequests)[i], kScreenKFileOwner);
  }
  ScreenKPrepare((*gScreenKData)[0], screen_k::kFiles[1]);
  ScreenKPrepare((*gScreenKData)[1], screen_k::kFiles[3]);
  ScreenKPrepare((*gScreenKData)[2], screen_k::kFiles[4]);
  // The sheets are relocated before the first image lookup, which the opening sprites make further
  // down.
  for (const rex::be<uint32_t>& sheet : *gScreenKSpriteSets) {
    if (sheet != 0) SpriteSheetRelocate(sheet);
  }
  FlowSignal();
  SoundSilenceEverything();
  ScreenCalls().TransitionStartCoverSound(screen_k::kCoverType, 0u);

  const int32_t extra = gGameState->ring_extra_item;
  if (extra != 0 && extra != 1) {
    ScreenKLog().error("screen K: the extra-item word {} is neither 0 nor 1; the ring has {} items", extra,
                       ScreenKItemCount());
  }
  const int32_t count = ScreenKItemCount();
  // The stored choice may come from a ring with one item more: 6 is valid among seven items, but
  // among six it falls back to item 0. The corrected value is stored, so later readers see it too.
  if (gGameState->screen_k_item >= count || gGameState->screen_k_item < 0) gGameState->screen_k_item = 0;
  const int32_t stored = gGameState->screen_k_item;
  ScreenKOpeningCreate(stored + 1);

  ScreenKTaskCreate(rex::GuestAddressOfFunction<&DrawListClearTask>(), screen_k::kClearPriority, "K list clear");
  ScreenKTaskCreate(rex::GuestAddressOfFunction<&DrawListDrawTask>(), screen_k::kListDrawPriority, "K list draw");

  ScreenKMainWork& main = ScreenKMainOf(task);
  main.last_key = 0;
  main.counter = screen_k::kUncoverDelay;
  // The menu reads the selection and the count; the ring's event sets them again.
  main.selection = stored;
  main.item_count = count;
  // A missing timeline image leaves the length at 0, and the intro's first run then finds position
  // 1 beyond -1 and goes straight to its end.
  main.timeline = 0u;
  main.timeline_length = 0.0f;
  main.timeline_position = 0.0f;
  main.timeline_step = 1.0f;
  main.part_length = 0.0f;
  main.part_position = 0.0f;
  main.part_step = 1.0f;
  const uint32_t timeline = ScreenKImageEntryFor(0, screen_k::kTimelineImage, "the intro has no timeline");
  if (timeline != 0) {
    const ShapeEntry& e = *rex::GuestPtr<ShapeEntry>(timeline);
    main.timeline = timeline;
    main.timeline_length = static_cast<float>(e.frame_period.Get());
    main.part_length = static_cast<float>(e.part_period.Get());
  }
  ScreenKMainSwitchTo<&ScreenKIntroState>(task);
}

REX_FUNC(ScreenKLoad);
REX_FUNC(ScreenKStart);
REX_FUNC(ScreenKRelease);
REX_FUNC(ScreenKReset);
REX_FUNC(ScreenKSpriteDescInit);
REX_FUNC(ScreenKSpriteAnimTask);
REX_FUNC(ScreenKSpriteDescDrawTask);
REX_FUNC(ScreenKFirstState);
