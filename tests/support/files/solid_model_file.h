// A stored model file ("MDF") of boxes: a switch tree of the nodes' shape
// whose one alternative per node shows that node of the nested model data
// ("MDM"), and the data itself: the nodes linked in their array, the node
// names, one part, and for each node that carries boxes a mesh of one batch
// over them. Every box has six faces of four vertices, weighted wholly to the
// node that carries it, so it moves with that node's pose; each face maps the
// whole of the part's texture when it has one. The
// fighters, the stage's scenery and the other screens' models of the test game
// data are made of such boxes.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "tests/game/model/support/model_builder.h"

namespace qvr1::testing {

struct SolidBox {
  int node = 0;                        // the node (index into the node plans) that carries it
  std::array<float, 3> centre{};       // in the node's space
  std::array<float, 3> half{1, 1, 1};  // half its extent along x, y and z
  uint32_t colour = 0xFFFFFFFF;        // A, R, G, B of its vertices
};

struct SolidMaterial {
  bool lit = true;
  int32_t texture = -1;  // an index into the texture set current when the model is drawn; -1 none
  // The boxes' colours shaded on each face by the way it faces (the top as it
  // is, the front and back, the sides and the bottom darker), as a light from
  // above would shade them: a screen that draws the model under an even light
  // still shows its shape.
  bool face_shading = false;
  // The texture mirrored at its edges instead of repeated, so that the filtered
  // texture along a face's edge is the texture's own edge row or column, not a
  // blend with the opposite one (a sky's top row with the ground at its bottom).
  bool mirrored = false;
};

// The colour (A, R, G, B) with its red, green and blue scaled by `percent`.
uint32_t SolidShaded(uint32_t colour, uint32_t percent);

// The model file's bytes, as an archive stores them (every reference an offset from the file's start).
std::vector<uint8_t> SolidModelFile(const std::vector<NodePlan>& nodes, const std::vector<SolidBox>& boxes,
                                    const SolidMaterial& material = {});

// A solid model file with the table of its switch nodes' names (+36), by which a motion binding matches the tracks
// of a motion: the names of the nested model data's nodes, which the switch nodes show one for one.
std::vector<uint8_t> WithSwitchNodeNames(std::vector<uint8_t> file);

}  // namespace qvr1::testing
