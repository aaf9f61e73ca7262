// The fixture of screen P's tests: the game pool, the task manager, the
// loader's pools and a skill table of which only a few skills can be drawn:
// 0 (weight 1), 1 (weight 2, counted once: 3), 2 (weight 5, category 3),
// 3 (never-drawn variant) and 5 (kind 3, at its cap).
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/battle/fighter_core/fighter_skills.h"
#include "game/core/tasks/stub_no_op.h"
#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/screen_p/screen_p.h"
#include "game/render/resources/pool.h"
#include "game/render/work/system_work.h"
#include "game/render/work/system_work_address.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/services/random_bits.h"
#include "sdk/crt/allocation.h"
#include "tests/game/services/loader_pools.h"
#include "tests/support/doubles/calls_heard.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/guest/guest_region.h"
#include "tests/support/guest/guest_test.h"
#include "tests/support/host/log_capture.h"

namespace qvr1::testing {

inline constexpr uint32_t kFactorOfCount1 = 0x82000978;

class ScreenPTest : public GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    if (gPoolState->buffer == 0) PoolCreate(0x40000);
    *gSystemWork = system_work_.address();  // the pool looks up the blocks it frees in its lists
    TaskSystemInit(64, 64);
    pools_.emplace(32, 16);
    *gSkillTable = table_.address();
    for (int32_t i = 0; i < kSkillTableEntries; ++i) Skill(i) = SkillRecord{};
    for (int32_t i = 0; i < kSkillTableEntries; ++i) Skill(i).card_kind = 4;  // never drawn
    rex::Store<float>(kFactorOfCount1, 1.5f);
    // The drawable skills: 0 (weight 1), 1 (weight 2, counted once: 3), 2 (weight 5, category 3),
    // 3 (never-drawn variant), 5 (kind 3, at its cap).
    Set(0, 0, 1, 9);
    Set(1, 1, 2, 9);
    gSceneParams->progress[1] = 1;
    Set(2, 2, 5, 9);
    Skill(2).categories = 1u << 3;
    Set(3, 0, 4, 9);
    Skill(3).variant_bits = 0x0F;
    Set(5, 3, 1, 1);
    gSceneParams->progress[5] = 1;
    *gScreenPSkill = 0;
  }
  void TearDown() override {
    pools_.reset();
    sdk::crt::free(gTaskList->records);
    sdk::crt::free(gTaskList->free_ring);
    GuestTest::TearDown();
  }
  SkillRecord& Skill(int32_t i) { return rex::GuestPtr<SkillRecord>(table_.address())[i]; }
  void Set(int32_t i, uint8_t kind, uint8_t weight, uint8_t cap) {
    Skill(i).card_kind = kind;
    Skill(i).weight = weight;
    Skill(i).count_cap = cap;
  }
  // The generator's next 32-bit draw from `seed`, left as it was.
  static uint32_t NextDraw(uint32_t seed) {
    *gRandomSeed = seed;
    const uint32_t r = RandomBits(32);
    *gRandomSeed = seed;
    return r;
  }
  // The files ScreenPLoad asks for, in order, each request given as a finished load.
  static std::vector<int32_t> LoadFiles(int32_t argument) {
    StepRecorder recorder;
    recorder.stand_ins["LoaderRequest"] = [](StepArguments) -> std::optional<StepValue> {
      return LoaderPools::FinishedOwning(0);
    };
    {
      qvr1::testing::CallsHeard calls_heard(recorder);
      ScreenPLoad(argument);
    }
    std::vector<int32_t> files;
    for (const HeardStep& step : recorder.heard) files.push_back(std::get<int32_t>(step.arguments[0]));
    return files;
  }

  GuestRegion table_{kSkillTableEntries * sizeof(SkillRecord)};
  GuestRegion system_work_{sizeof(SystemWork)};
  std::optional<LoaderPools> pools_;
};

}  // namespace qvr1::testing
