/*
 * Spawns a script task in a second context for the screen filter and radial line commands, and
 * calls those commands without running a script. Run puts a command's words on the thread's stack
 * for the length of the call; Frame then calls the hooks found in the task's work, runs the queued
 * objects and returns what they drew. Both need the work and thread addresses that SetUp stores.
 */
#include "tests/game/script/screen_effects_fixture.h"

#include <gtest/gtest.h>

#include <iterator>

#include "game/core/constants.h"
#include "game/core/math/math_types.h"
#include "game/core/tasks/task_manager.h"
#include "game/render/batch/prim_vertex.h"
#include "game/render/resources/pool.h"
#include "game/script/engine/constants.h"
#include "game/script/engine/script_context.h"
#include "game/script/engine/script_stack.h"
#include "game/script/event_objects/event_object_delete.h"
#include "game/script/event_objects/event_objects.h"
#include "game/script/filter/screen_filter.h"
#include "game/script/radial/radial_lines.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "tests/support/guest/test_image.h"
#include "tests/support/image_tables/script_image_tables.h"

namespace qvr1::testing {

void ScreenEffectsTest::SetUp() {
  BatchTest::SetUp();
  TestImage image;
  image.Float(core::kImageOneAddress, 1.0f).Float(core::kImageZeroAddress, 0.0f);
  for (const ImageWord& word : ScriptImageWords()) image.Word(word.address, word.value);
  PoolCreate(64 * 1024);
  TaskSystemInit(64, 8);
  ScriptContextsInit();
  ScriptContextAlloc(-1);
  slot_ = ScriptContextAlloc(-1);
  script_work_ = ScriptTaskSpawn(ScriptContextAddress(slot_), 0, 0) + kScriptTaskWorkOffset;
  thread_ = ScriptWorkAt(script_work_).thread;
  // The image's tables name the registered functions.
  struct Table {
    uint32_t methods, run;
  };
  // The objects are run through these tables, so a wrong entry stops the test before it can draw.
  for (const Table& table : {Table{kScreenFilterMethods, rex::GuestAddressOfFunction<&EventObjScreenFilterDraw>()},
                             Table{kRadialLineMethods, rex::GuestAddressOfFunction<&EventObjRadialLinesDraw>()}}) {
    ASSERT_EQ(rex::Load<uint32_t>(table.methods + 4 * kEventObjectDelete),
              rex::GuestAddressOfFunction<&EventObjectDelete>());
    ASSERT_EQ(rex::Load<uint32_t>(table.methods + 4 * kEventObjectRun), table.run);
  }
}

void ScreenEffectsTest::Run(Command command, std::initializer_list<uint32_t> words) {
  ScriptThread& thread = ScriptThreadAt(thread_);
  // Pushed last to first, which leaves the first word on top as word 0.
  for (auto word = std::rbegin(words); word != std::rend(words); ++word) ScriptPushWord(thread, *word);
  EXPECT_EQ(command(script_work_, thread_), kScriptContinue);
  for (size_t i = 0; i < words.size(); ++i) ScriptPopWord(thread);
}

std::vector<DrawnBatch> ScreenEffectsTest::Frame() {
  const ScriptTaskWork& work = ScriptWorkAt(script_work_);
  // No task runs the script here, so the hooks are called by hand, before the list runs, since
  // they may queue objects. A hook of 0 is an empty place.
  for (const uint32_t hook : {static_cast<uint32_t>(work.pre_hook_a), static_cast<uint32_t>(work.post_hook)}) {
    if (hook != 0) rex::GuestCall(hook, script_work_, thread_);
  }
  EventObjectListRun(gEventObjectList.address());
  return TakeDrawnBatches();
}

uint32_t ScreenEffectsTest::Packed(float r, float g, float b, float a) {
  // The packing function takes a guest address, hence the guest local.
  rex::GuestLocal<Vec4> colour;
  *colour = Vec4{r, g, b, a};
  return ColorPackArgb(colour.address());
}

}  // namespace qvr1::testing
