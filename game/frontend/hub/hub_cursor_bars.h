// The cursor bars of the hub's sub-screens: two vertical lines of one colour
// that frame the row under the cursor, drawn as one line batch from a
// draw-list callback.
#pragma once

#include "game/core/math/math_types.h"

// The bars from (`x`, `y`) and (`x` + `width`, `y`) down to `y` + `height`, at depth `z`, in `colour`.
void HubCursorBarsDraw(const Vec4& colour, float x, float y, float z, float height, float width);
