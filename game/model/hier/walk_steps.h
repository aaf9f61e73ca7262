// The steps every walk of a node tree shares (hierarchy drawing, the bounds
// walks of the camera fit, the attachment walk): reading a shared cursor, the
// node a switch node shows, a node's local transform and the billboard turn.
#pragma once

#include <cstdint>

#include "game/model/data/model_file.h"
#include "game/model/instance/model_instance.h"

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

}  // namespace qvr1::model
