/*
 * Takes an event scene from its id to a running script and later winds it down. EventSceneStart
 * maps the id to a bank file, opens a loader request and creates a task; that task,
 * EventSceneLoadTask, polls the request and starts the script. EventSceneSwapSlot then marks the
 * scene as ended, and EventSceneRelease stops its script and drops its bank. The load index and
 * the play index flip separately, so each scene needs one swap and one release for the two to stay
 * in step. The request and the task are single words shared by both slots.
 */
#include "game/script/scenes/event_scenes.h"

#include <optional>

#include "game/core/tasks/task_manager.h"
#include "game/scene/flow/dispatch/scene_requests.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/signals/flow_signals.h"
#include "game/scene/flow/signals/flow_words.h"
#include "game/script/engine/script_context.h"
#include "game/script/model_views/model_views.h"
#include "game/script/scenes/scene_bank.h"
#include "game/script/scenes/scene_hooks.h"
#include "game/script/scenes/scene_tables.h"
#include "game/services/loader/loader.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

// These objects lie at fixed guest addresses, so their types must keep their size and byte order:
// the two context words at 0x823D95BC fill the 8 bytes up to the bank words at 0x823D95C4.
REX_GLOBAL_AT(EventSceneBytes, gEventSceneEnded, 0x823D95A8);
REX_GLOBAL_AT(rex::be<uint32_t>, gEventSceneTask, 0x823D95AC);
REX_GLOBAL_AT(rex::be<uint32_t>, gEventSceneRequest, 0x823D95B0);
REX_GLOBAL_AT(rex::be<int32_t>, gEventSceneLoadSlot, 0x823D95B4);
REX_GLOBAL_AT(rex::be<int32_t>, gEventScenePlaySlot, 0x823D95B8);
REX_GLOBAL_AT(EventSceneContextWords, gEventSceneContexts, 0x823D95BC);
REX_GLOBAL_AT(EventSceneWords, gEventSceneBanks, 0x823D95C4);
REX_GLOBAL_AT(EventSceneDoneBytes, gEventSceneDoneFlags, 0x82400B88);
REX_GLOBAL(EventSceneRefusals, gEventSceneRefusals);

namespace {

constexpr uint32_t kLoaderTaskPriority = 0x3000;
constexpr uint32_t kLoaderTaskGroup = 2;
constexpr uint32_t kLoaderTaskClass = 2;
constexpr int32_t kDemoEventRequest = 1;
constexpr int32_t kSelectedEventRequest = 7;
constexpr int32_t kSceneAfterDemoEvent = 3;
constexpr int32_t kSceneAfterSelectedEvent = 8;

void ClosePendingRequest() {
  // Zeroing the word after the close makes a repeated call do nothing, which matters because both
  // a start and a release come through here.
  if (*gEventSceneRequest != 0) LoaderClose(*gEventSceneRequest, 0);
  *gEventSceneRequest = 0;
}

void KillLoaderTask() {
  if (*gEventSceneTask != 0) TaskKill(*gEventSceneTask);
  *gEventSceneTask = 0;
}

// The bank file of event scene `id` in the current game mode; none in a mode without event scenes.
std::optional<int32_t> BankFile(int32_t id) {
  // In mode 0 only the first four ids go through the table: id 2 reads the word at 0x82309198 + 8,
  // while id 521 is itself the file id.
  switch (gGameState->game_mode) {
    case 0:
      return id < kEventSceneMode0Files
                 ? rex::Load<int32_t>(kEventSceneMode0FilesAddress + 4u * static_cast<uint32_t>(id))
                 : id;
    case 1:
      return id;
    case 5:
      return rex::Load<int32_t>(kEventSceneMode5FilesAddress + 4u * static_cast<uint32_t>(id));
    default:
      return std::nullopt;
  }
}

}  // namespace

void EventSceneStart(int32_t id) {
  const int32_t slot = *gEventSceneLoadSlot;
  // There is one request for both slots, so a new start cancels a load that is still running,
  // whichever slot it was meant for.
  ClosePendingRequest();
  EventSceneBankRelease(slot);
  KillLoaderTask();
  (*gEventSceneEnded)[slot] = 0;
  (*gEventSceneRefusals)[slot] = FlowSceneRefusal{};
  const std::optional<int32_t> file = BankFile(id);
  if (!file) {
    rex::log::Get("script").error("EventSceneStart: game mode {} has no event scenes; event scene {} is not loaded",
                                  static_cast<int32_t>(gGameState->game_mode), id);
    return;
  }
  const uint32_t request = LoaderRequest(*file, 0, 1);
  // No task is created here and the request word stays 0. The slot's ended byte was cleared above,
  // so the refusal is stored and reaches the flow in EventSceneSwapSlot.
  if (request == kLoaderNoRecord) {
    rex::log::Get("script").error(
        "EventSceneStart: the loader took no request for bank file {:#x} of event scene {}; the scene cannot start",
        *file, id);
    EventSceneCannotStart(slot, *file);
    return;
  }
  *gEventSceneRequest = request;
  const uint32_t task = TaskCreate(rex::GuestAddressOfFunction<&EventSceneLoadTask>(), 0, kLoaderTaskPriority,
                                   kLoaderTaskGroup, kLoaderTaskClass, kEventSceneTaskNameAddress);
  *gEventSceneTask = task;
  // The task carries its slot in its own work word because EventSceneSwapSlot may flip the load
  // slot before the load is over.
  if (task != 0) rex::GuestPtr<TaskRecord>(task)->work[0] = static_cast<uint32_t>(slot);
}
REX_FUNC_AT(EventSceneStart, 0x82112BD0);

void EventSceneStartForMode() {
  int32_t id = 0;
  if (*gSceneRequest == kDemoEventRequest) {
    id = rex::Load<uint8_t>(kEventSceneDemoIdsAddress + static_cast<uint32_t>(gGameState->demo_event_index.Get()));
  } else if (*gSceneRequest == kSelectedEventRequest) {
    const int32_t selector = gGameState->save_index;
    // Selectors 0 and 7 share a scene and 17 has its own; any other selector starts nothing and
    // leaves the load slot untouched.
    if (selector == 0 || selector == 7)
      id = 521;
    else if (selector == 17)
      id = 522;
    else
      return;
  } else {
    return;
  }
  EventSceneStart(id);
}
REX_FUNC_AT(EventSceneStartForMode, 0x82112700);

void EventSceneCannotStart(int32_t slot, int32_t file) {
  // The ended byte tells whether EventSceneSwapSlot has already passed this slot; if it has,
  // nothing would pick up a stored refusal, so the flow is told directly.
  if ((*gEventSceneEnded)[slot] != 0) {
    FlowSceneCannotStart(file);
  } else {
    (*gEventSceneRefusals)[slot] = FlowSceneRefusal{1, file};
  }
}

void EventSceneNoOp() {}
REX_FUNC_AT(EventSceneNoOp, 0x8211276C);

void EventSceneRequestNext() {
  if (*gSceneRequest == kDemoEventRequest) {
    SceneRequest(kSceneAfterDemoEvent, 0);
  } else if (*gSceneRequest == kSelectedEventRequest) {
    SceneRequest(kSceneAfterSelectedEvent, EventSceneFollowArg(gGameState->save_index, "EventSceneRequestNext"));
  }
  // The swap happens for any request value, even when no following scene was posted.
  EventSceneSwapSlot();
}
REX_FUNC_AT(EventSceneRequestNext, 0x82112770);

int32_t EventSceneFollowArg(int32_t selector, const char* caller) {
  if (selector < 0 || selector >= kEventSceneFollowArgCount) {
    rex::log::Get("script").error("{}: selector {} is outside the scene-argument table of {}; scene {} gets argument 0",
                                  caller, selector, kEventSceneFollowArgCount, kSceneAfterSelectedEvent);
    return 0;
  }
  // Entries are two bytes and signed, so the last valid selector, 17, reads at 0x82309BDC + 34.
  return rex::Load<int16_t>(kEventSceneFollowArgsAddress + 2u * static_cast<uint32_t>(selector));
}

void EventSceneSwapSlot() {
  const int32_t slot = *gEventSceneLoadSlot;
  EventModelViewsReset(gEventModelViews.address());
  (*gEventSceneEnded)[slot] = 1;
  // Without a bank the context word may still be that of an earlier scene, so no done byte is set;
  // StartScene copies the ended byte later if the load completes.
  if ((*gEventSceneBanks)[slot] != 0) (*gEventSceneDoneFlags)[(*gEventSceneContexts)[slot]] = 1;
  FlowSceneRefusal& refusal = (*gEventSceneRefusals)[slot];
  if (refusal.refused != 0) FlowSceneCannotStart(refusal.file);
  // Clearing the record keeps one refusal from being handed on twice.
  refusal = FlowSceneRefusal{};
  *gEventSceneLoadSlot = slot ^ 1;
}
REX_FUNC_AT(EventSceneSwapSlot, 0x821127E0);

void EventSceneRelease() {
  const int32_t slot = *gEventScenePlaySlot;
  // The script runs from the bank's data, so it is stopped before the bank's reference is dropped.
  ScriptContextStop((*gEventSceneContexts)[slot]);
  ClosePendingRequest();
  EventSceneBankRelease(slot);
  *gEventScenePlaySlot = slot ^ 1;
  KillLoaderTask();
}
REX_FUNC_AT(EventSceneRelease, 0x82112858);

void EventSceneEnd() { EventSceneRelease(); }
REX_FUNC_AT(EventSceneEnd, 0x821127D8);

void EventSceneReset() {
  *gEventSceneTask = 0;
  *gEventSceneRequest = 0;
  *gEventSceneLoadSlot = 0;
  *gEventScenePlaySlot = 0;
  for (FlowSceneRefusal& refusal : *gEventSceneRefusals) refusal = FlowSceneRefusal{};
  // Ended bytes, context words and done bytes are not written here; the next start and its load
  // task set them for their slot.
  EventSceneBanksForget();
  ScriptTasksEnd();
}
REX_FUNC_AT(EventSceneReset, 0x82112908);
