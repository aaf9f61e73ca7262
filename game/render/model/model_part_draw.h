// Model part drawing: one drawable subset of a model mesh with its material,
// from the render state to one indexed draw. The mesh drawer and the part
// queue of the model files call it after giving the renderer the mesh's world
// matrix.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "rex/memory/guest_globals.h"

// The scene lights' sum [gAmbientColour]: the model code writes it, the part
// drawing reads it, as it reads the world matrix of the mesh being drawn in the
// draw context (game/render/state/draw_context.h).
REX_DECLARE_GLOBAL(Vec4, gSceneLightVector);

// work: the system work block; mesh_data: a ModelMeshData; subset: a
// ModelSubset of that mesh.
void ModelDrawPart(uint32_t work, uint32_t mesh_data, uint32_t subset);
