/*
 * Builds a small battle world in guest memory for the camera effect tests and gives them helpers
 * to drive it. Setup goes from memory and the resource pool through the loader, preparers, task
 * system and node pool to a zeroed battle work with one camera. The helpers then load packages,
 * send mode requests through CameraSetMode, and read the results back from the node and task
 * lists. Teardown releases the buffers before the base fixture closes.
 */
#include "tests/game/battle/camera_fx_fixture.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "game/battle/camera/camera_node.h"
#include "game/battle/camera/camera_switch.h"
#include "game/battle/camera/constants.h"
#include "game/battle/state/node_pool.h"
#include "game/core/data/run_once.h"
#include "game/core/memory/mem_heap.h"
#include "game/core/tasks/task_manager.h"
#include "game/platform/resources/shared_registry.h"
#include "game/platform/system/system_object.h"
#include "game/render/resources/pool.h"
#include "game/render/resources/relocators.h"
#include "game/services/loader/loader.h"
#include "rex/cpu/guest_call.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "tests/game/core/math_test_fixture.h"

namespace qvr1::testing {

namespace {

constexpr int32_t kCameraFxTasks = 64;
constexpr int32_t kCameraFxTaskUserSize = 64;

// Copies exactly three characters without the terminator, so the tag must have at least three.
void CameraFxPreparer(int index, uint32_t function, const char* tag) {
  gRunOnceTable->entries[index].function = function;
  std::copy_n(tag, 3, gRunOnceTable->entries[index].tag);
}

}  // namespace

void CameraFxTest::SetUp() {
  BatchTest::SetUp();
  SetUpMathImage();
  gSystem->resource_holder.object = SharedRegistryInit(MemAlloc(sizeof(SharedRegistry)));
  PoolCreate(kPoolBytes);
  loader_.emplace();
  RunOnceTable& table = *gRunOnceTable;
  // Cleared before the preparers are entered, as this would wipe them.
  table = RunOnceTable{};
  table.count = -1;
  CameraFxPreparer(0, rex::GuestAddressOfFunction<&RelocModelFile>(), "MDF");
  CameraFxPreparer(1, rex::GuestAddressOfFunction<&RelocResourcePack>(), "RPK");
  CameraFxPreparer(2, rex::GuestAddressOfFunction<&RelocModelDataMesh>(), "MDM");
  TaskSystemInit(kCameraFxTasks, kCameraFxTaskUserSize);
  NodePoolInit();
  *gBattleWork = gBattleWorkBlock.address();
  std::memset(rex::GuestPtr<uint8_t>(gBattleWorkBlock.address()), 0, sizeof(BattleWork));
  camera_ = MemAlloc(sizeof(CameraRecord));
  std::memset(rex::GuestPtr<uint8_t>(camera_), 0, sizeof(CameraRecord));
  // Target minus eye gives a view direction of (0, 0, -10), whose unit z is -1; the switch tests
  // expect these numbers.
  Camera().eye = Vec4{0.0f, 0.0f, 10.0f, 1.0f};
  Camera().target = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
  Work().shown_camera = camera_;
  Work().time_step = 1.0f;
  // One block holds both vectors, the direction right after the position. The direction has unit
  // length: 0.36 + 0.64 = 1.
  position_ = MemAlloc(2 * sizeof(Vec4));
  direction_ = position_ + sizeof(Vec4);
  *rex::GuestPtr<Vec4>(position_) = Vec4{1.0f, 2.0f, 3.0f, 1.0f};
  *rex::GuestPtr<Vec4>(direction_) = Vec4{0.0f, 0.6f, 0.8f, 1.0f};
}

void CameraFxTest::TearDown() {
  *gBattleWork = 0u;
  sdk::crt::free(gTaskList->records);
  sdk::crt::free(gTaskList->free_ring);
  // The loader goes before the pool buffer, which holds the data blocks that Requested hands to
  // it.
  loader_.reset();
  sdk::crt::free(gPoolState->buffer);
  BatchTest::TearDown();
}

// The bytes are copied in raw; a caller that needs the package prepared runs RunOnce on the
// returned address.
uint32_t CameraFxTest::Load(const FileBytes& file) {
  const auto size = static_cast<uint32_t>(file.bytes().size());
  const uint32_t block = PoolAlloc(size, 0, 0, 0);
  std::copy(file.bytes().begin(), file.bytes().end(), rex::GuestPtr<uint8_t>(block));
  return block;
}

uint32_t CameraFxTest::Requested(const FileBytes& file) {
  const uint32_t data = Load(file);
  const uint32_t handle = LoaderPools::Handle(1, data, static_cast<uint32_t>(file.bytes().size()), true);
  const uint32_t request = LoaderPools::Finished(data);
  LoaderReleaseData(handle);  // the request holds the only reference
  return request;
}

std::vector<uint32_t> CameraFxTest::Nodes(int32_t kind) {
  std::vector<uint32_t> nodes;
  // The result is a snapshot, so a caller may remove nodes while going through it. An empty list
  // gives an empty vector.
  for (uint32_t n = CameraNodeListOf(kind).first; n != 0; n = CameraNodeAt(n).next) nodes.push_back(n);
  return nodes;
}

void CameraFxTest::FighterTaskCommand(int32_t player, int32_t value, int32_t command) {
  // The value is narrowed to 32 bits first; otherwise a negative one would be sign-extended over
  // the player's word. Player 1, value 2, command 3 arrive as words 1, 2, 3, 0.
  CameraSetMode(kCameraModeFighterTask, static_cast<uint64_t>(player) << 32 | static_cast<uint32_t>(value),
                static_cast<uint64_t>(command) << 32);
}

void CameraFxTest::RequestAimed(int32_t mode) const {
  CameraSetMode(mode, static_cast<uint64_t>(position_) << 32 | direction_, 0);
}

std::vector<uint32_t> CameraFxTest::TasksRunning(uint32_t update) {
  std::vector<uint32_t> tasks;
  // The list ends at a tail record inside the task list itself, so the walk stops at that address
  // and not at 0.
  for (uint32_t task = gTaskList->head.next; task != gTaskList.address() + offsetof(TaskList, tail);
       task = rex::GuestPtr<TaskRecord>(task)->next) {
    if (rex::GuestPtr<TaskRecord>(task)->update == update) tasks.push_back(task);
  }
  return tasks;
}

// The blocks taken join no node list, so Nodes does not report them. Nothing happens if no more
// than the wanted number is free.
void CameraFxTest::LeaveFree(int32_t free) {
  while (kNodePoolBlocks - gNodePool->count > free) NodePoolAlloc();
}

}  // namespace qvr1::testing
