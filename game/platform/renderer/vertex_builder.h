// The immediate-mode vertex builder: a caller begins a primitive, appends
// vertices attribute by attribute, and ends it. The vertices are packed into
// the renderer's per-frame arena (position, normal, colour, texture
// coordinates, each only when present, without padding) and drawn from there
// at the end. When the arena runs out, the primitive is dropped with a logged
// error and nothing is written.
#pragma once

#include <cstdint>
#include <span>

#include "game/core/resources/shared_ref.h"
#include "rex/base/byte_order.h"
#include "rex/cpu/operation_table.h"

struct VertexBuilder {
  rex::be<uint32_t> table;
  SharedRef renderer;
  rex::be<uint32_t> vertex_data;  // 0 when idle or when the primitive was dropped
  rex::be<uint32_t> shape;        // kShapeList, kShapeStrip, kShapeFan
  rex::be<uint32_t> kind;         // kKindLines, kKindTriangles
  rex::be<uint32_t> vertex_count;
  uint8_t stride;
  uint8_t unused_29[3];
  rex::be<uint32_t> format;  // kAttribute* bits present
};
REX_CHECK_SIZE(VertexBuilder, 36);

inline constexpr uint32_t kShapeList = 0;
inline constexpr uint32_t kShapeStrip = 1;
inline constexpr uint32_t kShapeFan = 2;
inline constexpr uint32_t kKindLines = 0;
inline constexpr uint32_t kKindTriangles = 1;

inline constexpr uint32_t kAttributePosition = 0x01;
inline constexpr uint32_t kAttributeNormal = 0x08;
inline constexpr uint32_t kAttributeColour = 0x10;
inline constexpr uint32_t kAttributeTexCoord = 0x20;

// `renderer_ref` is the address of a shared reference to the renderer; the builder keeps a use of it.
uint32_t VertexBuilderInit(uint32_t builder, uint32_t renderer_ref);
void VertexBuilderDestroy(uint32_t builder);
uint32_t VertexBuilderDelete(uint32_t builder, uint32_t flags);

void VertexBuilderBegin(uint32_t builder, uint32_t shape, uint32_t kind);
void VertexBuilderEnd(uint32_t builder);
void VertexBuilderPosition(uint32_t builder, uint32_t position);
void VertexBuilderNormal(uint32_t builder, uint32_t normal);
void VertexBuilderColour(uint32_t builder, uint32_t colour);
void VertexBuilderTexCoord(uint32_t builder, float u, float v);
void VertexBuilderVertexP(uint32_t builder, uint32_t position);
void VertexBuilderVertexPT(uint32_t builder, uint32_t position, float u, float v);
void VertexBuilderVertexPC(uint32_t builder, uint32_t position, uint32_t colour);
void VertexBuilderVertexPCT(uint32_t builder, uint32_t position, uint32_t colour, float u, float v);
void VertexBuilderVertexPNCT(uint32_t builder, uint32_t position, uint32_t normal, uint32_t colour, float u, float v);

// The builder's operations by slot, each named with the function its table holds
// there; callers reach them through the table (rex::CallOperation).
inline constexpr rex::NamedSlot<&VertexBuilderDelete> kBuilderDelete{0};
inline constexpr rex::NamedSlot<&VertexBuilderBegin> kBuilderBegin{1};
inline constexpr rex::NamedSlot<&VertexBuilderEnd> kBuilderEnd{2};
inline constexpr rex::NamedSlot<&VertexBuilderVertexP> kBuilderVertexP{3};
inline constexpr rex::NamedSlot<&VertexBuilderVertexPT> kBuilderVertexPT{4};
inline constexpr rex::NamedSlot<&VertexBuilderVertexPC> kBuilderVertexPC{5};
inline constexpr rex::NamedSlot<&VertexBuilderVertexPCT> kBuilderVertexPCT{6};
inline constexpr rex::NamedSlot<&VertexBuilderVertexPNCT> kBuilderVertexPNCT{7};
inline constexpr rex::NamedSlot<&VertexBuilderPosition> kBuilderPosition{8};
inline constexpr rex::NamedSlot<&VertexBuilderColour> kBuilderColour{9};
inline constexpr rex::NamedSlot<&VertexBuilderTexCoord> kBuilderTexCoord{10};
inline constexpr rex::NamedSlot<&VertexBuilderNormal> kBuilderNormal{11};
inline constexpr uint32_t kBuilderSlotCount = 12;

// A vertex given from the host: position, packed colour and texture coordinate.
struct VertexBuilderHostVertex {
  float x, y, z;
  uint32_t colour;
  float u, v;
};
// Appends the vertices as that many VertexPC calls (VertexPCT when textured)
// would, with their bytes reserved at once. Returns false, having done
// nothing, when the builder's table holds other operations than its own or the
// arena cannot take them all; the caller then makes the calls one by one.
bool VertexBuilderAppendHost(uint32_t builder, std::span<const VertexBuilderHostVertex> vertices, bool textured);

// The primitive type drawn for a kind and shape (0 for none), and the primitives n vertices make.
uint32_t VertexBuilderPrimitiveType(uint32_t kind, uint32_t shape);
int32_t VertexBuilderPrimitiveCount(uint32_t type, uint32_t vertex_count);
