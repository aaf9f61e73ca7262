/*
 * Builds one primitive at a time in the renderer's frame arena, deriving the vertex format from
 * the attributes written. Begin aligns the arena and notes the address, attribute calls append
 * their bytes, and End draws through the renderer and clears the state. The vertices must form one
 * unbroken run, so nothing else may allocate from the arena in between, and each vertex must write
 * the same attributes in the same order. When the arena runs out, vertex_data becomes 0 and
 * further attributes are ignored until the next Begin.
 */
#include "game/platform/renderer/vertex_builder.h"

#include <cstring>

#include "game/platform/renderer/renderer.h"
#include "game/platform/renderer/renderer_slots.h"
#include "game/platform/system/object_tables.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

VertexBuilder* Builder(uint32_t builder) { return rex::GuestPtr<VertexBuilder>(builder); }

// Primitive types of the graphics device.
constexpr uint32_t kLineList = 2;
constexpr uint32_t kLineStrip = 3;
constexpr uint32_t kTriangleList = 4;
constexpr uint32_t kTriangleFan = 5;
constexpr uint32_t kTriangleStrip = 6;

// Reserves the attribute's bytes in the frame arena (recording the attribute in
// the format); 0 when the primitive is dropped.
uint32_t ReserveAttribute(uint32_t builder, uint32_t bit, uint32_t size) {
  VertexBuilder* b = Builder(builder);
  if (b->vertex_data == 0) return 0;
  // An attribute adds to the stride only the first time it appears in the primitive: position,
  // colour and texture coordinate give 12 + 4 + 8 = 24 however many vertices follow.
  if ((b->format & bit) == 0) {
    b->format = b->format | bit;
    b->stride = static_cast<uint8_t>(b->stride + size);
  }
  const uint32_t block = RenderFrameAlloc(b->renderer.object, 1, size);
  if (block == 0) {
    rex::log::Get("render").error("the frame arena is exhausted; the primitive of {} vertices is dropped",
                                  static_cast<uint32_t>(b->vertex_count));
    // A zero address marks the primitive as dropped: later attributes return early above, and
    // VertexBuilderEnd skips the draw.
    b->vertex_data = 0;
  }
  return block;
}

// The bytes are copied as they are, so the data must already be in guest byte order.
void WriteAttribute(uint32_t builder, uint32_t bit, const void* data, uint32_t size) {
  if (const uint32_t block = ReserveAttribute(builder, bit, size); block != 0) {
    std::memcpy(rex::GuestPtr<uint8_t>(block), data, size);
  }
}

void CopyAttribute(uint32_t builder, uint32_t bit, uint32_t source, uint32_t size) {
  WriteAttribute(builder, bit, rex::GuestPtr<uint8_t>(source), size);
}

}  // namespace

uint32_t VertexBuilderDelete(uint32_t builder, uint32_t flags) {
  return DeletingDestructor(builder, flags, VertexBuilderDestroy);
}
REX_FUNC(VertexBuilderDelete);
REX_FUNC(VertexBuilderBegin);
REX_FUNC(VertexBuilderEnd);
REX_FUNC(VertexBuilderVertexP);
REX_FUNC(VertexBuilderVertexPT);
REX_FUNC(VertexBuilderVertexPC);
REX_FUNC(VertexBuilderVertexPCT);
REX_FUNC(VertexBuilderVertexPNCT);
REX_FUNC(VertexBuilderPosition);
REX_FUNC(VertexBuilderColour);
REX_FUNC(VertexBuilderTexCoord);
REX_FUNC(VertexBuilderNormal);

REX_GLOBAL(rex::OperationTable<kBuilderSlotCount>, gVertexBuilderTable);

uint32_t VertexBuilderInit(uint32_t builder, uint32_t renderer_ref) {
  // Zeroing also empties the renderer reference, so the SharedPtrAssign below has no old value to
  // release.
  std::memset(static_cast<void*>(Builder(builder)), 0, sizeof(VertexBuilder));
  Builder(builder)->table = rex::FillOperationTable(
      gVertexBuilderTable,
      {rex::Operation(kBuilderDelete), rex::Operation(kBuilderBegin), rex::Operation(kBuilderEnd),
       rex::Operation(kBuilderVertexP), rex::Operation(kBuilderVertexPT), rex::Operation(kBuilderVertexPC),
       rex::Operation(kBuilderVertexPCT), rex::Operation(kBuilderVertexPNCT), rex::Operation(kBuilderPosition),
       rex::Operation(kBuilderColour), rex::Operation(kBuilderTexCoord), rex::Operation(kBuilderNormal)});
  SharedPtrAssign(builder + offsetof(VertexBuilder, renderer), renderer_ref);
  return builder;
}

void VertexBuilderDestroy(uint32_t builder) {
  VertexBuilder* b = Builder(builder);
  // The reference is cleared before the release, so the builder no longer points at the renderer
  // if this was its last use.
  const uint32_t control = b->renderer.control;
  b->renderer.object = 0;
  b->renderer.control = 0;
  StdSharedRelease(control);
  b->table = PlatformObjectTable();
}

// Does not reset the vertex count, stride or format; it relies on VertexBuilderInit or the
// previous VertexBuilderEnd having left them zero.
void VertexBuilderBegin(uint32_t builder, uint32_t shape, uint32_t kind) {
  VertexBuilder* b = Builder(builder);
  b->shape = shape;
  b->kind = kind;
  b->vertex_data = RenderFrameAlign(b->renderer.object, 16);
}

// Kind 0 selects lines and kind 1 triangles; shape selects list, strip or fan. Kind 1 with shape 2
// gives 5, a triangle fan. Line fans and values out of range give 0, for which the primitive count
// is 0 and nothing is drawn.
uint32_t VertexBuilderPrimitiveType(uint32_t kind, uint32_t shape) {
  static constexpr uint32_t kTypes[2][3] = {{kLineList, kLineStrip, 0}, {kTriangleList, kTriangleStrip, kTriangleFan}};
  return kind < 2 && shape < 3 ? kTypes[kind][shape] : 0;
}

// Incomplete primitives are cut off: 7 vertices make 3 lines or 2 triangles as lists, and 6 lines
// or 5 triangles as strips. Too few vertices for a strip or fan give zero or less, such as -1 for
// an empty line strip, which is why the result is signed.
int32_t VertexBuilderPrimitiveCount(uint32_t type, uint32_t n) {
  switch (type) {
    case kLineList:
      return static_cast<int32_t>(n >> 1);
    case kLineStrip:
      return static_cast<int32_t>(n - 1);
    case kTriangleList:
      return static_cast<int32_t>(n / 3);
    case kTriangleStrip:
    case kTriangleFan:
      return static_cast<int32_t>(n - 2);
    default:
      return 0;
  }
}

void VertexBuilderEnd(uint32_t builder) {
  VertexBuilder* b = Builder(builder);
  const uint32_t type = VertexBuilderPrimitiveType(b->kind, b->shape);
  const int32_t count = VertexBuilderPrimitiveCount(type, b->vertex_count);
  if (count > 0 && b->vertex_data != 0) {
    rex::CallOperation(b->renderer.object, kRenderDrawUser, type, static_cast<uint32_t>(count),
                       static_cast<uint32_t>(b->vertex_data), static_cast<uint32_t>(b->stride),
                       static_cast<uint32_t>(b->format));
  }
  // The reset happens whether or not anything was drawn, so an empty or dropped primitive leaves
  // nothing behind for the next one.
  b->vertex_data = 0;
  b->shape = 0;
  b->kind = 0;
  b->vertex_count = 0;
  b->stride = 0;
  b->format = 0;
}

void VertexBuilderPosition(uint32_t builder, uint32_t position) {
  CopyAttribute(builder, kAttributePosition, position, 12);
  // Position is the attribute that counts vertices, so each vertex must write it exactly once. The
  // count goes on rising after a drop, which is harmless because End also tests vertex_data.
  Builder(builder)->vertex_count = Builder(builder)->vertex_count + 1;
}

void VertexBuilderNormal(uint32_t builder, uint32_t normal) { CopyAttribute(builder, kAttributeNormal, normal, 12); }

void VertexBuilderColour(uint32_t builder, uint32_t colour) { CopyAttribute(builder, kAttributeColour, colour, 4); }

void VertexBuilderTexCoord(uint32_t builder, float u, float v) {
  // Stored big-endian because WriteAttribute copies raw bytes into guest memory.
  const rex::be<float> uv[2] = {u, v};
  WriteAttribute(builder, kAttributeTexCoord, uv, sizeof(uv));
}

void VertexBuilderVertexP(uint32_t builder, uint32_t position) {
  rex::CallOperationExpecting(builder, kBuilderPosition, position);
}

// The calls go through the builder's table, so a replaced operation takes effect. Their order is
// the order of the attributes in memory.
void VertexBuilderVertexPT(uint32_t builder, uint32_t position, float u, float v) {
  rex::CallOperationExpecting(builder, kBuilderPosition, position);
  rex::CallOperationExpecting(builder, kBuilderTexCoord, u, v);
}

void VertexBuilderVertexPC(uint32_t builder, uint32_t position, uint32_t colour) {
  rex::CallOperationExpecting(builder, kBuilderPosition, position);
  rex::CallOperationExpecting(builder, kBuilderColour, colour);
}

void VertexBuilderVertexPCT(uint32_t builder, uint32_t position, uint32_t colour, float u, float v) {
  rex::CallOperationExpecting(builder, kBuilderPosition, position);
  rex::CallOperationExpecting(builder, kBuilderColour, colour);
  rex::CallOperationExpecting(builder, kBuilderTexCoord, u, v);
}

namespace {

// A vertex's position, packed colour and texture coordinate as the arena holds them.
struct PackedVertexPCT {
  rex::be<float> position[3];
  rex::be<uint32_t> colour;
  rex::be<float> tex_coord[2];
};
REX_CHECK_SIZE(PackedVertexPCT, 24);

}  // namespace

// Writes a batch directly, in the layout the single-vertex calls would produce. It does so only
// while the table still holds this builder's own operations, so replaced ones are not bypassed.
// False means that nothing was written and the caller has to submit the vertices through the
// calls.
bool VertexBuilderAppendHost(uint32_t builder, std::span<const VertexBuilderHostVertex> vertices, bool textured) {
  const bool own =
      rex::HoldsOperation(builder, kBuilderPosition) && rex::HoldsOperation(builder, kBuilderColour) &&
      (textured ? rex::HoldsOperation(builder, kBuilderVertexPCT) && rex::HoldsOperation(builder, kBuilderTexCoord)
                : rex::HoldsOperation(builder, kBuilderVertexPC));
  VertexBuilder* b = Builder(builder);
  // A dropped primitive is left to the calls, which keep it dropped.
  if (!own || b->vertex_data == 0) return false;
  if (vertices.empty()) return true;
  // An untextured vertex is the same record cut off before tex_coord: 16 bytes instead of 24. A
  // batch of 100 thus takes 1600 or 2400 bytes in one allocation.
  const uint32_t size = textured ? sizeof(PackedVertexPCT) : offsetof(PackedVertexPCT, tex_coord);
  const uint32_t block = RenderFrameAlloc(b->renderer.object, 1, size * static_cast<uint32_t>(vertices.size()));
  // Where the arena ends inside the vertices, the calls drop the primitive there, as they log.
  if (block == 0) return false;
  uint8_t* out = rex::GuestPtr<uint8_t>(block);
  for (const VertexBuilderHostVertex& in : vertices) {
    const PackedVertexPCT packed{{in.x, in.y, in.z}, in.colour, {in.u, in.v}};
    std::memcpy(out, &packed, size);
    out += size;
  }
  struct Attribute {
    uint32_t bit;
    uint8_t size;
  };
  static constexpr Attribute kAttributes[] = {{kAttributePosition, 12}, {kAttributeColour, 4}, {kAttributeTexCoord, 8}};
  // Format and stride change only after the allocation has succeeded, so a false return leaves the
  // builder as it was. The sizes must match PackedVertexPCT.
  for (const Attribute& attribute : std::span(kAttributes).first(textured ? 3 : 2)) {
    if ((b->format & attribute.bit) != 0) continue;
    b->format = b->format | attribute.bit;
    b->stride = static_cast<uint8_t>(b->stride + attribute.size);
  }
  b->vertex_count = b->vertex_count + static_cast<uint32_t>(vertices.size());
  return true;
}

void VertexBuilderVertexPNCT(uint32_t builder, uint32_t position, uint32_t normal, uint32_t colour, float u, float v) {
  rex::CallOperationExpecting(builder, kBuilderPosition, position);
  // The normal is written by a direct call, unlike the other attributes, which go through the
  // table. The full vertex is 12 + 12 + 4 + 8 = 36 bytes.
  VertexBuilderNormal(builder, normal);
  rex::CallOperationExpecting(builder, kBuilderColour, colour);
  rex::CallOperationExpecting(builder, kBuilderTexCoord, u, v);
}
