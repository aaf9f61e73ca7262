/*
 * Derives the screen state from a settings record and keeps it in step with the display flags.
 * RenderSettingsApply stores the sizes first, then classifies the colour and depth formats from
 * the pixel count, and computes the scales last from the stored sizes. RenderSetDisplayFlags later
 * redoes the layout or the aspect scales, for the default record only. The results are shared
 * through gScreenState and the gFrame globals, so the helpers depend on that order.
 */
#include "game/render/view/render_settings.h"

#include "game/core/math/guest_float.h"
#include "game/core/resources/shared_ref.h"
#include "game/platform/renderer/renderer_slots.h"
#include "game/platform/system/system_object.h"
#include "game/render/helpers/platform_helpers.h"
#include "game/render/work/render_resources.h"
#include "game/render/work/system_work_address.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr int32_t kFixedOriginBase = 0x8000;
constexpr uint32_t kTargetOffsetShift = 13;

// The output's horizontal and vertical extents, asked through a counted reference to the renderer.
struct OutputExtents {
  float x;
  float y;
};
OutputExtents QueryOutputExtents() {
  // The local reference holds the renderer across both virtual calls, and is released only once
  // both extents have been read.
  rex::GuestLocal<SharedRef> renderer;
  SharedPtrAssign(renderer.address(), SystemComponentRef(gSystem.address(), kSystemRenderer));
  const OutputExtents extents{rex::GuestVirtualCall<float>(renderer->object, kRenderSlotGetAspectX),
                              rex::GuestVirtualCall<float>(renderer->object, kRenderSlotGetAspectY)};
  StdSharedRelease(renderer->control);
  return extents;
}

// Needs colour_pixel_count to be set already. An unlisted format keeps the previous bytes per
// pixel and the one-byte-per-pixel buffer size that RenderSettingsApply stored beforehand.
void ClassifyColour(ScreenState& s, uint8_t format) {
  s.colour_format = format;
  const int32_t count = s.colour_pixel_count;
  if (format == 0 || format == 1) {
    s.colour_bytes_per_pixel = 4;
    s.colour_buffer_bytes = static_cast<int32_t>((static_cast<uint32_t>(count) << 2) & 0xFFFFFFFCu);
  } else if (format == 2 || format == 10) {
    s.colour_bytes_per_pixel = 2;
    s.colour_buffer_bytes = static_cast<int32_t>((static_cast<uint32_t>(count) << 1) & 0xFFFFFFFEu);
  }
}

void ClassifyDepth(ScreenState& s, uint8_t format) {
  s.depth_format = format;
  uint8_t bytes = 0;
  uint32_t mask = 0;
  float depth_max = 0.0f;
  if (format == 0 || format == 1) {
    bytes = 4;
    // Both 4-byte formats share the 24-bit depth maximum; only the mask differs, format 1 leaving
    // out the top byte.
    mask = format == 0 ? 0xFFFFFFFFu : 0x00FFFFFFu;
    depth_max = kDepthMax32;
  } else if (format == 2 || format == 10) {
    bytes = 2;
    mask = 0xFFFFu;
    depth_max = kDepthMax16;
  } else {
    // The format code is stored, but the mask, bytes per pixel and near depth stay those of the
    // last classified format.
    return;
  }
  s.depth_buffer_bytes = s.colour_pixel_count * bytes;
  s.depth_bytes_per_pixel = bytes;
  s.depth_mask = mask;
  *gFrameNearDepth = depth_max;
}

// The scale pair of the applied record.
void ApplyScales(const ScreenState& s, bool using_default) {
  const float width = *gFrameDisplayWidth;
  const float virtual_width = *gFrameWidth;
  if (using_default) {
    const OutputExtents out = QueryOutputExtents();
    // The virtual height that matches the output's shape: a virtual width of 640 on extents 16 and
    // 9 gives 360. A target 1280 wide then scales x by 2.0, or by 1.125 with aspect correction,
    // and 720 lines scale y by 2.0.
    const float d = (virtual_width / out.x) * out.y;
    const bool aspect = (s.display_flags & kDisplayAspectCorrection) != 0;
    *gFrameExtentX = aspect ? (width * out.y) / (out.x * virtual_width) : width / virtual_width;
    float scale_y = static_cast<float>(static_cast<int32_t>(s.height_int)) / d;
    // Undoes the halving of height_int: 720 lines become 360, and 360 / 360 * 2 is again 2.0.
    if (s.reduced_height != 0) scale_y = scale_y * kReducedHeightRatio;
    *gFrameExtentY = scale_y;
  } else if (s.use_virtual_size != 0) {
    *gFrameExtentX = width / virtual_width;
    *gFrameExtentY = *gFrameDisplayHeight / *gFrameHeight;
  } else {
    *gFrameExtentX = 1.0f;
    *gFrameExtentY = 1.0f;
  }
}

// The layout rectangle and fixed-point origin of the layout mode of `flags`.
void ApplyLayout(ScreenState& s, uint32_t flags) {
  const float width = *gFrameDisplayWidth;
  const float virtual_width = *gFrameWidth;
  const float virtual_height = *gFrameHeight;
  const int32_t wi = s.width_int;
  const int32_t hi = s.height_int;
  const float n = s.reduced_height != 0 ? 8.0f : 16.0f;
  float x = kFixedUnitsX;
  float y = n;
  if (s.use_virtual_size != 0) {
    x = (width * kFixedUnitsX) / virtual_width;
    y = (*gFrameDisplayHeight * n) / virtual_height;
  }
  s.fixed_scale_y = y;
  s.fixed_scale_x = x;
  // The origins are 32-bit two's-complement results.
  const auto origin = [](int32_t sixteenths_per_pixel, int32_t pixels) {
    return static_cast<int32_t>(static_cast<uint32_t>(kFixedOriginBase) -
                                static_cast<uint32_t>(sixteenths_per_pixel) * static_cast<uint32_t>(pixels));
  };
  // Half the height in sixteenths of a pixel, taken from 0x8000: 480 lines give 32768 - 3840 =
  // 28928.
  s.fixed_origin_y = origin(8, hi);
  const uint32_t mode = flags & kDisplayLayoutMask;
  if (mode == 0) {
    s.layout_width = virtual_width;
    s.layout_height = virtual_height;
    s.layout_offset_x = 0.0f;
    s.layout_offset_y = 0.0f;
    s.fixed_origin_x = origin(8, wi);
    return;
  }
  s.fixed_scale_x = x * kLayoutAspect;
  // The offset and the origin of each mode describe the same shift. For a virtual and target width
  // of 640 the layout is 853.3 wide and the x scale is 12. Mode 2 offsets it by 106.7 units, or
  // 1280 sixteenths, which is the difference between origin(8, 640) = 27648 and origin(6, 640) =
  // 28928. Change the factors together.
  const float layout_width = kLayoutWidthScale * virtual_width;
  s.layout_width = layout_width;
  s.layout_height = virtual_height;
  s.layout_offset_y = kLayoutOffsetY;
  if (mode == 2) {
    s.layout_offset_x = kLayoutShiftA * (layout_width - virtual_width);
    s.fixed_origin_x = origin(6, wi);
  } else if (mode == 4) {
    s.layout_offset_x = 0.0f;
    s.fixed_origin_x = origin(8, wi);
  } else {
    s.layout_offset_x = kLayoutShiftB * (layout_width - virtual_width);
    s.fixed_origin_x = origin(4, wi);
  }
}

// Uses a fixed 4:3 shape where ApplyScales asks the renderer for its extents. A virtual width of
// 640 gives a divisor of 480, so 720 lines scale y by 1.5.
void ApplyAspect(ScreenState& s, uint32_t flags) {
  const float width = *gFrameDisplayWidth;
  const float virtual_width = *gFrameWidth;
  const float d = kLayoutAspect * virtual_width;
  *gFrameExtentX = (flags & kDisplayAspectCorrection) != 0
                       ? (width * kAspectNumerator) / (kAspectDenominator * virtual_width)
                       : width / virtual_width;
  float scale_y = static_cast<float>(static_cast<int32_t>(s.height_int)) / d;
  if (s.reduced_height != 0) scale_y = scale_y * kReducedHeightRatio;
  *gFrameExtentY = scale_y;
}

}  // namespace

void RenderSettingsApply(uint32_t record) {
  ScreenState& s = *gScreenState;
  const bool using_default = record == 0;
  // Written to the caller's own record, and before the settings are read below.
  if (!using_default) rex::GuestPtr<RenderSettings>(record)->reduced_height = 0;
  const RenderSettings& settings = using_default ? *gDefaultRenderSettings : *rex::GuestPtr<RenderSettings>(record);
  s.using_default = using_default ? 1 : 0;
  s.reduced_height = settings.reduced_height;
  s.use_virtual_size = settings.use_virtual_size;
  const float width = static_cast<float>(static_cast<int16_t>(settings.width));
  const float height = static_cast<float>(static_cast<int16_t>(settings.height));
  *gFrameDisplayWidth = width;
  *gFrameDisplayHeight = height;
  s.width_int = static_cast<int32_t>(width);
  s.height_int = settings.reduced_height != 0 ? qvr1::gf::ToInt32Saturating(height * kReducedHeightScale)
                                              : static_cast<int32_t>(static_cast<int16_t>(settings.height));
  // Only the width depends on use_virtual_size; the virtual height below is taken from the record
  // in either case.
  const int16_t virtual_width = settings.use_virtual_size != 0 ? settings.virtual_width : settings.width;
  *gFrameWidth = static_cast<float>(virtual_width);
  *gFrameHeight = static_cast<float>(static_cast<int16_t>(settings.virtual_height));
  *gScreenWidthCurrent = virtual_width;
  *gScreenHeightCurrent = static_cast<int16_t>(settings.virtual_height);

  s.colour_pixel_count = s.width_int * s.height_int;
  // A starting value of one byte per pixel, which stands when ClassifyColour does not know the
  // format.
  s.colour_buffer_bytes = s.colour_pixel_count;
  s.target_word_a = settings.target_word_a;
  s.target_offset_a = static_cast<uint32_t>(settings.target_word_a) << kTargetOffsetShift;
  ClassifyColour(s, settings.colour_format);
  s.target_word_b = settings.target_word_b;
  s.target_offset_b = static_cast<uint32_t>(settings.target_word_b) << kTargetOffsetShift;
  s.depth_buffer_bytes = s.colour_pixel_count;
  ClassifyDepth(s, settings.depth_format);
  ApplyScales(s, using_default);
}

void RenderSettingsApplyAndBind(uint32_t settings, uint32_t target) {
  RenderSettingsApply(settings);
  RenderBindResource(SystemWorkBlock(), settings, target);
}

uint32_t RenderSetDisplayFlags(uint32_t flags) {
  ScreenState& s = *gScreenState;
  const uint32_t old = s.display_flags;
  s.display_flags = flags;
  // With a caller's record applied the flags are only stored; the aspect bit takes effect when
  // ApplyScales next runs for the default record.
  if (s.using_default == 0) return old;
  // Going from 0x1 to 0x3 changes only bit 1, so the layout is redone and the scales stay.
  const uint32_t changed = old ^ flags;
  if ((changed & kDisplayLayoutMask) != 0) ApplyLayout(s, flags);
  if ((changed & kDisplayAspectCorrection) != 0) ApplyAspect(s, flags);
  return old;
}

void RenderSetScaledParam(float x) {
  const float value = qvr1::gf::Fma(x * kLevelScaleA, kLevelScaleB, kLevelBase);
  RenderCallPlatformOp(SystemWorkBlock(), 0, 0, value);
}

REX_FUNC(RenderSettingsApply);
REX_FUNC(RenderSettingsApplyAndBind);
REX_FUNC(RenderSetDisplayFlags);
REX_FUNC(RenderSetScaledParam);
