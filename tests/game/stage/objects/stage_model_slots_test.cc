// The scenery's model slots over the model code's synthetic files: the node
// slots of a table whose first word is its model file (the file's +28 table
// starts with the model data) and whose entries, eight bytes each from +8,
// belong to the model's nodes found by the end of their names; and the motion
// of a slot's instance and binding, which advances with the effect time and
// starts again at its motion's end. The script commands that fill, set and
// read the current stage model's slots by names in the script's data.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "game/core/data/prepared_blocks.h"
#include "game/script/engine/script_records.h"
#include "game/script/engine/script_stack.h"
#include "game/services/effects/effect_tasks.h"
#include "game/stage/control/stage_script_commands.h"
#include "game/stage/objects/effect_helpers.h"
#include "game/stage/objects/stage_objects.h"
#include "game/stage/records/effect_data.h"
#include "game/stage/records/stage_records.h"
#include "game/stage/records/stage_tables.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "tests/game/model/support/model_builder.h"
#include "tests/game/model/support/model_fixture.h"
#include "tests/support/host/log_capture.h"

namespace qvr1::testing {
namespace {

using StageModelSlotsTest = ModelTest;

constexpr uint32_t kNodes = 3;

// The node state table of a model of three nodes, "root", "stage_door" and "stage_lamp".
uint32_t NodeStateTable(GuestFile& file) {
  const uint32_t model = WriteModelData(file, {{.name = "root"}, {.name = "stage_door"}, {.name = "stage_lamp"}});
  const uint32_t model_file = file.Take(32);
  const uint32_t file_table = file.Take(16);
  rex::Store<uint32_t>(model_file + 28, file_table);
  rex::Store<uint32_t>(file_table, model);
  const uint32_t table = file.Take(8 + kNodeStateEntrySize * kNodes);
  rex::Store<uint32_t>(table, model_file);
  return table;
}

TEST_F(StageModelSlotsTest, SlotsAreFoundByTheEndOfTheNodesNameAndUnknownNamesTouchNothing) {
  GuestFile file(0x4000);
  const uint32_t table = NodeStateTable(file);
  const auto slot = [&](uint32_t node) { return rex::Load<int32_t>(table + 8 + kNodeStateEntrySize * node); };
  rex::GuestLocal<char[32]> name;
  const auto named = [&](const std::string& text) {
    rex::WriteGuestString(name.address(), text, 32);
    return name.address();
  };

  EffectNodeSlotSet(table, named("lamp"), 7);
  EffectNodeSlotSet(table, named("stage_door"), 5);
  EXPECT_EQ(slot(1), 5);
  EXPECT_EQ(slot(2), 7);
  EXPECT_EQ(EffectNodeSlotGet(table, named("door")), 5);
  EXPECT_EQ(EffectNodeSlotGet(table, named("lamp")), 7);

  EffectNodeSlotSet(table, named("window"), 9);  // no such node: nothing written
  for (uint32_t node = 0; node < kNodes; ++node) EXPECT_NE(slot(node), 9) << node;
  EXPECT_EQ(rex::Load<uint32_t>(table + 4), 0u);
  EXPECT_EQ(EffectNodeSlotGet(table, named("window")), -1);
}

// The script commands on the current variant's stage model: the names are
// offsets into the script's data and must end inside it.
TEST_F(StageModelSlotsTest, TheScriptCommandsFillSetAndReadTheStageModelsSlotsByNamesInTheScriptsData) {
  GuestFile file(0x4000);
  const uint32_t table = NodeStateTable(file);
  rex::Store<int32_t>(table + 4, kNodes);
  const uint32_t slots = file.Take(sizeof(StageModelSlot));
  rex::GuestPtr<StageModelSlot>(slots)->states = table;
  const uint32_t entry = file.Take(2 * kEffectWorkEntrySize);
  rex::GuestPtr<StageVariant>(entry)[1].slots = slots;
  gEffectWork->installed.entries = entry;
  gEffectWork->current_index = 1;
  const auto slot = [&](uint32_t node) { return rex::Load<int32_t>(table + 8 + kNodeStateEntrySize * node); };

  constexpr char kData[] = "lamp\0door\0window\0roof";  // "roof" ends outside the data
  const uint32_t data = file.Take(sizeof(kData));
  std::memcpy(rex::GuestPtr<char>(data), kData, sizeof(kData));
  rex::GuestLocal<ScriptThread> thread;
  rex::GuestLocal<std::array<uint8_t, kScriptStackBytes>> stack;
  thread->v[kRegStackBase] = stack.address();
  thread->v[kRegStack] = stack.address() + kScriptStackBytes;
  thread->v[kRegDataStart] = data;
  thread->data_end = data + sizeof(kData) - 1;
  const auto run = [&](uint32_t (*command)(uint32_t, uint32_t), std::vector<int32_t> words) {
    for (auto w = words.rbegin(); w != words.rend(); ++w) ScriptPushWord(*thread, static_cast<uint32_t>(*w));
    EXPECT_EQ(command(0, thread.address()), 1u);
    for (size_t k = 0; k < words.size(); ++k) ScriptPopWord(*thread);
    return static_cast<int32_t>(thread->v[0]);
  };

  run(EffectCmdFillNodeSlots, {9});
  for (uint32_t node = 0; node < kNodes; ++node) EXPECT_EQ(slot(node), 9) << node;
  run(EffectCmdSetNodeSlot, {5, 4});  // "door"
  run(EffectCmdSetNodeSlot, {0, 6});  // "lamp"
  EXPECT_EQ(slot(1), 4);
  EXPECT_EQ(slot(2), 6);
  EXPECT_EQ(run(EffectCmdGetNodeSlot, {5}), 4);
  EXPECT_EQ(run(EffectCmdGetNodeSlot, {10}), -1) << "no node named window";
  run(EffectCmdSetNodeSlot, {10, 1});
  LogCapture log;
  for (const int32_t outside : {17, 22, 100, -1}) {
    EXPECT_EQ(run(EffectCmdGetNodeSlot, {outside}), -1) << outside;
    run(EffectCmdSetNodeSlot, {outside, 1});
  }
  EXPECT_EQ(log.Count("EffectCmdGetNodeSlot: no node name ends inside the script's data at offset 0x11"), 1u);
  for (uint32_t node = 0; node < kNodes; ++node) EXPECT_NE(slot(node), 1) << node;

  rex::Store<int32_t>(table + 4, 0);  // no slots: the fill writes nothing
  run(EffectCmdFillNodeSlots, {3});
  EXPECT_EQ(slot(0), 9);
  gEffectWork->installed.entries = 0;
  gEffectWork->current_index = 0;
}

TEST_F(StageModelSlotsTest, ASlotsInstanceAndBindingAdvanceWithTheEffectTimeAndStartAgainAtTheMotionsEnd) {
  GuestFile file(0x10000);
  const uint32_t model_file = WriteModelFile(file, {{.name = "Root"}, {.name = "Arm", .parent = 0}}, {}, 0);
  TrackPlan track{.rotation = {{0, 0, 0, 0}}, .translation = {{0, 0, 0, 0}, {3, 1, 1, 1}}};
  const uint32_t motion = WriteMotionSet(file, {{"Root", "Arm"}, {{.frames = 4, .tracks = {track, track}}}});
  PreparedBlockRecord(motion);
  const uint32_t motions = file.Take(4);
  rex::Store<uint32_t>(motions, motion);
  namespace st = qvr1::stage;
  const uint32_t record = file.Take(st::kModelRecordSize);
  rex::Store<int32_t>(record + st::kModelInstanceMotionCount, 1);
  rex::Store<int32_t>(record + st::kModelBindingMotionCount, 1);
  rex::Store<uint32_t>(record + st::kModelData, model_file);
  rex::Store<uint32_t>(record + st::kModelInstanceMotions, motions);
  rex::Store<uint32_t>(record + st::kModelBindingMotions, motions);
  const uint32_t slot = file.Take(sizeof(StageModelSlot));
  StageModelSlotBuild(record, slot);
  const StageModelSlot& built = *rex::GuestPtr<StageModelSlot>(slot);
  ASSERT_NE(built.model_anim, 0u);
  ASSERT_NE(built.binding_anim, 0u);
  StageModelAnim& instance = *rex::GuestPtr<StageModelAnim>(built.model_anim);
  StageModelAnim& binding = *rex::GuestPtr<StageModelAnim>(built.binding_anim);
  ASSERT_NE(instance.object, 0u);
  ASSERT_NE(binding.object, 0u);

  gEffectWork->time_step = 2.0f;
  std::vector<float> instance_times, binding_times;
  for (int frame = 0; frame < 3; ++frame) {
    StageObjectAnimate(slot);
    StageObjectBindingAdvance(slot);
    instance_times.push_back(instance.time);
    binding_times.push_back(binding.time);
  }
  const std::vector<float> expected = {2.0f, 0.0f, 2.0f};  // 4.0 is the end of four frames
  EXPECT_EQ(instance_times, expected);
  EXPECT_EQ(binding_times, expected);

  gEffectWork->time_step = -1.0f;  // a paused effect time moves nothing
  StageObjectAnimate(slot);
  StageObjectBindingAdvance(slot);
  EXPECT_EQ(instance.time, 2.0f);
  EXPECT_EQ(binding.time, 2.0f);
}

}  // namespace
}  // namespace qvr1::testing
