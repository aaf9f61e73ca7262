// The steps every walk of a node tree shares (hierarchy drawing, the bounds
// walks of the camera fit, the attachment walk): reading a shared cursor, the
// node a switch node shows, a node's local transform and the billboard turn.
#pragma once

#include <cstdint>
#include <type_traits>

#include "game/core/math/matrix_stack.h"
#include "game/model/data/model_file.h"
#include "game/model/hier/node_chain.h"
#include "game/model/instance/model_instance.h"
#include "rex/memory/guest_access.h"

namespace qvr1::model {

inline constexpr uint32_t kPoseCursorStep = 4;
inline constexpr uint32_t kSelectionCursorStep = sizeof(SwitchSelectionEntry);

// Reads the word at a cursor's position and moves the position by `step`.
uint32_t TakeAt(uint32_t cursor, uint32_t step);
// The pose pointer at a pose cursor, which moves on by one entry.
uint32_t TakePose(uint32_t pose_cursor);
// The node a switch node shows, 0 when it is hidden (no selection, an empty
// alternative, or a selection outside the file's alternatives, which is logged).
uint32_t ShownNode(const SwitchNode& switch_node, int32_t selected);
// The local transform of a node, from its pose when it has one.
void ApplyLocal(const HierNode& node, uint32_t pose);
// Turns the current matrix towards the camera about the world vertical axis,
// keeping its position; the pose's scale is applied again when there is a pose.
void Billboard(const HierNode& node, uint32_t pose);
inline bool IsBillboard(const HierNode& node) {
  return (node.flags & (kNodeBillboardAxis | kNodeBillboardCamera)) != 0;
}
// The selection's model file (checked when the selection or the instance was
// made) when the selection has an entry for each of its switch nodes, with
// gSwitchAlternativeCount set from it; null (logged, naming `user`) otherwise.
const ModelFile* SelectionFileFor(uint32_t selection, const char* user);
// The root of the file's switch tree; 0 (nothing to walk) when the file counts no switch nodes.
inline uint32_t SwitchRootOf(const ModelFile& file) { return file.switch_count > 0 ? file.switch_root.address() : 0; }

// What a walk goes over: SwitchNode records with a selection cursor or
// HierNode records, and whether a pose cursor is read.
struct TreeKind {
  bool switch_tree;
  bool posed;
};

// Moves the cursors past `nodes` nodes of a chain the walk cannot take, logging it for `walk`.
void SkipNodes(const char* walk, uint32_t first, int32_t nodes, uint32_t selection_cursor, uint32_t pose_cursor);

// Walks the sibling chain from `first` and everything below it on the matrix
// stack. For each node: its pose (posed walks) and its selection (switch
// walks) are read, its local transform applied (a hidden switch node takes
// alternative 0's), then `visit.Node(shown, pose, has_child, chain)` runs with
// the HierNode shown (null when hidden), before the node's children are
// walked; `chain` is what `visit.BeginChain()` gave at the start of the chain.
// On return the current matrix and the stack depth are as on entry.
template <TreeKind kind, typename Visit>
void WalkChain(uint32_t first, uint32_t selection_cursor, uint32_t pose_cursor, const char* walk, const Visit& visit) {
  using Record = std::conditional_t<kind.switch_tree, SwitchNode, HierNode>;
  if (MatrixPush(0) == 0) {
    return SkipNodes(walk, first, NodeChainCount<Record>(first), kind.switch_tree ? selection_cursor : 0,
                     kind.posed ? pose_cursor : 0);
  }
  const auto chain = visit.BeginChain();
  for (uint32_t address = first; address != 0;) {
    const Record& record = *rex::GuestPtr<Record>(address);
    const uint32_t pose = kind.posed ? TakePose(pose_cursor) : 0;
    uint32_t shown = address;
    uint32_t transform = address;
    if constexpr (kind.switch_tree) {
      const uint32_t entry = TakeAt(selection_cursor, kSelectionCursorStep);
      shown = ShownNode(record, rex::GuestPtr<SwitchSelectionEntry>(entry)->selected);
      transform = shown != 0 ? shown : static_cast<uint32_t>(record.alternatives.get()[0].node);
    }
    if (transform != 0) ApplyLocal(*rex::GuestPtr<HierNode>(transform), pose);
    visit.Node(shown != 0 ? rex::GuestPtr<HierNode>(shown) : nullptr, pose, record.child != 0, chain);
    if (record.child != 0) WalkChain<kind>(record.child, selection_cursor, pose_cursor, walk, visit);
    address = record.sibling;
    MatrixCopyTop(0);
  }
  MatrixStackDiscard(1);
}

}  // namespace qvr1::model
