/*
 * Sets up a battle of two opposed fighters over the model drawing fixture and undoes it after the
 * test. SetUp leaves the fighters without files; a test asks for those through RequestFighters or
 * LoadFighters, and GiveLimbsFourJoints edits a bone table that has to be there already. files_
 * owns the built files until they are replaced or TearDown drops them.
 */
#include "tests/game/battle/fighter_fixture.h"

#include <cstring>

#include "game/battle/fighter/model/fighter_load.h"
#include "game/battle/state/character_table.h"
#include "game/core/tasks/task_manager.h"
#include "sdk/crt/allocation.h"

namespace qvr1::testing {

void FighterCoreTest::SetUp() {
  ModelDrawTest::SetUp();
  WriteFighterImage();
  TaskSystemInit(64, 64);
  // The work is cleared before its fields are set, so whatever SetUp does not write below starts
  // at zero.
  std::memset(rex::GuestPtr<uint8_t>(gBattleWorkBlock.address()), 0, kBattleWorkSize);
  *gBattleWork = gBattleWorkBlock.address();
  BattleWork& work = Work();
  work.time_step = 1.0f;
  work.round_phase = kRoundFight;
  for (int32_t p = 0; p < kBattlePlayers; ++p) {
    FighterWork& f = Fighter(p);
    FighterParams& params = work.params.fighter_params[p];
    params.start_position = Vec4{p == 0 ? -150.0f : 150.0f, 0.0f, 0.0f, 1.0f};
    params.controller = p == 0 ? 0 : kComputerController;
    f.params = rex::GuestAddressOf(&params);
    f.player_index = p;
    f.opponent = FighterAt(1 - p);
    f.character = static_cast<int16_t>(p);
    f.character_row = rex::GuestAddressOf(CharacterRowOf(p));
    f.motion_speed = 1.0f;
    f.hold_point = -1;
  }
}

void FighterCoreTest::TearDown() {
  *gBattleWork = 0;
  for (auto& files : files_) files.reset();
  sdk::crt::free(gTaskList->records);
  sdk::crt::free(gTaskList->free_ring);
  ModelDrawTest::TearDown();
}

int32_t FighterCoreTest::FighterIndexOf(uint32_t address) {
  for (int32_t p = 0; p < kBattlePlayers; ++p) {
    const FighterWork& f = Fighter(p);
    if (address == FighterAt(p) || address == rex::GuestAddressOf(&f.command)) return p;
    // A fighter without a model holds 0 here, so address 0 is kept from matching it.
    if (address != 0u && address == f.model_instance) return p;
  }
  return -1;
}

void FighterCoreTest::RequestFighters(const FighterPlan& plan0, const FighterPlan& plan1) {
  files_[0] = std::make_unique<SyntheticFighter>(plan0);
  files_[1] = std::make_unique<SyntheticFighter>(plan1);
  files_[0]->Request(Fighter(0));
  files_[1]->Request(Fighter(1));
}

int16_t FighterCoreTest::NodeIndex(const FighterPlan& plan, const std::string& name) {
  const std::vector<NodePlan> nodes = FighterModelNodes(plan);
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (nodes[i].name == name) return static_cast<int16_t>(i);
  }
  return -1;
}

bool FighterCoreTest::LoadFighters(StepRecorder& recorder, const FighterPlan& plan0, const FighterPlan& plan1) {
  // Set before the install step runs, as that is the step that stops streams.
  recorder.stand_ins["StreamStop"] = kSkip;
  RequestFighters(plan0, plan1);
  return FighterLoadFinish(0) == 1;
}

void FighterCoreTest::GiveLimbsFourJoints(int32_t p, const FighterPlan& plan) {
  auto* bones = rex::GuestPtr<rex::be<int16_t>>(Fighter(p).bone_source);
  // Starts at 1: entry 0, the chest point, keeps the bone it has.
  for (int32_t k = 1; k < 5; ++k) bones[kLimbPoints[k]] = NodeIndex(plan, kLimbEnds[k]);
}

}  // namespace qvr1::testing
