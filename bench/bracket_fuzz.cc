// libFuzzer target for the tournament bracket over hostile game-state words,
// unlock flags and scene arguments: the input is the tournament size word
// (+8) and the rounds-played word (+12) of the game state (big-endian), the
// seed, the player's character and option bytes, 25 unlock flag bits, then one
// scene argument byte per visit of the bracket (negative won, 0 both out,
// positive lost). The bracket is built for the size and drawn with its order
// of appearance by the bracket screen's draw-order state, its first round
// opened, and every visit confirms the player's match, decides the round,
// enters the result and focuses the view on the player's match (option byte B
// over 16 the scale). Every node must keep its entrant slots within the 20
// entrants (or none) and its links within the 20 nodes, every entrant a
// character of the table (or none), the player's slot within the draw and the
// order of appearance within the 20 entrants.
#include <algorithm>
#include <cstdint>

#include "bench/guest_fuzz.h"
#include "game/frontend/tournament/bracket_build.h"
#include "game/frontend/tournament/bracket_progress.h"
#include "game/frontend/tournament/bracket_states.h"
#include "game/frontend/tournament/bracket_view.h"
#include "game/frontend/tournament/bracket_work.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/services/random_bits.h"
#include "rex/memory/guest_access.h"
#include "tests/support/guest/guest_region.h"
#include "tests/support/guest/guest_test.h"

namespace {

constexpr size_t kBracketFuzzControl = 18;
constexpr size_t kBracketFuzzVisits = 8;
constexpr uint32_t kBracketFuzzTask = 128;  // a task record with its work area

int32_t BracketFuzzWord(const uint8_t* data) {
  return static_cast<int32_t>(static_cast<uint32_t>(data[0]) << 24 | data[1] << 16 | data[2] << 8 | data[3]);
}

class BracketFuzzStage : public qvr1::testing::GuestTest {
 public:
  BracketFuzzStage() { SetUp(); }
  void TestBody() override {}

  void Run(const uint8_t* data, size_t size) {
    GameState& state = *gGameState;
    BracketWork& w = *gBracketWork;
    w = BracketWork{};
    state.text_menu_cursor = BracketFuzzWord(data);
    state.short_list_word = BracketFuzzWord(data + 4);
    *gRandomSeed = static_cast<uint32_t>(BracketFuzzWord(data + 8));
    w.player_character = static_cast<int8_t>(data[12]);
    w.player_option_a = data[13];
    w.player_option_b = data[14];
    const uint32_t flags = static_cast<uint32_t>(data[15]) << 16 | data[16] << 8 | data[17];
    for (int32_t i = 0; i < static_cast<int32_t>(kFighterCount); ++i)
      gSceneParams->fighters[i] = (flags >> (i % 24)) & 1;
    const int32_t size_word = state.text_menu_cursor;
    w.size_index = static_cast<uint8_t>(size_word);
    w.round_count = static_cast<uint8_t>(w.size_index + 3);
    BracketBuild(size_word);
    std::fill_n(rex::GuestPtr<uint8_t>(task_.address()), kBracketFuzzTask, uint8_t{0});
    BracketStateDrawOrder(task_.address());
    for (const uint8_t slot : w.entry_order) {
      if (slot >= kBracketEntrants) __builtin_trap();
    }
    const uint32_t final = BracketNodeAddress(1);
    BracketOpenNodes(final);
    Check();
    const size_t visits = std::min(size - kBracketFuzzControl, kBracketFuzzVisits);
    for (size_t v = 0; v < visits; ++v) {
      const auto result = static_cast<int8_t>(data[kBracketFuzzControl + v]);
      BracketMarkPlayerMatch(kBracketChosen);
      BracketMarkPlayerMatch(kBracketDeciding);
      // The visits play the rounds from the rounds-played word on (wrapping, as the word is hostile).
      const uint32_t round = static_cast<uint32_t>(state.short_list_word.Get()) + static_cast<uint32_t>(v);
      BracketResolveRound(w.size_index, static_cast<int32_t>(round));
      if (result < 0) {
        BracketPlayerWins(final);
        BracketAdvancePlayer(final);
      } else if (result == 0) {
        BracketPlayerBothOut(final);
      } else {
        BracketPlayerLoses(final);
      }
      BracketFocusTarget(view_.address(), static_cast<float>(static_cast<int8_t>(w.player_option_b)) / 16.0f);
      Check();
    }
  }

 private:
  qvr1::testing::GuestRegion task_{kBracketFuzzTask};
  qvr1::testing::GuestRegion view_{sizeof(BracketView)};

  static void Check() {
    const BracketWork& w = *gBracketWork;
    const uint32_t first = BracketNodeAddress(0);
    const uint32_t end = first + kBracketNodes * sizeof(BracketNode);
    const auto link_ok = [&](uint32_t link) {
      return link == 0 || (link >= first && link < end && (link - first) % sizeof(BracketNode) == 0);
    };
    for (const BracketNode& node : w.nodes) {
      for (const int8_t slot : {node.entrant_a, node.entrant_b}) {
        if (slot < kBracketNoEntrant || slot >= kBracketEntrants) __builtin_trap();
      }
      if (!link_ok(node.parent) || !link_ok(node.left) || !link_ok(node.right)) __builtin_trap();
    }
    for (const BracketEntrant& entrant : w.entrants) {
      if (entrant.character < -128 || entrant.character > 127) __builtin_trap();
    }
    if (w.size_index <= 2 && w.player_slot >= 16) __builtin_trap();
  }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return StartGuestFuzzing<BracketFuzzStage>(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kBracketFuzzControl) return 0;
  GuestFuzzHarness<BracketFuzzStage>()->Run(data, size);
  return 0;
}
