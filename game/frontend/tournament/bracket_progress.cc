/*
 * Keeps the tournament's results in the node tree: it finds the player's match, records its
 * outcome, decides the other matches at random and carries winners into their parent nodes.
 * Operations on the player's match search from a start node and return 0 if the player is not
 * found. Winners are copied upwards while the old node keeps its entrants, so the search order
 * decides which match counts as current. Choosing a match also fills the game state for the
 * battle.
 */
#include "game/frontend/tournament/bracket_progress.h"

#include "game/frontend/tournament/bracket_sides.h"
#include "game/frontend/tournament/bracket_work.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/services/random_bits.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

namespace {

constexpr int32_t kBracketFinal = 1;
constexpr int32_t kBracketSizeCount = 3;
constexpr int32_t kBracketRoundsMax = 5;
constexpr int32_t kMatchStageId = 8;  // the stage word of every tournament match
// The matches of a round: kRoundCounts[size][round - 1] nodes from kRoundFirst[round - size + 1].
constexpr int32_t kRoundFirst[kBracketRoundsMax] = {12, 8, 4, 2, 1};
// Indexed by size, then by round less one; the zeros pad rounds that a size does not have.
constexpr int32_t kRoundCounts[kBracketSizeCount][kBracketRoundsMax] = {
    {4, 2, 1, 0, 0}, {8, 4, 2, 1, 0}, {8, 4, 4, 2, 1}};

rex::log::Logger& BracketProgressLog() { return rex::log::Get("frontend"); }

int8_t BracketPlayerSlot() { return static_cast<int8_t>(gBracketWork->player_slot); }

bool BracketHoldsPlayer(const BracketNode& node) {
  const int8_t slot = BracketPlayerSlot();
  if (slot == kBracketNoEntrant) return false;  // before the draw no side is the player's
  return node.entrant_a == slot || node.entrant_b == slot;
}

// The first node under `address` (itself, then its left and right subtrees) that holds the player; 0 for none.
uint32_t BracketWalk(uint32_t address) {
  const BracketNode* node = BracketNodeAt(address);
  if (node == nullptr) return 0;
  // The node is tested before its subtrees, so once the player has been copied into a parent, a
  // walk from the final finds that later match and not the one already won.
  if (BracketHoldsPlayer(*node)) return address;
  if (const uint32_t found = BracketWalk(node->left)) return found;
  return BracketWalk(node->right);
}

int32_t BracketEntrantCharacter(int8_t slot) {
  if (slot < 0 || slot >= kBracketEntrants) return -1;
  return gBracketWork->entrants[slot].character;
}

// The battle's view of the chosen match `node`: characters, sides, variants and lists.
void BracketMatchSetUp(const BracketNode& node) {
  BracketWork& w = *gBracketWork;
  GameState& state = *gGameState;
  // Only logged: the set-up goes on, and the empty side gets character -1.
  if (node.entrant_a == kBracketNoEntrant || node.entrant_b == kBracketNoEntrant)
    BracketProgressLog().error("tournament: the chosen match lacks an entrant; that side has no character");
  const int32_t a = BracketEntrantCharacter(node.entrant_a);
  const int32_t b = BracketEntrantCharacter(node.entrant_b);
  w.match_character_a = static_cast<uint8_t>(a);
  w.match_character_b = static_cast<int8_t>(b);
  state.fighters[0] = a;
  state.fighters[1] = b;
  // Side A is index 0 and side B index 1. With the player in B, own is 1 and other is 0, and the
  // selector, variants and side calls below follow from that.
  const int32_t own = node.entrant_a == BracketPlayerSlot() ? 0 : 1;
  const int32_t other = 1 - own;
  state.player_selector = own;
  state.variants[own] = static_cast<int8_t>(w.player_option_a);
  // The opponent's variant is a coin toss on the lowest random bit, while the player's comes from
  // the chosen option.
  state.variants[other] = static_cast<int32_t>(RandomBits(32) & 1u);
  BracketMatchSideSet(own, 1, -1);
  // Reads the fighter written above, so the characters must be stored before the sides are set.
  BracketMatchSideSet(other, 0, state.fighters[other]);
  state.stage_id = kMatchStageId;
}

}  // namespace

uint32_t BracketFindPlayerNode(uint32_t start) { return BracketWalk(start); }

int32_t BracketSetPlayerNodeState(uint32_t start, uint8_t state) {
  BracketNode* node = BracketNodeAt(BracketWalk(start));
  if (node == nullptr) return 0;
  node->state = state;
  // Only the chosen state writes the battle's set-up; any other state changes nothing but the
  // node.
  if (state == kBracketChosen) BracketMatchSetUp(*node);
  return 1;
}

int32_t BracketPlayerWins(uint32_t start) {
  BracketNode* node = BracketNodeAt(BracketWalk(start));
  if (node == nullptr) return 0;
  // The state names the winning side, not the player: a player in B who wins gives
  // kBracketPlayerBWon.
  node->state = node->entrant_a == BracketPlayerSlot() ? kBracketPlayerAWon : kBracketPlayerBWon;
  return 1;
}

int32_t BracketPlayerLoses(uint32_t start) {
  BracketNode* node = BracketNodeAt(BracketWalk(start));
  if (node == nullptr) return 0;
  // The same test with the results swapped, so the opponent's side is named as the winner.
  node->state = node->entrant_a == BracketPlayerSlot() ? kBracketPlayerBWon : kBracketPlayerAWon;
  return 1;
}

int32_t BracketPlayerBothOut(uint32_t start) {
  BracketNode* node = BracketNodeAt(BracketWalk(start));
  if (node == nullptr) return 0;
  node->state = kBracketBothOut;
  return 1;
}

int32_t BracketAdvancePlayer(uint32_t start) {
  const uint32_t address = BracketWalk(start);
  BracketNode* node = BracketNodeAt(address);
  if (node == nullptr) return 0;
  BracketNode* parent = BracketNodeAt(node->parent);
  // Checked before anything is written, so a failed advance leaves the work record and the tree as
  // they were.
  if (parent == nullptr) {
    BracketProgressLog().error("tournament: the player's match has no next match; the player stays");
    return 0;
  }
  BracketWork& w = *gBracketWork;
  // The settled state is only noted here beside the node's address; the node itself keeps its
  // present state.
  w.player_node = address;
  w.player_settled_state = node->entrant_a == BracketPlayerSlot() ? kBracketSideAWon : kBracketSideBWon;
  parent->state = kBracketReady;
  // The free side is found by looking for an empty one, not by the node's index: with a rival
  // already in A the player goes to B, and with one in B the player goes to A.
  if (parent->entrant_b == kBracketNoEntrant)
    parent->entrant_b = BracketPlayerSlot();
  else
    parent->entrant_a = BracketPlayerSlot();
  return 1;
}

void BracketMarkPlayerMatch(uint8_t state) {
  BracketSetPlayerNodeState(BracketNodeAddress(kBracketFinal), state);
  // Runs even if the player is in no match, so every approach restarts from the anchors.
  for (BracketNode& node : gBracketWork->nodes) node.approach = 0.0f;
}

void BracketResolveRound(int32_t size, int32_t round) {
  // A size has size + 3 rounds. Beyond that the tables would be overrun: size 0 and round 4 would
  // read kRoundFirst[5].
  if (size < 0 || size >= kBracketSizeCount || round < 1 || round > size + 3) {
    BracketProgressLog().error("tournament: round {} of size {} has no matches; none is decided", round, size);
    return;
  }
  // For size 2 the rounds cover nodes 12 to 19, 8 to 11, 4 to 7, 2 to 3, and 1. For size 0, round
  // 1 starts at index 2, nodes 4 to 7.
  const int32_t first = kRoundFirst[round - size + 1];
  const int32_t count = kRoundCounts[size][round - 1];
  for (int32_t k = first; k < first + count; ++k) {
    BracketNode& node = gBracketWork->nodes[k];
    if (node.state == kBracketDeciding) continue;
    const bool side_a_won = (RandomBits(32) & 1u) == 0;
    // Written before the parent is looked up, so a match with no next one still gets its result.
    node.state = side_a_won ? kBracketSideAWon : kBracketSideBWon;
    BracketNode* parent = BracketNodeAt(node.parent);
    if (parent == nullptr) {
      BracketProgressLog().error("tournament: match {} has no next match; its winner goes nowhere", k);
      continue;
    }
    // The first result to arrive marks its side as known and the second makes the match ready. The
    // sum needs kBracketSideBKnown to come directly after kBracketSideAKnown.
    if (parent->state == kBracketUnknown)
      parent->state = static_cast<uint8_t>(kBracketSideAKnown + (k & 1));
    else if (parent->state == kBracketSideAKnown || parent->state == kBracketSideBKnown)
      parent->state = kBracketReady;
    const int8_t winner = side_a_won ? node.entrant_a : node.entrant_b;
    // Even nodes feed side A and odd ones side B, in step with the state chosen above: node 8
    // fills A, node 9 fills B.
    if ((k & 1) == 0)
      parent->entrant_a = winner;
    else
      parent->entrant_b = winner;
  }
}

void BracketOpenNodes(uint32_t start) {
  BracketNode* node = BracketNodeAt(start);
  if (node == nullptr) return;
  // Overwrites whatever state the node had, so this belongs before any match is decided. A single
  // entrant is enough, and a node with none keeps its state while the walk goes on below it.
  if (node->entrant_a != kBracketNoEntrant || node->entrant_b != kBracketNoEntrant) node->state = kBracketReady;
  BracketOpenNodes(node->left);
  BracketOpenNodes(node->right);
}

REX_FUNC(BracketFindPlayerNode);
REX_FUNC(BracketSetPlayerNodeState);
REX_FUNC(BracketPlayerWins);
REX_FUNC(BracketPlayerLoses);
REX_FUNC(BracketPlayerBothOut);
REX_FUNC(BracketAdvancePlayer);
REX_FUNC(BracketMarkPlayerMatch);
REX_FUNC(BracketResolveRound);
REX_FUNC(BracketOpenNodes);
