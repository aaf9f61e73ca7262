#include "tests/support/files/solid_model_file.h"

#include <map>
#include <string_view>

#include "tests/game/render/relocatable_files.h"

namespace qvr1::testing {
namespace {

constexpr uint32_t kSolidNodeBytes = 80;
constexpr uint32_t kSolidSwitchNodeBytes = 32;
constexpr uint32_t kSolidAlternativeBytes = 16;
constexpr uint32_t kSolidNameBytes = 32;

// The model file: its header, the nested file list at 48, the switch nodes
// from 64, their alternatives, the node each alternative shows, then the
// nested model data: its header, the node array from 64, the node names, the
// part, the meshes, the vertices and the indices.
constexpr uint32_t kSolidModelList = 48;
constexpr uint32_t kSolidModelSwitches = 64;
constexpr uint32_t kSolidDataNodes = 64;

constexpr uint32_t kSolidPartBytes = 80;
constexpr uint32_t kSolidMeshRecordBytes = 32;
constexpr uint32_t kSolidBatchTableBytes = 16;
constexpr uint32_t kSolidBatchBytes = 96;
constexpr uint32_t kSolidMeshBytes = kSolidMeshRecordBytes + kSolidBatchTableBytes + kSolidBatchBytes;
// Position, blend weight and indices, normal, colour, texture coordinate.
constexpr uint32_t kSolidVertexBytes = 44;
constexpr uint32_t kBoxVertices = 24;
constexpr uint32_t kBoxIndices = 36;
constexpr uint32_t kSolidPrimitiveList = 4;
// Part flags: lit; textured from stage 0.
constexpr uint32_t kSolidPartLit = 0x8;
constexpr uint32_t kSolidPartTextured = 0x20;
constexpr int32_t kSolidNoTexture = -1;

// The child and next sibling of each node of a pre-order list linked by parent index; -1 for none.
struct SolidLinks {
  std::vector<int> child;
  std::vector<int> sibling;
};
SolidLinks LinksOf(const std::vector<NodePlan>& nodes) {
  SolidLinks links{std::vector<int>(nodes.size(), -1), std::vector<int>(nodes.size(), -1)};
  std::map<int, int> last_child;  // by parent; -1 the root level
  for (size_t i = 0; i < nodes.size(); ++i) {
    const int parent = nodes[i].parent;
    const auto last = last_child.find(parent);
    if (last != last_child.end()) {
      links.sibling[last->second] = static_cast<int>(i);
    } else if (parent >= 0) {
      links.child[parent] = static_cast<int>(i);
    }
    last_child[parent] = static_cast<int>(i);
  }
  return links;
}

// A record's offset in an array from `first`, or 0 for none.
uint32_t SolidOffsetOf(uint32_t first, uint32_t stride, int index) {
  return index < 0 ? 0u : first + stride * static_cast<uint32_t>(index);
}

void PutSolidNode(FileBytes& file, uint32_t at, const NodePlan& plan) {
  for (uint32_t i = 0; i < 4; ++i) file.Float(at + 4 * i, plan.rotation[i]);
  for (uint32_t i = 0; i < 3; ++i) file.Float(at + 16 + 4 * i, plan.translation[i]);
  for (uint32_t i = 0; i < 3; ++i) file.Float(at + 32 + 4 * i, plan.scale[i]);
  file.Float(at + 28, 1.0f).Float(at + 44, 1.0f).Word(at + 48, plan.flags);
}

void PutSolidName(FileBytes& file, uint32_t at, std::string_view name) {
  for (size_t i = 0; i < name.size() && i + 1 < kSolidNameBytes; ++i) {
    file.Byte(at + static_cast<uint32_t>(i), static_cast<uint8_t>(name[i]));
  }
}

// The box's faces from vertex `first` (four vertices and two triangles each,
// wound alike seen from outside), their indices at `indices`.
void PutBox(FileBytes& data, uint32_t vertices, uint32_t first, uint32_t indices, const SolidBox& box,
            bool face_shading) {
  // The shade of each face, in the order of the normals below.
  constexpr uint32_t kFaceShades[6] = {72, 72, 100, 55, 86, 86};
  constexpr float kNormals[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  constexpr float kCorners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  constexpr uint16_t kFaceIndices[6] = {0, 1, 2, 0, 2, 3};
  for (uint32_t f = 0; f < 6; ++f) {
    const float* n = kNormals[f];
    // Two axes across the face, u x v = n: on an upright face v is up and u
    // runs to the right of one who faces it, so its texture stands upright;
    // on the top and the bottom u runs along x.
    const bool upright = n[1] == 0;
    const float u[3] = {upright ? n[2] : 1.0f, 0.0f, upright ? -n[0] : 0.0f};
    const float v[3] = {n[1] * u[2] - n[2] * u[1], n[2] * u[0] - n[0] * u[2], n[0] * u[1] - n[1] * u[0]};
    for (uint32_t c = 0; c < 4; ++c) {
      const uint32_t at = vertices + kSolidVertexBytes * (first + 4 * f + c);
      for (uint32_t k = 0; k < 3; ++k) {
        const float unit = n[k] + kCorners[c][0] * u[k] + kCorners[c][1] * v[k];
        data.Float(at + 4 * k, box.centre[k] + unit * box.half[k]);
        data.Float(at + 20 + 4 * k, n[k]);
      }
      // Wholly weighted to the node's own matrix (blend index 0).
      data.Float(at + 12, 1.0f).Word(at + 32, face_shading ? SolidShaded(box.colour, kFaceShades[f]) : box.colour);
      data.Float(at + 36, 0.5f + 0.5f * kCorners[c][0]).Float(at + 40, 0.5f - 0.5f * kCorners[c][1]);
    }
    for (uint32_t i = 0; i < 6; ++i) {
      data.Half(indices + 2 * (6 * f + i), static_cast<uint16_t>(first + 4 * f + kFaceIndices[i]));
    }
  }
}

FileBytes SolidModelData(const std::vector<NodePlan>& nodes, const std::vector<SolidBox>& boxes,
                         const SolidMaterial& material) {
  const auto count = static_cast<uint32_t>(nodes.size());
  std::vector<std::vector<const SolidBox*>> carried(nodes.size());
  for (const SolidBox& box : boxes) carried.at(static_cast<size_t>(box.node)).push_back(&box);
  uint32_t meshes_count = 0;
  for (const auto& list : carried) meshes_count += list.empty() ? 0u : 1u;
  const auto box_count = static_cast<uint32_t>(boxes.size());
  const uint32_t names = kSolidDataNodes + kSolidNodeBytes * count;
  const uint32_t part = names + kSolidNameBytes * count;
  const uint32_t meshes = part + kSolidPartBytes;
  const uint32_t vertices = meshes + kSolidMeshBytes * meshes_count;
  const uint32_t indices = vertices + kSolidVertexBytes * kBoxVertices * box_count;
  const uint32_t index_bytes = 2 * kBoxIndices * box_count;
  FileBytes data(indices + index_bytes, "MDM");
  data.Word(16, count).Word(20, kSolidDataNodes).Word(28, names).Word(32, part);
  data.Word(40, vertices).Word(44, kSolidVertexBytes * kBoxVertices * box_count).Word(48, indices);
  data.Word(52, index_bytes);
  for (uint32_t k = 0; k < 4; ++k) data.Float(part + 4 * k, 255.0f).Float(part + 16 + 4 * k, 1.0f);
  // The render state's sampler word: two bits of each axis's address mode, 0 repeating, any other mirroring.
  constexpr uint32_t kMirroredEdges = 0xF;
  data.Word(part + 36, material.mirrored ? kMirroredEdges : 0u);
  data.Word(part + 48, static_cast<uint32_t>(material.texture)).Word(part + 52, static_cast<uint32_t>(kSolidNoTexture));
  data.Word(part + 60,
            (material.lit ? kSolidPartLit : 0u) | (material.texture != kSolidNoTexture ? kSolidPartTextured : 0u));
  const SolidLinks links = LinksOf(nodes);
  uint32_t mesh = meshes;
  uint32_t box_index = 0;
  for (uint32_t n = 0; n < count; ++n) {
    const uint32_t at = kSolidDataNodes + kSolidNodeBytes * n;
    PutSolidNode(data, at, nodes[n]);
    data.Word(at + 56, SolidOffsetOf(kSolidDataNodes, kSolidNodeBytes, links.child[n]));
    data.Word(at + 60, SolidOffsetOf(kSolidDataNodes, kSolidNodeBytes, links.sibling[n]));
    data.Word(at + 64, SolidOffsetOf(kSolidDataNodes, kSolidNodeBytes, nodes[n].parent));
    PutSolidName(data, names + kSolidNameBytes * n, nodes[n].name);
    if (carried[n].empty()) continue;
    // The mesh's one batch draws the node's boxes, which lie one after another
    // in the shared buffers; the mesh's shared record at +16 is the data itself (offset 0).
    const uint32_t first_box = box_index;
    for (const SolidBox* box : carried[n]) {
      PutBox(data, vertices, kBoxVertices * box_index, indices + 2 * kBoxIndices * box_index, *box,
             material.face_shading);
      ++box_index;
    }
    const uint32_t table = mesh + kSolidMeshRecordBytes;
    const uint32_t batch = table + kSolidBatchTableBytes;
    data.Word(at + 52, mesh).Word(mesh + 4, table).Word(table, 1);
    data.Word(batch + 28, kSolidVertexBytes).Word(batch + 32, kSolidPrimitiveList);
    data.Word(batch + 36, kBoxIndices * first_box);
    data.Word(batch + 52, kBoxIndices / 3 * static_cast<uint32_t>(carried[n].size()));
    mesh += kSolidMeshBytes;
  }
  return data;
}

}  // namespace

uint32_t SolidShaded(uint32_t colour, uint32_t percent) {
  uint32_t out = colour & 0xFF000000u;
  for (const uint32_t shift : {16u, 8u, 0u}) out |= ((colour >> shift & 0xFFu) * percent / 100) << shift;
  return out;
}

std::vector<uint8_t> SolidModelFile(const std::vector<NodePlan>& nodes, const std::vector<SolidBox>& boxes,
                                    const SolidMaterial& material) {
  const auto count = static_cast<uint32_t>(nodes.size());
  const uint32_t alternatives = kSolidModelSwitches + kSolidSwitchNodeBytes * count;
  const uint32_t data_at = alternatives + kSolidAlternativeBytes * count;
  const FileBytes data = SolidModelData(nodes, boxes, material);
  FileBytes file(data_at + static_cast<uint32_t>(data.bytes().size()), "MDF");
  file.Word(16, count).Word(20, kSolidModelSwitches).Word(24, 1).Word(28, kSolidModelList).Word(32, 1);
  file.Word(kSolidModelList, data_at);
  // The switch tree has the nodes' shape; the one alternative of each shows that node of the nested data.
  const SolidLinks links = LinksOf(nodes);
  for (uint32_t s = 0; s < count; ++s) {
    const uint32_t at = kSolidModelSwitches + kSolidSwitchNodeBytes * s;
    file.Word(at + 4, alternatives + kSolidAlternativeBytes * s);
    file.Word(at + 8, SolidOffsetOf(kSolidModelSwitches, kSolidSwitchNodeBytes, links.child[s]));
    file.Word(at + 12, SolidOffsetOf(kSolidModelSwitches, kSolidSwitchNodeBytes, links.sibling[s]));
    file.Word(alternatives + kSolidAlternativeBytes * s + 8, data_at + kSolidDataNodes + kSolidNodeBytes * s);
  }
  return file.Nest(data_at, data).bytes();
}

std::vector<uint8_t> WithSwitchNodeNames(std::vector<uint8_t> file) {
  const auto word_at = [&file](uint32_t at) {
    uint32_t value = 0;
    for (uint32_t i = 0; i < 4; ++i) value = value << 8 | file[at + i];
    return value;
  };
  const uint32_t count = word_at(16);
  const uint32_t data = word_at(word_at(28));
  const uint32_t names = data + word_at(data + 28);
  const std::vector<uint8_t> table(file.begin() + names, file.begin() + names + kSolidNameBytes * count);
  const auto table_at = static_cast<uint32_t>((file.size() + 3) / 4 * 4);
  file.resize(table_at);
  file.insert(file.end(), table.begin(), table.end());
  FileBytes patched(std::move(file));
  patched.Word(36, table_at);
  return patched.bytes();
}

}  // namespace qvr1::testing
