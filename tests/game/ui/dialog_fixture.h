// The dialog's tests: a real renderer (the render tests' batch fixture), task
// manager and memory pool, the dialog closed and player 0 on controller 0;
// whatever dialog a test left open is closed at the end, and the pool's and
// the task manager's memory is freed.
#pragma once

#include <cstdint>

#include "game/core/tasks/task_manager.h"
#include "game/render/resources/pool.h"
#include "game/services/input/pads.h"
#include "game/ui/dialog/dialog.h"
#include "game/ui/dialog/dialog_globals.h"
#include "rex/cpu/guest_call.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "tests/game/render/batch_fixture.h"

namespace qvr1::testing {

// The guest address of a dialog state.
template <auto State>
uint32_t A() {
  return rex::GuestAddressOfFunction<State>();
}

class DialogFixture : public BatchTest {
 protected:
  void SetUp() override {
    BatchTest::SetUp();
    TaskSystemInit(64, 64);
    PoolCreate(64 * 1024);
    DialogReset();
    gPadBlock->player_map[0] = 0;
  }
  void TearDown() override {
    DialogClose();
    TaskRunAll();
    sdk::crt::free(gPoolState->buffer);
    sdk::crt::free(gTaskList->records);
    sdk::crt::free(gTaskList->free_ring);
    BatchTest::TearDown();
  }
  static uint32_t Update(uint32_t task) { return rex::GuestPtr<TaskRecord>(task)->update; }
  // Opens a dialog (kind 11, question 34) and lets it stand for one of `kind`
  // whose dialog task is in `state`; the dialog task.
  static TaskRecord& OpenIn(int32_t kind, uint32_t state) {
    EXPECT_EQ(DialogOpen(11, 0, 0, 0, 0, 0, 0, 0, 0, 34), 1);
    gDialog->kind = kind;
    TaskRecord& task = *rex::GuestPtr<TaskRecord>(gDialog->task);
    task.update = state;
    return task;
  }
};

}  // namespace qvr1::testing
