/*
 * Builds the match tree in gBracketWork and draws the characters for its first-round slots.
 * BracketBuild sets the root, and for 20 entrants the final, then BracketBuildSubtree recurses
 * downwards, a node's anchors serving as its children's entry points, and BracketPlaceNodes adds
 * the view values. BracketAssignEntrants works apart from this: it writes the entrants'
 * characters, the build their positions. Both rely on size_index in the shared record, and the
 * draw also on player_character, so these must be set first.
 */
#include "game/frontend/tournament/bracket_build.h"

#include <cstddef>

#include "game/frontend/tournament/bracket_work.h"
#include "game/frontend/tournament/constants.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/services/random_bits.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(BracketWork, gBracketWork);

namespace {

namespace tn = tournament;

constexpr int32_t kBracketRootIndex = 0;
constexpr int32_t kBracketFinalIndex = 1;
constexpr int32_t kBracketSizes = 3;
constexpr int32_t kBracket20 = 2;
// Node 3 heads a side of only 4 entrants, so its children 6 and 7 are first-round nodes without
// children. The numbers 12 to 15 they would have used go to the larger side: node 8 counts as 6
// and has children 12 and 13, and node 11 counts as 9 and has 18 and 19, the last of the 20 nodes.
constexpr int32_t kBracket20SmallSide = 8;  // in the 20-entrant tree, nodes 8 and up sit two places on
// With 20 entrants the player is drawn into slots 0 to 15, which lie on the larger side, and not
// into 16 to 19.
constexpr int32_t kPlayerSlotRange[kBracketSizes] = {8, 16, 16};
constexpr int32_t kEntrantCount[kBracketSizes] = {8, 16, 20};

rex::log::Logger& BracketLog() { return rex::log::Get("frontend"); }

// The bar reaches d to both sides of the entry point (x, y). From its ends the legs lead by kLeg
// to the anchors, where the children or the first-round entrants are attached.
void BracketSetNodeGeometry(BracketNode& node, float x, float y, float d) {
  node.bar_end_a = {x - d, y};
  node.anchor_a = {x - d, y + tn::kLeg};
  node.bar_end_b = {x + d, y};
  node.anchor_b = {x + d, y + tn::kLeg};
}

uint32_t BracketPointAddress(const BracketPoint& point) { return rex::GuestAddressOf(&point); }

// The character that pool slot 3 stands for; draws when characters 2 or 24 are available.
int32_t BracketDrawOfThree(const SceneParams& params) {
  if (params.fighters[tn::kThirdOfThree] != 0) {
    constexpr int32_t kThree[] = {1, tn::kSecondOfThree, tn::kThirdOfThree};
    return kThree[RandomBits(32) % 3u];
  }
  if (params.fighters[tn::kSecondOfThree] != 0) {
    constexpr int32_t kTwo[] = {1, tn::kSecondOfThree};
    return kTwo[RandomBits(32) & 1u];
  }
  // With neither flag set there is nothing to choose, and no random number is used up.
  return 1;
}

}  // namespace

uint32_t BracketNodeAddress(int32_t k) { return rex::GuestAddressOf(&gBracketWork->nodes[k]); }

BracketNode* BracketNodeAt(uint32_t address) { return address == 0 ? nullptr : rex::GuestPtr<BracketNode>(address); }

void BracketBuild(int32_t size) {
  BracketWork& w = *gBracketWork;
  BracketNode& root = w.nodes[kBracketRootIndex];
  root.state = kBracketRoot;
  root.entrant_a = kBracketNoEntrant;
  root.entrant_b = kBracketNoEntrant;
  root.parent = 0u;
  root.left = BracketNodeAddress(kBracketFinalIndex);
  // The root has one child, the final, so its right link is null and its b points are not written
  // here.
  root.right = 0u;
  root.bar_end_a = {0.0f, 0.0f};
  root.anchor_a = {0.0f, tn::kRootY};
  const uint32_t root_address = BracketNodeAddress(kBracketRootIndex);
  // The subtrees number their nodes and slots by the tournament's own size; a
  // tree of another size would run past the 20 nodes and entrants.
  if (size != w.size_index) {
    BracketLog().error("tournament: a bracket of size {} for a tournament of size {} is built as its root alone", size,
                       w.size_index);
    // -1 matches no case below and no size in BracketPlaceNodes, so the nodes' views stay as they
    // were.
    size = -1;
  }
  switch (size) {
    case 0:
      BracketBuildSubtree(root_address, BracketPointAddress(root.anchor_a), kBracketFinalIndex, 2, tn::kSpread8);
      break;
    case 1:
      BracketBuildSubtree(root_address, BracketPointAddress(root.anchor_a), kBracketFinalIndex, 3, tn::kSpread16);
      break;
    // The sides differ in depth, so the final is filled by hand: node 2 gets height 3 and 16
    // entrants, node 3 gets height 1 and 4 entrants. Its anchors must be set before the calls
    // below, which read them through their addresses.
    case kBracket20: {
      BracketNode& final = w.nodes[kBracketFinalIndex];
      final.state = kBracketUnknown;
      final.entrant_a = kBracketNoEntrant;
      final.entrant_b = kBracketNoEntrant;
      final.parent = root_address;
      final.left = BracketNodeAddress(2);
      final.right = BracketNodeAddress(3);
      final.bar_end_a = {tn::kFinalXa, tn::kRootY};
      final.anchor_a = {tn::kFinalXa, tn::kFinalYa};
      final.bar_end_b = {tn::kFinalXb, tn::kRootY};
      final.anchor_b = {tn::kFinalXb, tn::kFinalYb};
      const uint32_t final_address = BracketNodeAddress(kBracketFinalIndex);
      BracketBuildSubtree(final_address, BracketPointAddress(final.anchor_a), 2, 3, tn::kSpread16);
      BracketBuildSubtree(final_address, BracketPointAddress(final.anchor_b), 3, 1, tn::kSpreadSmall);
      break;
    }
    default:
      break;
  }
  BracketPlaceNodes(size);
}

// Fills node `index` before its children, because `entry` points at an anchor inside the parent's
// node. A subtree of height h holds 2^(h+1) entrants, so height 2 covers 8.
void BracketBuildSubtree(uint32_t parent, uint32_t entry, int32_t index, int32_t height, float spread) {
  BracketWork& w = *gBracketWork;
  const bool twenty = w.size_index == kBracket20;
  const int32_t k = index;
  const int32_t shifted = twenty && k >= kBracket20SmallSide ? k - 2 : k;
  BracketNode& node = w.nodes[k];
  node.state = kBracketUnknown;
  node.parent = parent;
  node.left = height > 0 ? BracketNodeAddress(2 * shifted) : 0u;
  node.right = height > 0 ? BracketNodeAddress(2 * shifted + 1) : 0u;
  const BracketPoint& at = *rex::GuestPtr<BracketPoint>(entry);
  const float d = spread * tn::kHalf;
  BracketSetNodeGeometry(node, at.x, at.y, d);
  if (height == 0) {
    // The first round starts at node 4 for 8 entrants and at node 8 for 16, so e is 2k - 8 or 2k -
    // 16: node 7 of the small tree holds entrants 6 and 7.
    int32_t e = 2 * k - (8 * w.size_index + 8);
    // With 20 entrants, nodes 12 to 19 count as 10 to 17 and get entrants 0 to 15; nodes 6 and 7
    // get 16 to 19.
    if (twenty) e = k < kBracket20SmallSide ? 2 * k + 4 : 2 * shifted - 20;
    node.entrant_a = static_cast<int8_t>(e);
    node.entrant_b = static_cast<int8_t>(e + 1);
    w.entrants[e].x = node.anchor_a.x;
    w.entrants[e].y = node.anchor_a.y;
    w.entrants[e + 1].x = node.anchor_b.x;
    w.entrants[e + 1].y = node.anchor_b.y;
    return;
  }
  node.entrant_a = kBracketNoEntrant;
  node.entrant_b = kBracketNoEntrant;
  const uint32_t self = BracketNodeAddress(k);
  // Passing d on as the spread applies kHalf once more in each round further down.
  BracketBuildSubtree(self, BracketPointAddress(node.anchor_a), 2 * shifted, height - 1, d);
  BracketBuildSubtree(self, BracketPointAddress(node.anchor_b), 2 * shifted + 1, height - 1, d);
}

void BracketPlaceNodes(int32_t size) {
  BracketWork& w = *gBracketWork;
  const auto place = [&w](int32_t count, int32_t first_view) {
    for (int32_t k = 0; k < count; ++k) {
      BracketNode& node = w.nodes[k];
      // A negative first_view means there are no layout rows, so the nodes get a neutral view:
      // focus at 0, 0 and scale 1.
      if (first_view < 0) {
        node.focus_x = 0.0f;
        node.focus_y = 0.0f;
        node.focus_scale = 1.0f;
        continue;
      }
      const tn::NodeView& view = tn::kBracketNodeLayout[first_view + k];
      node.focus_x = view.x;
      node.focus_y = view.y;
      node.focus_scale = view.scale;
    }
  };
  if (size == 0) place(8, -1);
  if (size == 1) place(16, tn::kNodeViews16);
  if (size == kBracket20) place(20, tn::kNodeViews20);
}

void BracketAssignEntrants() {
  BracketWork& w = *gBracketWork;
  const int32_t size = w.size_index;
  if (size >= kBracketSizes) {
    BracketLog().error("tournament: size {} has no draw; no entrants are drawn", size);
    return;
  }
  // -1 marks an empty slot. The fill loop below looks for it and so passes over the slot the
  // player already holds.
  for (BracketEntrant& entrant : w.entrants) entrant.character = -1;
  const SceneParams& params = *gSceneParams;
  // The flags are indexed by pool slot, not by character. A slot is in if it is listed as always
  // in or if its character's fighters entry is not 0.
  bool available[tn::kPoolSlots] = {};
  for (const int32_t slot : tn::kPoolAlwaysIn) available[slot] = true;
  for (int32_t k = 0; k < tn::kPoolSlots; ++k) {
    if (params.fighters[tn::kBracketCharacterPool[k]] != 0) available[k] = true;
  }
  const int32_t player = w.player_character;
  if (player >= 0 && player < tn::kPoolCharacters) {
    // The player's pool slot is taken out so that it cannot be drawn for an opponent; a negative
    // index means the character has no slot to take out.
    const int32_t own = tn::kBracketPoolIndex[player];
    if (own >= 0) available[own] = false;
  } else {
    BracketLog().error("tournament: the player's character {} is no character; it is drawn as it is", player);
  }
  w.player_slot = static_cast<uint8_t>(RandomBits(32) % static_cast<uint32_t>(kPlayerSlotRange[size]));
  w.entrants[w.player_slot].character = player;
  // Must stay equal to the number of true flags, since the pick below is a position among them.
  uint32_t remaining = 0;
  for (const bool in : available) remaining += in ? 1u : 0u;
  for (int32_t i = 0; i < kEntrantCount[size]; ++i) {
    if (w.entrants[i].character != -1) continue;
    if (remaining == 0) {
      BracketLog().error("tournament: the pool ran out of characters; entrant {} and later stay empty", i);
      return;
    }
    // Finds the pick-th slot still in. With slots 0, 2 and 5 left and a pick of 1, slot 0 lowers
    // the pick to 0, slot 1 is passed over and slot 2 is chosen. As pick is below remaining, the
    // search ends inside the pool.
    uint32_t pick = RandomBits(32) % remaining;
    int32_t chosen = 0;
    for (; chosen < tn::kPoolSlots; ++chosen) {
      if (!available[chosen]) continue;
      if (pick == 0) break;
      --pick;
    }
    w.entrants[i].character =
        chosen == tn::kPoolSlotOfThree ? BracketDrawOfThree(params) : tn::kBracketCharacterPool[chosen];
    available[chosen] = false;
    --remaining;
  }
}

REX_FUNC(BracketBuild);
REX_FUNC(BracketBuildSubtree);
REX_FUNC(BracketPlaceNodes);
REX_FUNC(BracketAssignEntrants);
