// The records of a loaded model file as the model code reads them, in place,
// after the run-once preparation turned their offsets into addresses. A model
// file holds a switch tree of alternatives and, as its first nested file, the
// ModelData: the node tree with its rest transforms, meshes and node names.
// The mesh records the render core's part drawing reads are declared there
// (game/render/resources/model_mesh.h): the mesh's extension [MeshExtension] is
// ModelMeshData, a batch [MeshBatch] is ModelSubset, and ModelPart.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "game/render/resources/model_mesh.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_access.h"

struct HierNode;

// A mesh's bounding sphere.
struct MeshSphere {
  uint8_t unused_0[32];
  Vec4 centre;            // +32 in the node's space; x, y, z are used
  rex::be<float> radius;  // +48
};
REX_CHECK_OFFSET(MeshSphere, radius, 48);
REX_CHECK_SIZE(MeshSphere, 52);

// A mesh's batch table: the count, then ModelSubset records from +16.
struct MeshBatchTable {
  rex::be<int32_t> count;
  uint8_t unused_4[12];
};
REX_CHECK_SIZE(MeshBatchTable, 16);

inline ModelSubset* MeshBatchAt(uint32_t table, int32_t index) {
  return rex::GuestPtr<ModelSubset>(table + sizeof(MeshBatchTable) +
                                    static_cast<uint32_t>(index) * sizeof(ModelSubset));
}

// The mesh a node draws.
struct NodeMesh {
  rex::be<uint32_t> id;               // +0 member id
  rex::gptr<MeshBatchTable> batches;  // +4 0: nothing to draw
  uint8_t unused_8[4];
  rex::gptr<MeshSphere> sphere;        // +12 0: none
  rex::gptr<ModelMeshData> extension;  // +16 [MeshExtension]
};
REX_CHECK_OFFSET(NodeMesh, extension, 16);
REX_CHECK_SIZE(NodeMesh, 20);

// Billboard bits of HierNode::flags.
inline constexpr uint32_t kNodeBillboardAxis = 0x4000;
inline constexpr uint32_t kNodeBillboardCamera = 0x8000;

// A node of a model's tree (80 bytes); the nodes of a ModelData lie in one
// array in depth-first pre-order, the root first.
struct HierNode {
  Quat rotation;                // +0 rest rotation
  Vec4 translation;             // +16 offset from the parent
  Vec4 scale;                   // +32 rest scale
  rex::be<uint32_t> flags;      // +48
  rex::gptr<NodeMesh> mesh;     // +52 0: none
  rex::gptr<HierNode> child;    // +56 first child, 0: none
  rex::gptr<HierNode> sibling;  // +60 next sibling, 0: none
  rex::gptr<HierNode> parent;   // +64 0: none
  uint8_t unused_68[4];
  rex::be<int16_t> index;         // +72 the node's index, depth-first pre-order
  rex::be<int16_t> fighter_mark;  // +74 1 once a fighter has moved this bone
  uint8_t unused_76[4];
};
REX_CHECK_OFFSET(HierNode, flags, 48);
REX_CHECK_OFFSET(HierNode, child, 56);
REX_CHECK_OFFSET(HierNode, parent, 64);
REX_CHECK_OFFSET(HierNode, index, 72);
REX_CHECK_OFFSET(HierNode, fighter_mark, 74);
REX_CHECK_SIZE(HierNode, 80);

struct ModelData {
  uint8_t marker;
  char type_tag[3];
  uint8_t unused_4[12];
  rex::be<int32_t> node_count;  // +16 1 to 256
  rex::gptr<HierNode> nodes;    // +20 node array, the root first
  uint8_t unused_24[4];
  rex::be<uint32_t> names;  // +28 node names, 32 bytes each; 0: none
};
REX_CHECK_OFFSET(ModelData, node_count, 16);
REX_CHECK_OFFSET(ModelData, names, 28);

// An alternative of a switch node (16 bytes).
struct SwitchAlternative {
  uint8_t unused_0[8];
  rex::gptr<HierNode> node;  // +8 the node shown for it, 0: none
  uint8_t unused_12[4];
};
REX_CHECK_SIZE(SwitchAlternative, 16);

// A node of a model file's switch tree (32 bytes); the switch nodes lie in one
// array in depth-first pre-order, the root first.
struct SwitchNode {
  rex::be<uint32_t> key;                      // +0 the node's key, which the event scripts search by
  rex::gptr<SwitchAlternative> alternatives;  // +4 the file's alternative count of them
  rex::gptr<SwitchNode> child;                // +8
  rex::gptr<SwitchNode> sibling;              // +12
  uint8_t unused_16[16];
};
REX_CHECK_OFFSET(SwitchNode, child, 8);
REX_CHECK_SIZE(SwitchNode, 32);

struct ModelFile {
  uint8_t marker;
  char type_tag[3];  // +1
  uint8_t unused_4[12];
  rex::be<int32_t> switch_count;       // +16 switch nodes
  rex::gptr<SwitchNode> switch_root;   // +20
  rex::be<int32_t> nested_count;       // +24 nested files
  rex::be<uint32_t> model_table;       // +28 nested files; the first is the ModelData
  rex::be<int32_t> alternative_count;  // +32 alternatives of every switch node
  rex::be<uint32_t> name;              // +36 the model's name string
};
REX_CHECK_OFFSET(ModelFile, switch_count, 16);
REX_CHECK_OFFSET(ModelFile, model_table, 28);
REX_CHECK_OFFSET(ModelFile, alternative_count, 32);
REX_CHECK_OFFSET(ModelFile, name, 36);

// The ModelData of a model file.
inline uint32_t ModelFileData(const ModelFile& file) { return rex::Load<uint32_t>(file.model_table); }

// A model file's selection of alternatives, in the switch tree's pre-order.
struct SwitchSelectionEntry {
  rex::be<int32_t> selected;  // negative: none
  rex::be<uint32_t> unused_4;
};
struct SwitchSelection {
  rex::gptr<ModelFile> file;
  rex::be<int32_t> count;
  // count SwitchSelectionEntry records follow.
};
REX_CHECK_SIZE(SwitchSelection, 8);

inline SwitchSelectionEntry* SwitchSelectionEntries(uint32_t selection) {
  return rex::GuestPtr<SwitchSelectionEntry>(selection + sizeof(SwitchSelection));
}
