/*
 * Keeps two sets of light matrices in the draw context: source tables that remember every slot,
 * and live matrices for the mode in force. LightSetSlot and LightBuildSingle write the sources,
 * and LightSelectMode loads the live side from them. A disabled slot is zeroed only in the live
 * matrices, so it can be enabled again without resending its direction and colour.
 */
#include "game/render/state/light_modes.h"

#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr int32_t kKeepStoredEnable = -1;

void CopyColumn(Matrix44& to, const Matrix44& from, uint32_t column) {
  for (uint32_t row = 0; row < 4; ++row) to.m[4 * row + column] = from.m[4 * row + column];
}
void ClearColumn(Matrix44& m, uint32_t column) {
  for (uint32_t row = 0; row < 4; ++row) m.m[4 * row + column] = 0.0f;
}
void CopyRow(Matrix44& to, const Matrix44& from, uint32_t row) {
  for (uint32_t column = 0; column < 4; ++column) to.m[4 * row + column] = from.m[4 * row + column];
}
void ClearRow(Matrix44& m, uint32_t row) {
  for (uint32_t column = 0; column < 4; ++column) m.m[4 * row + column] = 0.0f;
}

// Loads slot `index` of the live matrices from the tables (on) or clears it (off).
void LoadLiveSlot(uint32_t index, bool on) {
  // A slot is a column of the direction matrix but a row of the colour matrix, so the two need
  // different copies.
  if (on) {
    CopyColumn(gDrawContext->light_dir_matrix, gDrawContext->light_dir_table, index);
    CopyRow(gDrawContext->light_color_matrix, gDrawContext->light_color_table, index);
  } else {
    ClearColumn(gDrawContext->light_dir_matrix, index);
    ClearRow(gDrawContext->light_color_matrix, index);
  }
}

}  // namespace

void LightSelectMode(uint32_t mode) {
  gDrawContext->light_mode = static_cast<int32_t>(mode);
  // Mode 0 leaves the live colour matrix untouched, and a mode other than 0 or 1 is stored without
  // loading anything.
  if (mode == 0) {
    gDrawContext->light_dir_matrix = gDrawContext->light_single_matrix;
  } else if (mode == 1) {
    gDrawContext->light_dir_matrix = gDrawContext->light_dir_table;
    gDrawContext->light_color_matrix = gDrawContext->light_color_table;
    // The tables are copied whole, so disabled slots must be cleared afterwards or they would
    // still light.
    for (uint32_t i = 0; i < kLightSlotCount; ++i) {
      if (gDrawContext->light_enable.slot[i] == 0) LoadLiveSlot(i, false);
    }
  }
}

// The index is not checked and must be 0 to 3, as it addresses the tables and the enable bytes
// directly.
void LightSetSlot(int32_t index, int32_t enable, uint32_t dir, uint32_t colour) {
  const auto slot = static_cast<uint32_t>(index);
  if (dir != 0) {
    const Vec4& d = *rex::GuestPtr<Vec4>(dir);
    const float values[4] = {d.x, d.y, d.z, d.w};
    // The direction goes down a column: slot 2 fills elements 2, 6, 10 and 14, each negated by the
    // scale.
    for (uint32_t row = 0; row < 4; ++row)
      gDrawContext->light_dir_table.m[4 * row + slot] = kLightDirectionScale * values[row];
  }
  if (colour != 0) {
    const Vec4 c = *rex::GuestPtr<Vec4>(colour);
    rex::be<float>* row = &gDrawContext->light_color_table.m[4 * slot];
    if (slot == 3 && dir != 0) {
      // The last slot's colour is weighted by the direction's w; its alpha stays.
      const float weight = rex::GuestPtr<Vec4>(dir)->w;
      // The weight is the w the caller passed, not the negated one now in the table.
      row[0] = weight * c.x;
      row[1] = weight * c.y;
      row[2] = weight * c.z;
    } else {
      row[0] = c.x;
      row[1] = c.y;
      row[2] = c.z;
      row[3] = c.w;
    }
  }
  if (enable != kKeepStoredEnable) {
    gDrawContext->light_enable.slot[slot] = static_cast<uint8_t>(enable);
  } else {
    enable = gDrawContext->light_enable.slot[slot];
  }
  // In mode 0 the live direction matrix holds the single light, so only the tables change;
  // selecting mode 1 later picks them up.
  if (gDrawContext->light_mode == 0) return;
  if (enable == 1 || enable == 0) LoadLiveSlot(slot, enable == 1);
}

void LightBuildSingle(uint32_t dir, uint32_t colour, uint32_t ambient) {
  // The inputs may lie in the light globals themselves: copy them first.
  const Vec4 d = *rex::GuestPtr<Vec4>(dir);
  const Vec4 c = *rex::GuestPtr<Vec4>(colour);
  const Vec4 a = *rex::GuestPtr<Vec4>(ambient);
  const float towards_light[3] = {-d.x, -d.y, -d.z};
  Matrix44& m = gDrawContext->light_single_matrix;
  // Rows follow the normal's components and columns the colour channels, so a normal times this
  // matrix gives colour x -(n . d), plus the ambient row through w = 1. With d = (0, -1, 0) and
  // red 0.5, the normal (0, 1, 0) gets red 0.5 plus ambient.
  for (uint32_t row = 0; row < 3; ++row) {
    m.m[4 * row + 0] = c.x * towards_light[row];
    m.m[4 * row + 1] = c.y * towards_light[row];
    m.m[4 * row + 2] = c.z * towards_light[row];
    m.m[4 * row + 3] = c.w * towards_light[row];
  }
  m.m[12] = a.x;
  m.m[13] = a.y;
  m.m[14] = a.z;
  m.m[15] = a.w;
  if (gDrawContext->light_mode != 0) gDrawContext->light_dir_matrix = m;
}

bool LightAnyEnabled() {
  for (uint8_t byte : gDrawContext->light_enable.slot) {
    if (byte != 0) return true;
  }
  return false;
}

REX_FUNC(LightSelectMode);
REX_FUNC(LightSetSlot);
REX_FUNC(LightBuildSingle);
