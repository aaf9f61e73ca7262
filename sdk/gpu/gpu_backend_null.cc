// The null back end: clears, resolves and the screen passes' rectangle copies
// on the surfaces' guest pixel memory; every other draw is only recorded. A
// present converts the back buffer to an RGBA image and hands it to the
// window's presenter when the picture changed.
#include "sdk/gpu/gpu_backend_null.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <span>
#include <vector>

#include "rex/memory/guest_access.h"
#include "rex/ui/gl_presenter.h"
#include "sdk/gpu/gpu_device_internal.h"
#include "sdk/gpu/gpu_texture.h"

namespace sdk::gpu {
namespace {

// Fills every pixel of a surface's memory with one 32-bit pattern (stored big-endian).
void FillSurface(uint32_t surface, uint32_t pattern) {
  if (surface == 0) return;
  const auto* s = rex::GuestPtr<GpuSurface>(surface);
  const uint32_t bytes = s->pitch * s->height;
  const uint32_t filled_bytes = bytes & ~3u;
  if (filled_bytes == 0) return;
  uint8_t* pixels = rex::GuestPtr<uint8_t>(s->header.data);
  rex::StoreBigEndian<uint32_t>(pixels, pattern);
  // Each copy doubles the filled part.
  for (uint32_t filled = 4; filled < filled_bytes; filled *= 2) {
    std::memcpy(pixels + filled, pixels, std::min(filled, filled_bytes - filled));
  }
}

void CopySurfaceToTexture(uint32_t surface, const GpuTexturePixels& t, const GpuResolveRegion& region) {
  const auto* s = rex::GuestPtr<GpuSurface>(surface);
  // The columns whose pixel lands inside a texture row, the same for every row.
  const int64_t shift = int64_t{region.point[0]} - region.rect[0];
  const int64_t first_x = std::max<int64_t>({region.rect[0], 0, -shift});
  const int64_t end_x = std::min<int64_t>({region.rect[2], uint32_t{s->width}, t.pitch / 4 - shift});
  if (first_x >= end_x) return;
  for (int32_t y = std::max(region.rect[1], 0); y < std::min<int32_t>(region.rect[3], s->height); ++y) {
    const int32_t ty = region.point[1] + (y - region.rect[1]);
    if (ty < 0 || ty >= static_cast<int32_t>(t.height)) continue;
    std::memcpy(rex::GuestPtr<uint8_t>(t.data + ty * t.pitch + (first_x + shift) * 4),
                rex::GuestPtr<uint8_t>(s->header.data + y * s->pitch + first_x * 4),
                static_cast<size_t>(end_x - first_x) * 4);
  }
}

std::span<const uint8_t> SurfaceBytes(uint32_t surface) {
  const auto* s = rex::GuestPtr<GpuSurface>(surface);
  return {rex::GuestPtr<uint8_t>(s->header.data), static_cast<size_t>(s->pitch) * s->height};
}

// 32-bit pixels (A, R, G, B in memory; alpha ignored) as an RGBA image.
rex::ui::FrameImage ReadArgbPixels(uint32_t width, uint32_t height, uint32_t pitch, uint32_t data) {
  rex::ui::FrameImage image;
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
  const auto* pixels = rex::GuestPtr<uint8_t>(data);
  for (int y = 0; y < image.height; ++y) {
    const uint8_t* row = pixels + static_cast<size_t>(y) * pitch;
    uint8_t* out = image.rgba.data() + static_cast<size_t>(y) * image.width * 4;
    for (int x = 0; x < image.width; ++x, row += 4, out += 4) {
      out[0] = row[1];
      out[1] = row[2];
      out[2] = row[3];
      out[3] = 0xFF;
    }
  }
  return image;
}

}  // namespace

uint32_t PackClearColour(uint32_t colour) {
  const auto channel = [&](uint32_t k) {
    return static_cast<uint32_t>(std::lround(std::clamp(rex::Load<float>(colour + 4 * k), 0.0f, 1.0f) * 255.0f));
  };
  return channel(3) << 24 | channel(0) << 16 | channel(1) << 8 | channel(2);
}

NullBackend::NullBackend() : name_("null") {}
NullBackend::~NullBackend() = default;

void NullBackend::DrawVertices(uint32_t device, uint32_t primitive, uint32_t count, uint32_t data, uint32_t stride) {
  const GpuDevice& d = DeviceRecord(device);
  if (primitive == kPrimitiveRectList && count == 3 && d.states[kStateViewportEnable] == 0) {
    DrawScreenRectangle(d, data, stride);
  }
}

void NullBackend::DrawIndexed(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {}

void NullBackend::Clear(uint32_t device, uint32_t flags, uint32_t colour, float depth, uint32_t stencil) {
  const GpuDevice& d = DeviceRecord(device);
  if (flags & 0xF) FillSurface(d.render_targets[0], colour);
  if (flags & 0x30) {
    const uint32_t depth24 = static_cast<uint32_t>(std::clamp(depth, 0.0f, 1.0f) * 0xFFFFFF);
    FillSurface(d.depth_stencil, depth24 << 8 | (stencil & 0xFF));
  }
}

void NullBackend::Resolve(uint32_t device, uint32_t flags, const GpuResolveRegion& region, uint32_t texture) {
  const GpuDevice& d = DeviceRecord(device);
  const uint32_t surface = (flags & kResolveDepthFlag) != 0 ? d.depth_stencil : d.render_targets[0];
  // A texture, or a colour header over a texture's memory (a depth texture's colour alias), takes the pixels.
  GpuTexturePixels pixels{};
  if (GpuIsLiveObject(surface, GpuKind::kSurface) && GpuTexturePixelsOf(texture, pixels)) {
    CopySurfaceToTexture(surface, pixels, region);
  }
}

void NullBackend::ClearColourTarget(uint32_t device, uint32_t colour) {
  if (colour != 0) FillSurface(DeviceRecord(device).render_targets[0], PackClearColour(colour));
}

void NullBackend::ProgramLinked(uint32_t) {}
void NullBackend::ObjectReleased(uint32_t) {}

void NullBackend::FinishFrame(uint32_t device) {
  const uint32_t back_buffer = DeviceRecord(device).back_buffer;
  std::lock_guard guard(lock_);
  Shown& shown = shown_[device];
  // The window's presenter already shows what the back buffer holds: an unchanged
  // picture is not converted and handed over again.
  shown.unchanged = back_buffer != 0 && shown.presenter != 0 &&
                    shown.presenter == rex::ui::GLPresenter::ActivePresenterId() &&
                    std::ranges::equal(SurfaceBytes(back_buffer), shown.pixels);
  shown.frame = {};
  if (!shown.unchanged && back_buffer != 0) {
    const auto* s = rex::GuestPtr<GpuSurface>(back_buffer);
    shown.frame = ReadArgbPixels(s->width, s->height, s->pitch, s->header.data);
  }
}

bool NullBackend::ShowFrame(uint32_t device) {
  const uint32_t back_buffer = DeviceRecord(device).back_buffer;
  std::lock_guard guard(lock_);
  Shown& shown = shown_[device];
  if (shown.unchanged) return true;
  const uint64_t presenter = rex::ui::GLPresenter::ActivePresenterId();
  if (!rex::ui::GLPresenter::PresentToActive(shown.frame)) return false;
  shown.frame = {};
  if (back_buffer != 0) {
    const std::span<const uint8_t> pixels = SurfaceBytes(back_buffer);
    shown.pixels.assign(pixels.begin(), pixels.end());
  }
  shown.presenter = presenter;
  return true;
}

rex::ui::FrameImage NullBackend::LastFrame(uint32_t device) {
  std::lock_guard guard(lock_);
  auto found = shown_.find(device);
  return found == shown_.end() ? rex::ui::FrameImage{} : found->second.frame;
}

rex::ui::FrameImage NullBackend::ReadBack(uint32_t object) {
  if (GpuIsLiveObject(object, GpuKind::kSurface)) {
    const auto* s = rex::GuestPtr<GpuSurface>(object);
    return ReadArgbPixels(s->width, s->height, s->pitch, s->header.data);
  }
  GpuTexturePixels t{};
  if (GpuTexturePixelsOf(object, t) && !GpuIsBlockFormat(t.format) && GpuRowBytes(t.format, t.width) == t.width * 4) {
    return ReadArgbPixels(t.width, t.height, t.pitch, t.data);
  }
  return {};
}

}  // namespace sdk::gpu
