// The nodes of a character's command tree, the table that holds its root,
// the four nodes every character shares, and the check that a tree from a
// fighter's file may be walked.
#pragma once

#include <cstdint>

#include "game/render/resources/loaded_file.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// Bits of CommandNode::flags.
inline constexpr uint32_t kCommandNeedsEnergy = 0x1;
inline constexpr uint32_t kCommandNeedsSkill = 0x2;
inline constexpr uint32_t kCommandNeedsFormChange = 0x4;
// Direction codes of a node.
inline constexpr int16_t kCommandNoDirection = 0;
inline constexpr int16_t kCommandForward = 1;
inline constexpr int16_t kCommandBack = 2;

// One command: what must be pressed, when, what it costs, and its follow-ups.
struct CommandNode {
  rex::be<int16_t> direction;     // +0 0 none, 1 forward held, 2 back held
  rex::be<int16_t> buttons;       // +2 mask of command buttons 1, 2, 4, 8
  rex::be<int16_t> window_start;  // +4 earliest play time of the current action to start it
  rex::be<int16_t> window_end;    // +6 latest play time of the current action for a follow-up
  rex::be<uint32_t> flags;        // +8 kCommandNeeds*
  rex::be<uint16_t> context;      // +12 its low byte is the command context it needs
  rex::be<int16_t> child_count;   // +14
  rex::be<int16_t> skill;         // +16 [form/skill id]
  uint8_t move_data[46];          // +18 the move matcher's and the computer opponent's
  // The child pointers follow at +64.
};
REX_CHECK_OFFSET(CommandNode, buttons, 2);
REX_CHECK_OFFSET(CommandNode, window_start, 4);
REX_CHECK_OFFSET(CommandNode, window_end, 6);
REX_CHECK_OFFSET(CommandNode, flags, 8);
REX_CHECK_OFFSET(CommandNode, context, 12);
REX_CHECK_OFFSET(CommandNode, child_count, 14);
REX_CHECK_OFFSET(CommandNode, skill, 16);
REX_CHECK_SIZE(CommandNode, 64);
inline constexpr uint32_t kCommandChildren = 64;
// The word of a CommandTable that holds its root node.
inline constexpr uint32_t kCommandTableRoot = 8;

// A built-in node with room for one child pointer.
struct CommandBuiltinNode {
  CommandNode node;
  rex::be<uint32_t> child;
};
REX_CHECK_SIZE(CommandBuiltinNode, 68);
inline constexpr int32_t kCommandBuiltinCount = 4;
// Nodes 0 to 2 time the three patterns; node 3 is the built-in command.
inline constexpr int32_t kCommandBuiltinCommand = 3;
struct CommandBuiltinNodes {
  CommandBuiltinNode nodes[kCommandBuiltinCount];
};
REX_DECLARE_GLOBAL(CommandBuiltinNodes, gCommandBuiltinNodes);
// 1 while the nodes under test are children of the root (or built-in nodes).
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gCommandAtRoot);

inline uint32_t CommandChild(uint32_t node, int32_t i) {
  return node + kCommandChildren + 4u * static_cast<uint32_t>(i);
}
uint32_t CommandBuiltinNode(int32_t k);

// Writes the four built-in nodes; once per battle.
void FighterPairRecordsInit();

// Whether the tree of the command table may be walked inside `file`, the loaded
// file that holds the table: every node and its child pointers must lie in it,
// no child count may be negative, and no chain may be deeper than
// kCommandTreeDepth (so a cycle is refused). Checked once, where the table is
// taken over; a refused table is not installed (logged), so the fighter
// recognises no command.
inline constexpr int32_t kCommandTreeDepth = 32;
bool CommandTableAccepted(uint32_t table, const FileExtent& file);
// The root of an installed command table, or 0 when there is none.
uint32_t CommandTableRoot(uint32_t table);
