// The node offset command over a real model file with a switch tree: the
// node found by key, depth first with the selection cursor in step, its
// selected alternative or alternative 0, the first of two equal keys, the
// offset accumulating, and the cases that change nothing.
#include <gtest/gtest.h>

#include <bit>
#include <optional>
#include <string>
#include <vector>

#include "game/model/create/instance_create.h"
#include "game/model/data/model_file.h"
#include "game/model/instance/model_instance.h"
#include "game/script/engine/constants.h"
#include "game/script/models/node_offset_command.h"
#include "tests/game/script/model_slot_fixture.h"
#include "tests/game/script/operand_words.h"
#include "tests/support/host/log_capture.h"

namespace {

using qvr1::testing::Bits;

using qvr1::testing::LogCapture;
using qvr1::testing::LogHas;
using qvr1::testing::NodePlan;
using qvr1::testing::SwitchPlan;

constexpr int32_t kOffsetModelSlot = 11;
constexpr int32_t kSwitchNodes = 5;
constexpr int32_t kAlternatives = 2;
// Pre-order: 0 the root; 1 its child with 2 below; 3 the child's sibling with
// 4 below, whose key repeats node 2's.
constexpr uint32_t kKeys[kSwitchNodes] = {0x10, 0x20, 0x30, 0x40, 0x30};
// Only node 3 selects alternative 1, so a cursor out of step shows there.
constexpr int32_t kSelections[kSwitchNodes] = {0, 0, 0, 1, 0};

// Names one alternative of one switch node; the defaulted equality lets whole lists of them be
// compared.
struct Found {
  int32_t node, alternative;
  bool operator==(const Found&) const = default;
};

// Builds five switch nodes with two alternatives each, a selection table over them and an instance
// made from that table. The tests change selections, run the command and scan the alternatives to
// see which one moved.
class NodeOffsetTest : public qvr1::testing::ModelSlotTest {
 protected:
  void SetUp() override {
    ModelSlotTest::SetUp();
    const std::vector<NodePlan> nodes = {{.name = "Hips"}};
    std::vector<SwitchPlan> switches;
    const int parents[kSwitchNodes] = {-1, 0, 1, 0, 3};
    // Parents are given in pre-order, so the loop index is also the node's number. Node 2 gets no
    // second alternative, for the case where the selected one is empty.
    for (int s = 0; s < kSwitchNodes; ++s) {
      switches.push_back(
          {.parent = parents[s], .alternatives = {nodes[0], s == 2 ? std::nullopt : std::optional(nodes[0])}});
    }
    file_ = qvr1::testing::WriteModelFile(*files_, nodes, switches, kAlternatives);
    for (int s = 0; s < kSwitchNodes; ++s) Switch(s).key = kKeys[s];
    // The order matters: the selection is created from the file and the instance from the
    // selection, so each must exist before the next.
    selection_ = SwitchSelectionCreate(file_, 0);
    ASSERT_NE(selection_, 0u);
    for (int s = 0; s < kSwitchNodes; ++s) SwitchSelectionEntries(selection_)[s].selected = kSelections[s];
    const uint32_t instance = ModelInstanceFromFile(selection_, 0, 0);
    ASSERT_NE(instance, 0u);
    Slot(kOffsetModelSlot).instance = instance;
    // Puts the translations at a known start, as Moved recognises a moved node by its difference
    // from zero.
    Reset();
  }
  SwitchNode& Switch(int32_t s) {
    // Treats the switch nodes as one array that begins at the root, so index s matches kKeys,
    // kSelections and the entries of the selection table.
    return rex::GuestPtr<SwitchNode>(rex::GuestPtr<ModelFile>(file_)->switch_root.address())[s];
  }
  // Null for an empty alternative, which in this tree is node 2's alternative 1; callers must test
  // for it.
  HierNode* Alternative(int32_t s, int32_t a) {
    const uint32_t node = Switch(s).alternatives.get()[a].node.address();
    return node != 0 ? rex::GuestPtr<HierNode>(node) : nullptr;
  }
  uint32_t Offset(uint32_t key, float x, float y, float z, int32_t model_slot = kOffsetModelSlot) {
    // The offset is passed as z, y, x in words 0 to 2, followed by the key and the model slot.
    return Run(EventCmdModelNodeOffset, {Bits(z), Bits(y), Bits(x), key, static_cast<uint32_t>(model_slot)});
  }
  // The alternatives whose translation moved from (0, 0, 0, 1).
  std::vector<Found> Moved() {
    std::vector<Found> moved;
    for (int32_t s = 0; s < kSwitchNodes; ++s) {
      for (int32_t a = 0; a < kAlternatives; ++a) {
        const HierNode* node = Alternative(s, a);
        if (node == nullptr) continue;
        if (node->translation.x != 0.0f || node->translation.y != 0.0f || node->translation.z != 0.0f) {
          moved.push_back({s, a});
        }
        // Checked on each scan, so a command that added to all four components would fail here. A
        // test that gives w another value must not use this scan.
        EXPECT_EQ(node->translation.w, 1.0f) << "w stays";
      }
    }
    return moved;
  }
  void Reset() {
    for (int32_t s = 0; s < kSwitchNodes; ++s) {
      for (int32_t a = 0; a < kAlternatives; ++a) {
        if (HierNode* node = Alternative(s, a)) node->translation = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
      }
    }
  }

  uint32_t file_ = 0, selection_ = 0;
};

TEST_F(NodeOffsetTest, TheFirstNodeWithTheKeyMovesItsSelectedAlternative) {
  struct Case {
    const char* what;
    uint32_t key;
    int32_t node, selected;  // the selection given to `node` first
    std::vector<Found> moved;
  };
  // To reach node 3 the search must pass nodes 1 and 2 and move the cursor past both. A cursor
  // that lagged behind would read a selection of 0 and move alternative 0 instead of 1. Key 0x30
  // belongs to nodes 2 and 4, and the expected list shows that node 4 stays still.
  const Case cases[] = {
      {"the root", 0x10, 0, 0, {{0, 0}}},
      {"a child, alternative 1 selected", 0x20, 1, 1, {{1, 1}}},
      {"past a subtree, the cursor in step", 0x40, 3, 1, {{3, 1}}},
      {"two nodes with the key: the first in pre-order", 0x30, 2, 0, {{2, 0}}},
      {"no selection: alternative 0", 0x20, 1, -1, {{1, 0}}},
      {"an empty alternative selected: alternative 0", 0x30, 2, 1, {{2, 0}}},
      {"no node with the key", 0x77, 0, 0, {}},
  };
  for (const Case& c : cases) {
    Reset();
    // All selections are restored first, because the case before may have changed one; then the
    // case's own is set.
    for (int s = 0; s < kSwitchNodes; ++s) SwitchSelectionEntries(selection_)[s].selected = kSelections[s];
    SwitchSelectionEntries(selection_)[c.node].selected = c.selected;
    EXPECT_EQ(Offset(c.key, 1.0f, -2.0f, 0.5f), kScriptContinue) << c.what;
    EXPECT_EQ(Moved(), c.moved) << c.what;
  }
}

TEST_F(NodeOffsetTest, TheOffsetAccumulates) {
  HierNode& node = *Alternative(3, 1);
  // Starts away from zero so that adding can be told from overwriting: x is 0.5 + 1 + 1 = 2.5, z
  // is 2 + 0 - 3 = -1, and w keeps its unusual 7.
  node.translation = Vec4{0.5f, 1.0f, 2.0f, 7.0f};
  Offset(0x40, 1.0f, 0.0f, 0.0f);
  Offset(0x40, 1.0f, 0.0f, -3.0f);
  EXPECT_EQ(static_cast<float>(node.translation.x), 2.5f);
  EXPECT_EQ(static_cast<float>(node.translation.y), 1.0f);
  EXPECT_EQ(static_cast<float>(node.translation.z), -1.0f);
  EXPECT_EQ(static_cast<float>(node.translation.w), 7.0f);
}

TEST_F(NodeOffsetTest, ChangesNothingWithoutAModelAndRefusesWhatTheTablesDoNotHold) {
  {
    SCOPED_TRACE("a selection outside the alternatives moves alternative 0 (logged)");
    LogCapture log;
    // Valid alternatives are 0 and 1, so 2 is the first number outside them.
    SwitchSelectionEntries(selection_)[3].selected = kAlternatives;
    Offset(0x40, 1.0f, 0.0f, 0.0f);
    EXPECT_EQ(Moved(), (std::vector<Found>{{3, 0}}));
    EXPECT_TRUE(LogHas(log, "outside its 2 alternatives"));
    // Needed for the last check of this test, which expects that nothing has moved.
    Reset();
  }
  {
    SCOPED_TRACE("a model slot past the table");
    LogCapture log;
    EXPECT_EQ(Offset(0x10, 1.0f, 0.0f, 0.0f, 32), kScriptContinue);
    EXPECT_TRUE(LogHas(log, "model slot 32"));
  }
  // Slot 12 was never given an instance.
  EXPECT_EQ(Offset(0x10, 1.0f, 0.0f, 0.0f, kOffsetModelSlot + 1), kScriptContinue) << "an empty slot";
  InstanceAt(Slot(kOffsetModelSlot).instance).selection = 0;
  EXPECT_EQ(Offset(0x10, 1.0f, 0.0f, 0.0f), kScriptContinue) << "an instance without a selection";
  // One scan covers the three calls before it: the slot past the table, the empty slot and the
  // instance without a selection.
  EXPECT_TRUE(Moved().empty());
}

}  // namespace
