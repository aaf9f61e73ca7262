#include "tests/support/fighter/fighter_model_plan.h"

#include <bit>
#include <cstring>
#include <numbers>

#include "game/battle/fighter_core/constants.h"

namespace qvr1::testing {
namespace {

// The bone parents of the reference points (index into kFighterBoneNames, -1 the root).
constexpr int kBoneParents[20] = {-1, 0, 1, 2, 3, 2, 5, 6, 2, 8, 9, 0, 11, 12, 0, 14, 15, 13, 16, 4};
// The thighs, whose legs hang from the root through the shape's leg joints.
constexpr size_t kThighL = 11;
constexpr size_t kThighR = 14;
// The image's name entries hold 8 bytes each.
constexpr uint32_t kImageNameBytes = 8;

struct TreeNode {
  NodePlan plan;
  std::vector<int> children{};
};

void EmitPreOrder(const std::vector<TreeNode>& tree, int at, int parent, std::vector<NodePlan>& out) {
  NodePlan plan = tree[at].plan;
  plan.parent = parent;
  const int index = static_cast<int>(out.size());
  out.push_back(plan);
  for (const int child : tree[at].children) EmitPreOrder(tree, child, index, out);
}

// The words of a name at `address`: its bytes and terminator, zero-padded to a word.
void PutName(std::vector<ImageWord>& words, uint32_t address, const char* name) {
  uint8_t bytes[kImageNameBytes] = {};
  const size_t length = std::strlen(name);
  std::memcpy(bytes, name, length);
  for (uint32_t w = 0; w <= length; w += 4) {
    const uint32_t value =
        uint32_t{bytes[w]} << 24 | uint32_t{bytes[w + 1]} << 16 | uint32_t{bytes[w + 2]} << 8 | uint32_t{bytes[w + 3]};
    words.push_back({address + w, value});
  }
}

}  // namespace

std::vector<NodePlan> FighterShapeNodes(const FighterShape& shape) {
  std::vector<TreeNode> tree;
  auto add = [&](const std::string& name, int parent, float length) {
    TreeNode node;
    node.plan.name = name;
    node.plan.translation = {0.0f, length, 1.0f};
    tree.push_back(node);
    tree[parent].children.push_back(static_cast<int>(tree.size()) - 1);
    return static_cast<int>(tree.size()) - 1;
  };
  int bone_at[kFighterBoneNames.size()] = {};  // the tree index of each bone
  for (size_t b = 0; b < kFighterBoneNames.size(); ++b) {
    int parent = kBoneParents[b] < 0 ? -1 : bone_at[kBoneParents[b]];
    if (b == kThighL || b == kThighR) {
      for (int j = 0; j < shape.leg_joints; ++j) {
        parent = add(std::string(b == kThighL ? "LegL" : "LegR") + std::to_string(j), parent, -1.0f);
      }
    }
    TreeNode node;
    node.plan.name = b == 0 ? shape.root : kFighterBoneNames[b];
    const float up = b == 0 ? 90.0f : 8.0f + static_cast<float>(b);
    const float side = (b >= 5 && b <= 7) || b == 11 ? 6.0f : (b >= 8 && b <= 10) || b == 14 ? -6.0f : 0.0f;
    node.plan.translation = {side, b >= 11 && b <= 18 ? -up : up, b == 19 ? 3.0f : 0.0f};
    if (b == 2) node.plan.rotation = {0.0f, 0.38268343f, 0.0f, 0.92387953f};  // the chest turned 45 degrees
    tree.push_back(node);
    bone_at[b] = static_cast<int>(tree.size()) - 1;
    if (parent >= 0) tree[parent].children.push_back(bone_at[b]);
  }
  int strand = bone_at[4];
  for (int s = 0; s < shape.strand; ++s) strand = add("Strand" + std::to_string(s), strand, 4.0f);
  add(kFighterPatternNode, bone_at[0], -5.0f);
  add(kFighterOptionNode, bone_at[2], 3.0f);
  if (shape.held_item) add(kFighterHeldItemNode, bone_at[10], 2.0f);
  for (int f = 0; static_cast<int>(tree.size()) < shape.nodes; ++f) {
    add("Fill" + std::to_string(f), bone_at[f % 2 == 0 ? 7 : 10], 1.0f);
  }
  std::vector<NodePlan> nodes;
  EmitPreOrder(tree, 0, -1, nodes);
  return nodes;
}

std::vector<ImageWord> FighterImageWords() {
  using namespace qvr1::fighter;
  std::vector<ImageWord> words;
  for (size_t j = 1; j < kFighterBoneNames.size(); ++j) {
    PutName(words, kRefPointNames + static_cast<uint32_t>(j) * kRefPointNameStride, kFighterBoneNames[j]);
  }
  PutName(words, kPatternNodeName, kFighterPatternNode);
  PutName(words, kHeldItemNodeName, kFighterHeldItemNode);
  PutName(words, kOptionNodeName, kFighterOptionNode);
  const auto word = [&words](uint32_t address, float value) {
    words.push_back({address, std::bit_cast<uint32_t>(value)});
  };
  word(kAngleToRadians, static_cast<float>(2.0 * std::numbers::pi / 65536.0));
  word(kRadiansToAngle, static_cast<float>(65536.0 / (2.0 * std::numbers::pi)));
  word(kRootLiftHeight, 40.0f);
  word(kAirKeepDistance, 100.0f);
  word(kAirBlendShare, 0.25f);
  word(kMeshSizeA, 10.0f);
  word(kMeshSizeB, 80.0f);
  word(kMeshSizeC, 20.0f);
  word(kStartMeterMax, 1000.0f);
  word(kStartEnergyMax, 300.0f);
  // The life as the HUD's gauge shows it: 100 a share of the maximum, so the
  // fighters' start life of 3000 shows as three bars (the image's one word is
  // also the variant change's energy and the sequence effects' start life).
  word(kMeterDisplayScale, 100.0f);
  word(kMaxDistance, 800.0f);
  for (uint32_t c = 0; c < 25; ++c) word(kMeshScaleTable + 4 * c, 1.0f + 0.01f * static_cast<float>(c));
  return words;
}

}  // namespace qvr1::testing
