// The checks of model files, model data and bare node trees: every record
// the model code reads and every address it follows lies inside the file, the
// trees are well formed (every link names the next node of the array in
// depth-first pre-order, so no node is reached twice and no walk loops), no
// deeper than qvr1::model::kMaxTreeDepth, with at most kMaxNodes nodes.
#pragma once

#include <cstdint>

// A ModelData: its nodes, names and meshes.
bool ModelDataAccepted(uint32_t model, const char* user);
// A model file: its switch tree with the alternatives' nodes, and its ModelData.
bool ModelFileAccepted(uint32_t file, const char* user);
// The tree of bare nodes from `root` (root, its later siblings and everything below them).
bool NodeTreeAccepted(uint32_t root, const char* user);
