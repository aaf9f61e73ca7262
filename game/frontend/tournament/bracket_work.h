// The tournament's work record: the bracket screen's files, sprite groups and
// tasks, the tournament figures the front-end menu hands over, and the bracket
// itself (20 match nodes over 20 entrant slots), which stays from one visit of
// the screen to the next while the matches run as other scenes.
#pragma once

#include <cstdint>

#include "game/battle/state/battle_work.h"
#include "game/core/math/math_types.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kBracketNodes = 20;
inline constexpr int32_t kBracketEntrants = 20;
inline constexpr int8_t kBracketNoEntrant = -1;
inline constexpr uint8_t kBracketNoPlayerSlot = 0xFF;  // the player's slot before the draw

// Node states.
enum BracketNodeState : uint8_t {
  kBracketRoot = 1,
  kBracketRootWon = 2,      // the root after the player won the final; entrant A holds the player
  kBracketUnknown = 3,      // neither entrant known yet
  kBracketSideAKnown = 4,   // the left child's winner is in
  kBracketSideBKnown = 5,   // the right child's winner is in
  kBracketReady = 6,        // both sides known: the match can be played
  kBracketChosen = 7,       // the player's match, confirmed in the bracket view
  kBracketDeciding = 8,     // the player's match while its result is entered
  kBracketPlayerAWon = 9,   // the player's match, side A won
  kBracketPlayerBWon = 10,  // the player's match, side B won
  kBracketBothOut = 11,     // the player's match, both entrants out
  kBracketSideAWon = 12,    // decided and settled, side A won
  kBracketSideBWon = 13,    // decided and settled, side B won
};

struct BracketPoint {
  rex::be<float> x;
  rex::be<float> y;
};
REX_CHECK_SIZE(BracketPoint, 8);

struct BracketEntrant {
  rex::be<int32_t> character;  // +0 -1 = empty slot
  rex::be<float> x;            // +4 the portrait's position
  rex::be<float> y;            // +8
};
REX_CHECK_SIZE(BracketEntrant, 12);

// One match: a bar from bar_end_a to bar_end_b with two legs whose feet
// (anchor_a, anchor_b) carry the two matches that feed it.
struct BracketNode {
  uint8_t state;               // +0 BracketNodeState
  int8_t entrant_a;            // +1 entrant slot of side A, -1 = none
  int8_t entrant_b;            // +2
  uint8_t unused_3;            //
  rex::be<uint32_t> parent;    // +4 the node the winner enters; 0 for the root
  rex::be<uint32_t> left;      // +8 the nodes whose winners meet here; 0 in the first round
  rex::be<uint32_t> right;     // +12
  rex::be<float> approach;     // +16 progress of the chosen match's animation, 0 to 1
  rex::be<float> focus_x;      // +20 the view when it centres on this node
  rex::be<float> focus_y;      // +24
  rex::be<float> focus_scale;  // +28
  BracketPoint bar_end_a;      // +32
  BracketPoint anchor_a;       // +40 foot of the left leg: side A's line end and portrait, the left child's entry
  BracketPoint bar_end_b;      // +48
  BracketPoint anchor_b;       // +56
};
REX_CHECK_OFFSET(BracketNode, parent, 4);
REX_CHECK_OFFSET(BracketNode, approach, 16);
REX_CHECK_OFFSET(BracketNode, focus_scale, 28);
REX_CHECK_OFFSET(BracketNode, anchor_a, 40);
REX_CHECK_OFFSET(BracketNode, anchor_b, 56);
REX_CHECK_SIZE(BracketNode, 64);

// A side's list of the coming battle, in the form of gSkillSelection's records.
// [gSceneCBlock] The front-end menu writes +16/+20 (files 899 and 898 handed
// over), +84 to +87 and the player's list at +1644.
struct BracketWork {
  rex::be<uint32_t> bracket_data_request;     // +0 file 899, after the first round
  rex::be<uint32_t> bracket_sheet_request;    // +4 file 898, same
  rex::be<uint32_t> screen_data_request;      // +8 file 927
  rex::be<uint32_t> screen_sheet_request;     // +12 file 926, the last one issued
  rex::be<uint32_t> bracket_data;             // +16
  rex::be<uint32_t> bracket_sheet;            // +20
  rex::be<uint32_t> screen_data;              // +24
  rex::be<uint32_t> screen_sheet;             // +28
  rex::be<uint32_t> screen_group;             // +32 sprite group B, 56 slots
  rex::be<uint32_t> entrant_group;            // +36 sprite group A, one element per entrant
  rex::be<uint32_t> stage_data_request;       // +40 file 929
  rex::be<uint32_t> stage_sheet_request;      // +44 file 928
  rex::be<uint32_t> stage_data;               // +48
  rex::be<uint32_t> stage_sheet;              // +52
  rex::be<uint32_t> stage_group;              // +56 sprite group C, 28 slots
  rex::be<uint32_t> bracket_draw_task;        // +60
  rex::be<uint32_t> draw_list_task;           // +64
  rex::be<uint32_t> main_task;                // +68
  rex::be<uint32_t> voice_queue;              // +72 stream queue of channel 1
  rex::be<uint32_t> screen_draw_task;         // +76
  rex::be<uint32_t> stage_pass_task;          // +80
  int8_t player_character;                    // +84 [item]
  uint8_t player_option_a;                    // +85 [variant] the player's character variant
  uint8_t player_option_b;                    // +86 [set source] the player's side setting
  uint8_t size_index;                         // +87 0, 1, 2 = 8, 16, 20 entrants
  uint8_t round_count;                        // +88 size_index + 3
  uint8_t rounds_played;                      // +89
  int8_t match_result;                        // +90 the last battle: negative won, 0 both out, positive lost
  uint8_t arrow_flags;                        // +91
  uint8_t entry_order[kBracketEntrants];      // +92
  uint8_t player_settled_state;               // +112 12 or 13: how the match the player just won settles
  uint8_t player_slot;                        // +113 kBracketNoPlayerSlot before the draw
  uint8_t match_character_a;                  // +114 side A's character of the coming match
  int8_t match_character_b;                   // +115
  BracketEntrant entrants[kBracketEntrants];  // +116
  uint8_t unused_356[4];
  BracketNode nodes[kBracketNodes];  // +360 node 0 is the root, node 1 the final
  rex::be<uint32_t> player_node;     // +1640 the match the player just won
  SkillSelection player_set;         // +1644 the player's own list
  rex::be<float> view_x;             // +1660
  rex::be<float> view_y;             // +1664
  rex::be<float> view_scale;         // +1668
  rex::be<float> line_alpha;         // +1672
  uint8_t unused_1676[4];
  Matrix44 stage_matrix;      // +1680 the ceremony's camera
  rex::be<float> line_phase;  // +1744
  uint8_t unused_1748[12];
};
REX_CHECK_OFFSET(BracketWork, bracket_data, 16);
REX_CHECK_OFFSET(BracketWork, bracket_sheet, 20);
REX_CHECK_OFFSET(BracketWork, stage_pass_task, 80);
REX_CHECK_OFFSET(BracketWork, player_character, 84);
REX_CHECK_OFFSET(BracketWork, player_option_a, 85);
REX_CHECK_OFFSET(BracketWork, player_option_b, 86);
REX_CHECK_OFFSET(BracketWork, size_index, 87);
REX_CHECK_OFFSET(BracketWork, entry_order, 92);
REX_CHECK_OFFSET(BracketWork, player_settled_state, 112);
REX_CHECK_OFFSET(BracketWork, player_slot, 113);
REX_CHECK_OFFSET(BracketWork, entrants, 116);
REX_CHECK_OFFSET(BracketWork, nodes, 360);
REX_CHECK_OFFSET(BracketWork, player_node, 1640);
REX_CHECK_OFFSET(BracketWork, player_set, 1644);
REX_CHECK_OFFSET(BracketWork, view_x, 1660);
REX_CHECK_OFFSET(BracketWork, line_alpha, 1672);
REX_CHECK_OFFSET(BracketWork, stage_matrix, 1680);
REX_CHECK_OFFSET(BracketWork, line_phase, 1744);
REX_CHECK_SIZE(BracketWork, 1760);

REX_DECLARE_GLOBAL(BracketWork, gBracketWork);

// The dialog files the ceremony and the closing sequence request: the
// request and data of file 1328, then of file 2572.
struct BracketDialogFiles {
  rex::be<uint32_t> dialog_request;  // +0
  rex::be<uint32_t> dialog_data;     // +4
  rex::be<uint32_t> text_request;    // +8
  rex::be<uint32_t> text_data;       // +12
};
REX_CHECK_SIZE(BracketDialogFiles, 16);
REX_DECLARE_GLOBAL(BracketDialogFiles, gBracketDialogFiles);

// The guest address of node k, and the node at a node word (none for 0).
uint32_t BracketNodeAddress(int32_t k);
BracketNode* BracketNodeAt(uint32_t address);
