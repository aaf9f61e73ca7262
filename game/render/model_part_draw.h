// Model part drawing: one drawable subset of a model mesh with its material,
// from the render state to one indexed draw. The mesh drawer and the part
// queue of the model files call it after giving the renderer the mesh's world
// matrix.
#pragma once

#include <cstdint>

// work: the system work block; mesh_data: a ModelMeshData; subset: a
// ModelSubset of that mesh.
void ModelDrawPart(uint32_t work, uint32_t mesh_data, uint32_t subset);
