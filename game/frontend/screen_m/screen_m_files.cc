/*
 * Requests the pages' files from the loader and later gives them back, with 0 marking an empty
 * word throughout. The loads write over their words without releasing them, so a block must be
 * released or reset before it is loaded again. The releases go through one helper that skips zeros
 * and clears what it released, so a second release finds nothing to do. A head's data blocks are
 * freed last, after its requests, group and tasks.
 */
#include "game/frontend/screen_m/screen_m_files.h"

#include <algorithm>

#include "game/core/steps/step_watch.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/options_module.h"
#include "game/render/resources/pool.h"
#include "game/scene/battle_scene/stage/stage_records.h"
#include "game/script/flow/event_resources.h"
#include "game/services/loader/loader.h"
#include "game/ui/sprite/sprite_group.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL_AT(ScreenMRes, gScreenMRes, 0x823DF6B0);

namespace {

// The order sets each request's index in the head; ScreenMTakeHead expects the sprite sheet, file
// 667, at index 1.
constexpr int32_t kScreenMFileIds[3] = {668, 667, 669};

uint32_t ScreenMRequest(int32_t file_id, int32_t flag) {
  const uint32_t request = QVR1_STEP(LoaderRequest, file_id, 0u, flag);
  // The releases test for 0, not for kLoaderNoRecord, so a refusal has to become 0 here.
  if (request != kLoaderNoRecord) return request;
  rex::log::Get("frontend")
      .error("screen M: the loader refused file 0x{:X}; it is left out", static_cast<uint32_t>(file_id));
  return 0;
}

template <typename Release>
void ScreenMReleaseWord(rex::be<uint32_t>& word, Release release) {
  if (word == 0) return;
  release(static_cast<uint32_t>(word));
  word = 0;
}
void ScreenMClose(rex::be<uint32_t>& request) {
  ScreenMReleaseWord(request, [](uint32_t r) { LoaderClose(r, 0); });
}
void ScreenMDropHandle(rex::be<uint32_t>& handle) { ScreenMReleaseWord(handle, LoaderReleaseData); }
void ScreenMKill(rex::be<uint32_t>& task) { ScreenMReleaseWord(task, TaskKill); }
void ScreenMFree(rex::be<uint32_t>& block) { ScreenMReleaseWord(block, PoolFree); }

void ScreenMHeadRequest(ScreenMResHead& head) {
  for (int32_t i = 0; i < 3; ++i) head.requests[i] = ScreenMRequest(kScreenMFileIds[i], 0);
  std::fill(std::begin(head.data), std::end(head.data), 0u);
  head.page_task = 0;
  head.draw_task = 0;
  head.group = 0;
}

// The head's requests, group and tasks; its data blocks are freed by the caller's order.
void ScreenMHeadRelease(ScreenMResHead& head) {
  for (auto& request : head.requests) ScreenMClose(request);
  ScreenMReleaseWord(head.group, SpriteGroupDestroy);
  ScreenMKill(head.page_task);
  ScreenMKill(head.draw_task);
}

void ScreenMHeadFree(ScreenMResHead& head) {
  for (auto& data : head.data) ScreenMFree(data);
}

// A holder's child tasks: eight words from its task record +80.
constexpr uint32_t kScreenMHolderChildren = 80;

}  // namespace

ScreenM2Res& ScreenM2Block() { return *reinterpret_cast<ScreenM2Res*>(&*gEventResourcesB); }

void ScreenMLoad() {
  ScreenMRes& block = *gScreenMRes;
  const StageInfo& row = (*gStageInfo)[kScreenMStageRow];
  for (int32_t i = 0; i < kScreenMStageFiles; ++i) {
    // The seven files come from two arrays: i = 3 reads files[3], i = 4 reads battle_files[0] and
    // i = 6 reads battle_files[2].
    const int32_t id = i < 4 ? row.files[i].Get() : row.battle_files[i - 4].Get();
    block.stage_requests[i] = ScreenMRequest(id, 1);
  }
  std::fill(std::begin(block.stage_handles), std::end(block.stage_handles), 0u);
  for (int32_t i = 0; i < kScreenMTableFiles; ++i) {
    const auto id = static_cast<int32_t>(rex::Load<uint32_t>(kScreenMTableIdWords[i]));
    // An id word of 0xFFFFFFFF reads as -1 and skips the request. The request word then keeps its
    // old value, so it is 0 only after a release or reset.
    if (i < kScreenMOptionalTables && id == -1) continue;
    block.table_requests[i] = ScreenMRequest(id, 1);
  }
  std::fill(std::begin(block.table_handles), std::end(block.table_handles), 0u);
  ScreenMHeadRequest(block.head);
}

void ScreenMRelease() {
  ScreenMRes& block = *gScreenMRes;
  for (int32_t i = 0; i < kScreenMStageFiles; ++i) {
    ScreenMClose(block.stage_requests[i]);
    ScreenMDropHandle(block.stage_handles[i]);
  }
  for (int32_t i = 0; i < kScreenMTableFiles; ++i) {
    ScreenMClose(block.table_requests[i]);
    ScreenMDropHandle(block.table_handles[i]);
  }
  ScreenMHeadRelease(block.head);
  ScreenMHeadFree(block.head);
}

// Only zeroes the words; nothing is closed, freed or killed.
void ScreenMReset() { *gScreenMRes = ScreenMRes{}; }

void ScreenM2Load() { ScreenMHeadRequest(ScreenM2Block().head); }

void ScreenM2Release() {
  ScreenMResHead& head = ScreenM2Block().head;
  ScreenMHeadRelease(head);
  ScreenMHeadFree(head);
}

void ScreenM3Release() {
  ScreenM2Res& block = ScreenM2Block();
  ScreenMHeadRelease(block.head);
  // The holders go before the head's data is freed, which is why ScreenMHeadFree is a step of its
  // own.
  for (auto& holder : block.holders) {
    if (holder == 0) continue;
    for (uint32_t k = 0; k < 8; ++k) {
      // Child 3, for instance, has its word at holder + 80 + 12. The children go first because
      // their words lie in the holder's own record, and ScreenMKill writes to them.
      const uint32_t at = holder + kScreenMHolderChildren + 4 * k;
      rex::be<uint32_t>& child = *rex::GuestPtr<rex::be<uint32_t>>(at);
      ScreenMKill(child);
    }
    ScreenMKill(holder);
  }
  ScreenMHeadFree(block.head);
}

REX_FUNC(ScreenMLoad);
REX_FUNC(ScreenMRelease);
REX_FUNC(ScreenMReset);
REX_FUNC(ScreenM2Load);
REX_FUNC(ScreenM2Release);
REX_FUNC(ScreenM3Release);
