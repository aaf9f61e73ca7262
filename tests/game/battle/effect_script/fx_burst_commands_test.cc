// The sub-effect script commands, each reached by its number in extension set
// 1: the nodes each makes equal the nodes its spawner makes when called
// directly with the block of the same words (word 0 the last pushed), for each
// fighter slot and the ground; the kind words' resources; a negative count
// refused; the large burst's command plays the burst a direct call plays.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "game/battle/effect/constants.h"
#include "game/battle/effect/fx_context.h"
#include "game/battle/effect/fx_model_effect.h"
#include "game/battle/effect/fx_sprite_burst.h"
#include "game/battle/effect/fx_streak_pair.h"
#include "game/battle/effect_types/one_shot_bursts.h"
#include "game/battle/script_commands/battle_script_commands.h"
#include "game/battle/script_commands/constants.h"
#include "game/battle/state/battle_work.h"
#include "game/script/engine/constants.h"
#include "game/script/engine/dispatch.h"
#include "game/script/engine/script_stack.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "tests/game/battle/battle_script_thread.h"
#include "tests/game/battle/effect_fixture.h"

namespace {

using qvr1::testing::NodeImage;

// Word k of a command: the float 0.5 + k unless the case gives a whole number.
uint32_t Float(float v) { return std::bit_cast<uint32_t>(v); }
// A different value for each word, 0.5 for word 0 and 21.5 for word 21, so that a command which
// swaps or shifts its words gives a block that does not match.
float WordFloat(uint32_t k) { return 0.5f + static_cast<float>(k); }

// A spawner's block as a direct call would be given it, built field by field.
struct Block {
  // Starts zeroed, so a field that a case does not set is expected to be zero in the command's
  // block too.
  std::array<uint8_t, 144> bytes{};
  Block& U(uint32_t at, uint32_t v) {
    // Guest memory is big-endian and the block is copied there byte for byte, so the value is
    // swapped before it is stored.
    const rex::be<uint32_t> b = v;
    std::memcpy(bytes.data() + at, &b, 4);
    return *this;
  }
  Block& F(uint32_t at, float v) { return U(at, Float(v)); }
  Block& H(uint32_t at, uint16_t v) {
    const rex::be<uint16_t> b = v;
    std::memcpy(bytes.data() + at, &b, 2);
    return *this;
  }
  // Words k, k - 1, ... as floats at rising offsets.
  Block& Down(uint32_t at, uint32_t k, uint32_t n) {
    // Down(20, 16, 6) writes 16.5 at offset 20, 15.5 at 24 and so on to 11.5 at 40. The index is
    // unsigned, so n may be at most k + 1.
    for (uint32_t i = 0; i < n; ++i) F(at + 4 * i, WordFloat(k - i));
    return *this;
  }
  Block& V(uint32_t at, float x, float y, float z, float w) { return F(at, x).F(at + 4, y).F(at + 8, z).F(at + 12, w); }
};

// Chooses the spawner that Direct calls, since the spawners differ in the arguments they take.
enum class Spawner { kA, kB, kC, kD, kE, kF };

// Compares two ways to the same nodes: Run goes through the script command and Direct calls the
// spawner. Both end in TakeNodes, so each starts with an empty pool and the same random seed as
// the other. Without that, the random values and addresses kept in the nodes could differ.
class FxBurstCommandsTest : public qvr1::testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    thread_.emplace();
    BattleScriptCommandsFill();
    gBattleWorkBlock->sequence_fighter = FxFighterOf(0);
    gBattleWorkBlock->sequence_opponent = FxFighterOf(1);
    // Each chunk handle carries its own index, so a node's handle shows which chunk its kind word
    // chose.
    for (uint32_t k = 0; k < 32; ++k) gFxSpawnContext->common.chunks[k] = 0xC0000000u | k;
    // Called for its side effect: the first Run then starts from the same empty pool and seed as
    // every later one.
    TakeNodes();
  }
  // Runs the command with `count` words, float words but for the case's whole numbers; the nodes it made.
  std::vector<NodeImage> Run(uint32_t number, uint32_t count, const std::map<uint32_t, uint32_t>& whole) {
    ScriptThread& t = ScriptThreadAt(thread_->thread());
    // Counts down from count - 1, so word 0 is pushed last and lies on top of the stack. Testing
    // before the decrement ends the loop correctly for an unsigned k.
    for (uint32_t k = count; k-- > 0;) ScriptPushWord(t, whole.contains(k) ? whole.at(k) : Float(WordFloat(k)));
    const uint32_t sp = t.v[kRegStack];
    // The command number sits above the low byte, which holds the call opcode.
    EXPECT_EQ(ScriptCallCommand(thread_->work(), thread_->thread(), number << 8 | kScriptCallCommand), 1u);
    EXPECT_EQ(uint32_t{t.v[kRegStack]}, sp) << "the stack pointer stays";
    // The command leaves its words on the stack, so they are popped here; otherwise each Run would
    // start deeper than the one before.
    for (uint32_t k = 0; k < count; ++k) ScriptPopWord(t);
    return TakeNodes();
  }
  // The nodes the spawner makes from `block` when called directly, as the commands call it.
  static std::vector<NodeImage> Direct(Spawner spawner, int32_t count, const Block& block) {
    // The spawners take a guest address, so the host block is first copied into guest stack
    // memory, which must stay in scope during the call.
    rex::GuestLocal<std::array<uint8_t, 144>> params;
    *params = block.bytes;
    const uint32_t at = params.address();
    const float spread = qvr1::fx::FxImageFloat(qvr1::fx::kStdSpread);
    // kE and kF take the block alone, so count has no effect for them.
    switch (spawner) {
      case Spawner::kA:
        FxSpawnA(count, at, 0u, spread);
        break;
      case Spawner::kB:
        FxSpawnB(count, at, 0u, spread);
        break;
      case Spawner::kC:
        FxSpawnC(count, at, 0u, spread);
        break;
      case Spawner::kD:
        FxSpawnD(count, at, 0);
        break;
      case Spawner::kE:
        FxSpawnE(at);
        break;
      case Spawner::kF:
        FxSpawnF(at);
        break;
    }
    return TakeNodes();
  }

  std::optional<qvr1::testing::BattleScriptThread> thread_;
};

TEST_F(FxBurstCommandsTest, EachBurstCommandGivesItsSpawnerTheBlockOfItsWords) {
  const float one = 1.0f;
  // The sprite and spinning-streak blocks share their layout; the models' words run the same way.
  auto sprites = [&](uint32_t life_at, int32_t life) {
    // With life_at 21 the position is words 19, 18 and 17 with a w of 1. Word 20 is skipped
    // because it is the count, which goes to the spawner as an argument and not into the block.
    Block b;
    b.V(0, WordFloat(life_at - 2), WordFloat(life_at - 3), WordFloat(life_at - 4), one);
    b.F(16, static_cast<float>(life));
    return b;
  };
  const struct {
    const char* name;
    uint32_t number, words;
    std::map<uint32_t, uint32_t> whole;
    std::function<Block()> expected;
    Spawner spawner;
    int32_t count;
  } cases[] = {
      {"sprites, kind 3",
       kScriptCmdFxSpawnA,
       22,
       {{21, static_cast<uint32_t>(-1)}, {20, 5}, {2, 0x10001}, {1, 0x20002}, {0, 3}},
       [&] {
         // Words 2 and 1 reach the block as halfwords: 0x20002 keeps its low half 2 at offset 88,
         // while 0x10001 gives low half 1 and arrives at 90 as 5, with bit 4 added. Kind 3 chooses
         // common chunk 13.
         Block b = sprites(21, -1);
         b.Down(20, 16, 6).Down(48, 10, 3).Down(64, 7, 3).Down(80, 4, 2);
         return b.H(88, 2).H(90, 5).U(92, 0xC0000000u | 13).U(96, 0x11140);
       },
       Spawner::kA,
       5},
      {"sprites, kind 7 takes the first",
       kScriptCmdFxSpawnA,
       22,
       {{21, 30}, {20, 1}, {2, 0}, {1, 0}, {0, 7}},
       [&] {
         Block b = sprites(21, 30);
         b.Down(20, 16, 6).Down(48, 10, 3).Down(64, 7, 3).Down(80, 4, 2);
         // Word 2 is 0 here, so offset 90 holds the added 4 alone. Kind 7 falls back to chunk 9.
         return b.H(90, 4).U(92, 0xC0000000u | 9).U(96, 0x11100);
       },
       Spawner::kA,
       1},
      {"spinning streaks, kind 6",
       kScriptCmdFxSpawnC,
       23,
       {{22, 30}, {21, 8}, {1, 0x30005}, {0, 6}},
       [&] {
         // The block has the sprites' offsets but the command has one word more: the count is word
         // 21, the position starts at word 20, and four words, not three, go to offsets 48 and 64.
         Block b;
         b.V(0, WordFloat(20), WordFloat(19), WordFloat(18), one).F(16, 30.0f);
         b.Down(20, 17, 6).Down(48, 11, 4).Down(64, 7, 4).Down(80, 3, 2);
         return b.H(88, 1).H(90, 5).U(92, 0xC0000000u | 8).U(96, 0x11000);
       },
       Spawner::kC,
       8},
      {"spinning streaks, kind 0 has no resource",
       kScriptCmdFxSpawnC,
       23,
       {{22, 30}, {21, 8}, {1, 0}, {0, 0}},
       [&] {
         Block b;
         b.V(0, WordFloat(20), WordFloat(19), WordFloat(18), one).F(16, 30.0f);
         b.Down(20, 17, 6).Down(48, 11, 4).Down(64, 7, 4).Down(80, 3, 2);
         // Offsets 92 and 96 stay zero, as kind 0 names no chunk.
         return b.H(88, 1);
       },
       Spawner::kC,
       8},
      {"streak pairs, kind 1",
       kScriptCmdFxSpawnB,
       24,
       {{23, 12}, {22, 6}, {0, 1}},
       [&] {
         Block b;
         // The count is word 22, and eight words in a row, 18 down to 11, fill offsets 20 to 48.
         b.V(0, WordFloat(21), WordFloat(20), WordFloat(19), one).F(16, 12.0f);
         b.Down(20, 18, 8).Down(64, 10, 4).Down(80, 6, 4).Down(96, 2, 2);
         return b.U(104, 0xC0000000u | 9).U(108, 0x11100).U(112, 1);
       },
       Spawner::kB,
       6},
      {"streak pairs with flags, kind 5",
       kScriptCmdFxSpawnBFlags,
       25,
       {{24, 12}, {23, 6}, {1, 0x10007}, {0, 5}},
       [&] {
         Block b;
         // The flags word takes place 1, so every word above it lies one higher than in the
         // command without flags. Its low half, 7 of 0x10007, lands at offset 116.
         b.V(0, WordFloat(22), WordFloat(21), WordFloat(20), one).F(16, 12.0f);
         b.Down(20, 19, 8).Down(64, 11, 4).Down(80, 7, 4).Down(96, 3, 2);
         return b.U(104, 0xC0000000u | 14).U(108, 0x11150).U(112, 1).H(116, 7);
       },
       Spawner::kB,
       6},
      {"models",
       kScriptCmdFxSpawnD,
       23,
       {{22, 20}, {21, 4}, {2, 0}, {1, 3}, {0, 0x1234}},
       [&] {
         Block b;
         // Word 17 goes alone to offset 36. The groups of three start 16 bytes apart, so the
         // fourth float of each stays zero.
         b.V(0, WordFloat(20), WordFloat(19), WordFloat(18), one).F(32, 20.0f).F(36, WordFloat(17));
         b.Down(48, 16, 3).Down(64, 13, 3).Down(80, 10, 3).Down(96, 7, 3).Down(112, 4, 2);
         return b.U(120, 0x1234).H(132, 3).H(134, 4);
       },
       Spawner::kD,
       4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<NodeImage> made = Run(c.number, c.words, c.whole);
    // Two empty lists would compare equal, so a command that made nothing has to fail here first.
    ASSERT_FALSE(made.empty());
    EXPECT_EQ(made, Direct(c.spawner, c.count, c.expected()));
  }
  // A negative count makes no node.
  for (const uint32_t number : {kScriptCmdFxSpawnA, kScriptCmdFxSpawnB, kScriptCmdFxSpawnC, kScriptCmdFxSpawnD}) {
    SCOPED_TRACE(number);
    // The count's place differs by command. Words are numbered from the top of the stack, so
    // pushing 25 for all of them only puts unread words underneath and moves no index.
    const uint32_t count_word = number == kScriptCmdFxSpawnA ? 20 : number == kScriptCmdFxSpawnB ? 22 : 21;
    EXPECT_TRUE(Run(number, 25, {{count_word, static_cast<uint32_t>(-2)}}).empty());
  }
}

TEST_F(FxBurstCommandsTest, TheModelCommandsPlaceTheirModelAtEachFighterOrOnTheGround) {
  const float one = 1.0f;
  for (int32_t s = 0; s < 2; ++s) {
    SCOPED_TRACE(s);
    // The model's point 2 sits four below the other fighter's point 1 in z.
    Fighter(s).ref_points[0] = Vec4{5.0f, 6.0f, 7.0f, 1.0f};
    // The other fighter's point 1 is (1, 2, 7), so the difference is (0, 0, 4) and the unit
    // direction (0, 0, 1). The case facing away expects its negation, written with -0.0 because
    // the images are compared by bytes.
    Fighter(s).ref_points[2] = Vec4{1.0f, 2.0f, 3.0f, 1.0f};
    // The ground case takes x and z from reference point 0 but y from this height: (5, -2.5, 7),
    // not (5, 6, 7).
    Fighter(s).floor_height = -2.5f;
    Fighter(1 - s).ref_points[1] = Vec4{1.0f, 2.0f, 7.0f, 1.0f};
    const uint32_t slot = static_cast<uint32_t>(s);
    auto model_e = [&](int32_t life) {
      Block b;
      // Words 8 to 6 and 5 to 3 fill two vectors whose w is 1. The three ones at offset 80 come
      // from no word.
      b.F(32, static_cast<float>(life)).Down(48, 8, 3).F(60, one).Down(64, 5, 3).F(76, one);
      b.F(80, one).F(84, one).F(88, one).Down(112, 2, 2);
      return b;
    };
    // `more` is the number of extra words between the third vector and the last four. The fade
    // command has three, words 6 to 4, so its first vector starts at word 15 instead of 12.
    auto model_f = [&](uint32_t more, int32_t life) {
      Block b;
      b.V(0, 1.0f, 2.0f, 3.0f, 1.0f).V(16, 0.0f, 0.0f, 1.0f, 1.0f).F(32, static_cast<float>(life));
      b.Down(48, 12 + more, 3).F(60, one).Down(64, 9 + more, 3).F(76, one).Down(80, 6 + more, 3).F(92, one);
      b.Down(112, 3, 4);
      return b;
    };
    const struct {
      const char* name;
      uint32_t number, words;
      std::map<uint32_t, uint32_t> whole;
      Block expected;
      Spawner spawner;
    } cases[] = {
        {"on the ground",
         kScriptCmdFxSpawnEGround,
         11,
         {{10, 40}, {9, slot}, {0, 0}},
         model_e(40).V(0, 5.0f, -2.5f, 7.0f, one).V(16, 0.0f, one, 0.0f, one).H(124, 1),
         Spawner::kE},
        {"at a point, away from the opponent",
         kScriptCmdFxSpawnEPoint,
         12,
         {{11, static_cast<uint32_t>(-1)}, {10, slot}, {9, 2}, {0, 3}},
         model_e(-1).V(0, 1.0f, 2.0f, 3.0f, 1.0f).V(16, -0.0f, -0.0f, -1.0f, 1.0f),
         Spawner::kE},
        {"scrolling, toward the other slot",
         kScriptCmdFxSpawnFPoint,
         16,
         {{15, 25}, {14, slot}, {13, 2}},
         model_f(0, 25),
         Spawner::kF},
        {"scrolling with a fade",
         kScriptCmdFxSpawnFPointFade,
         19,
         {{18, 25}, {17, slot}, {16, 2}},
         model_f(3, 25).Down(96, 6, 3).F(108, one).H(138, 4),
         Spawner::kF},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      const std::vector<NodeImage> made = Run(c.number, c.words, c.whole);
      // Checked before the comparison, so that a command making no node or several is reported as
      // such.
      ASSERT_EQ(made.size(), 1u);
      EXPECT_EQ(made, Direct(c.spawner, 1, c.expected));
    }
  }
  // A slot the battle does not have places nothing.
  EXPECT_TRUE(Run(kScriptCmdFxSpawnFPoint, 16, {{15, 25}, {14, 2}, {13, 2}}).empty());
}

TEST_F(FxBurstCommandsTest, TheLargeBurstCommandPlaysTheBurstOfItsWords) {
  std::vector<NodeImage> direct;
  {
    // Words 4, 3 and 2 give the position (4.5, 3.5, 2.5). Word 1 is the 0.75 and word 0 the colour
    // set.
    rex::GuestLocal<Vec4> position;
    *position = Vec4{WordFloat(4), WordFloat(3), WordFloat(2), 1.0f};
    FxTimelineBig(position.address(), 0u, 1, 0.75f);
    // Taking the nodes here also resets the pool and the seed for the command's run below.
    direct = TakeNodes();
  }
  ASSERT_FALSE(direct.empty());
  EXPECT_EQ(Run(kScriptCmdFxTimelineBig, 5, {{1, Float(0.75f)}, {0, 1}}), direct);
  // The same words with set 5 make no node at all, so an unknown set is refused before anything is
  // spawned.
  EXPECT_TRUE(Run(kScriptCmdFxTimelineBig, 5, {{1, Float(0.75f)}, {0, 5}}).empty()) << "no colour set 5";
}

}  // namespace
