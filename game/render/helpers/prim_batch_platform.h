// The two platform components an immediate-mode batch talks to: the renderer
// (gSystem +0) and the primitive buffer (gSystem +8, the vertex builder), each
// reached through its table of operations.
#pragma once

#include <cstdint>

#include "game/platform/renderer/renderer_slots.h"
#include "game/platform/renderer/vertex_builder.h"
#include "game/platform/system/system_object.h"
#include "rex/cpu/guest_call.h"

namespace qvr1::render {

inline uint32_t PrimBuffer() { return gSystem->component_1.object; }

// Starts collecting vertices: the begin's first word is the buffer's shape,
// the second (the texture mode) its kind, so mode 1 collects triangles.
inline void PrimBufferBegin(uint32_t first, uint32_t mode) {
  rex::CallOperation(PrimBuffer(), kBuilderBegin, first, mode);
}
inline void PrimBufferAddVertex(uint32_t position, uint32_t colour) {
  rex::CallOperation(PrimBuffer(), kBuilderVertexPC, position, colour);
}
inline void PrimBufferAddVertexUV(uint32_t position, uint32_t colour, float u, float v) {
  rex::CallOperation(PrimBuffer(), kBuilderVertexPCT, position, colour, u, v);
}
inline void PrimBufferDraw() { rex::CallOperation(PrimBuffer(), kBuilderEnd); }

// A renderer operation by its slot.
template <typename Result = void, typename... Args>
Result RenderOp(RenderSlot slot, Args... args) {
  return rex::GuestVirtualCall<Result>(PlatformRenderer(), slot, args...);
}

}  // namespace qvr1::render
