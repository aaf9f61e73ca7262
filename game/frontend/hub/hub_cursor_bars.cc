/*
 * Draws two vertical lines as one primitive batch: begin, one vertex pair per bar, flush. The
 * colour and vertices are copied to guest stack locals because the batch calls take guest
 * addresses.
 */
#include "game/frontend/hub/hub_cursor_bars.h"

#include <cstdint>

#include "game/render/batch/prim_batch.h"
#include "game/render/batch/prim_vertex.h"
#include "rex/cpu/guest_stack.h"

namespace {

constexpr uint32_t kCursorBarsTexture = 1;
constexpr uint32_t kCursorBarsDrawFlags = 0x900;
constexpr uint64_t kCursorBarsStateB = 6;
constexpr uint64_t kCursorBarsStateC = 5;

}  // namespace

void HubCursorBarsDraw(const Vec4& colour, float x, float y, float z, float height, float width) {
  rex::GuestLocal<Vec4> batch_colour;
  *batch_colour = colour;
  PrimBeginKind6(kCursorBarsTexture, kCursorBarsDrawFlags, batch_colour.address(), -1, kCursorBarsStateB,
                 kCursorBarsStateC);
  rex::GuestLocal<Vec4[2]> line;
  // Left bar first, then right: x 100 and width 40 give bars at 100 and 140.
  for (const float at : {x, x + width}) {
    (*line)[0] = Vec4{at, y, z, 1.0f};
    (*line)[1] = Vec4{at, y + height, z, 1.0f};
    PrimVertex2(line.address(), line.address() + sizeof(Vec4));
  }
  PrimFlush();
}
