// The tournament bracket: builds of the three sizes with seeded draws against
// an independent model of the tree and the draw (a pool that runs out leaves
// the rest empty); a played round through the progression routines, by the
// player's side and result, with the node states, the game-state words of the
// match set-up and the battle side lists; the walks' and the round's guards.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/battle/state/battle_work.h"
#include "game/battle/state/character_table.h"
#include "game/frontend/tournament/bracket_build.h"
#include "game/frontend/tournament/bracket_progress.h"
#include "game/frontend/tournament/bracket_work.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/services/random_bits.h"
#include "rex/memory/guest_access.h"
#include "tests/support/guest/guest_test.h"
#include "tests/support/host/log_capture.h"

namespace {

// In the 8-entrant tree node k feeds node k / 2, an even k its side A and an odd k its side B.
// Node 0 is the root above the final, node 1 the final, and nodes 4 to 7 the first round. The
// expected values in the tests rest on this numbering.
class BracketTest : public qvr1::testing::GuestTest {
 protected:
  // The inverse of BracketNodeAddress: the distance in bytes from node 0 over the node size. A
  // link of 0 gives -1, the form the reference file uses.
  static int32_t IndexOf(uint32_t node) {
    if (node == 0) return -1;
    return static_cast<int32_t>((node - BracketNodeAddress(0)) / sizeof(BracketNode));
  }
  static BracketNode& Node(int32_t k) { return gBracketWork->nodes[k]; }
  static uint32_t Final() { return BracketNodeAddress(1); }
  // The generator's next `n` draws from `seed`, the seed left as it was.
  static std::vector<uint32_t> Draws(uint32_t seed, int32_t n) {
    *gRandomSeed = seed;
    std::vector<uint32_t> draws;
    for (int32_t i = 0; i < n; ++i) draws.push_back(RandomBits(32));
    *gRandomSeed = seed;
    // With the seed set back, the code under test takes these same draws next, so a test can work
    // out the outcome before the call.
    return draws;
  }
  // An 8-entrant bracket, its first round open, entrant i playing character i.
  static void OpenEightBracket(uint8_t player_slot) {
    *gBracketWork = BracketWork{};
    // The size has to be set before the build, since BracketBuild makes the root alone when its
    // argument differs from size_index.
    gBracketWork->size_index = 0;
    BracketBuild(0);
    // With character i at entrant i the two numbers coincide, so the expected fighters can be read
    // off the slots.
    for (int32_t i = 0; i < 8; ++i) gBracketWork->entrants[i].character = i;
    gBracketWork->player_slot = player_slot;
    BracketOpenNodes(Final());
  }
};

// Each line of the reference file is one case: size, seed, player character and fighter flags,
// then the expected player slot, characters, nodes and positions. The dashes between these groups
// are read and dropped.
TEST_F(BracketTest, BuildsAndDrawsOfEverySizeMatchTheModel) {
  // If the file does not open, the loop runs zero times and the count at the end of the test
  // fails.
  std::ifstream file(QVR1_BRACKET_REFERENCE);
  int32_t checked = 0;
  for (std::string text; std::getline(file, text);) {
    SCOPED_TRACE(text.substr(0, 40));
    std::istringstream words(text);
    int32_t size = 0, player = 0;
    uint32_t seed = 0;
    std::string flags, dashes;
    words >> size >> seed >> player >> flags >> dashes;
    *gBracketWork = BracketWork{};
    for (size_t i = 0; i < flags.size(); ++i) gSceneParams->fighters[i] = static_cast<uint8_t>(flags[i] - '0');
    gBracketWork->size_index = static_cast<uint8_t>(size);
    gBracketWork->player_character = static_cast<int8_t>(player);
    *gRandomSeed = seed;
    // The capture is new for each line, so a message from an earlier case cannot count for this
    // one.
    qvr1::testing::LogCapture log;
    BracketBuild(size);
    BracketAssignEntrants();
    int32_t slot = 0;
    words >> slot;
    EXPECT_EQ(gBracketWork->player_slot, slot);
    // An entrant of -1 tells of an exhausted pool only below this count; slots past it are not
    // drawn at this size.
    const int32_t drawn = (size + 1) * 8 - (size == 2 ? 4 : 0);  // 8, 16, 20 entrants
    bool ran_out = false;
    for (int32_t i = 0; i < kBracketEntrants; ++i) {
      int32_t character = 0;
      words >> character;
      EXPECT_EQ(gBracketWork->entrants[i].character, character) << "entrant " << i;
      ran_out = ran_out || (i < drawn && character == -1);
    }
    words >> dashes;
    for (int32_t k = 0; k < kBracketNodes; ++k) {
      std::string node;
      words >> node;
      const BracketNode& n = Node(k);
      const std::string got = std::to_string(n.state) + "," + std::to_string(n.entrant_a) + "," +
                              std::to_string(n.entrant_b) + "," + std::to_string(IndexOf(n.parent)) + "," +
                              std::to_string(IndexOf(n.left)) + "," + std::to_string(IndexOf(n.right));
      EXPECT_EQ(got, node) << "node " << k;
    }
    words >> dashes;
    for (int32_t i = 0; i < kBracketEntrants; ++i) {
      std::string position;
      words >> position;
      char got[24];
      // Positions are compared by their bits, so 1.0f is 3f800000 and a difference in the last bit
      // or in the sign of zero fails. Two groups of 8 digits, the comma and the terminator take 18
      // of the 24 bytes.
      std::snprintf(got, sizeof(got), "%08x,%08x",
                    rex::Load<uint32_t>(rex::GuestAddressOf(&gBracketWork->entrants[i].x)),
                    rex::Load<uint32_t>(rex::GuestAddressOf(&gBracketWork->entrants[i].y)));
      EXPECT_EQ(got, position) << "entrant " << i;
    }
    EXPECT_EQ(log.ContainsPrefix("tournament: the pool ran out of characters"), ran_out);
    ++checked;
  }
  EXPECT_EQ(checked, 90);
}

// Follows the player's match in node 6 from chosen to deciding to its result and, after a win, on
// to the next node. Each case opens a new bracket, so no state carries over from the case before.
TEST_F(BracketTest, APlayedRoundSetsTheMatchTheResultsTheSetUpAndTheSideLists) {
  struct Case {
    const char* what;
    uint8_t player_slot;  // 4: side A of node 6, 5: side B
    int32_t result;       // negative won, 0 both out, positive lost
    // This names the side that won, not how the player fared: a loss as side A is
    // kBracketPlayerBWon.
    uint8_t player_state;
    bool advances;
  };
  const Case cases[] = {
      {"won as side A", 4, -1, kBracketPlayerAWon, true},  {"won as side B", 5, -1, kBracketPlayerBWon, true},
      {"lost as side A", 4, 1, kBracketPlayerBWon, false}, {"lost as side B", 5, 1, kBracketPlayerAWon, false},
      {"both out", 5, 0, kBracketBothOut, false},
  };
  CharacterRowOf(0);  // the tables filled, then the opponents' defaults set
  for (int32_t c = 0; c < 8; ++c) {
    CharacterRow& row = gCharacterRows->rows[c];
    // The values tell the rows apart: character 5 gets count 5 and ids from 50 up, so a set copied
    // from another row is noticed.
    row.skill_count = static_cast<int16_t>(c);
    for (int32_t i = 0; i < kSkillSlots; ++i) row.skill_ids[i] = static_cast<int16_t>(10 * c + i);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenEightBracket(c.player_slot);
    gBracketWork->player_option_a = 0xFE;
    gBracketWork->player_option_b = 3;
    // The count is 2 while all slots are filled, so finding 206 in slot 6 later shows that the
    // copy does not stop at the count.
    gBracketWork->player_set.skill_count = 2;
    for (int32_t i = 0; i < kSkillSlots; ++i) gBracketWork->player_set.skill_ids[i] = static_cast<int16_t>(200 + i);
    // A 9 is neither the copied 3 nor the cleared 0, so an untouched side cannot pass for either.
    gGameState->side_set_source[0] = 9;
    gGameState->side_set_source[1] = 9;
    for (int32_t k = 4; k < 8; ++k) EXPECT_EQ(Node(k).state, kBracketReady) << "the first round opens";
    EXPECT_EQ(Node(1).state, kBracketUnknown);

    // The browse state confirms the match: the set-up, one draw for the opponent's variant.
    const uint32_t seed = 0x13572468u;
    const uint32_t variant_draw = Draws(seed, 1)[0];
    BracketMarkPlayerMatch(kBracketChosen);
    const int32_t own = c.player_slot == 4 ? 0 : 1;
    const int32_t other = 1 - own;
    EXPECT_EQ(Node(6).state, kBracketChosen);
    EXPECT_EQ(gBracketWork->match_character_a, 4);
    EXPECT_EQ(gBracketWork->match_character_b, 5);
    const GameState& state = *gGameState;
    EXPECT_EQ(state.player_selector, own);
    EXPECT_EQ(state.stage_id, 8);
    EXPECT_EQ(state.fighters[0], 4);
    EXPECT_EQ(state.fighters[1], 5);
    EXPECT_EQ(state.variants[own], -2) << "the player's variant byte, sign-extended";
    EXPECT_EQ(state.variants[other], static_cast<int32_t>(variant_draw & 1u));
    EXPECT_EQ(state.side_set_source[own], 3);
    EXPECT_EQ(state.side_set_source[other], 0) << "the opponent's setting is cleared";
    const SkillSelection& mine = gSkillSelection->player[own];
    const SkillSelection& theirs = gSkillSelection->player[other];
    EXPECT_EQ(mine.skill_count, 2);
    EXPECT_EQ(mine.skill_ids[6], 206);
    const int32_t opponent = own == 0 ? 5 : 4;
    EXPECT_EQ(theirs.skill_count, opponent);
    EXPECT_EQ(theirs.skill_ids[0], 10 * opponent);
    EXPECT_EQ(theirs.skill_ids[6], 10 * opponent + 6);

    // The next visit: the player's match is being decided, the round's others at random.
    BracketMarkPlayerMatch(kBracketDeciding);
    // Three draws serve nodes 4, 5 and 7. The player's match is marked as deciding first and takes
    // no draw, so node 7 must follow the third.
    const std::vector<uint32_t> draws = Draws(0x2468ACE1u, 3);
    BracketResolveRound(0, 1);
    const int32_t others[] = {4, 5, 7};
    for (int32_t i = 0; i < 3; ++i) {
      const int32_t k = others[i];
      const bool a_won = (draws[i] & 1u) == 0;
      EXPECT_EQ(Node(k).state, a_won ? kBracketSideAWon : kBracketSideBWon) << "node " << k;
      const BracketNode& parent = Node(k / 2);
      // The winner moves up to the side its node feeds: node 4's becomes entrant_a of node 2, and
      // node 5's becomes entrant_b.
      EXPECT_EQ(k % 2 == 0 ? parent.entrant_a : parent.entrant_b, a_won ? Node(k).entrant_a : Node(k).entrant_b);
    }
    EXPECT_EQ(Node(6).state, kBracketDeciding) << "the player's match is skipped";
    EXPECT_EQ(Node(2).state, kBracketReady) << "both children decided";
    EXPECT_EQ(Node(3).state, kBracketSideBKnown) << "node 7 (odd) decided first";

    if (c.result < 0) BracketPlayerWins(Final());
    if (c.result == 0) BracketPlayerBothOut(Final());
    if (c.result > 0) BracketPlayerLoses(Final());
    EXPECT_EQ(Node(6).state, c.player_state);
    // After a loss or with both out the player has no further match, so the remaining checks hold
    // for wins alone.
    if (!c.advances) continue;
    EXPECT_EQ(BracketAdvancePlayer(Final()), 1);
    EXPECT_EQ(Node(3).state, kBracketReady);
    EXPECT_EQ(Node(3).entrant_a, static_cast<int8_t>(c.player_slot)) << "the player takes the free side";
    // player_node keeps the match just won, and the settled state beside it is the plain side
    // result, not the player's form of it checked on node 6 above.
    EXPECT_EQ(IndexOf(gBracketWork->player_node), 6);
    EXPECT_EQ(gBracketWork->player_settled_state, own == 0 ? kBracketSideAWon : kBracketSideBWon);
    EXPECT_EQ(IndexOf(BracketFindPlayerNode(Final())), 3) << "the player's current match is the next one";
  }
}

TEST_F(BracketTest, TheWalksAndTheRoundRefuseWhatTheyCannotDo) {
  qvr1::testing::LogCapture log;
  OpenEightBracket(kBracketNoPlayerSlot);
  // No player slot and no entrant are both absent values; the search must not match one with the
  // other.
  Node(5).entrant_b = kBracketNoEntrant;  // an empty side
  EXPECT_EQ(BracketFindPlayerNode(Final()), 0u) << "before the draw no side is the player's";
  EXPECT_EQ(BracketPlayerWins(Final()), 0);

  OpenEightBracket(2);
  Node(0).entrant_a = 2;  // the root holds the player after the final
  EXPECT_EQ(BracketAdvancePlayer(BracketNodeAddress(0)), 0) << "the root has no next match";
  EXPECT_TRUE(log.Contains("tournament: the player's match has no next match; the player stays"));

  const std::vector<uint8_t> before = {Node(4).state, Node(5).state, Node(6).state, Node(7).state};
  // Round 0 lies before the first and round 4 past the 3 rounds of size 0, while 3 and -1 lie
  // outside the sizes 0 to 2. None of them may decide a match.
  for (const auto& [size, round] : std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {0, 4}, {3, 1}, {-1, 1}}) {
    BracketResolveRound(size, round);
    EXPECT_EQ((std::vector<uint8_t>{Node(4).state, Node(5).state, Node(6).state, Node(7).state}), before)
        << "size " << size << " round " << round;
  }
  EXPECT_TRUE(log.Contains("tournament: round 4 of size 0 has no matches; none is decided"));

  *gBracketWork = BracketWork{};
  // The work was cleared just before, so a state of 0 on node 1 shows that the refused build did
  // not reach it; the tree opened earlier would hide that.
  gBracketWork->size_index = 0;
  BracketBuild(2);
  EXPECT_EQ(Node(0).state, kBracketRoot);
  EXPECT_EQ(Node(1).state, 0) << "a tree of another size than the tournament's is its root alone";
  EXPECT_TRUE(log.Contains("tournament: a bracket of size 2 for a tournament of size 0 is built as its root alone"));
}

}  // namespace
