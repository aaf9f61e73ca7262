/*
 * Manages the flow screen's files and tasks through one global record. FlowScreenLoad fills the
 * load words; the waiting task later calls FlowScreenTakeFiles and then FlowScreenKeepFiles, which
 * together move ownership of the blocks from the requests to the data and sheet words. Until then
 * a block belongs to its request, and afterwards FreeFiles has to return it to the pool.
 */
#include "game/scene/flow_screen/flow_screen.h"

#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_manager.h"
#include "game/render/resources/pool.h"
#include "game/scene/flow_screen/flow_screen_parts.h"
#include "game/services/loader/file_words.h"
#include "game/services/loader/loader.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"

REX_GLOBAL(FlowScreenFiles, gFlowScreen);

namespace {

// The files in the order they are requested, into the six load words.
constexpr int32_t kRequestedFiles[kFlowScreenLoadCount] = {1328, 540, 539, 2371, 2370, 2572};

void CloseLoads(bool keep_data) {
  for (rex::be<uint32_t>& load : gFlowScreen->loads) {
    if (load == 0) continue;
    // With its data word cleared, the request no longer refers to the block when it is closed, so
    // the block stays with the screen.
    if (keep_data) rex::GuestPtr<LoadRequest>(load)->data = 0;
    LoaderClose(load, 0);
    load = 0;
  }
}

void FreeFiles() {
  FlowScreenFiles& files = *gFlowScreen;
  for (rex::be<uint32_t>& block : files.data) {
    if (block == 0) continue;
    PoolFree(block);
    // Clearing the word keeps a second call from freeing the same block again.
    block = 0;
  }
  for (rex::be<uint32_t>& sheet : files.sheets) {
    if (sheet == 0) continue;
    PoolFree(sheet);
    sheet = 0;
  }
}

}  // namespace

uint32_t FlowScreenTaskCreate(uint32_t update, uint32_t priority, std::string_view name) {
  return TaskCreateNamed(update, 0, priority, kFlowScreenGroupBits, kFlowScreenClassBits, name);
}

void FlowScreenLoad(int32_t argument) {
  CloseLoads(false);
  FreeFiles();
  gFlowScreen->argument = argument;
  for (uint32_t i = 0; i < kFlowScreenLoadCount; ++i) {
    gFlowScreen->loads[i] = FileWordRequest(kRequestedFiles[i], 0, "flow screen");
  }
}

void FlowScreenSpawn() {
  FlowScreenTaskCreate(rex::GuestAddressOfFunction<&FlowScreenWaitFiles>(), kFlowScreenPriority, kFlowScreenTaskName);
}

void FlowScreenRelease() {
  // The tasks end before the blocks are freed, because their descriptors hold addresses of those
  // blocks.
  TaskKillGroup(kFlowScreenGroupBits, kFlowScreenClassBits, 0u);
  for (rex::be<uint32_t>& task : gFlowScreen->tasks) task = 0;
  CloseLoads(false);
  FreeFiles();
}

void FlowScreenReset() {
  FlowScreenFiles& files = *gFlowScreen;
  for (rex::be<uint32_t>& task : files.tasks) task = 0;
  for (rex::be<uint32_t>& load : files.loads) load = 0;
  for (rex::be<uint32_t>& block : files.data) block = 0;
  for (rex::be<uint32_t>& sheet : files.sheets) sheet = 0;
}

// The load words are in request order, the targets are not: load 0, file 1328, goes to data word
// 2, and load 2, file 539, to sheet word 0. The requests still hold the same addresses afterwards,
// so FlowScreenKeepFiles has to follow before anything closes or frees them.
void FlowScreenTakeFiles() {
  FlowScreenFiles& files = *gFlowScreen;
  const auto data_of = [&](uint32_t load) -> uint32_t {
    return files.loads[load] == 0 ? 0 : rex::GuestPtr<LoadRequest>(files.loads[load])->data.Get();
  };
  files.data[2] = data_of(0);
  files.data[0] = data_of(1);
  files.sheets[0] = data_of(2);
  files.data[1] = data_of(3);
  files.sheets[1] = data_of(4);
  files.data[3] = data_of(5);
}

void FlowScreenKeepFiles() { CloseLoads(true); }

REX_FUNC(FlowScreenLoad);
REX_FUNC(FlowScreenSpawn);
REX_FUNC(FlowScreenRelease);
REX_FUNC(FlowScreenReset);
