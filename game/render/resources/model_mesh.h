// The model mesh records that the model part drawing reads: a mesh's drawable
// subsets, their materials (parts), the mesh's shared data and its geometry.
// The model files own them; only the fields read outside the model files are
// named here. The sound-and-models code calls these records MeshBatch
// (ModelSubset), MeshExtension (ModelMeshData), MeshAttachment (ModelGeometry)
// and AttachedObject (ModelSecondStream).
#pragma once

#include <cstddef>
#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_access.h"

// One drawable subset of a mesh (96 bytes).
struct ModelSubset {
  rex::be<float> centre[3];  // bounding-sphere centre in model space
  uint8_t unused_12[4];
  rex::be<float> radius;         // 0.0: no region test
  rex::be<uint16_t> part_index;  // [material type]
  // Non-zero: takes part in the region of the region texture when the
  // per-draw enable is set ["draw even when hidden" flag].
  rex::be<uint16_t> region_receive;  // [shown flag]
  uint8_t unused_24[4];
  rex::be<uint32_t> stream0_word;
  rex::be<uint32_t> primitive_kind;  // 4 triangle list, 5 triangle strip
  rex::be<uint32_t> range_first;
  uint8_t unused_40[8];
  rex::be<uint32_t> range_second;
  rex::be<uint32_t> range_third;
  uint8_t second_stream;  // non-zero: two vertex streams
  char name[39];          // +57 zero-terminated material name
};
REX_CHECK_SIZE(ModelSubset, 96);
REX_CHECK_OFFSET(ModelSubset, radius, 16);
REX_CHECK_OFFSET(ModelSubset, stream0_word, 28);
REX_CHECK_OFFSET(ModelSubset, range_second, 48);
REX_CHECK_OFFSET(ModelSubset, second_stream, 56);
REX_CHECK_OFFSET(ModelSubset, name, 57);

inline constexpr uint32_t kModelPrimitiveList = 4;
inline constexpr uint32_t kModelPrimitiveStrip = 5;

// The material of a subset (80 bytes).
struct ModelPart {
  rex::be<float> colour[4];
  rex::be<float> light_factors[4];
  rex::be<uint32_t> state_c_high;  // render-state value C, one 64-bit value
  rex::be<uint32_t> state_c_low;
  uint8_t unused_40[8];
  rex::be<int32_t> stage0_texture;  // texture-set index, -1 none
  rex::be<int32_t> stage1_texture;  // texture-set index, -1 none
  rex::be<uint32_t> draw_flags;
  rex::be<uint32_t> part_flags;
  uint8_t unused_64[4];
  rex::be<uint32_t> state_b;
  uint8_t unused_72[8];
};
REX_CHECK_SIZE(ModelPart, 80);
REX_CHECK_OFFSET(ModelPart, state_c_high, 32);
REX_CHECK_OFFSET(ModelPart, stage0_texture, 48);
REX_CHECK_OFFSET(ModelPart, part_flags, 60);
REX_CHECK_OFFSET(ModelPart, state_b, 68);

inline constexpr int32_t kModelNoTexture = -1;
// Draw flags: the vertex program variant that also receives the world matrix.
inline constexpr uint32_t kModelDrawWorldVariant = 0x40;
// Part flags.
inline constexpr uint32_t kModelPartColourTerms = 0x20;
inline constexpr uint32_t kModelPartScreenTexture = 0x40;
inline constexpr uint32_t kModelPartPlainTexture = 0x2000;

// The second vertex stream of a geometry.
struct ModelSecondStream {
  uint8_t unused_0[36];
  rex::be<uint32_t> vertex_buffer;
};
REX_CHECK_OFFSET(ModelSecondStream, vertex_buffer, 36);

// The model code reads the same record as a mesh's attachment [MeshAttachment],
// whose run-time object [AttachedObject] is the word at +44.
struct ModelGeometry {
  uint8_t unused_0[28];
  rex::be<uint32_t> vertex_buffer;  // stream 0
  uint8_t unused_32[4];
  rex::be<uint32_t> index_buffer;
  uint8_t unused_40[4];
  rex::gptr<ModelSecondStream> second_stream;  // [object]
};
REX_CHECK_OFFSET(ModelGeometry, vertex_buffer, 28);
REX_CHECK_OFFSET(ModelGeometry, index_buffer, 36);
REX_CHECK_OFFSET(ModelGeometry, second_stream, 44);

// The shared data of a mesh [MeshExtension]; the member list is read by the
// model code's attachment walk.
struct ModelMeshData {
  uint8_t unused_0[32];
  rex::gptr<ModelPart> parts;  // table of parts
  uint8_t unused_36[4];
  rex::gptr<ModelGeometry> geometry;  // [attachment]
  uint8_t unused_44[12];
  rex::be<uint32_t> members;       // +56 u32 member ids
  rex::be<uint32_t> member_count;  // +60
};
REX_CHECK_OFFSET(ModelMeshData, parts, 32);
REX_CHECK_OFFSET(ModelMeshData, geometry, 40);
REX_CHECK_OFFSET(ModelMeshData, members, 56);
REX_CHECK_OFFSET(ModelMeshData, member_count, 60);
REX_CHECK_SIZE(ModelMeshData, 64);
