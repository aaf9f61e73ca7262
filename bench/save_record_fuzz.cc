// libFuzzer target for a save file as the system dialog reads it: the input is
// the 880-byte save record (shorter inputs are padded with zeros). The record
// is checked and unsealed in place, then applied to the game state whatever
// the check said, since a player can seal an edited record; the applied state
// must keep its table sizes and counts within the game's ranges, the loaded
// settings once applied (the driver, pad and renderer calls heard, not run)
// must lie within theirs, as must the controller page's active records and
// icons made from them, and a record made from it must seal and check back
// as valid.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "bench/guest_fuzz.h"
#include "game/core/steps/step_watch.h"
#include "game/frontend/options/pages/pad_page.h"
#include "game/frontend/options/shared/stored_settings.h"
#include "game/scene/flow/records/battle_pick.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/records/record_seal.h"
#include "game/scene/flow/records/save_record.h"
#include "game/scene/flow/services/random_bits.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "sdk/sys/memory.h"
#include "tests/support/doubles/screen_calls_noted.h"
#include "tests/support/doubles/sound_calls_noted.h"

namespace {

struct Harness {
  rex::GuestThreadScope thread;
  // The record lies at the end of its page, so a read or write past it faults.
  uint32_t page = sdk::sys::SysVirtualAlloc(0, 0x1000, 0, 0);
  uint32_t record = page + 0x1000 - kSaveRecordSize;
  uint32_t remade = sdk::sys::SysVirtualAlloc(0, 0x1000, 0, 0);
};

bool Within(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }

// Takes over every step of the settings' application: the driver, the pads
// and the renderer are not there.
class SaveRecordFuzzSteps : public StepWatcher {
 public:
  std::optional<StepValue> Hear(const StepCall& step) override {
    if (step.name == "RenderSetPlatformPair") return StepValue(0u);
    return std::monostate{};
  }
};

// The stored settings after SettingsApplyLoaded: every value inside the range the game uses.
bool SaveRecordFuzzSettingsValid(const GameState& state) {
  const GameSettings& s = state.settings;
  if (!Within(s.values[0], 0, 4) || !Within(s.values[1], 0, 4)) return false;
  if (!Within(s.rules_switch, 0, 1) || !Within(s.output_mode, 0, 1) || !Within(s.byte_setting, 0, 255)) return false;
  for (const auto& word : s.words)
    if (!Within(word, -532, 532)) return false;
  for (const auto& volume : s.volumes)
    if (!(volume >= 0.0f && volume <= 1.0f)) return false;
  for (uint32_t player = 0; player < 2; ++player) {
    if (s.pad_maps[player][kPadConfigType] > kPadTypeCustom) return false;
    for (uint32_t r = 0; r < kPadAssignCount; ++r) {
      const uint8_t value = s.pad_maps[player][kPadConfigAssign + r];
      if (std::ranges::find(kPadActionCycle, value) == kPadActionCycle.end()) return false;
      if (state.default_pad_maps[player][kPadConfigAssign + r] != value &&
          s.pad_maps[player][kPadConfigType] == kPadTypeCustom)
        return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return StartGuestFuzzing<Harness>(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Harness* harness = GuestFuzzHarness<Harness>();
  uint8_t* record = rex::GuestPtr<uint8_t>(harness->record);
  std::memset(record, 0, kSaveRecordSize);
  std::memcpy(record, data, std::min<size_t>(size, kSaveRecordSize));
  const uint32_t seed = *gRandomSeed;
  const int32_t check = FlowRandomRecordD(harness->record);
  if (check < kSaveCheckValid || check > kSaveCheckPlainSum) __builtin_trap();
  if (*gRandomSeed != seed) __builtin_trap();  // the check leaves the generator where it was

  *gGameState = GameState{};
  FlowApplySaveRecord(gGameState.address(), harness->record);
  const GameState& state = *gGameState;
  if (!Within(state.stage_count, kStageCountMin, kStageCountMax)) __builtin_trap();
  if (!Within(state.params_saved.stage_count, kStageCountMin, kStageCountMax)) __builtin_trap();
  if (!Within(state.short_list_highest, 0, kTextMenuCountMax - 1)) __builtin_trap();
  if (!Within(state.save_index, 0, kSaveIndexCount - 1)) __builtin_trap();
  if (SelectableFighters(state.params_saved.fighters) < kSelectableFightersMin) __builtin_trap();
  {
    SaveRecordFuzzSteps steps;
    const StepWatchScope watch(steps);
    const qvr1::testing::SoundCallsNoted sound_calls(steps);
    const qvr1::testing::ScreenCallsNoted screen_calls(steps);
    SettingsApplyLoaded();
    PadAssignApply(0);
    PadAssignApply(1);
  }
  if (!SaveRecordFuzzSettingsValid(state)) __builtin_trap();
  // The controller page's icons of the loaded assignments are textures it has.
  for (const auto& config : state.settings.pad_maps)
    for (uint32_t r = 0; r < kPadAssignCount; ++r)
      if (!Within(PadAssignIcon(config[kPadConfigAssign + r]), 56, 65)) __builtin_trap();

  FlowRandomRecordA(harness->remade, gGameState.address());
  FlowRandomRecordC(harness->remade);
  if (FlowRandomRecordD(harness->remade) != kSaveCheckValid) __builtin_trap();
  return 0;
}
