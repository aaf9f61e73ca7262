// The bracket laid out every frame by its draw task: the frame's elements on
// the view, every match's portraits and animations by its state, and the
// lines posted to the draw list, drawn in its pass.
#pragma once

#include <cstdint>

// The draw task's state: the layout, then the lines' draw-list entry.
void BracketDrawState(uint32_t task);
void BracketLayout(uint32_t task);
// `node` and its right-hand chain (its left children recursively), hanging from `anchor` (a guest point).
void BracketLayoutNodes(uint32_t task, uint32_t node, uint32_t anchor);
// The draw-list callback of the lines: the root line, then the tree.
void BracketDrawLines(uint32_t size, uint32_t unused);
