/*
 * Fills and empties the fixed blocks of guest memory that front-end screens take their loaded
 * files from. A request function stores loader requests and zeroes the words that are filled
 * later; the releases hand each non-zero word back and zero it. Zero means "nothing held"
 * throughout, so a release also copes with words that were never filled. The request functions
 * overwrite old words without giving them back, so a block that still holds something has to be
 * released before it is requested again.
 */
#include "game/script/flow/event_resources.h"

#include <algorithm>

#include "game/core/steps/step_watch.h"
#include "game/core/tasks/task_manager.h"
#include "game/render/resources/pool.h"
#include "game/services/loader/loader.h"
#include "game/ui/sprite/sprite_group.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL_AT(ScreenAResources, gScreenAResources, 0x823DB270);
REX_GLOBAL_AT(EventResources, gEventResources, 0x823DF7B8);
REX_GLOBAL_AT(EventResourcesB, gEventResourcesB, 0x823DF768);

namespace {

// The image's table of screen A's table file ids; the last file comes from archive 2.
constexpr uint32_t kScreenATableIdsAddress = 0x82309418;
constexpr uint32_t kArchive2 = 0x20000;
constexpr int32_t kScreenAFixedIds[kScreenAFixedFiles] = {1328, 1277, 1278, 2572};
constexpr int32_t kEventFileIds[2] = {666, 665};
constexpr int32_t kEventFileIdsB[2] = {668, 667};
// Screen A's level in phases 1 and 3, halfway between 1.0 and 0.0.
constexpr float kScreenABlinkMiddle = 0.5f;

// A refusal comes back as 0, whatever value kLoaderNoRecord has, because 0 is the one value
// ReleaseWord skips.
uint32_t Request(int32_t file_id) {
  const uint32_t request = QVR1_STEP(LoaderRequest, file_id, 0u, 0);
  if (request != kLoaderNoRecord) return request;
  rex::log::Get("script").error("the loader refused file 0x{:X} of a screen's resource block; it is left out",
                                static_cast<uint32_t>(file_id));
  return 0;
}

// Releases a word that is not 0 and clears it, so that a second release finds nothing.
template <typename Release>
void ReleaseWord(rex::be<uint32_t>& word, Release release) {
  if (word == 0) return;
  release(static_cast<uint32_t>(word));
  word = 0;
}

// The lambda supplies LoaderClose's second argument, since ReleaseWord passes its callback just
// the word.
void Close(rex::be<uint32_t>& request) {
  ReleaseWord(request, [](uint32_t r) { LoaderClose(r, 0); });
}
void Free(rex::be<uint32_t>& buffer) { ReleaseWord(buffer, PoolFree); }
void Kill(rex::be<uint32_t>& task) { ReleaseWord(task, TaskKill); }

}  // namespace

void ScreenAResourcesRequest() {
  ScreenAResources& block = *gScreenAResources;
  std::fill(std::begin(block.tasks), std::end(block.tasks), 0u);
  block.flag = 1;
  block.phase = 0;
  block.level = 1.0f;
  block.second_level = 1.0f;
  for (int i = 0; i < kScreenATableFiles; ++i) {
    uint32_t id = rex::Load<uint32_t>(kScreenATableIdsAddress + 4 * static_cast<uint32_t>(i));
    // The archive bit is merged into the id: an entry of 0x123 in the last place is requested as
    // 0x20123.
    if (i == kScreenATableFiles - 1) id |= kArchive2;
    block.table_requests[i] = Request(static_cast<int32_t>(id));
    block.table_buffers[i] = 0;
  }
  for (int i = 0; i < kScreenAFixedFiles; ++i) {
    block.fixed_requests[i] = Request(kScreenAFixedIds[i]);
    block.fixed_buffers[i] = 0;
  }
  for (auto& size : block.fixed_sizes) size = 0;
}

// Closes each table request before freeing its buffer, and kills the tasks before the fixed
// buffers go. The flag, phase, levels and sizes keep their last values until the next request
// resets them.
void ScreenAResourcesRelease() {
  ScreenAResources& block = *gScreenAResources;
  for (int i = 0; i < kScreenATableFiles; ++i) {
    Close(block.table_requests[i]);
    Free(block.table_buffers[i]);
  }
  for (auto& task : block.tasks) Kill(task);
  for (auto& request : block.fixed_requests) Close(request);
  for (auto& buffer : block.fixed_buffers) Free(buffer);
}

void ScreenABlinkStep() {
  static constexpr float kLevels[] = {1.0f, kScreenABlinkMiddle, 0.0f, kScreenABlinkMiddle};
  ScreenAResources& block = *gScreenAResources;
  // The mask wraps 3 + 1 back to 0 and keeps the index inside the four levels. Starting from a
  // fresh request (phase 0, level 1.0), four steps give 0.5, 0.0, 0.5 and 1.0.
  const uint16_t phase = (block.phase + 1) & 3;
  block.phase = phase;
  block.level = kLevels[phase];
}

void EventResourcesRequest() {
  EventResources& block = *gEventResources;
  block.requests[0] = Request(kEventFileIds[0]);
  block.requests[1] = Request(kEventFileIds[1]);
  std::fill(std::begin(block.buffers), std::end(block.buffers), 0u);
  std::fill(std::begin(block.tasks), std::end(block.tasks), 0u);
  block.group = 0;
}

void EventResourcesRelease() {
  EventResources& block = *gEventResources;
  for (auto& request : block.requests) Close(request);
  ReleaseWord(block.group, SpriteGroupDestroy);
  for (auto& task : block.tasks) Kill(task);
  // The buffers go last, when the group and tasks held by this block are already gone.
  for (auto& buffer : block.buffers) Free(buffer);
}

// Replaces the whole block without closing, killing or freeing anything, unlike
// EventResourcesRelease; whatever the old words named can no longer be reached through the block.
void EventResourcesClear() { *gEventResources = EventResources{}; }

void EventResourcesRequestB() {
  EventResourcesB& block = *gEventResourcesB;
  block.requests[0] = Request(kEventFileIdsB[0]);
  block.requests[1] = Request(kEventFileIdsB[1]);
  std::fill(std::begin(block.screen_words), std::end(block.screen_words), 0u);
}

void EventResourcesClearB() { *gEventResourcesB = EventResourcesB{}; }

REX_FUNC_AT(ScreenAResourcesRequest, 0x82112D08);
REX_FUNC_AT(ScreenAResourcesRelease, 0x82112E48);
REX_FUNC_AT(ScreenABlinkStep, 0x82112F78);
REX_FUNC_AT(EventResourcesRequest, 0x82145AB0);
REX_FUNC_AT(EventResourcesRelease, 0x82145B28);
REX_FUNC_AT(EventResourcesClear, 0x82145BD0);
REX_FUNC_AT(EventResourcesRequestB, 0x82145BE8);
REX_FUNC_AT(EventResourcesClearB, 0x82145C80);
