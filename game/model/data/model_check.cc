/*
 * Checks model files, model data and bare node trees by following the same addresses the model
 * code will follow. Each record is range-checked before its fields are read, so the order of the
 * steps matters throughout. PreorderTree walks the links of both switch nodes and hierarchy nodes
 * and hands each record to a callback, which checks what hangs from it: alternatives for a switch
 * node, a mesh for a hierarchy node. A failure at any depth throws FileRefused out of the whole
 * walk, and FileAccepted turns it into false.
 */
#include "game/model/data/model_check.h"

#include <fmt/format.h>

#include "game/model/constants.h"
#include "game/model/data/file_range.h"
#include "game/model/data/model_file.h"
#include "rex/memory/guest_access.h"

namespace {

using qvr1::model::kMaxNodes;
using qvr1::model::kMaxTreeDepth;
using qvr1::model::kNameBytes;

// An extension's member list and the attachment it belongs to.
void CheckMembers(const FileRange& range, uint32_t extension) {
  range.Require(extension, sizeof(ModelMeshData), "a mesh's extension");
  const ModelMeshData& data = *rex::GuestPtr<ModelMeshData>(extension);
  const uint32_t count = data.member_count;
  // Without members neither the list nor the attachment address is checked, so both may hold
  // anything.
  if (count == 0) return;
  range.Require(data.members, uint64_t{sizeof(uint32_t)} * count, "a mesh's member list");
  if (data.geometry != 0) range.Require(data.geometry, sizeof(ModelGeometry), "a mesh's attachment");
}

void CheckMesh(const FileRange& range, uint32_t mesh_address) {
  range.Require(mesh_address, sizeof(NodeMesh), "a node's mesh");
  const NodeMesh& mesh = *rex::GuestPtr<NodeMesh>(mesh_address);
  if (mesh.sphere != 0) range.Require(mesh.sphere, sizeof(MeshSphere), "a mesh's bounding sphere");
  if (mesh.extension != 0) CheckMembers(range, mesh.extension);
  // A mesh without batches draws nothing and may lack an extension; the checks below apply only
  // once a batch table exists.
  if (mesh.batches == 0) return;
  range.Require(mesh.batches, sizeof(MeshBatchTable), "a mesh's batch table");
  const int32_t count = mesh.batches->count;
  if (count < 0) throw FileRefused(fmt::format("a mesh's batch count is {}", count));
  range.Require(mesh.batches + sizeof(MeshBatchTable), uint64_t{sizeof(ModelSubset)} * static_cast<uint32_t>(count),
                "a mesh's batches");
  // The test above lets an extension of 0 through. Here the extension is required whatever its
  // value, because the parts address is read from it next, even for a table of zero batches.
  range.Require(mesh.extension, sizeof(ModelMeshData), "a mesh's extension");
  const uint32_t parts = mesh.extension->parts;
  for (int32_t i = 0; i < count; ++i) {
    // Parts are checked one at a time as the batches name them, so no part count is needed, and a
    // part that two batches share is checked twice.
    const uint32_t index = MeshBatchAt(mesh.batches, i)->part_index;
    range.Require(parts + index * static_cast<uint32_t>(sizeof(ModelPart)), sizeof(ModelPart), "a batch's part");
  }
}

// Covers the node's own record and its mesh. The child and sibling links are left to PreorderTree,
// which calls this for each node it reaches.
void CheckNode(const FileRange& range, uint32_t node) {
  range.Require(node, sizeof(HierNode), "a node");
  const uint32_t mesh = rex::GuestPtr<HierNode>(node)->mesh;
  if (mesh != 0) CheckMesh(range, mesh);
}

// A tree whose records lie in one array of `Record`s in depth-first pre-order:
// every child and sibling link names the next record, so each is visited once.
template <typename Record, typename CheckRecord>
class PreorderTree {
 public:
  PreorderTree(uint32_t first, int32_t limit, const char* what, CheckRecord check)
      : first_(first), limit_(limit), what_(what), check_(check) {}

  // Walks the chain of siblings from `record` at `depth`; returns the records visited so far.
  int32_t Walk(uint32_t record, int32_t depth) {
    // Only child links recurse, while siblings are followed in the loop, so this limit also bounds
    // the recursion, however long a chain of siblings is.
    if (depth > kMaxTreeDepth) {
      throw FileRefused(fmt::format("its {} tree is deeper than {} levels", what_, kMaxTreeDepth));
    }
    for (; record != 0; record = rex::GuestPtr<Record>(record)->sibling) {
      if (visited_ >= limit_) throw FileRefused(fmt::format("its {} tree has more than {} nodes", what_, limit_));
      // The only address accepted is the one right after the records already visited. For 80-byte
      // nodes starting at 0x1000, the third node must be at 0x10A0. As this address grows with
      // every visit, a link back to an earlier node is refused and the walk cannot loop.
      const uint32_t expected = first_ + static_cast<uint32_t>(visited_) * static_cast<uint32_t>(sizeof(Record));
      if (record != expected) {
        throw FileRefused(fmt::format("{} link 0x{:08X} is not the next {} node 0x{:08X} in depth-first order", what_,
                                      record, what_, expected));
      }
      // Counted before descending, so that the first child is expected directly after its parent,
      // and the next sibling after the whole subtree.
      ++visited_;
      // Must run before the links are read: in a bare node tree no array was checked beforehand,
      // and this callback is what proves that the record lies inside the file.
      check_(record);
      const uint32_t child = rex::GuestPtr<Record>(record)->child;
      if (child != 0) Walk(child, depth + 1);
    }
    return visited_;
  }

 private:
  uint32_t first_;
  int32_t limit_;
  const char* what_;
  CheckRecord check_;
  int32_t visited_ = 0;
};

void CheckModelData(const FileRange& range, uint32_t model_address) {
  range.Require(model_address, sizeof(ModelData), "the model data header");
  const ModelData& model = *rex::GuestPtr<ModelData>(model_address);
  const int32_t count = model.node_count;
  if (count < 1 || count > kMaxNodes) {
    throw FileRefused(fmt::format("its node count {} lies outside 1 to {}", count, kMaxNodes));
  }
  // Covers the whole array at once; the walk below then only has to show that the links stay on
  // its records.
  range.Require(model.nodes, uint64_t{sizeof(HierNode)} * static_cast<uint32_t>(count), "the node array");
  if (model.names != 0) {
    for (int32_t i = 0; i < count; ++i) {
      range.RequireName(model.names + static_cast<uint32_t>(i) * kNameBytes, kNameBytes, "a node name");
    }
  }
  const auto check = [&range](uint32_t node) { CheckNode(range, node); };
  const int32_t reached =
      PreorderTree<HierNode, decltype(check)>(model.nodes, count, "node", check).Walk(model.nodes, 1);
  // The walk itself refuses more nodes than the count, so a difference here means that some nodes
  // of the array are reached by no link.
  if (reached != count) throw FileRefused(fmt::format("its node tree reaches {} of its {} nodes", reached, count));
}

void CheckModelFile(const FileRange& range, uint32_t file_address) {
  range.Require(file_address, sizeof(ModelFile), "the model file header");
  const ModelFile& file = *rex::GuestPtr<ModelFile>(file_address);
  const int32_t count = file.switch_count;
  if (count < 0 || count > kMaxNodes) {
    throw FileRefused(fmt::format("its switch node count {} lies outside 0 to {}", count, kMaxNodes));
  }
  // With no switch nodes, the root address and the alternative count are not examined.
  if (count > 0) {
    const int32_t alternatives = file.alternative_count;
    if (alternatives < 1) throw FileRefused(fmt::format("its switch nodes have {} alternatives", alternatives));
    range.Require(file.switch_root, uint64_t{sizeof(SwitchNode)} * static_cast<uint32_t>(count), "the switch nodes");
    const auto check = [&range, alternatives](uint32_t switch_node) {
      const uint32_t table = rex::GuestPtr<SwitchNode>(switch_node)->alternatives;
      range.Require(table, uint64_t{sizeof(SwitchAlternative)} * static_cast<uint32_t>(alternatives),
                    "a switch node's alternatives");
      for (int32_t a = 0; a < alternatives; ++a) {
        // An alternative may show nothing, in which case its node is 0 and is skipped.
        const uint32_t node = rex::GuestPtr<SwitchAlternative>(table)[a].node;
        if (node != 0) CheckNode(range, node);
      }
    };
    PreorderTree<SwitchNode, decltype(check)>(file.switch_root, count, "switch", check).Walk(file.switch_root, 1);
  }
  if (file.nested_count < 1) throw FileRefused("it holds no model data");
  // Only the first entry of the table is read, by ModelFileData, so four bytes are enough. The
  // model data it names is held to the range of this same file.
  range.Require(file.model_table, 4, "the nested file table");
  CheckModelData(range, ModelFileData(file));
}

}  // namespace

bool ModelDataAccepted(uint32_t model, const char* user) {
  return FileAccepted("model data", model, user, [model](const FileRange& range) { CheckModelData(range, model); });
}

bool ModelFileAccepted(uint32_t file, const char* user) {
  return FileAccepted("model file", file, user, [file](const FileRange& range) { CheckModelFile(range, file); });
}

// A bare tree comes with no node count, so kMaxNodes serves as the limit and the number reached is
// not compared with anything.
bool NodeTreeAccepted(uint32_t root, const char* user) {
  return FileAccepted("node tree", root, user, [root](const FileRange& range) {
    const auto check = [&range](uint32_t node) { CheckNode(range, node); };
    PreorderTree<HierNode, decltype(check)>(root, kMaxNodes, "node", check).Walk(root, 1);
  });
}
