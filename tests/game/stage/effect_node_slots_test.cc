// A scenery object's node slots: a table whose first word is its model file
// (the file's +28 table starts with the model data) and whose entries, eight
// bytes each from +8, belong to the model's nodes found by the end of their names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/stage/objects/effect_helpers.h"
#include "game/stage/system/stage_records.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "tests/game/model/support/model_builder.h"
#include "tests/game/model/support/model_fixture.h"

namespace qvr1::testing {
namespace {

using EffectNodeSlotsTest = ModelTest;

TEST_F(EffectNodeSlotsTest, SlotsAreFoundByTheEndOfTheNodesNameAndUnknownNamesTouchNothing) {
  GuestFile file(0x4000);
  const uint32_t model = WriteModelData(file, {{.name = "root"}, {.name = "stage_door"}, {.name = "stage_lamp"}});
  const uint32_t model_file = file.Take(32);
  const uint32_t file_table = file.Take(16);
  rex::Store<uint32_t>(model_file + 28, file_table);
  rex::Store<uint32_t>(file_table, model);
  constexpr uint32_t kNodes = 3;
  const uint32_t table = file.Take(8 + kNodeStateEntrySize * kNodes);
  rex::Store<uint32_t>(table, model_file);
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

}  // namespace
}  // namespace qvr1::testing
