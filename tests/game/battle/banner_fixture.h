// The banners' tests: the HUD's records over the render tests' batch fixture,
// so banners that draw can run, with events raised by word and frames run
// through the task list.
#pragma once

#include <bit>
#include <cstdint>

#include "game/battle/battle_by_value.h"
#include "game/battle/state/battle_events.h"
#include "game/battle/state/battle_interface.h"
#include "game/core/constants.h"
#include "game/core/tasks/task_manager.h"
#include "tests/game/battle/battle_task_list.h"
#include "tests/game/battle/hud_fixture.h"
#include "tests/game/render/batch_fixture.h"

namespace qvr1::testing {

class BannerTest : public HudTestOn<BatchTest> {
 protected:
  void SetUp() override {
    HudTestOn<BatchTest>::SetUp();
    // The image constants the vector operations read.
    rex::Store<float>(core::kImageZeroAddress, 0.0f);
    rex::Store<float>(core::kImageOneAddress, 1.0f);
  }
  static void Raise(int32_t id, uint32_t w0 = 0, uint32_t w1 = 0, uint32_t w2 = 0) {
    BattleRaiseEvent(id, ByValueWords(w0, w1), ByValueWords(w2));
  }
  static void RaiseFloat(int32_t id, uint32_t w0, float w1, float w2) {
    Raise(id, w0, std::bit_cast<uint32_t>(w1), std::bit_cast<uint32_t>(w2));
  }
  // Runs frames of the task list, each with the frame's vertex arena emptied and its draws dropped.
  void RunFrames(int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
      for (RenderFrameArena& arena : render().frame_arena) arena.top = arena.base;
      TaskRunAll();
      TakeDrawnBatches();
    }
  }
  // The stop test through battle mode 6's menu pause.
  static void Stop(bool stopped) {
    BattleIf().mode = kBattleModeScene;
    BattleIf().menu_pause = stopped ? 1 : 0;
  }
  static int32_t LiveTasksOfPriority(uint32_t priority) {
    int32_t count = 0;
    for (const BattleTaskKind& kind : LiveBattleTasks()) count += kind.priority == priority;
    return count;
  }
};

}  // namespace qvr1::testing
