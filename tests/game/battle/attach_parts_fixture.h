// The attached parts' suites: the camera effects' fixture (pools, loader
// pools, tasks, battle work) with the part records and tables emptied, the
// image's angle constants, and fighters whose model slots hold instances of
// synthetic models built by the model code's test support.
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/battle/fighter_core/constants.h"
#include "game/battle/parts/attach_parts_life.h"
#include "game/battle/parts/attach_parts_records.h"
#include "game/battle/state/character_table.h"
#include "game/battle/state/fighter_work.h"
#include "game/core/memory/mem_heap.h"
#include "game/core/tasks/task_manager.h"
#include "game/model/create/instance_create.h"
#include "game/model/instance/model_instance.h"
#include "game/model/pose/world_walk.h"
#include "rex/cpu/guest_call.h"
#include "tests/game/battle/attach_part_tables.h"
#include "tests/game/battle/camera_fx_fixture.h"
#include "tests/game/model/support/model_builder.h"

namespace qvr1::testing {

inline constexpr float kTestAngleUnit = static_cast<float>(2.0 * 3.14159265358979323846 / 65536.0);

class AttachPartsTest : public CameraFxTest {
 protected:
  void SetUp() override {
    CameraFxTest::SetUp();
    rex::Store<float>(qvr1::fighter::kAngleToRadians, kTestAngleUnit);
    rex::Store<float>(qvr1::fighter::kRadiansToAngle, static_cast<float>(65536.0 / (2.0 * 3.14159265358979323846)));
    *gAttachPartControl = 0u;
    ClearAttachPartTables();
    row_ = MemAlloc(sizeof(CharacterRow));
    std::memset(rex::GuestPtr<uint8_t>(row_), 0, sizeof(CharacterRow));
    rex::GuestPtr<CharacterRow>(row_)->model_slots = kAttachPartSlots;
    for (int32_t p = 0; p < 2; ++p) {
      FighterWork& f = Fighter(p);
      f.player_index = p;
      f.character_row = row_;
    }
  }
  void TearDown() override {
    AttachPartsTerm();
    files_.clear();
    CameraFxTest::TearDown();
  }

  static FighterWork& Fighter(int32_t p) { return Work().fighters[p]; }
  static uint32_t FighterAddress(int32_t p) { return rex::GuestAddressOf(&Work().fighters[p]); }

  // An instance of a model of `nodes` in slot `slot` of fighter p, its world
  // matrices computed; the slot becomes the shown one.
  uint32_t Model(int32_t p, const std::vector<NodePlan>& nodes, int16_t slot = 0) {
    files_.push_back(std::make_unique<GuestFile>(0x4000 + 0x400 * static_cast<uint32_t>(nodes.size())));
    const uint32_t instance = ModelInstanceCreate(WriteModelData(*files_.back(), nodes), 0, 0);
    EXPECT_NE(instance, 0u);
    ModelComputeWorld(instance);
    FighterWork& f = Fighter(p);
    f.slot_instances[slot] = instance;
    f.model_slot = slot;
    f.model_instance = instance;
    return instance;
  }
  // Definition `part` rooted at `root`, starting in `state` (a task doing nothing by default).
  static AttachPartDef& Def(int32_t part, const char* root, uint32_t state = 0u) {
    return DefineAttachPart(part, root, state);
  }
  // The parts of slot `slot` in the set of (character, variant), which fighter p now has.
  static void Give(int32_t p, int16_t character, int16_t variant, int32_t slot, const std::vector<int32_t>& parts) {
    Fighter(p).character = character;
    Fighter(p).variant = variant;
    GiveAttachParts(character, variant, slot, parts);
  }
  static int32_t Created() {
    return *gAttachPartControl == 0u ? 0
                                     : static_cast<int32_t>(rex::GuestPtr<TaskRecord>(*gAttachPartControl)->work[0]);
  }
  static AttachPartWork& Block(int32_t k) { return gAttachPartWork->blocks[k]; }
  static uint32_t Task(int32_t k) { return gAttachPartTasks->tasks[k]; }
  static bool Live(uint32_t task) { return task != 0u && rex::GuestPtr<TaskRecord>(task)->update != kTaskDead; }
  static int32_t RecordIndex(const AttachPartWork& block, uint32_t record) {
    return record == 0u
               ? -1
               : static_cast<int32_t>((record - rex::GuestAddressOf(&block.nodes[0])) / sizeof(AttachPartNode));
  }

  uint32_t row_ = 0;
  std::vector<std::unique_ptr<GuestFile>> files_;
};

// A strand of `length` nodes "s0", "s1", ... under a body of "Hips" and "Chest".
inline std::vector<NodePlan> StrandModel(int32_t length) {
  std::vector<NodePlan> nodes{{.name = "Hips"}, {.name = "Chest", .parent = 0, .translation = {0, 10, 0}}};
  for (int32_t i = 0; i < length; ++i) {
    nodes.push_back({.name = "s" + std::to_string(i),
                     .parent = i == 0 ? 1 : static_cast<int>(nodes.size()) - 1,
                     .translation = {0, 0, -1}});
  }
  return nodes;
}

}  // namespace qvr1::testing
