// The materials of an event model: a walk over the model's switch tree that,
// for one alternative index j, reaches every material (mesh subset) of the
// node each switch node shows for j. A newly shown model has some materials
// switched by name (EventMaterialToggle); a command can show or hide them all.
#pragma once

#include <cstdint>

// Switches one material by its name and type: a shown material named like one
// of the image's hidden-by-default names is hidden; a hidden one named like its
// shown-by-default name (and of type 3) is shown.
void EventMaterialToggle(uint32_t material);
// EventMaterialToggle on every material of alternative j of the node, its
// siblings and their children, each mesh's materials from the last to the first.
void EventModelToggleMaterials(uint32_t node, int32_t j);
// Writes the low byte of value into the shown flag of the same materials.
void EventModelSetMaterialsShown(uint32_t node, int32_t j, uint32_t value);

// The switch tree of a model slot's tracked model: its root and the number of
// alternatives of every node. Both 0 while the model file or its track-state
// table is not loaded.
struct EventModelTree {
  uint32_t root;
  int32_t alternatives;
};
EventModelTree EventModelTreeOf(uint32_t model_slot);
