// The shape of the synthetic fighter's models, which the battle suites build
// in guest memory and the test game data stores in its archive: the bones of
// the 20 reference points under the image's names (the thighs hung from the
// root through as many leg joints as asked), a strand of nodes under the head,
// the nodes some characters need and filler nodes up to the asked count;
// and the image words the fighter core reads for them (the bone names, the
// named nodes' names, the per-character mesh scales and the constants of
// loading, skeleton, facing and the fighters' farthest distance apart).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/game/model/support/model_builder.h"
#include "tests/support/image_tables/script_image_tables.h"

namespace qvr1::testing {

// The names of the reference points' bones: entry 0 is the model's root-motion
// node, entries 1 to 19 the image's name table.
inline constexpr std::array<const char*, 20> kFighterBoneNames = {
    "Hips",  "Waist",  "Chest", "Neck",  "Head",   "ShldrL", "ElbowL", "HandL", "ShldrR", "ElbowR",
    "HandR", "ThighL", "KneeL", "FootL", "ThighR", "KneeR",  "FootR",  "ToeL",  "ToeR",   "Jaw"};
// The names of the nodes some characters need (pattern, held item, option);
// the image holds the option's name in four bytes, before a constant of its own.
inline constexpr const char* kFighterPatternNode = "Tail";
inline constexpr const char* kFighterHeldItemNode = "Item";
inline constexpr const char* kFighterOptionNode = "Opt";

// The colours (A, R, G, B) of the two schemes the test game data's fighters
// wear. Characters alternate between the schemes, so two characters side by
// side differ unless both are even or both odd.
inline constexpr uint32_t kFighterSchemeColours[2] = {0xFFE82818, 0xFF1828E8};
inline constexpr uint32_t FighterColourScheme(int32_t character) { return static_cast<uint32_t>(character) % 2; }

struct FighterShape {
  int32_t nodes = 28;         // 20 bones, the strand, the named nodes, then fillers
  int32_t strand = 4;         // nodes of the strand under the head
  bool held_item = true;      // the model has the held-item node
  int32_t leg_joints = 0;     // joints between the root and each thigh
  std::string root = "Hips";  // the root node's name (the model code's root-motion node by default)
};

// The node plans of a model of the shape (depth-first pre-order).
std::vector<NodePlan> FighterShapeNodes(const FighterShape& shape);

// The image words of the names and constants the fighter core reads, each
// name in the words its bytes and terminator take. The constants the image
// shares with other code are left to the tables of that code: the shared 0.0,
// 1.0 and -1.0, the root lift's offset (the shared 2.0) and the bone
// adjustment's y (the shared 0.5).
std::vector<ImageWord> FighterImageWords();

}  // namespace qvr1::testing
