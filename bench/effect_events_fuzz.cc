// libFuzzer target for the fighters' effect events, whose codes come from the
// fighters' motion data: the input after an 8-byte control head (each
// fighter's character, form, effect level and hit value) is a list of 4-byte
// events (the event code as a signed 16-bit word, the fighter, the hook mode,
// and whether the fighter's action changes first). Each event goes to
// FxCallHook as the fighter core hands it over; every fourth event a frame of
// the slot tasks and the effect manager follows. The sub-effects draw into the
// batch tests' real renderer over the stand-in device (its frame emptied each
// frame); the steps are taken over by a step watcher. After every event the
// sequences counted agree with the slots in flight, and the linked effect
// nodes with the blocks the pool gave out.
#include <cstdint>
#include <cstring>
#include <optional>

#include "bench/guest_fuzz.h"
#include "game/battle/effect/constants.h"
#include "game/battle/effect/fx_context.h"
#include "game/battle/effect/fx_manager.h"
#include "game/battle/effect/fx_node.h"
#include "game/battle/effect_sequences/fx_life.h"
#include "game/battle/effect_sequences/fx_sequence.h"
#include "game/battle/effect_sequences/fx_sequence_entries.h"
#include "game/battle/state/battle_work.h"
#include "game/battle/state/node_pool.h"
#include "game/core/steps/step_watch.h"
#include "game/core/tasks/task_manager.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "tests/game/render/batch_fixture.h"
#include "tests/support/doubles/sound_calls_noted.h"

namespace {

constexpr size_t kEventsControlBytes = 8;
constexpr size_t kEventBytes = 4;
constexpr int32_t kEventsPerFrame = 4;

class EffectEventsStepSink : public StepWatcher {
 public:
  std::optional<StepValue> Hear(const StepCall&) override { return StepValue{std::monostate{}}; }
};

class EffectEventsStage : public qvr1::testing::BatchTest {
 public:
  EffectEventsStage() { SetUp(); }
  void TestBody() override {}
  // The frame's draws go.
  void EndFrame() { TakeDrawnBatches(); }
};

struct Harness {
  Harness() : watch(sink), sound_calls(sink) {
    TaskSystemInit(256, 64);
    *gBattleWork = gBattleWorkBlock.address();
    rex::Store<float>(qvr1::fx::kImageOne, 1.0f);
    rex::Store<float>(qvr1::fx::kImageMinusOne, -1.0f);
    rex::Store<float>(qvr1::fx::kRefPointBlend, 0.5f);
    rex::Store<float>(qvr1::fx::kTiltSpreadToRadians, 0.017453292f);
  }
  EffectEventsStage stage;
  EffectEventsStepSink sink;
  StepWatchScope watch;
  qvr1::testing::SoundCallsNoted sound_calls;
};

void EffectEventsCheck() {
  int32_t flying = 0;
  for (const FxSequenceSlot& s : gFxSequenceSlots->slot) flying += s.state != 0 ? 1 : 0;
  if (static_cast<int32_t>(*gFxActiveSequences) != flying) __builtin_trap();
  if (static_cast<int32_t>(gFxNodeList->count) != gNodePool->count) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return StartGuestFuzzing<Harness>(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kEventsControlBytes) return 0;
  BattleWork& work = *gBattleWorkBlock;
  std::memset(rex::GuestPtr<uint8_t>(gBattleWorkBlock.address()), 0, sizeof(BattleWork));
  work.time_step = 1.0f;
  for (int32_t p = 0; p < kBattlePlayers; ++p) {
    FighterWork& f = work.fighters[p];
    f.player_index = p;
    f.opponent = rex::GuestAddressOf(&work.fighters[1 - p]);
    f.character = data[4 * p];
    f.form = data[4 * p + 1];
    f.action_word = 1u;
  }
  NodePoolInit();
  FxContextClear();
  FxListsReset();
  FxSequenceEntriesInstall();
  for (int32_t p = 0; p < kBattlePlayers; ++p) {
    FxPlayerRecord& r = FxPlayerRecordOf(p);
    r.action_key = 1u;
    r.level = static_cast<int8_t>(data[4 * p + 2]);
    r.hit_value = static_cast<int8_t>(data[4 * p + 3]);
  }
  int32_t events = 0;
  for (size_t at = kEventsControlBytes; at + kEventBytes <= size; at += kEventBytes) {
    const int16_t code = static_cast<int16_t>((data[at] << 8) | data[at + 1]);
    const int32_t player = data[at + 2] & 1;
    const int32_t mode = (data[at + 2] >> 1) & 3;
    FighterWork& f = work.fighters[player];
    if ((data[at + 3] & 1) != 0) f.action_word = f.action_word + 1;
    FxCallHook(code, rex::GuestAddressOf(&f), mode);
    if (++events % kEventsPerFrame == 0) {
      TaskRunAll();
      FxManagerTask(0);
      GuestFuzzHarness<Harness>()->stage.EndFrame();
    }
    EffectEventsCheck();
  }
  FxTerm();
  TaskRunAll();
  FxListsReset();
  return 0;
}
