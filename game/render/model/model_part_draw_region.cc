/*
 * Carries the subset's centre into region space through the matrix stack and compares its sphere
 * with the region's bounds there.
 */
#include "game/render/model/model_part_draw_region.h"

#include "game/core/math/math_types.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/render/model/model_part_draw.h"
#include "game/render/resources/model_mesh.h"
#include "game/render/state/draw_context.h"
#include "game/render/work/system_work.h"
#include "rex/cpu/guest_stack.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

// The radius is scaled per axis for the sides but not for depth. With base_x 2, radius_x 1 and r
// 0.5, the half extent is 1, so x = 1.4 is kept and x = 1.6 is outside.
bool Outside(const Vec4& p, float r, const RegionFactors& f) {
  const float px = p.x;
  const float py = p.y;
  const float ex = f.base_x * kRegionHalfExtentScale;
  const float ey = f.base_y * kRegionHalfExtentScale;
  const float rx = r * f.radius_x;
  const float ry = r * f.radius_y;
  return static_cast<float>(p.z) > r || px + rx < -ex || px - rx > ex || py + ry < -ey || py - ry > ey;
}

}  // namespace

bool ModelSubsetInRegion(uint32_t work, uint32_t subset) {
  const float radius = rex::GuestPtr<ModelSubset>(subset)->radius;
  if (radius == 0.0f) return true;
  if (MatrixPush(rex::GuestAddressOf(&gDrawContext->model_world_matrix)) == 0) {
    rex::log::Get("render").error("model subset 0x{:08X}: no free matrix stack level for the region test", subset);
    return true;
  }
  rex::GuestLocal<Vec4> world;
  rex::GuestLocal<Vec4> region;
  MatrixTransformPoint(world.address(), subset + offsetof(ModelSubset, centre));
  const RegionRecord& record = SystemWorkAt(work).region;
  // MatrixTransformPoint uses the current matrix, so the centre must be in world space before this
  // replaces the pushed matrix. The single pop then undoes both.
  MatrixSetCurrent(rex::GuestAddressOf(&record.space_matrix));
  MatrixTransformPoint(region.address(), world.address());
  MatrixPop(1);
  return !Outside(*region, radius, record.factors);
}
