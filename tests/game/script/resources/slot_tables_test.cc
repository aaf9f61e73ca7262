// The event resource slot tables and their release commands: what a release
// gives back (the loader's references, the pool's blocks, the scene lights),
// -1 for every slot of the calling context only, the camera light kept by a
// single light release, the model view unbound with its model slot, and slot
// numbers outside a table refused.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "game/model/light/scene_lights.h"
#include "game/script/engine/script_context.h"
#include "game/script/engine/script_stack.h"
#include "game/script/loading/release_commands.h"
#include "game/script/model_views/model_views.h"
#include "game/script/resources/slot_tables.h"
#include "rex/memory/guest_access.h"
#include "tests/game/render/game_pool.h"
#include "tests/game/script/script_fixture.h"
#include "tests/game/services/loader_pools.h"

namespace {

using qvr1::testing::GamePool;
using qvr1::testing::HandleReferences;
using qvr1::testing::HandlesTaken;
using qvr1::testing::LoaderPools;

// True while the light is on the scene light pool's active list.
bool LightInUse(uint32_t light) {
  // The list is linked by guest addresses, so the walk ends at address 0, and an empty list, whose
  // head is 0, gives false at once.
  for (uint32_t at = gSceneLightPool->head.address(); at != 0; at = rex::GuestPtr<SceneLight>(at)->next.address()) {
    if (at == light) return true;
  }
  return false;
}

// Gives a test two allocated contexts and one task in context 1. The release commands get that
// task's work record and thread, so they act for context 1, while anything stored under context 0
// must survive.
class SlotTablesTest : public qvr1::testing::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    // Pool and loader are optionals so that they are built here, after the base fixture has set
    // up, and not when the fixture object is constructed.
    pool_.emplace();
    loader_.emplace();
    SceneLightPoolInit();
    ScriptContextAlloc(-1);
    slot_ = ScriptContextAlloc(-1);  // context 1, so that context 0 shows what a release must not touch
    task_ = ScriptTaskSpawn(ScriptContextAddress(slot_), 0, 0);
    work_ = task_ + kScriptTaskWorkOffset;
  }
  void TearDown() override {
    // The teardown runs in the reverse order of SetUp: the loader goes before the pool, and both
    // go before the base fixture.
    loader_.reset();
    pool_.reset();
    ScriptTest::TearDown();
  }
  // Runs the command with stack word 0 = number.
  void Run(uint32_t (*command)(uint32_t, uint32_t), int32_t number) {
    // The command must return 1, and the word pushed for it is popped again, so a test can call
    // Run repeatedly without the stack growing. A number of -1 goes onto the stack as 0xFFFFFFFF.
    const uint32_t thread = ScriptWorkAt(work_).thread;
    ScriptPushWord(ScriptThreadAt(thread), static_cast<uint32_t>(number));
    EXPECT_EQ(command(work_, thread), 1u);
    ScriptPopWord(ScriptThreadAt(thread));
  }

  std::optional<GamePool> pool_;
  std::optional<LoaderPools> loader_;
  int32_t slot_ = 0;
  uint32_t task_ = 0;
  uint32_t work_ = 0;
};

TEST_F(SlotTablesTest, ModelSlotReleaseDropsItsHandlesAndBlocksZeroesTheSlotAndUnbindsItsView) {
  EventModelSlot& slot = (*gEventModelSlots)[slot_][3];
  // The two references stand for this slot and for the same slot of context 0, set below.
  // Releasing one slot must therefore bring the count from 2 to 1.
  const uint32_t shared = LoaderPools::Handle(2);  // also held elsewhere
  slot.tracked_handle = shared;
  slot.extra_handle = LoaderPools::Handle(1);
  slot.motion_handles[0] = LoaderPools::Handle(1);
  // A second motion handle, well apart from the first, so that a release which stopped after entry
  // 0 would leave a handle taken.
  slot.motion_handles[11] = LoaderPools::Handle(1);
  // Counted before the three blocks are taken, so the same number after the release means that all
  // three went back to the pool.
  const int32_t blocks = GamePool::BlocksInUse();
  slot.track_states = GamePool::Block(64);
  slot.instance = GamePool::Block(64);
  slot.mesh = GamePool::Block(64);
  slot.adjust = 2.0f;
  (*gEventModelSlots)[0][3].tracked_handle = shared;
  // The view is bound to slot 3 and shown, so that the release has a binding to undo. Without this
  // the check that it is not shown would pass for a view that was never up.
  EventModelViewSet(gEventModelViews.address(), ScriptContextAddress(slot_), 3, rex::GuestAddressOf(&slot));
  EventModelViewShow(gEventModelViews.address(), ScriptContextAddress(slot_), 3, 1);

  Run(EventCmdModelSlotRelease, 3);
  EXPECT_EQ(HandleReferences(shared), 1) << "the other context's slot keeps its reference";
  EXPECT_EQ(HandlesTaken(), 1) << "the slot's own handles are free";
  EXPECT_EQ(GamePool::BlocksInUse(), blocks) << "the track states, the instance and the mesh are freed";
  EXPECT_EQ(slot.adjust, 0.0f);
  EXPECT_EQ(slot.mesh, 0u);
  EXPECT_EQ(EventModelViewIsShown(gEventModelViews.address(), ScriptContextAddress(slot_), 3), 0);
  EXPECT_EQ((*gEventModelSlots)[0][3].tracked_handle, shared) << "the other context's slot is kept";

  // The slot is now zeroed. A release that still dropped a reference would take the shared handle
  // away from context 0.
  Run(EventCmdModelSlotRelease, 3);
  EXPECT_EQ(HandleReferences(shared), 1) << "an empty slot releases nothing";
  EXPECT_EQ(HandlesTaken(), 1);
  EXPECT_EQ(GamePool::BlocksInUse(), blocks);
}

// Every record of both contexts holds a reference of one handle; -1 drops the
// calling context's, a number drops one, and the other context's records are kept.
struct ReleaseCase {
  const char* name;
  uint32_t (*command)(uint32_t, uint32_t);
  int32_t records;
  uint32_t (*handle_word)(int32_t context, int32_t record);  // guest address of the record's handle
};

// The address taken is that of the record itself, so this fits only tables whose records begin
// with their handle word. Passing the table as a template argument gives a plain function pointer
// for the case table.
template <auto& Table>
uint32_t HandleOf(int32_t context, int32_t record) {
  return rex::GuestAddressOf(&(*Table)[context][record]);
}

const ReleaseCase kReleaseCases[] = {
    {"model slots", EventCmdModelSlotRelease, kEventModelSlots, HandleOf<gEventModelSlots>},
    {"pictures", EventCmdPictureRelease, kEventPictures, HandleOf<gPictureRecords>},
    {"camera slots", EventCmdCameraSlotRelease, kEventCameraSlots, HandleOf<gEventCameraSlots>},
    {"data slots", EventCmdDataSlotRelease, kEventDataSlots, HandleOf<gEventDataSlots>},
};

TEST_F(SlotTablesTest, EveryReleaseCommandDropsOneSlotOrEverySlotOfItsContext) {
  for (const ReleaseCase& c : kReleaseCases) {
    SCOPED_TRACE(c.name);
    // One handle serves both contexts, so its count tells how many records still hold it. With 4
    // records per context it would go 8, then 7 after the single release, then 4 after -1.
    const uint32_t handle = LoaderPools::Handle(2 * c.records);
    for (int32_t context = 0; context < 2; ++context) {
      for (int32_t r = 0; r < c.records; ++r) rex::Store<uint32_t>(c.handle_word(context, r), handle);
    }
    Run(c.command, 1);
    EXPECT_EQ(HandleReferences(handle), 2 * c.records - 1);
    EXPECT_EQ(rex::Load<uint32_t>(c.handle_word(slot_, 1)), 0u);
    // Record 1 is already empty, so -1 drops one reference fewer than the context has records.
    Run(c.command, -1);
    EXPECT_EQ(HandleReferences(handle), c.records) << "the other context's records keep theirs";
    EXPECT_EQ(rex::Load<uint32_t>(c.handle_word(slot_, c.records - 1)), 0u);
    EXPECT_EQ(rex::Load<uint32_t>(c.handle_word(0, c.records - 1)), handle);
    // The first number past the table, and below it a negative number other than -1: neither may
    // change the count or be taken for the whole context.
    Run(c.command, c.records);
    EXPECT_EQ(HandleReferences(handle), c.records) << "a slot past the table is refused";
    Run(c.command, -2);
    EXPECT_EQ(HandleReferences(handle), c.records);
  }
}

TEST_F(SlotTablesTest, LightReleaseOfOneLightKeepsTheCameraLightAndMinusOneFreesIt) {
  EventLightEntry(&lights)[kEventLightEntries] = (*gEventLights)[slot_];
  std::vector<uint32_t> scene_lights;
  for (int32_t e = 0; e < kEventLightEntries; ++e) {
    // Entry 0, the camera light, gets a scene light too, so the pool's count starts at
    // kEventLightEntries.
    scene_lights.push_back(SceneLightAlloc());
    lights[e].scene_light = scene_lights.back();
  }
  const uint32_t handle = LoaderPools::Handle(1);
  lights[1].handle = handle;

  // A light number n stands for entry n + 1, which is why the handle was put in entry 1. A freed
  // handle reads -1, not 0.
  Run(EventCmdLightRelease, 0);
  EXPECT_EQ(HandleReferences(handle), -1) << "light 0's file is released";
  EXPECT_FALSE(LightInUse(scene_lights[1])) << "light 0 is entry 1";
  EXPECT_EQ(gSceneLightPool->count, kEventLightEntries - 1);
  EXPECT_EQ(lights[0].scene_light, scene_lights[0]);
  // Light 14 is entry 15, the last of 16, and light 15 would be entry 16. The pool's count thus
  // goes from 16 to 15, to 14, stays at 14 for the refused number, and drops to 0 with -1.
  Run(EventCmdLightRelease, 14);
  EXPECT_FALSE(LightInUse(scene_lights[15]));
  EXPECT_EQ(gSceneLightPool->count, kEventLightEntries - 2);
  Run(EventCmdLightRelease, 15);
  EXPECT_EQ(gSceneLightPool->count, kEventLightEntries - 2) << "light 15 would be past the block";
  Run(EventCmdLightRelease, -1);
  EXPECT_EQ(gSceneLightPool->count, 0) << "the camera light of entry 0 goes too";
  EXPECT_FALSE(LightInUse(scene_lights[0]));
}

}  // namespace
