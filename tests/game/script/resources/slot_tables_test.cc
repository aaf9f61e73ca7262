// The event resource slot tables and their release commands: what a release
// drops and in which order, -1 for every slot of the calling context only,
// the camera light kept by a single light release, the model view unbound
// with its model slot, and slot numbers outside a table refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/script/engine/script_context.h"
#include "game/script/engine/script_stack.h"
#include "game/script/loading/release_commands.h"
#include "game/script/model_views/model_views.h"
#include "game/script/resources/slot_tables.h"
#include "rex/memory/guest_access.h"
#include "tests/game/script/script_fixture.h"
#include "tests/support/step_recorder.h"

namespace {

using qvr1::testing::StepRecorder;
using qvr1::testing::Steps;

class SlotTablesTest : public qvr1::testing::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    recorder_.otherwise = qvr1::testing::kSkip;
    ScriptContextAlloc(-1);
    slot_ = ScriptContextAlloc(-1);  // context 1, so that context 0 shows what a release must not touch
    task_ = ScriptTaskSpawn(ScriptContextAddress(slot_), 0, 0);
    work_ = task_ + kScriptTaskWorkOffset;
  }
  // Runs the command with stack word 0 = number and returns the steps heard, each with its argument.
  Steps Run(uint32_t (*command)(uint32_t, uint32_t), int32_t number) {
    const uint32_t thread = ScriptWorkAt(work_).thread;
    ScriptPushWord(ScriptThreadAt(thread), static_cast<uint32_t>(number));
    recorder_.heard.clear();
    EXPECT_EQ(command(work_, thread), 1u);
    ScriptPopWord(ScriptThreadAt(thread));
    Steps out;
    for (const qvr1::testing::HeardStep& step : recorder_.heard) {
      out.push_back(step.name + "(" + std::to_string(std::get<uint32_t>(step.arguments.front())) + ")");
    }
    return out;
  }

  StepRecorder recorder_;
  StepWatchScope watch_{recorder_};
  int32_t slot_ = 0;
  uint32_t task_ = 0;
  uint32_t work_ = 0;
};

TEST_F(SlotTablesTest, ModelSlotReleaseDropsHandlesThenBlocksZeroesTheSlotAndUnbindsItsView) {
  EventModelSlot& slot = (*gEventModelSlots)[slot_][3];
  slot.tracked_handle = 0x100;
  slot.extra_handle = 0x108;
  slot.motion_handles[0] = 0x10C;
  slot.motion_handles[11] = 0x138;
  slot.track_states = 0x200;
  slot.instance = 0x204;
  slot.mesh = 0x208;
  slot.adjust = 2.0f;
  (*gEventModelSlots)[0][3].tracked_handle = 0x999;
  EventModelViewSet(gEventModelViews.address(), ScriptContextAddress(slot_), 3, rex::GuestAddressOf(&slot));
  EventModelViewShow(gEventModelViews.address(), ScriptContextAddress(slot_), 3, 1);

  EXPECT_EQ(Run(EventCmdModelSlotRelease, 3),
            (Steps{"LoaderReleaseData(256)", "LoaderReleaseData(264)", "LoaderReleaseData(268)",
                   "LoaderReleaseData(312)", "PoolFree(512)", "PoolFree(516)", "PoolFree(520)"}));
  EXPECT_EQ(slot.adjust, 0.0f);
  EXPECT_EQ(slot.mesh, 0u);
  EXPECT_EQ(EventModelViewIsShown(gEventModelViews.address(), ScriptContextAddress(slot_), 3), 0);
  EXPECT_EQ((*gEventModelSlots)[0][3].tracked_handle, 0x999u) << "the other context's slot is kept";
  EXPECT_EQ(Run(EventCmdModelSlotRelease, 3), Steps{}) << "an empty slot releases nothing";
}

// Every record of the calling context holds one handle; -1 drops them all, a
// number drops one, and the other context's records are kept.
struct ReleaseCase {
  const char* name;
  uint32_t (*command)(uint32_t, uint32_t);
  int32_t records;
  uint32_t (*handle_word)(int32_t context, int32_t record);  // guest address of the record's handle
};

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
    for (int32_t context = 0; context < 2; ++context) {
      for (int32_t r = 0; r < c.records; ++r) rex::Store<uint32_t>(c.handle_word(context, r), 0x1000 + r);
    }
    EXPECT_EQ(Run(c.command, 1), Steps{"LoaderReleaseData(4097)"});
    EXPECT_EQ(rex::Load<uint32_t>(c.handle_word(slot_, 1)), 0u);
    EXPECT_EQ(Run(c.command, -1).size(), static_cast<size_t>(c.records - 1));
    EXPECT_EQ(rex::Load<uint32_t>(c.handle_word(slot_, c.records - 1)), 0u);
    EXPECT_EQ(rex::Load<uint32_t>(c.handle_word(0, c.records - 1)), 0x1000u + c.records - 1);
    EXPECT_EQ(Run(c.command, c.records), Steps{}) << "a slot past the table is refused";
    EXPECT_EQ(Run(c.command, -2), Steps{});
  }
}

TEST_F(SlotTablesTest, LightReleaseOfOneLightKeepsTheCameraLightAndMinusOneFreesIt) {
  EventLightEntry(&lights)[kEventLightEntries] = (*gEventLights)[slot_];
  for (int32_t e = 0; e < kEventLightEntries; ++e) lights[e].scene_light = 0x300 + e;
  lights[1].handle = 0x400;

  EXPECT_EQ(Run(EventCmdLightRelease, 0), (Steps{"LoaderReleaseData(1024)", "SceneLightFree(769)"}));
  EXPECT_EQ(lights[0].scene_light, 0x300u);
  EXPECT_EQ(Run(EventCmdLightRelease, 14), Steps{"SceneLightFree(783)"});
  EXPECT_EQ(Run(EventCmdLightRelease, 15), Steps{}) << "light 15 would be past the block";
  const Steps all = Run(EventCmdLightRelease, -1);
  ASSERT_EQ(all.size(), 14u);
  EXPECT_EQ(all.front(), "SceneLightFree(768)") << "the camera light of entry 0 goes too";
}

}  // namespace
