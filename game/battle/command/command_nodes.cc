/*
 * Checks the command tree that the command steps walk and supplies the nodes that belong to no
 * file. CommandTableAccepted tests the table's root word and then the nodes reachable from it
 * against the loaded file's extent, so later walks can follow child pointers without bounds checks
 * of their own. FighterPairRecordsInit must have filled the built-in nodes before the steps match
 * against the addresses from CommandBuiltinNode.
 */
#include "game/battle/command/command_nodes.h"

#include <string>
#include <vector>

#include <fmt/format.h>

#include "game/battle/battle_log.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(CommandBuiltinNodes, gCommandBuiltinNodes);
// Works as a hidden argument of CommandNodeMatch: callers set it before they match, or the
// direction age limit of an earlier walk applies.
REX_GLOBAL(rex::be<uint32_t>, gCommandAtRoot);

namespace {

// The windows of the built-in nodes: never timed out.
constexpr int16_t kBuiltinWindow = 30000;
// The built-in nodes: direction code and button mask.
constexpr int16_t kBuiltinShape[kCommandBuiltinCount][2] = {
    {kCommandForward, 5}, {kCommandBack, 5}, {kCommandNoDirection, 5}, {kCommandNoDirection, 4}};
// A tree whose walk visits more nodes than this is refused (shared subtrees count each time).
constexpr int32_t kCommandTreeVisits = 65536;

// Empty when the tree under `root` may be walked inside [start, start + size); else why not.
std::string TreeFault(uint32_t root, uint32_t start, uint32_t size) {
  // Compares remaining sizes instead of adding to the address, which could wrap. With start 0x1000
  // and size 0x100, a node at 0x10c0 has 64 bytes left: it fits without children, but one child
  // pointer makes 68 and is refused.
  const auto inside = [&](uint32_t at, uint64_t length) {
    return at >= start && at - start <= size && length <= size - (at - start);
  };
  struct Visit {
    uint32_t node;
    int32_t depth;
  };
  std::vector<Visit> pending{{root, 1}};
  int32_t visits = 0;
  while (!pending.empty()) {
    const Visit v = pending.back();
    pending.pop_back();
    // Bounds the work where depth alone would not. If both children of each node are the same next
    // node, visits double per level: 16 levels make 65535 and pass, 17 would make 131071 and are
    // refused.
    if (++visits > kCommandTreeVisits) return "more than 65536 node visits";
    if (v.depth > kCommandTreeDepth) return "a chain deeper than 32 nodes (a cycle?)";
    // The node itself must lie inside before child_count is read, and the child array before its
    // pointers are loaded.
    if (!inside(v.node, sizeof(CommandNode))) return fmt::format("node {:#x} lies outside the file", v.node);
    const int16_t count = rex::GuestPtr<CommandNode>(v.node)->child_count;
    if (count < 0) return fmt::format("node {:#x} has {} children", v.node, count);
    if (!inside(v.node, kCommandChildren + 4ull * static_cast<uint32_t>(count))) {
      return fmt::format("the children of node {:#x} run past the file", v.node);
    }
    for (int32_t i = 0; i < count; ++i) pending.push_back({rex::Load<uint32_t>(CommandChild(v.node, i)), v.depth + 1});
  }
  return {};
}

}  // namespace

bool CommandTableAccepted(uint32_t table, const FileExtent& file) {
  std::string fault;
  if (file.size == 0) {
    fault = "no loaded file holds it";
  } else if (table < file.start || uint64_t{table - file.start} + kCommandTableRoot + 4 > file.size) {
    fault = "its root word lies outside its file";
  } else {
    fault = TreeFault(rex::Load<uint32_t>(table + kCommandTableRoot), file.start, file.size);
  }
  if (fault.empty()) return true;
  BattleLog().error("battle: the command table at {:#x} is refused ({}); the fighter recognises no command", table,
                    fault);
  return false;
}

// k is not checked and must be 0 to kCommandBuiltinCount - 1.
uint32_t CommandBuiltinNode(int32_t k) { return rex::GuestAddressOf(&gCommandBuiltinNodes->nodes[k]); }

void FighterPairRecordsInit() {
  for (int32_t k = 0; k < kCommandBuiltinCount; ++k) {
    CommandNode& n = gCommandBuiltinNodes->nodes[k].node;
    n.direction = kBuiltinShape[k][0];
    n.buttons = kBuiltinShape[k][1];
    n.window_start = kBuiltinWindow;
    n.window_end = kBuiltinWindow;
    n.flags = 0u;
    n.context = 0;
    // Without children a built-in node ends its chain: the step that finds it current queues an
    // end entry and returns to the root.
    n.child_count = 0;
  }
}

uint32_t CommandTableRoot(uint32_t table) { return table == 0u ? 0u : rex::Load<uint32_t>(table + kCommandTableRoot); }

REX_FUNC(FighterPairRecordsInit);
