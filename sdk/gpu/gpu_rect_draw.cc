// The screen passes' rectangle: the stand-in runs no shader microcode, so a
// rectangle list drawn in pixels of the target (viewport off) is carried out
// as what the built-in copy programs do, a texture copy of sampler 0 onto
// render target 0. The target must be a live 32-bit surface and the texture a
// live 32-bit texture or a colour header over one (a depth texture read as
// colour); anything else is left undrawn.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "rex/memory/guest_access.h"
#include "sdk/gpu/gpu_device_internal.h"
#include "sdk/gpu/gpu_texture.h"

namespace sdk::gpu {
namespace {

bool HasFourBytePixels(uint32_t format, uint32_t width, uint32_t pitch) {
  return !GpuIsBlockFormat(format) && GpuRowBytes(format, width) == width * 4 && pitch >= width * 4;
}

// The texel index for pixel `pixel` of the span [start, end) mapped onto [from, to] of a size.
int32_t Texel(int32_t pixel, float start, float end, float from, float to, uint32_t size) {
  const float along = (static_cast<float>(pixel) + 0.5f - start) / (end - start);
  const auto texel = static_cast<int32_t>(std::floor((from + along * (to - from)) * static_cast<float>(size)));
  return std::clamp<int32_t>(texel, 0, static_cast<int32_t>(size) - 1);
}

}  // namespace

void DrawScreenRectangle(const GpuDevice& device, uint32_t vertices, uint32_t stride) {
  const uint32_t target = device.render_targets[0];
  const uint32_t texture = device.textures[0];
  if (vertices == 0 || stride < sizeof(ScreenVertex)) return;
  GpuTexturePixels t{};
  if (!GpuIsLiveObject(target, GpuKind::kSurface) || !GpuTexturePixelsOf(texture, t)) return;
  const auto* s = rex::GuestPtr<GpuSurface>(target);
  if (!HasFourBytePixels(s->format, s->width, s->pitch) || !HasFourBytePixels(t.format, t.width, t.pitch)) return;
  const ScreenVertex top_left = *rex::GuestPtr<ScreenVertex>(vertices);
  const ScreenVertex top_right = *rex::GuestPtr<ScreenVertex>(vertices + stride);
  const ScreenVertex bottom_left = *rex::GuestPtr<ScreenVertex>(vertices + 2 * stride);
  if (top_right.x == top_left.x || bottom_left.y == top_left.y) return;
  const auto first_x = std::max<int32_t>(0, static_cast<int32_t>(std::ceil(top_left.x - 0.5f)));
  const auto end_x = std::min<int32_t>(s->width, static_cast<int32_t>(std::ceil(top_right.x - 0.5f)));
  const auto first_y = std::max<int32_t>(0, static_cast<int32_t>(std::ceil(top_left.y - 0.5f)));
  const auto end_y = std::min<int32_t>(s->height, static_cast<int32_t>(std::ceil(bottom_left.y - 0.5f)));
  if (first_x >= end_x) return;
  // Every row takes the same texel columns; when they follow one another the row is one copy.
  std::vector<int32_t> columns;
  for (int32_t x = first_x; x < end_x; ++x) {
    columns.push_back(Texel(x, top_left.x, top_right.x, top_left.u, top_right.u, t.width));
  }
  bool contiguous = true;
  for (size_t i = 1; i < columns.size() && contiguous; ++i)
    contiguous = columns[i] == columns[0] + static_cast<int32_t>(i);
  for (int32_t y = first_y; y < end_y; ++y) {
    const int32_t ty = Texel(y, top_left.y, bottom_left.y, top_left.v, bottom_left.v, t.height);
    uint8_t* out = rex::GuestPtr<uint8_t>(s->header.data + y * s->pitch + first_x * 4);
    const uint8_t* row = rex::GuestPtr<uint8_t>(t.data + ty * t.pitch);
    if (contiguous) {
      std::memcpy(out, row + columns.front() * 4, columns.size() * 4);
      continue;
    }
    for (int32_t column : columns) {
      std::memcpy(out, row + column * 4, 4);
      out += 4;
    }
  }
}

}  // namespace sdk::gpu
