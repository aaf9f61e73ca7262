// The word tables through which the scene flow, the battle-scene module and
// the view silhouette pass reach the areas above them, after the areas have
// filled them at start-up: every word a caller reads names a registered
// function, but for the few the silhouette pass is given no behaviour for.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/framework/scene_flow_join.h"
#include "game/scene/battle_scene/battle_scene_calls.h"
#include "game/scene/flow/records/scene_modules.h"
#include "game/ui/view/view_pass_calls.h"
#include "rex/cpu/function_table.h"
#include "tests/support/guest/guest_test.h"
#include "tests/support/host/log_capture.h"

namespace {

using ModuleWordsTest = qvr1::testing::GuestTest;

// The words left 0 of a table of `count` words at `slots`, by index; each
// word that is filled must name a registered function.
template <typename Slots>
std::set<uint32_t> EmptyWords(const Slots& slots, uint32_t count, const char* table) {
  std::set<uint32_t> empty;
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t word = slots[i];
    if (word == 0u) {
      empty.insert(i);
    } else {
      EXPECT_NE(rex::FunctionTable::Instance().NameOf(word), nullptr) << table << " word " << i;
    }
  }
  return empty;
}

TEST_F(ModuleWordsTest, StartUpFillsEveryWordACallerReads) {
  SceneFlowJoin();
  EXPECT_EQ(EmptyWords(gSceneModules->slots, kSceneModuleCount, "scene modules"), std::set<uint32_t>{});
  EXPECT_EQ(EmptyWords(gBattleSceneCalls->slots, kBattleSceneCallCount, "battle scene calls"), std::set<uint32_t>{});
  // The silhouette pass's light-set pair and the second light matrix stand for
  // the light half of a light description, whose layout nothing gives, and its
  // texture matrix is given only as "scaled by the extents": the pass skips them.
  EXPECT_EQ(EmptyWords(gViewPassLinks->slots, kViewPassLinkCount, "view pass links"),
            (std::set<uint32_t>{kLinkLightSetMakeDefault, kLinkLightSetApplyB, kLinkViewTextureMatrix,
                                kLinkSecondLightMatrix}));
}

// A word left 0 is a fault of the start-up: the call logs an error naming
// the table and the entry and calls nothing; a screen's start or release entry
// also names itself, as the flow reaches it.
TEST_F(ModuleWordsTest, ACallThroughAnEmptyWordLogsTheEntryAsAnError) {
  const auto empty = [](const char* table, const char* entry) {
    return std::string(table) + " entry " + entry +
           " is called while its word is 0 (the area that fills it has not joined); nothing is called";
  };
  struct Case {
    const char* what;
    void (*call)();
    std::vector<std::string> logged;
  };
  const Case cases[] = {
      {"a screen's start",
       [] { CallSceneModule<kModuleScreenKStart>(); },
       {"screen: ScreenKStart", empty("scene module", "ScreenKStart")}},
      {"a screen's release",
       [] { CallSceneModule<kModuleHubScreenRelease>(); },
       {"screen: HubScreenRelease", empty("scene module", "HubScreenRelease")}},
      {"an entry with a result, which gives 0",
       [] { EXPECT_EQ(CallSceneModule<kModuleEffectStageLoadCheck>(), 0); },
       {empty("scene module", "EffectStageLoadCheck")}},
      {"the battle scene's call", [] { CallBattleScene<kCallHudStart>(); }, {empty("battle scene call", "HudStart")}},
  };
  for (auto& word : gSceneModules->slots) word = 0u;
  for (auto& word : gBattleSceneCalls->slots) word = 0u;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const qvr1::testing::LogCapture log;
    c.call();
    EXPECT_EQ(log.messages(), c.logged);
  }
}

}  // namespace
