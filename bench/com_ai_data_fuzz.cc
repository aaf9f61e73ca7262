// libFuzzer target for the computer opponent's data file: the input's first
// four bytes are the battle kind, the battle's two level bytes and the
// character; the rest is the file, installed for both slots inside a guarded
// pool block. A refused file leaves no data in use; an installed one keeps
// every entry in use inside its block. Then each fighter thinks, is kept by
// the bookkeeping, answers every question and picks from a command list of
// two nodes, over a few frames of fuzzed states; nothing is written behind
// the block.
#include <cstdint>
#include <cstring>
#include <optional>

#include "bench/guarded_pool_file.h"
#include "game/battle/com/com_ai_decisions.h"
#include "game/battle/com/com_ai_life.h"
#include "game/battle/com/com_ai_pick.h"
#include "game/battle/com/com_ai_records.h"
#include "game/battle/com/com_ai_think.h"
#include "game/battle/com/com_ai_update.h"
#include "game/battle/com/com_ai_view.h"
#include "game/battle/state/battle_work.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/services/random_bits.h"
#include "rex/memory/guest_access.h"

namespace {

// Settings bytes ahead of the file. They also drive the fighters' states, one byte a frame, so the
// six frames use bytes 0, 1, 2, 3, 0, 1.
constexpr size_t kSettings = 4;
constexpr int32_t kFrames = 6;

// One guest block holds the list, its three arrays and both nodes. CommandList links them by
// offsetof, so the members can be laid out anew without touching it, as long as the list stays
// first.
struct ComAiListBlock {
  ComAiCandidateList list;
  uint8_t unknown20[12];
  rex::be<uint32_t> children[2];
  rex::be<uint32_t> accepted[2];
  rex::be<int16_t> positions[2];
  uint8_t unknown52[12];
  ComAiNode nodes[2];
};

struct Harness : PoolFileHarness {
  rex::GuestLocal<ComAiListBlock> block;
};
Harness* gHarness = nullptr;

// An address of 0 means no entry. A slot has both entries or neither, and a set entry must lie in
// the file over its full size, not just at its first byte.
void CheckEntriesInside(const GuardedPoolFile& file) {
  for (const ComAiRecord& r : gComAiRecords->slots) {
    if (r.level_entry != 0u && !file.Holds(r.level_entry, sizeof(ComAiLevelEntry))) __builtin_trap();
    if (r.char_entry != 0u && !file.Holds(r.char_entry, kComAiCharEntrySize)) __builtin_trap();
    if ((r.level_entry == 0u) != (r.char_entry == 0u)) __builtin_trap();
  }
}

// Clears the battle work and the records so that nothing carries over from the input before. It
// has to run before the install, whose results the second clearing would wipe.
void SetUpBattle(const uint8_t* settings) {
  BattleWork& work = *gBattleWorkBlock;
  std::memset(rex::GuestPtr<uint8_t>(gBattleWorkBlock.address()), 0, sizeof(BattleWork));
  *gBattleWork = gBattleWorkBlock.address();
  work.time_step = 1.0f;
  // Byte 0 is split: 0x35 gives battle kind 5 and, below, game mode 3.
  work.params.battle_kind = settings[0] & 0x0F;
  work.com_level = settings[1];
  work.battle_id = settings[2];
  // The top three bits of the level byte, so 0xE5 gives option 7 while the level keeps all of 229.
  work.com_option_a = settings[1] >> 5;
  for (int32_t p = 0; p < kBattlePlayers; ++p) {
    FighterWork& f = work.fighters[p];
    f.player_index = p;
    f.opponent = rex::GuestAddressOf(&work.fighters[1 - p]);
    f.round_state = 2;
    f.max_health = f.energy_max = 100.0f;
    f.health = f.energy = 50.0f;
    // Fighter 0 stands at x 0, fighter 1 at 0 to 240 in steps of 16. With byte 3 at 0x35 the
    // distance is 48 and the character 5.
    f.ref_points[0].x = static_cast<float>(p * (settings[3] & 0xF0));
  }
  std::memset(rex::GuestPtr<uint8_t>(gComAiRecords.address()), 0, sizeof(ComAiRecords));
  for (ComAiRecord& r : gComAiRecords->slots) r.character = settings[3] & 0x0F;
  gGameState->game_mode = settings[0] >> 4;
  gGameState->screen_m_item = settings[2] & 3;
  RandomSeedInit();
}

// Rebuilds the one shared block on each call, so a list is good only until the next call. The
// block's address serves as the list's because the list is its first member.
uint32_t CommandList(int32_t player, uint8_t follow_up) {
  ComAiListBlock& b = *gHarness->block;
  std::memset(rex::GuestPtr<uint8_t>(gHarness->block.address()), 0, sizeof(b));
  const uint32_t base = gHarness->block.address();
  b.list.candidate_count = b.list.accepted_count = 2;
  b.list.player = static_cast<uint8_t>(player);
  b.list.follow_up = follow_up;
  b.list.children = base + offsetof(ComAiListBlock, children);
  b.list.accepted = base + offsetof(ComAiListBlock, accepted);
  b.list.positions = base + offsetof(ComAiListBlock, positions);
  for (int32_t i = 0; i < 2; ++i) {
    const uint32_t node = base + offsetof(ComAiListBlock, nodes) + sizeof(ComAiNode) * i;
    b.children[i] = b.accepted[i] = node;
    b.positions[i] = static_cast<int16_t>(i);
    b.nodes[i].reach = 500;
    // The nodes differ so that a pick has a choice: weights 100 and 300, window ends 0 and 40, and
    // different flags.
    b.nodes[i].base_weight = static_cast<uint16_t>(100 + 200 * i);
    b.nodes[i].window_end = static_cast<int16_t>(40 * i);
    b.nodes[i].flags = i == 0 ? 0x1u : 0x22u;
  }
  return base;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const int result = StartGuestFuzzing<Harness>();
  gHarness = GuestFuzzHarness<Harness>();
  return result;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size <= kSettings) return 0;
  const std::optional<GuardedPoolFile> input = GuardedPoolFile::FromInput(data + kSettings, size - kSettings);
  if (!input) return 0;
  const GuardedPoolFile& file = *input;
  const auto bytes = static_cast<uint32_t>(size - kSettings);
  SetUpBattle(data);
  const bool installed = ComAiInstallData(0, file.address(), bytes);
  // The same bytes must be accepted or refused alike for both slots.
  if (ComAiInstallData(1, file.address(), bytes) != installed) __builtin_trap();
  ComAiStart();
  file.CheckGuard();
  CheckEntriesInside(file);
  // The character entry needs no test here, as CheckEntriesInside has already trapped unless it is
  // 0 together with the level entry.
  if (!installed && (gComAiRecords->slots[0].level_entry != 0u || gComAiRecords->slots[0].data != 0u)) {
    __builtin_trap();
  }
  BattleWork& work = *gBattleWorkBlock;
  for (int32_t frame = 0; frame < kFrames; ++frame) {
    const uint8_t mix = data[frame % kSettings];
    for (int32_t p = 0; p < kBattlePlayers; ++p) {
      FighterWork& f = work.fighters[p];
      const uint32_t fighter = rex::GuestAddressOf(&f);
      // Fighter 1 takes the byte shifted by three, so the two mostly differ: 0xFF gives 255 % 34 =
      // 17 for fighter 0 and 31 for fighter 1.
      f.action_state = static_cast<uint8_t>((mix >> (p * 3)) % 34);
      f.action_word = mix * 3u + static_cast<uint32_t>(frame);
      ComAiFrameUpdate(fighter);
      const int32_t state = ComAiThink(fighter);
      if (state < 0 || state > 11) __builtin_trap();
      ComAiQueryColumn8(fighter);
      ComAiQueryColumn6(fighter);
      ComAiQueryColumn7(fighter);
      ComAiQueryPlan9(fighter);
      ComAiQueryGauge(fighter);
      ComAiQueryLow(fighter);
      const int32_t variant = ComAiSelectVariant(fighter);
      if (variant < 0 || variant > 2) __builtin_trap();
      // Odd frames ask with the follow-up flag set. A result of 0 or 1 fits the two nodes, and -2
      // and -1 are the only others allowed.
      const int32_t pick = ComAiPickCommand(CommandList(p, static_cast<uint8_t>(frame & 1)));
      if (pick < -2 || pick > 1) __builtin_trap();
      CheckEntriesInside(file);
    }
  }
  file.CheckGuard();
  // Ends the computer opponent while the battle work pointer and the file object are still there.
  ComAiTerm();
  *gBattleWork = 0;
  return 0;
}
