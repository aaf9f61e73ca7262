// The node offset command: moves one node of an event model slot's model by
// a vector. The node is found by its key in the switch tree of the instance's
// model file, walked depth first in step with the instance's selection
// entries, the order the model's drawing walks it in.
#pragma once

#include <cstdint>

// Words 0 z, 1 y, 2 x (floats) the offset, word 3 the node key, word 4 the
// model slot: the translation of the node the found switch node shows gains
// (x, y, z). A slot without an instance, an instance without a selection, a
// selection that does not fit its file (logged) or a key no switch node has
// changes nothing; a model slot outside 0..31 is refused (logged). Result 1.
uint32_t EventCmdModelNodeOffset(uint32_t work, uint32_t thread);

// Searches the sibling chain from `node` and everything below it, depth
// first, for the first switch node whose key is `key`; returns the address of
// the node it shows (alternative 0's when it shows none), or 0. `cursor` is
// the guest address of a word holding the address of the visited node's
// selection entry; it moves one entry for each node passed over, so it stays
// in step with the walk. The file's alternative count must be in
// gSwitchAlternativeCount (a selection outside it shows none, logged).
uint32_t ModelNodeFind(uint32_t node, uint32_t cursor, uint32_t key);
